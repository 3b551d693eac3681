#!/usr/bin/env bash
# Kills the headless game (SIGKILL) over and over, right after it reports a lesson's record as
# written and at random moments around that write, always on the same data folder. Before and
# after every restart the settings database must pass SQLite's integrity check, every record the
# game reported (the "Write b ok " log line, or a "prefs" answer) must still be stored, and every
# stored record must be whole: time, count and unlock value together.
#   LEXI_CRASH_ROUNDS (default 30) rounds, LEXI_CRASH_SEED (default 1) for the random delays.
set -euo pipefail
: "${LEXI_BINARY:?}"
command -v sqlite3 >/dev/null || { echo "crash_safety: needs the sqlite3 command (scripts/setup installs it)"; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

python3 - "$LEXI_BINARY" "$data" "${LEXI_CRASH_ROUNDS:-30}" "${LEXI_CRASH_SEED:-1}" <<'PY'
import json, os, random, select, signal, subprocess, sys, time

binary, data, rounds, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
db = os.path.join(data, "prefs.sqlite3")
rng = random.Random(seed)
EXAM = "UiGroup/Canvas/ExamPanel/"
LESSONS = [334, 334, 334, 167]


def fail(why):
    print("crash_safety: FAIL:", why)
    sys.exit(1)


class Game:
    def __init__(self, round_no):
        self.proc = subprocess.Popen([binary, "--headless", "--data-dir", data, "--seed", str(round_no + 1),
                                      "--no-ads", "--lang", "en"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.pending = b""

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())

    def answer(self, timeout=20):
        deadline = time.time() + timeout
        while b"\n" not in self.pending:
            left = deadline - time.time()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                self.kill()
                fail("the game stopped answering")
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                fail(f"the game exited by itself (code {self.proc.wait()})")
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return json.loads(line)

    def cmd(self, line):
        self.send(line)
        a = self.answer()
        if isinstance(a, dict) and "error" in a:
            fail(f"{line}: {a['error']}")
        return a

    def drain(self, seconds):
        """Reads what the game answers for a while, so it never waits on a full pipe."""
        deadline = time.time() + seconds
        while (left := deadline - time.time()) > 0:
            if select.select([self.proc.stdout], [], [], left)[0]:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    fail(f"the game exited by itself (code {self.proc.wait()})")
                self.pending += chunk

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def answers_after_kill(self):
        """Every whole answer the game wrote before it died."""
        rest = self.pending + self.proc.stdout.read()
        out = []
        for line in rest.split(b"\n"):
            try:
                out.append(json.loads(line))
            except ValueError:
                pass  # the line the kill cut short
        return out


# ---- what the game reported
reported = {}  # key -> value it must still have, or be better than


def report(key, value):
    if key.startswith("RecordTime"):
        if value >= 2:
            reported[key] = min(value, reported.get(key, value))
    elif key.startswith("RecordCount") or key.startswith("RecordRunLevelMax"):
        reported[key] = max(value, reported.get(key, value))


def take(answer):
    """Takes the records an answer reports: a prefs answer lists them, a state answer's log says
    "Write b KEY OLD" then "Write b ok " when it has written KEY (the play clock's time). Returns
    whether the answer reported a write."""
    if not isinstance(answer, dict):
        return False
    if "statics" not in answer and "ok" not in answer and "error" not in answer:
        for key, value in answer.items():
            report(key, value)
    wrote, key = False, None
    for line in answer.get("log", []):
        if line.startswith("Write b ok"):
            wrote = True
            if key and "play" in answer:
                report(key, answer["play"]["CurrentRunTime"])
        elif line.startswith("Write b "):
            key = line.split(" ")[2]
    return wrote


def stored_records(where):
    """The records as the sqlite3 command reads them, after its integrity check."""
    if not os.path.exists(db):
        return {}
    check = subprocess.run(["sqlite3", "-batch", db, "PRAGMA integrity_check;"], capture_output=True, text=True)
    if check.returncode != 0 or check.stdout.strip() != "ok":
        fail(f"{where}: integrity_check says {check.stdout.strip()!r} {check.stderr.strip()!r}")
    rows = subprocess.run(["sqlite3", "-batch", "-separator", "\t", db, "SELECT key, value FROM prefs;"],
                          capture_output=True, text=True, check=True).stdout
    out = {}
    for row in rows.splitlines():
        key, value = row.split("\t")
        out[key] = float(value)
    return out


def check_whole(stored, where):
    """A lesson's record is written in one transaction: its time, its count and the unlock value
    past it are all there, or none of them."""
    for key in stored:
        for have, need in (("RecordTime", "RecordCount"), ("RecordCount", "RecordTime")):
            if key.startswith(have):
                d, n = key[len(have):].split("_")
                if need + key[len(have):] not in stored:
                    fail(f"{where}: {key} is stored without {need}{d}_{n}: a partial record")
                if stored.get(f"RecordRunLevelMax{d}", 0) < int(n) + 1:
                    fail(f"{where}: {key} is stored but RecordRunLevelMax{d} does not open lesson {int(n) + 1}")


def check_kept(stored, where):
    check_whole(stored, where)
    for key, want in reported.items():
        if key not in stored:
            fail(f"{where}: {key} was reported written ({want}) and is gone")
        got = stored[key]
        bad = got > want + 1e-4 if key.startswith("RecordTime") else got < want
        if bad:
            fail(f"{where}: {key} is {got}, the game reported {want}")
    for name in os.listdir(data):
        if ".damaged-" in name:
            fail(f"{where}: the database was moved aside as damaged ({name})")


def question_answer(text, words, examples):
    """The word a question of the test asks for: its example with that word blanked."""
    body = text.split(".  ", 1)[1] if ".  " in text else text
    for word, example in zip(words, examples):
        at = example.lower().find(word.lower())
        if at >= 0 and body == example[:at] + "____" + example[at + len(word):]:
            return word
    for word, example in zip(words, examples):  # a word the example holds twice
        if example.lower().count(word.lower()) > 1 and body.startswith(example[:example.lower().find(word.lower())]):
            return word
    return words[0]


def until(game, pred, frames, chunk=10):
    """Steps until pred(state, wrote) holds."""
    for _ in range(0, frames, chunk):
        s = game.cmd("state")
        if pred(s, take(s)):
            return s
        game.cmd(f"step {chunk}")
    fail("waited too long")


kills_after_report = kills_random = reported_late = 0
start = time.time()
for r in range(rounds):
    where = f"round {r + 1}"
    check_kept(stored_records(where + ", before the restart"), where + ", before the restart")
    game = Game(r)
    # Every fifth round plays the last round's lesson again, faster: its record is rewritten in
    # place (or written first, if the last round was killed before its write).
    replay = r % 5 == 4
    lesson = r - 1 if replay else r
    d, n = lesson % 4, (lesson // 4) % LESSONS[lesson % 4]
    game.cmd("wait 1")  # the start scene opens the menu
    check_kept(game.cmd("prefs"), where + ", read by the game")
    for c in (f"set MenuScript.SelDiff {d}", "set MenuScript.SelFun 0", f"set MenuScript.SelLevel[{d}] {n}",
              "set MenuScript.ExamRunIndex 0", "set MenuScript.RestartMode 0", "set MenuScript.ExamRunMax 1",
              "load MainGame"):
        game.cmd(c)
    until(game, lambda s, wrote: s.get("play", {}).get("StartRunFlag"), 1200)
    # The board is played out at once; the clock must pass the 2 s a record needs.
    game.cmd("wait 2.2" if replay else "wait 3")
    game.cmd("set MakeCube.FinalFlag true")
    s = until(game, lambda s, wrote: s.get("play", {}).get("RunStep") in (19999, 12000, 12001, 12002), 600)
    if s["play"]["RunStep"] != 19999:
        fail(f"{where}: the test did not open for lesson {d}/{n}")
    m = s["statics"]["MenuScript"]
    for i in range(3):
        word = question_answer(s["ui"].get(f"{EXAM}Exams{i}/ExamText", ""), m["ExamString"][:3],
                               m["ExamExampleString"][:3])
        game.cmd(f"click {EXAM}Exams{i}/InputField")
        game.cmd(f"type {word}")
    game.cmd("step 40")  # the button lock
    game.cmd(f"click {EXAM}PbSubmit")
    # What follows the record: the final dialog, then Next into another lesson, with the
    # state and prefs asked for along the way, all sent at once so the kill lands among them.
    burst = (["step 4", "prefs"] * 10 + ["state"]) * 4 + ["wait 1", "click UiGroup/Canvas/FinalPanel/PbNext", "wait 2",
                                                 "prefs", "wait 3"]
    key = f"RecordTime{d}_{n}"
    before = reported.get(key)
    random_kill = False
    if rng.random() < 0.6:
        # Right after the record is reported: step until the log says so, read it back, then
        # kill while the rest of the burst runs.
        until(game, lambda s, wrote: wrote, 600, chunk=1)
        take(game.cmd("prefs"))
        for line in burst:
            game.send(line)
        game.drain(rng.uniform(0, 0.03))
        kills_after_report += 1
    else:
        # At a random moment around the write (it comes about 40 ms into the burst): everything
        # at once, the kill somewhere inside; what the answers read back before it counts.
        for line in burst:
            game.send(line)
        game.drain(rng.uniform(0, 0.1))
        kills_random += 1
        random_kill = True
    game.kill()
    for a in game.answers_after_kill():
        take(a)
    if random_kill and reported.get(key) != before:
        reported_late += 1

check_kept(stored_records("after the last kill"), "after the last kill")
game = Game(rounds)
game.cmd("wait 1")
check_kept(game.cmd("prefs"), "after the last kill, read by the game")
game.cmd("quit")
game.proc.wait(timeout=10)
times = sum(1 for k in reported if k.startswith("RecordTime"))
print(f"crash_safety: {rounds} rounds ({kills_after_report} killed right after the record was reported, "
      f"{kills_random} at a random moment, {reported_late} of them after a report), {times} lesson records "
      f"reported and all kept, no partial record, integrity ok, {time.time() - start:.1f} s")
PY
