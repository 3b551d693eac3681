#!/usr/bin/env python3
"""Takes the board screenshots of docs/screenshots/: a board in each of the four menu themes,
in English and Chinese, at phone size (720x1280) and desktop size (1280x720).

usage: docs/art/screenshots.py BUILD/lexitiles [OUT_DIR]

Each shot starts a window under xvfb-run, drives it through a named pipe with the driver
protocol of the README (answers come back on its standard output), opens a random word set
of the theme, lets the letters land, picks the free tile nearest the middle of the screen so
its letter shows its faces, and saves a screenshot. Each theme uses its own difficulty, so
the four backgrounds show too.
"""
import json
import os
import subprocess
import sys
import tempfile

THEMES = ["mahjong", "fruit", "gem", "plant"]
SIZES = ["720x1280", "1280x720"]
LANGS = ["en", "zh-TW"]


def shoot(binary, size, lang, theme, out):
    tmp = tempfile.mkdtemp(prefix="lexi-shot-")
    fifo = os.path.join(tmp, "commands")
    os.mkfifo(fifo)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    game = subprocess.Popen(
        ["xvfb-run", "-a", "-s", "-screen 0 2000x2000x24", binary, "--size", size, "--lang", lang, "--seed",
         str(11 + theme), "--data-dir", tmp, "--no-ads", "--script", fifo],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    pipe = open(fifo, "w")

    def run(command):
        pipe.write(command + "\n")
        pipe.flush()
        line = game.stdout.readline()
        return json.loads(line) if line.strip() else {}

    for command in ["wait 1", "set MenuScript.SelStyle %d" % theme, "set MenuScript.SelFun 1",
                    "set MenuScript.SelDiff %d" % theme, "load MainGame", "wait 7"]:
        run(command)
    board = run("state").get("board", {})
    width, height = map(int, size.split("x"))
    # Show the faces of the letter nearest the middle of the screen: its free tile is sent to
    # the board as a tap would send it.
    nearest = None
    for tile in board.get("tiles", []):
        if tile.get("free"):
            at = run("tile " + tile["name"])
            if "x" in at:
                d = (at["x"] - width / 2) ** 2 + (at["y"] - height / 2) ** 2
                if nearest is None or d < nearest[0]:
                    nearest = (d, tile["name"])
    if nearest:
        run("message Scripts SeledObject " + nearest[1])
        run("wait 1.5")
    answer = run("screenshot " + os.path.abspath(out))
    run("quit")
    pipe.close()
    game.wait(timeout=60)
    return answer.get("ok", False), board.get("word", "")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "screenshots")
    os.makedirs(out_dir, exist_ok=True)
    failed = 0
    for lang in LANGS:
        for size in SIZES:
            for theme, name in enumerate(THEMES):
                out = os.path.join(out_dir, "board-%s-%s-%s.png" % (name, lang, size))
                ok, word = shoot(binary, size, lang, theme, out)
                print("%-60s %s %s" % (out, "ok" if ok else "FAILED", word))
                failed += 0 if ok else 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
