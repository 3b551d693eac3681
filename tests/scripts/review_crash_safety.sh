#!/usr/bin/env bash
# Kills the headless game (SIGKILL) around the moment a played set reaches the review deck and the
# play history, over and over on one data folder. Each round plays a lesson of its own on a day of
# its own and misses one word of it, so every history row must have its word in the deck and
# every deck word its history row: a set lands whole or not at all. Before and after every
# restart the database must pass SQLite's integrity check, nothing may be moved aside as damaged,
# and whatever the game reported (the state's "review" member) must still be stored.
#   LEXI_CRASH_ROUNDS (default 24) rounds, LEXI_CRASH_SEED (default 1) for the random delays.
set -euo pipefail
: "${LEXI_BINARY:?}"
command -v sqlite3 >/dev/null || { echo "review_crash_safety: needs the sqlite3 command (scripts/setup installs it)"; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

python3 - "$LEXI_BINARY" "$data" "${LEXI_CRASH_ROUNDS:-24}" "${LEXI_CRASH_SEED:-1}" <<'PY'
import datetime, json, os, random, select, signal, subprocess, sys, time

binary, data, rounds, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
db = os.path.join(data, "prefs.sqlite3")
rng = random.Random(seed)
EXAM = "UiGroup/Canvas/ExamPanel/"
FIRST_DAY = datetime.date(2024, 3, 1)


def fail(why):
    print("review_crash_safety: FAIL:", why)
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
        rest = self.pending + self.proc.stdout.read()
        out = []
        for line in rest.split(b"\n"):
            try:
                out.append(json.loads(line))
            except ValueError:
                pass  # the line the kill cut short
        return out


reported = {"deck": 0, "history": 0}


def take(answer):
    review = answer.get("review") if isinstance(answer, dict) else None
    if review:
        for key in reported:
            reported[key] = max(reported[key], review[key])


def sql(query):
    return subprocess.run(["sqlite3", "-batch", "-separator", "\t", db, query], capture_output=True, text=True,
                          check=True).stdout


def check_store(where):
    if not os.path.exists(db):
        return
    check = subprocess.run(["sqlite3", "-batch", db, "PRAGMA integrity_check;"], capture_output=True, text=True)
    if check.returncode != 0 or check.stdout.strip() != "ok":
        fail(f"{where}: integrity_check says {check.stdout.strip()!r} {check.stderr.strip()!r}")
    for name in os.listdir(data):
        if ".damaged-" in name:
            fail(f"{where}: the database was moved aside as damaged ({name})")
    tables = sql("SELECT name FROM sqlite_master WHERE type = 'table';").split()
    if "play_history" not in tables:
        return
    history = [int(n) for n in sql("SELECT lesson FROM play_history ORDER BY id;").split()]
    deck = sorted(int(r) // 3 for r in sql("SELECT record FROM review_words;").split())
    if sorted(history) != deck:
        fail(f"{where}: history lessons {history} and deck words of lessons {deck} disagree")
    if len(history) < reported["history"] or len(deck) < reported["deck"]:
        fail(f"{where}: {len(history)} sets and {len(deck)} deck words stored, the game reported "
             f"{reported['history']} and {reported['deck']}")


def until(game, pred, frames, chunk=10):
    for _ in range(0, frames, chunk):
        s = game.cmd("state")
        take(s)
        if pred(s):
            return s
        game.cmd(f"step {chunk}")
    fail("waited too long")


def question_word(text, words, examples):
    body = text.split(".  ", 1)[1] if ".  " in text else text
    for w, e in zip(words, examples):
        low = e.lower()
        at = low.find(w.lower())
        if at < 0:
            continue
        end = low.find(w.lower(), at + len(w))
        if body == e[:at] + "____" + (e[at + len(w):] if end < 0 else e[at + len(w):end]):
            return w
    return words[0]


kills_random = kills_after = 0
start = time.time()
for r in range(rounds):
    where = f"round {r + 1}"
    check_store(where + ", before the restart")
    game = Game(r)
    game.cmd("wait 1")
    game.cmd("date " + (FIRST_DAY + datetime.timedelta(days=r)).isoformat())
    take(game.cmd("state"))
    for c in ("set MenuScript.SelDiff 0", "set MenuScript.SelFun 0", f"set MenuScript.SelLevel[0] {r}",
              "set MenuScript.ExamRunIndex 0", "set MenuScript.RestartMode 0", "set MenuScript.ExamRunMax 1",
              "load MainGame"):
        game.cmd(c)
    until(game, lambda s: s.get("play", {}).get("StartRunFlag"), 1200)
    game.cmd("wait 2.5")
    game.cmd("set MakeCube.FinalFlag true")
    s = until(game, lambda s: s.get("play", {}).get("RunStep") == 19999, 600)
    m = s["statics"]["MenuScript"]
    for i in range(3):
        word = question_word(s["ui"][f"{EXAM}Exams{i}/ExamText"], m["ExamString"][:3], m["ExamExampleString"][:3])
        game.cmd(f"click {EXAM}Exams{i}/InputField")
        game.cmd("type " + ("x" + word if i == 0 else word))
    game.cmd("step 40")
    game.cmd(f"click {EXAM}PbSubmit")
    # The set is judged 2.5 s after the submission; steps and states around it, the kill among them.
    burst = ["step 6", "state"] * 40 + ["wait 1", "click UiGroup/Canvas/OverPanel/PbAgain", "wait 2", "state"]
    if rng.random() < 0.5:
        # Right after the write: the set is judged (the over dialog is on its way).
        until(game, lambda s: s.get("play", {}).get("RunStep", 0) >= 12000, 600, chunk=1)
        for line in burst:
            game.send(line)
        game.drain(rng.uniform(0, 0.02))
        kills_after += 1
    else:
        for line in burst:
            game.send(line)
        game.drain(rng.uniform(0, 0.12))
        kills_random += 1
    game.kill()
    for a in game.answers_after_kill():
        take(a)

check_store("after the last kill")
game = Game(rounds)
game.cmd("wait 1")
s = game.cmd("state")
if s["review"]["history"] < reported["history"] or not s["review"]["persistent"]:
    fail(f"after the last kill, the game reads {s['review']}; it reported {reported}")
game.cmd("quit")
game.proc.wait(timeout=10)
print(f"review_crash_safety: {rounds} rounds ({kills_after} killed right after the set was judged, {kills_random} at "
      f"a random moment), {reported['history']} sets and {reported['deck']} deck words reported and kept, history "
      f"and deck always in step, integrity ok, {time.time() - start:.1f} s")
PY
