#!/usr/bin/env bash
# The real game on a store that fails mid-run. With a stored count of 3 and a best time of 10 s
# for Easy lesson 0: one pass while another program holds an exclusive lock on prefs.sqlite3,
# then two passes after it lets go; and, where a small tmpfs can be mounted, one pass while the
# disk is full, then two after space is freed. Each time the file must end with count 6 and best
# 10 s (every pass is slower): no pass lost, no record worse. The slowest driver answer during
# the fault is printed as a figure, not checked.
set -euo pipefail
: "${LEXI_BINARY:?}" "${LEXI_SOURCE_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/probe.py" <<'PY'
import os, sqlite3, subprocess, sys, time

binary, tools, mode, data = sys.argv[1:5]
sys.path.insert(0, tools)
from lexidriver import Game  # noqa: E402

db = os.path.join(data, "prefs.sqlite3")
EXAM = "UiGroup/Canvas/ExamPanel/"


def fail(why):
    print(f"store_faults ({mode}): FAIL: {why}")
    sys.exit(1)


def start():
    g = Game(binary, "--data-dir", data, "--no-ads", "--lang", "en", "--seed", "1")
    g.wait(1)
    return g


def word_for(text, words, examples):
    body = text.split(".  ", 1)[1] if ".  " in text else text
    for w, ex in zip(words, examples):
        at = ex.lower().find(w.lower())
        if at >= 0 and body == ex[:at] + "____" + ex[at + len(w):]:
            return w
    return words[0]


def pass_lesson(g, timings):
    """Passes Easy lesson 0 in about 13 s of game time; returns the slowest answer in ms."""
    def cmd(line):
        t = time.time()
        a = g.cmd(line)
        timings.append((time.time() - t) * 1000)
        return a
    for c in ("set MenuScript.SelDiff 0", "set MenuScript.SelFun 0", "set MenuScript.SelLevel[0] 0",
              "set MenuScript.ExamRunIndex 0", "set MenuScript.RestartMode 0", "set MenuScript.ExamRunMax 1",
              "load MainGame"):
        cmd(c)
    for _ in range(200):
        if cmd("state").get("play", {}).get("StartRunFlag"):
            break
        cmd("step 10")
    cmd("wait 12")
    cmd("set MakeCube.FinalFlag true")
    for _ in range(200):
        s = cmd("state")
        if s.get("play", {}).get("RunStep") == 19999:
            break
        cmd("step 10")
    else:
        fail("the test never opened")
    m = s["statics"]["MenuScript"]
    for i in range(3):
        word = word_for(s["ui"].get(f"{EXAM}Exams{i}/ExamText", ""), m["ExamString"][:3], m["ExamExampleString"][:3])
        cmd(f"click {EXAM}Exams{i}/InputField")
        cmd(f"type {word}")
    cmd("step 40")
    cmd(f"click {EXAM}PbSubmit")
    for _ in range(100):
        s = cmd("state")
        if s.get("play", {}).get("RunStep") == 11002:
            return s["play"]["CurrentRunTime"]
        cmd("step 5")
    fail("the lesson was not passed")


def file_record():
    con = sqlite3.connect(db)
    rows = dict(con.execute("SELECT key, value FROM prefs WHERE key LIKE 'Record%0' OR key LIKE 'Record%0_0'"))
    con.close()
    return rows.get("RecordCount0_0"), rows.get("RecordTime0_0"), rows.get("RecordRunLevelMax0")


# The stored record before the run.
start().close()
con = sqlite3.connect(db)
con.executescript("INSERT OR REPLACE INTO prefs VALUES ('RecordCount0_0','int',3);"
                  "INSERT OR REPLACE INTO prefs VALUES ('RecordTime0_0','float',10.0);"
                  "INSERT OR REPLACE INTO prefs VALUES ('RecordRunLevelMax0','int',1);")
con.close()

g = start()
during = []
if mode == "lock":
    holder = subprocess.Popen([sys.executable, "-c",
                               "import sqlite3, sys\n"
                               f"c = sqlite3.connect({db!r}, isolation_level=None)\n"
                               "c.execute('BEGIN EXCLUSIVE'); print('held', flush=True); sys.stdin.readline()\n"
                               "c.execute('ROLLBACK')"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if holder.stdout.readline().strip() != "held":
        fail("the other program could not lock the file")
    first = pass_lesson(g, during)
    shown = g.cmd("prefs")
    holder.stdin.write("\n")
    holder.stdin.close()
    holder.wait()
else:
    filler = os.path.join(data, "filler")
    fd = os.open(filler, os.O_WRONLY | os.O_CREAT)
    for size in (4096, 1):
        try:
            while os.write(fd, b"\0" * size):
                pass
        except OSError:
            pass
    os.close(fd)
    first = pass_lesson(g, during)
    shown = g.cmd("prefs")
    os.remove(filler)
if shown.get("RecordCount0_0") != 4:
    fail(f"while the file could not be written the game showed count {shown.get('RecordCount0_0')}, not 4")
if file_record()[0] != 3:
    fail(f"the file changed while it could not be written: {file_record()}")
g.wait(2)  # the kept pass goes out on the next try
times = [first, pass_lesson(g, []), pass_lesson(g, [])]
g.close()
count, best, unlock = file_record()
log = open(os.path.join(data, "lexitiles.log"), encoding="utf-8", errors="replace").read()
said = [line for line in log.splitlines() if "refused" in line or "can be used again" in line]
if (count, best) != (6, 10.0) or unlock < 1:
    fail(f"stored count {count}, best {best}, unlock {unlock}; want 6, 10.0 and at least 1 (passes {times})")
print(f"store_faults ({mode}): count 3 -> {count:.0f}, best 10.0 -> {best} after passes of "
      f"{', '.join(f'{t:.2f}' for t in times)} s; slowest driver answer during the fault {max(during):.0f} ms, "
      f"{len(during)} answers; log: {' | '.join(said)}")
PY

tools="$LEXI_SOURCE_DIR/tools"
mkdir -p "$work/lock"
python3 "$work/probe.py" "$LEXI_BINARY" "$tools" lock "$work/lock"

# A full disk needs a mount of its own: a mount namespace as root, or a user namespace.
mkdir -p "$work/full"
for ns in "unshare -m" "unshare -rm"; do
  if $ns true 2>/dev/null; then
    $ns sh -c 'mount --make-rprivate / && mount -t tmpfs -o size=256k tmpfs "$1" &&
               exec python3 "$2" "$3" "$4" full "$1"' _ "$work/full" "$work/probe.py" "$LEXI_BINARY" "$tools"
    exit $?
  fi
done
echo "store_faults: full-disk case skipped: cannot mount a small tmpfs here (needs root or user namespaces)"
