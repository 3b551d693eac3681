#!/usr/bin/env python3
"""The play view as a player meets it, headless: an open letter's tiles are big enough to tap at
phone and desktop sizes, a hint turns the view until a tap reaches both hinted tiles, and a double
tap on empty space brings a turned view back to rest.

  play_view.py BINARY
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from lexidriver import Game  # noqa: E402

SIZES = ("1280x720", "720x1280", "390x844")


def open_board(binary, size, diff, lesson, seed=1):
    g = Game(binary, "--size", size, "--seed", str(seed), "--lang", "en", "--no-ads", "--no-sound",
             "--data-dir", tempfile.mkdtemp(prefix="lexiview"))
    g.wait(1.5)
    for c in ("set MenuScript.SelDiff %d" % diff, "set MenuScript.SelFun 0",
              "set MenuScript.SelLevel[%d] %d" % (diff, lesson), "set PlayScript.HintCount 99", "load MainGame"):
        g.cmd(c)
    for _ in range(60):
        if g.state().get("play", {}).get("StartRunFlag"):
            break
        g.wait(0.5)
    g.wait(4)  # the letters land
    return g


def at(g, name):
    p = g.cmd("tile " + name)
    return p["x"], p["y"]


def reaches(g, name):
    x, y = at(g, name)
    return g.cmd("pick %.1f %.1f" % (x, y))["hit"] == name


def smallest_tile(g, letter):
    """The smallest distance between the centres of side-by-side tiles of the letter (pixels)."""
    tiles = {tuple(t["cell"]): t for t in g.state()["board"]["tiles"] if t["letter"] == letter}
    pitches = []
    for (x, y, z), t in tiles.items():
        n = tiles.get((x + 1, y, z))
        if n:
            (ax, ay), (bx, by) = at(g, t["name"]), at(g, n["name"])
            pitches.append(math.hypot(ax - bx, ay - by))
    return min(pitches) if pitches else None


def open_letter(g, letter):
    t = [t for t in g.state()["board"]["tiles"] if t["letter"] == letter][0]
    g.cmd("message Scripts SeledObject " + t["name"])
    g.wait(1.5)


def check_tile_sizes(binary):
    cases = [(s, 0, 0) for s in SIZES] + [("390x844", 2, 160)]  # "cat", and a 14-letter word on a phone
    for size, diff, lesson in cases:
        g = open_board(binary, size, diff, lesson)
        st = g.state()
        word = st["board"]["word"]
        smallest = None
        for letter in range(len(st["board"]["letters"])):
            open_letter(g, letter)
            p = smallest_tile(g, letter)
            if p is not None:
                smallest = p if smallest is None else min(smallest, p)
        g.cmd("quit")
        print("%s %-16s smallest open-letter tile %.1f px" % (size, word, smallest))
        if smallest < 44:
            raise SystemExit("%s: the open letters of %r show tiles of %.1f px, under 44" % (size, word, smallest))


def check_hints(binary):
    shown = reached = 0
    for size, diff, lesson in (("1280x720", 0, 0), ("390x844", 1, 50), ("1280x720", 3, 20), ("720x1280", 0, 5)):
        g = open_board(binary, size, diff, lesson, seed=3)
        letters = len(g.state()["board"]["letters"])
        for letter in range(letters):
            open_letter(g, letter)
            st = g.state()
            before = st["statics"]["PlayScript"]["HintCount"]
            g.cmd("click UiGroup/Canvas/MenuPanel/PbHint")
            g.wait(1.5)
            st = g.state()
            if st["statics"]["PlayScript"]["HintCount"] == before:
                continue
            pair = st["board"]["pair"]
            names = [t["name"] for t in st["board"]["tiles"] if t["slot"] in (pair["enPairObjIdx1"], pair["enPairObjIdx2"])]
            shown += 1
            reached += all(reaches(g, n) for n in names)
            g.wait(11)  # the hint runs out before the next letter's
        g.cmd("quit")
    print("hints shown %d, both hinted tiles reachable by a tap after the view turned: %d" % (shown, reached))
    if shown == 0 or reached < shown * 0.8:
        raise SystemExit("a hint left its tiles out of a tap's reach (%d of %d reachable)" % (reached, shown))


def check_view_reset(binary):
    g = open_board(binary, "1280x720", 0, 0)
    name = g.state()["board"]["tiles"][0]["name"]
    rest = at(g, name)
    g.cmd("press 640 650")
    for i in range(1, 20):
        g.cmd("move %d 650" % (640 + 20 * i))
    g.cmd("release 1020 650")
    g.wait(1)
    turned = at(g, name)
    if math.hypot(turned[0] - rest[0], turned[1] - rest[1]) < 20:
        raise SystemExit("the drag did not turn the view")
    # Empty sky, far from the word: two quick taps.
    for _ in range(2):
        if g.cmd("pick 60 300")["hit"]:
            raise SystemExit("the double-tap spot is not empty")
        g.cmd("tap 60 300 0.08")
        g.cmd("wait 0.1")
    g.wait(1.5)
    back = at(g, name)
    g.cmd("quit")
    print("view: at rest %s, turned %s, after a double tap %s" % (rest, turned, back))
    if math.hypot(back[0] - rest[0], back[1] - rest[1]) > 3:
        raise SystemExit("a double tap on empty space did not bring the view back to rest")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    check_tile_sizes(sys.argv[1])
    check_view_reset(sys.argv[1])
    check_hints(sys.argv[1])
