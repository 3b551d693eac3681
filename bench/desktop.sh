#!/usr/bin/env bash
# Desktop figures of the game window under Xvfb: time to the first frame, time to the menu, peak
# memory, idle CPU on a still board and the frame time of a 14-letter board; with --peers the same
# for the Debian tile games kmahjongg and gnome-mahjongg, side by side (each in its own D-Bus session,
# as on a desktop). Every run also takes the peak memory of glxgears, the floor any GL program
# here stands on, and the table gives each program's peak over it.
#
#   bench/desktop.sh [--runs N] [--peers] [--binary PATH] [--markdown FILE]
#
# The peers are not installed by scripts/setup: apt-get install kmahjongg gnome-mahjongg dbus.
# Every program is started N times (fresh profile, warm caches) inside one Xvfb server. The first
# frame is timed from outside by bench/xfirstframe.c: launch to the first time the program's
# window holds a real picture (more colours than a plain fill). LexiTiles also logs when it drew
# its first frame and its menu; the menu time is read from that line. Idle CPU is the run time of
# every thread of the process (/proc/PID/task/*/schedstat) over 5 s of a board standing still
# with its clock running, as a share of one core. Peak memory is VmHWM; LexiTiles' is taken after
# every letter of the board was opened (so its faces are on screen) and the frame timing ran.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
runs=5 peers=0 markdown="" binary="${LEXI_BINARY:-}"
inner=0
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --peers) peers=1; shift ;;
        --binary) binary="$2"; shift 2 ;;
        --markdown) markdown="$2"; shift 2 ;;
        --inner) inner=1; shift ;;
        -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
if [ -z "$binary" ]; then
    for b in "$here/../build/lexitiles" "$here"/../build-*/lexitiles; do
        [ -x "$b" ] && binary="$b" && break
    done
fi
[ -x "$binary" ] || { echo "no lexitiles binary (give --binary PATH)" >&2; exit 2; }
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"

if [ "$inner" = 0 ]; then
    command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (scripts/setup installs it)" >&2; exit 2; }
    args=(--runs "$runs" --binary "$binary")
    [ "$peers" = 1 ] && args+=(--peers)
    [ -n "$markdown" ] && args+=(--markdown "$(cd "$(dirname "$markdown")" && pwd)/$(basename "$markdown")")
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --inner "${args[@]}"
fi

# LEXI_BENCH_WORK=DIR keeps every run's log and answers there.
if [ -n "${LEXI_BENCH_WORK:-}" ]; then
    work="$LEXI_BENCH_WORK"
    mkdir -p "$work"
else
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
fi
cc -O2 -o "$work/xfirstframe" "$here/xfirstframe.c" -lX11
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
results="$work/results.txt"
: > "$results"

# Sum of the run time (ns) of every thread of a process.
cpu_ns() {
    local sum=0 t
    for t in /proc/"$1"/task/*/schedstat; do
        sum=$((sum + $(cut -d' ' -f1 "$t" 2>/dev/null || echo 0)))
    done
    echo "$sum"
}
# Share of one core (percent) a process used over S seconds.
idle_cpu() {
    local a b
    a=$(cpu_ns "$1"); sleep "$2"; b=$(cpu_ns "$1")
    python3 -c "print('%.3f' % (($b - $a) / 1e9 / $2 * 100))"
}
peak_mib() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' /proc/"$1"/status; }
record() { echo "$1 $2 $3" >> "$results"; }  # program metric value

# Sends one driver command to the game of $dir and prints its answer (the game's standard output
# goes to the watcher's file).
ask() {
    local n
    n=$(wc -l < "$dir/watch.txt")
    echo "$1" >&3
    for _ in $(seq 200); do [ "$(wc -l < "$dir/watch.txt")" -gt "$n" ] && break; sleep 0.05; done
    tail -n +"$((n + 1))" "$dir/watch.txt" | head -1
}

lexitiles_run() {
    local dir="$work/lexi$1"
    mkdir -p "$dir"
    mkfifo "$dir/commands"
    "$work/xfirstframe" -- "$binary" --data-dir "$dir/data" --lang en --seed 1 --script "$dir/commands" \
        > "$dir/watch.txt" 2> "$dir/log.txt" &
    local watcher=$!
    exec 3> "$dir/commands"
    wait "$watcher" || true
    local pid launch first
    pid=$(awk '/^pid/ {print $2}' "$dir/watch.txt")
    launch=$(awk '/^launch_epoch_ms/ {print $2}' "$dir/watch.txt")
    first=$(awk '/^first_frame_ms/ {print $2}' "$dir/watch.txt")
    record LexiTiles first_frame_ms "$first"
    for _ in $(seq 100); do grep -q "Menu drawn" "$dir/log.txt" && break; sleep 0.1; done
    local logged menu
    logged=$(sed -n 's/.*First frame drawn after \([0-9]*\) ms.*/\1/p' "$dir/log.txt")
    menu=$(sed -n 's/.*Menu drawn after .*(clock \([0-9]*\)).*/\1/p' "$dir/log.txt")
    record LexiTiles first_frame_logged_ms "$logged"
    [ -n "$menu" ] && record LexiTiles menu_ms $((menu - launch))
    # The longest word: lesson 161 of the Hard list starts with "discrimination" (14 letters).
    printf '%s\n' "set MenuScript.SelDiff 2" "set MenuScript.SelFun 0" "set MenuScript.SelLevel[2] 160" \
        "load MainGame" >&3
    sleep 14  # intro flight and camera turn
    record LexiTiles idle_cpu_pct "$(idle_cpu "$pid" 5)"
    # Every letter opened in turn, as a player goes through the board: their faces are drawn.
    local letters tile at
    letters=$(ask state | python3 -c '
import json, sys
tiles = json.load(sys.stdin)["board"]["tiles"]
names = {}
for t in tiles: names.setdefault(t["letter"], []).append(t["name"])
print("\n".join(",".join(names[k]) for k in sorted(names)))')
    for tiles in $letters; do
        # One of the letter's tiles that lies inside the window.
        for tile in ${tiles//,/ }; do
            at=$(ask "tile $tile" | python3 -c '
import json, sys
p = json.load(sys.stdin)
if 0 < p["x"] < 1280 and 0 < p["y"] < 720: print(p["x"], p["y"])')
            [ -n "$at" ] && break
        done
        [ -n "$at" ] && ask "tap $at" > /dev/null
        sleep 1
    done
    echo "frametime 120" >&3
    for _ in $(seq 300); do grep -q median_ms "$dir/watch.txt" && break; sleep 0.1; done
    # The driver's answers go to the game's standard output, which it shares with the watcher.
    record LexiTiles frame_ms_14_letters "$(sed -n 's/.*"median_ms":\([0-9.]*\).*/\1/p' "$dir/watch.txt" | head -1)"
    record LexiTiles peak_rss_mib "$(peak_mib "$pid")"
    echo quit >&3
    exec 3>&-
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
}

peer_run() {  # name, run, command...
    local name="$1" run="$2"
    shift 2
    local dir="$work/$name$run"
    mkdir -p "$dir/home" "$dir/runtime"
    chmod 700 "$dir/runtime"
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" "$work/xfirstframe" -- "$@" > "$dir/watch.txt" 2> "$dir/log.txt" || true
    local pid first
    pid=$(awk '/^pid/ {print $2}' "$dir/watch.txt")
    first=$(awk '/^first_frame_ms/ {print $2}' "$dir/watch.txt")
    # Under dbus-run-session the game is the session's child.
    local game="$pid"
    if [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = dbus-run-sessio ]; then
        for _ in $(seq 50); do game=$(pgrep -P "$pid" -x "$name" || true); [ -n "$game" ] && break; sleep 0.1; done
    fi
    record "$name" first_frame_ms "$first"
    sleep 3
    record "$name" idle_cpu_pct "$(idle_cpu "$game" 5)"
    record "$name" peak_rss_mib "$(peak_mib "$game")"
    kill "$game" 2>/dev/null || true
    # dbus-run-session ends its bus when the game has gone; give it the time to.
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
}

# glxgears in its own 300x300 window: what the GL driver alone costs a program here.
gears_run() {
    command -v glxgears > /dev/null || return 0
    glxgears > /dev/null 2>&1 &
    local pid=$!
    sleep 4
    record glxgears peak_rss_mib "$(peak_mib "$pid")"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

for r in $(seq "$runs"); do
    lexitiles_run "$r"
    gears_run
    if [ "$peers" = 1 ]; then
        [ -x /usr/games/kmahjongg ] && peer_run kmahjongg "$r" dbus-run-session -- /usr/games/kmahjongg
        [ -x /usr/games/gnome-mahjongg ] && peer_run gnome-mahjongg "$r" dbus-run-session -- /usr/games/gnome-mahjongg
    fi
done

python3 - "$results" "$runs" "$markdown" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    prog, metric, value = line.split()
    try:
        rows.setdefault(prog, {}).setdefault(metric, []).append(float(value))
    except ValueError:
        pass
metrics = [("first_frame_ms", "first frame (ms, from outside)"), ("first_frame_logged_ms", "first frame (ms, game's log)"),
           ("menu_ms", "menu drawn (ms)"), ("peak_rss_mib", "peak RSS (MiB)"), ("idle_cpu_pct", "idle CPU, still board (% of a core)"),
           ("frame_ms_14_letters", "frame, 14-letter board (ms)")]
progs = [p for p in ("LexiTiles", "kmahjongg", "gnome-mahjongg", "glxgears") if p in rows]
# Each run's peak over the glxgears peak of the same round: the memory that is the program's own.
gears = rows.get("glxgears", {}).get("peak_rss_mib", [])
for p in progs:
    peaks = rows[p].get("peak_rss_mib", [])
    if gears and p != "glxgears":
        rows[p]["over_floor_mib"] = [a - b for a, b in zip(peaks, gears)]
metrics.insert(4, ("over_floor_mib", "peak over glxgears' peak (MiB)"))
def cell(values):
    if not values:
        return "-"
    return "%.4g (%.4g - %.4g)" % (statistics.median(values), min(values), max(values))
lines = ["| %s runs, median (range) | %s |" % (sys.argv[2], " | ".join(progs)), "|---|" + "---|" * len(progs)]
for key, label in metrics:
    if any(key in rows[p] for p in progs):
        lines.append("| %s | %s |" % (label, " | ".join(cell(rows[p].get(key, [])) for p in progs)))
print("\n".join(lines))
if sys.argv[3]:
    open(sys.argv[3], "w").write("\n".join(lines) + "\n")
EOF
