#!/usr/bin/env python3
"""Drives the real LexiTiles window for the window tests (run it under xvfb-run).

  window_driver.py smoke BINARY OUTDIR    menu -> lesson -> board -> a pair, a screenshot of each screen
  window_driver.py xdotool BINARY         the same road clicked by a real X client (xdotool)
  window_driver.py speech BINARY OUTDIR   a board's word said as its line appears and on a click, heard by the device
  window_driver.py shots BINARY OUTDIR    the README's pictures: menu, lessons, a long word, a match, the test, a passed set
  window_driver.py tour BINARY OUTDIR WxH LANG   every screen a player meets, at one size and language
  window_driver.py tick BINARY            a still board's clock (a letter open) put on the window as a GL frame draws it
  window_driver.py seams BINARY OUTDIR   a screen redrawn in parts (the clock, a field's caret) equals it drawn whole
  window_driver.py review BINARY OUTDIR WxH LANG three weeks of play, then the Review buttons, a review set
                                                 and the progress page, at one size and language

The game reads driver commands from a named pipe (--script PIPE) and keeps running live between
them, so the test can ask for positions and state while the window plays on its own.
"""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

MENU = "MenuGroup/Canvas/MenuEn/"
LESSON = "MenuPanel/Canvas/ScrollList/ListViewPort/ListContent/Lesson001"


class Game:
    """One window with its command pipe; answers are the driver's JSON lines."""

    def __init__(self, binary, extra=(), sound_file=None):
        self.dir = tempfile.mkdtemp(prefix="lexiwin")
        self.pipe = os.path.join(self.dir, "commands")
        os.mkfifo(self.pipe)
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        if sound_file:
            # SDL's "disk" device writes what would be heard to a file: raw 32-bit floats.
            env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound_file, SDL_DISKAUDIODELAY="5")
        self.log = open(os.path.join(self.dir, "log.txt"), "w+")
        self.proc = subprocess.Popen(
            [binary, "--script", self.pipe, "--lang", "en", "--seed", "1", "--data-dir", self.dir + "/data", *extra],
            stdout=subprocess.PIPE, stderr=self.log, text=True, env=env)
        self.writer = open(self.pipe, "w")
        self.spoken = []  # every utterance the state answers reported, in order

    def cmd(self, line):
        self.writer.write(line + "\n")
        self.writer.flush()
        while True:
            out = self.proc.stdout.readline()
            if not out:
                raise SystemExit("the game ended while answering: " + line + "\n" + self.log_text())
            if out.startswith("{"):
                answer = json.loads(out)
                if "error" in answer:
                    raise SystemExit("%s -> %s" % (line, answer["error"]))
                return answer

    def state(self):
        answer = self.cmd("state")
        self.spoken += answer.get("speech", [])
        return answer

    def log_text(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()

    def close_ads(self):
        """Closes a test interstitial if one is up (it suspends the game until closed)."""
        for _ in range(5):
            if not self.state().get("suspended"):
                return
            self.cmd("key escape")
            self.cmd("wait 0.2")

    def quit(self):
        try:
            self.cmd("quit")
        except SystemExit:
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


# ---- PNG reading (8-bit RGB/RGBA, as the game writes them), no imaging library needed.

def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(path + " is not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}.get(colour)
            if depth != 8 or not channels:
                raise SystemExit(path + ": unexpected PNG format")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def picture_summary(path):
    """(distinct colours in a sample grid, sampled pixels) of a screenshot."""
    w, h, ch, rows = read_png(path)
    samples = []
    for y in range(0, h, 8):
        row = rows[y]
        for x in range(0, w, 8):
            samples.append(row[x * ch:x * ch + 3])
    return len(set(samples)), samples


def check_pictures(paths):
    """Every picture shows something and differs from the one before it."""
    previous = None
    for p in paths:
        colours, samples = picture_summary(p)
        if colours < 16:
            raise SystemExit("%s looks blank (%d colours)" % (p, colours))
        if previous is not None:
            changed = sum(1 for a, b in zip(samples, previous[1]) if a != b)
            if changed < len(samples) // 200:
                raise SystemExit("%s hardly differs from %s (%d samples)" % (p, previous[0], changed))
        previous = (p, samples)
        print("ok %s: %d colours" % (os.path.basename(p), colours))


# ---- The road from the menu into a board.

def board_ready(game, timeout_s=30):
    """Waits (in game steps) until the board takes taps; returns the state."""
    for _ in range(int(timeout_s * 4)):
        st = game.state()
        if st.get("play", {}).get("StartRunFlag") and st.get("board", {}).get("tiles"):
            # The camera may still be turning at the end of the intro: wait until a tile stands still.
            name = st["board"]["tiles"][0]["name"]
            last = None
            for _ in range(40):
                p = game.cmd("tile " + name)
                if last and abs(p["x"] - last["x"]) < 0.5 and abs(p["y"] - last["y"]) < 0.5:
                    return game.state()
                last = p
                game.cmd("wait 0.25")
            raise SystemExit("the camera never came to rest")
        game.close_ads()
        game.cmd("wait 0.25")
    raise SystemExit("the board never opened for play\n" + game.log_text())


def free_pair(st):
    board = st["board"]
    tiles = [t for t in board["tiles"] if t["letter"] == board["SeledMastId"] and t["free"]]
    for i, a in enumerate(tiles):
        for b in tiles[i + 1:]:
            if a["type"] == b["type"]:
                return a, b
    return None


def still_tile(game, name, timeout_s=3):
    """The tile's screen position once the view has stopped moving (the lens eases onto an open letter)."""
    last = game.cmd("tile " + name)
    for _ in range(int(timeout_s / 0.1)):
        game.cmd("wait 0.1")
        p = game.cmd("tile " + name)
        if abs(p["x"] - last["x"]) < 0.5 and abs(p["y"] - last["y"]) < 0.5:
            return p
        last = p
    return last


def reachable(game, name):
    """Whether a tap on the tile's centre reaches it (a tile behind another does not)."""
    p = still_tile(game, name)
    return game.cmd("pick %.1f %.1f" % (p["x"], p["y"]))["hit"] == name


def visible_pair(game, st):
    """A free pair of the active letter that taps can reach, or None."""
    board = st["board"]
    tiles = [t for t in board["tiles"] if t["letter"] == board["SeledMastId"] and t["free"]
             and reachable(game, t["name"])]
    for i, a in enumerate(tiles):
        for b in tiles[i + 1:]:
            if a["type"] == b["type"]:
                return a, b
    return None


def tap_tile(game, name):
    p = still_tile(game, name)
    game.cmd("tap %.1f %.1f 0.15" % (p["x"], p["y"]))


def loudest(path):
    data = open(path, "rb").read() if os.path.exists(path) else b""
    samples = struct.unpack("<%df" % (len(data) // 4), data[:len(data) // 4 * 4])
    return max((abs(v) for v in samples), default=0.0)


def smoke(binary, out):
    os.makedirs(out, exist_ok=True)
    sound = os.path.join(out, "sound.raw")
    game = Game(binary, sound_file=sound)
    shots = []

    def shot(name):
        path = os.path.join(out, name + ".png")
        game.cmd("screenshot " + path)
        shots.append(path)

    try:
        game.cmd("wait 1")
        shot("menu")
        game.cmd("click " + MENU + "MainMenu/PbStart")
        game.cmd("wait 0.6")
        shot("select")
        game.cmd("click " + MENU + "SelMenu/FunMenu/PbLeson")
        game.cmd("wait 0.6")
        game.cmd("click " + MENU + "SelMenu/PbPlay")
        game.cmd("wait 1")
        if game.state()["scene"] != "Level":
            raise SystemExit("Play did not open the lesson list")
        shot("lessons")
        game.cmd("click " + LESSON)
        game.cmd("wait 0.3")
        game.close_ads()
        st = board_ready(game)
        shot("board")
        first = [t for t in st["board"]["tiles"] if t["letter"] == 0][0]
        tap_tile(game, first["name"])
        game.cmd("wait 0.6")
        st = game.state()
        if st["board"]["SeledMastId"] != first["letter"]:
            raise SystemExit("tapping a tile did not choose its letter")
        shot("letter")
        pair = visible_pair(game, st)
        if not pair:
            raise SystemExit("no free pair on the active letter that a tap can reach")
        left = len(st["board"]["tiles"])
        tap_tile(game, pair[0]["name"])
        game.cmd("wait 0.4")
        tap_tile(game, pair[1]["name"])
        game.cmd("step 8")
        shot("match")
        game.cmd("wait 1")
        after = game.state()
        if len(after["board"]["tiles"]) != left - 2:
            raise SystemExit("the pair %s, %s was not removed: %d tiles before, %d after; log %s" % (
                pair[0]["name"], pair[1]["name"], left, len(after["board"]["tiles"]), after["log"]))
        log = game.log_text()
        for line in ("First frame drawn", "Menu drawn"):
            if line not in log:
                raise SystemExit("the log has no '%s' line" % line)
    finally:
        game.quit()
    check_pictures(shots)
    # The board's intro sweep was played (at volume 0.7, so well above silence).
    peak = loudest(sound)
    if peak < 0.05:
        raise SystemExit("no sound reached the audio device (peak %.3f)" % peak)
    print("ok sound: peak %.2f" % peak)


def xdotool(binary):
    game = Game(binary, ["--size", "1024x640"])
    try:
        deadline = time.time() + 20
        while "Menu drawn" not in game.log_text():
            if time.time() > deadline:
                raise SystemExit("no menu\n" + game.log_text())
            time.sleep(0.1)
        wid = subprocess.run(["xdotool", "search", "--sync", "--name", "^LexiTiles$"], capture_output=True,
                             text=True, timeout=20).stdout.split()[0]

        def click(x, y, hold=0.1):
            # A real press and release by the X server, held as long as a quick click (the game
            # ignores taps released within 0.05 s).
            subprocess.run(["xdotool", "mousemove", "--window", wid, str(int(x)), str(int(y))], check=True)
            subprocess.run(["xdotool", "mousedown", "1"], check=True)
            time.sleep(hold)
            subprocess.run(["xdotool", "mouseup", "1"], check=True)
            time.sleep(0.8)  # past the menus' input lock, in real time

        def click_widget(path):
            r = game.cmd("rect " + path)
            click(r["cx"], r["cy"])

        click_widget(MENU + "MainMenu/PbStart")
        if not game.cmd("rect " + MENU + "SelMenu")["active"]:
            raise SystemExit("the click on Start did not open the selection")
        click_widget(MENU + "SelMenu/FunMenu/PbLeson")
        click_widget(MENU + "SelMenu/PbPlay")
        if game.state()["scene"] != "Level":
            raise SystemExit("the click on Play did not open the lesson list")
        click_widget(LESSON)
        for _ in range(100):
            st = game.state()
            if st.get("suspended"):
                subprocess.run(["xdotool", "key", "--window", wid, "Escape"], check=True)
            elif st["scene"] == "MainGame" and st.get("play", {}).get("StartRunFlag") and st["board"]["tiles"]:
                break
            time.sleep(0.25)
        else:
            raise SystemExit("the board never opened for play")
        tile = [t for t in st["board"]["tiles"] if t["letter"] == 0][0]
        last = None
        for _ in range(60):  # until the camera's intro turn has settled, in real time
            p = game.cmd("tile " + tile["name"])
            if last and abs(p["x"] - last["x"]) < 0.5 and abs(p["y"] - last["y"]) < 0.5:
                break
            last = p
            time.sleep(0.25)
        click(p["x"], p["y"])
        chosen = game.state()["board"]["SeledMastId"]
        if chosen != tile["letter"]:
            raise SystemExit("clicking %s chose letter %s" % (tile["name"], chosen))
        print("ok: clicked through the menus and chose letter %d by clicking tile %s" % (chosen, tile["name"]))

        # Clicks as short as a quick finger select a tile every time, on a still board: two
        # free tiles of different faces, clicked in turn, each click moving the selection.
        st = game.state()
        tiles = [t for t in st["board"]["tiles"] if t["letter"] == chosen and t["free"] and reachable(game, t["name"])]
        a = tiles[0]
        b = next(t for t in tiles if t["type"] != a["type"])
        spots = {t["name"]: still_tile(game, t["name"]) for t in (a, b)}
        table = []
        for hold in (0.06, 0.08, 0.12):
            hits = 0
            for i in range(8):
                target = (a, b)[i % 2]
                q = spots[target["name"]]
                click(q["x"], q["y"], hold)
                if game.state()["board"]["selected"] == target["name"]:
                    hits += 1
            table.append((hold, hits))
        print("clicks registered (hold s -> of 8): " + ", ".join("%.2f -> %d" % t for t in table))
        if any(h != 8 for _, h in table):
            raise SystemExit("short clicks were lost")
    finally:
        game.quit()


def play_out(game):
    """Clears the board in play by naming free pairs to the board (as a tap would)."""
    for _ in range(600):
        st = game.state()
        play = st.get("play", {})
        if st["scene"] != "MainGame" or not st.get("board", {}).get("tiles") or play.get("RunStep", 0) >= 10000:
            return st
        board = st["board"]
        if board["SeledMastId"] < 0 or board["letters"][board["SeledMastId"]]["tiles"] == 0:
            rest = [t for t in board["tiles"] if t["letter"] != board["SeledMastId"]]
            if rest:
                game.cmd("message Scripts SeledObject " + rest[0]["name"])
            game.cmd("wait 0.6")
            continue
        pair = free_pair(st)
        if not pair:
            game.cmd("wait 1.5")  # the board reshuffles when no pair is left
            continue
        game.cmd("message Scripts SeledObject " + pair[0]["name"])
        game.cmd("wait 0.35")
        game.cmd("message Scripts SeledObject " + pair[1]["name"])
        game.cmd("wait 0.45")
    raise SystemExit("the board was not cleared")


def shots(binary, out):
    os.makedirs(out, exist_ok=True)
    game = Game(binary)
    shot = lambda name: game.cmd("screenshot " + os.path.join(out, "window-%s.png" % name))
    try:
        game.cmd("wait 1")
        shot("menu")
        game.cmd("click " + MENU + "MainMenu/PbStart")
        game.cmd("wait 0.6")
        game.cmd("click " + MENU + "SelMenu/FunMenu/PbLeson")
        game.cmd("wait 0.6")
        game.cmd("click " + MENU + "SelMenu/PbPlay")
        game.cmd("wait 1")
        shot("lessons")
        game.cmd("click " + LESSON)
        game.cmd("wait 0.3")
        game.close_ads()
        st = board_ready(game)
        pair = None
        first = [t for t in st["board"]["tiles"] if t["letter"] == 0][0]
        tap_tile(game, first["name"])
        game.cmd("wait 0.6")
        pair = visible_pair(game, game.state())
        tap_tile(game, pair[0]["name"])
        game.cmd("wait 0.4")
        tap_tile(game, pair[1]["name"])
        game.cmd("step 10")
        shot("match")
        for word in range(3):
            play_out(game)
            if word < 2:
                game.cmd("wait 3")
                game.close_ads()
                board_ready(game)
        for _ in range(40):
            st = game.state()
            if "UiGroup/Canvas/ExamPanel/Exams0/ExamText" in st["ui"]:
                break
            game.cmd("wait 0.5")
        ms = st["statics"]["MenuScript"]
        for i in range(3):
            blank = st["ui"]["UiGroup/Canvas/ExamPanel/Exams%d/ExamText" % i]
            answer = next((w for w, e in zip(ms["ExamString"][:3], ms["ExamExampleString"][:3])
                           if e.replace(w, "____") in blank), "")
            game.cmd("click UiGroup/Canvas/ExamPanel/Exams%d/InputField" % i)
            game.cmd("type " + answer)
        shot("test")
        game.cmd("click UiGroup/Canvas/ExamPanel/PbSubmit")
        for _ in range(40):
            if game.cmd("rect UiGroup/Canvas/FinalPanel")["active"]:
                break
            game.cmd("wait 0.25")
        game.cmd("wait 0.5")
        shot("final")
    finally:
        game.quit()
    long_word = Game(binary)
    try:
        long_word.cmd("wait 1")
        # Lesson 161 of the Hard list starts with "discrimination", the longest word (14 letters).
        for c in ("set MenuScript.SelDiff 2", "set MenuScript.SelFun 0", "set MenuScript.SelLevel[2] 160", "load MainGame"):
            long_word.cmd(c)
        long_word.cmd("wait 0.3")
        long_word.close_ads()
        board_ready(long_word)
        long_word.cmd("screenshot " + os.path.join(out, "window-board-14.png"))
    finally:
        long_word.quit()


def tour(binary, out, size, lang):
    """Screens a new player meets, in one window size and language: for looking, not for checking."""
    os.makedirs(out, exist_ok=True)
    game = Game(binary, ["--size", size, "--lang", lang])
    menu = "MenuGroup/Canvas/%s/" % ("MenuZh" if lang.startswith("zh") else "MenuEn")
    shot = lambda name: game.cmd("screenshot " + os.path.join(out, "%s-%s-%s.png" % (name, size, lang)))
    try:
        game.cmd("wait 1")
        shot("menu")
        game.cmd("click " + menu + "MainMenu/PbStart")
        game.cmd("wait 0.6")
        shot("select")
        game.cmd("click " + menu + "SelMenu/FunMenu/PbLeson")
        game.cmd("wait 0.6")
        game.cmd("click " + menu + "SelMenu/PbPlay")
        game.cmd("wait 1")
        shot("lessons")
        game.cmd("click " + LESSON)
        game.cmd("wait 0.3")
        game.close_ads()
        st = board_ready(game)
        shot("board")
        game.cmd("click UiGroup/Canvas/PbPause")
        shot("pause")
        game.cmd("click UiGroup/Canvas/PausePanel/PbResume")
        first = [t for t in st["board"]["tiles"] if t["letter"] == 0][0]
        tap_tile(game, first["name"])
        game.cmd("wait 1.5")
        shot("letter")
        for word in range(3):
            play_out(game)
            if word < 2:
                game.cmd("wait 3")
                game.close_ads()
                board_ready(game)
        for _ in range(40):
            st = game.state()
            if "UiGroup/Canvas/ExamPanel/Exams0/ExamText" in st["ui"]:
                break
            game.cmd("wait 0.5")
        ms = st["statics"]["MenuScript"]
        for i in range(3):
            blank = st["ui"]["UiGroup/Canvas/ExamPanel/Exams%d/ExamText" % i]
            answer = next((w for w, e in zip(ms["ExamString"][:3], ms["ExamExampleString"][:3])
                           if e.replace(w, "____") in blank), "")
            game.cmd("click UiGroup/Canvas/ExamPanel/Exams%d/InputField" % i)
            game.cmd("type " + (answer if i else "wrong"))
        shot("test")
        game.cmd("click UiGroup/Canvas/ExamPanel/PbSubmit")
        game.cmd("wait 3")
        shot("reveal")
        for _ in range(40):
            if game.cmd("rect UiGroup/Canvas/OverPanel")["active"] or game.cmd("rect UiGroup/Canvas/FinalPanel")["active"]:
                break
            game.cmd("wait 0.25")
        game.cmd("wait 0.5")
        shot("end")
    finally:
        game.quit()


# ---- Review sets and the progress page, over a history made headless first.

def question_word(text, words, examples):
    """The word a question of the test blanks out of its example."""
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


def seed_history(binary, data, today, days=21):
    """Plays Easy lessons headless over the days before today, some tests with a word wrong, so the
    data folder holds records, a review deck and a play history. Each set is one board (its play
    clock run on) and the test of its three words."""
    import datetime
    import random
    proc = subprocess.Popen([binary, "--headless", "--data-dir", data, "--seed", "5", "--no-ads", "--lang", "en"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def cmd(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()
        answer = json.loads(proc.stdout.readline())
        if "error" in answer:
            raise SystemExit("%s -> %s" % (line, answer["error"]))
        return answer

    def until(pred, frames=3000):
        for _ in range(0, frames, 10):
            st = cmd("state")
            if pred(st):
                return st
            cmd("step 10")
        raise SystemExit("seeding: waited too long")

    rng = random.Random(4)
    first = datetime.date.fromisoformat(today) - datetime.timedelta(days=days)
    lesson = 0
    cmd("wait 1")
    for day in range(days):
        if rng.random() < 0.2:
            continue  # a day off
        cmd("date " + (first + datetime.timedelta(days=day)).isoformat())
        for _ in range(rng.randrange(1, 4)):
            for c in ("set MenuScript.SelDiff 0", "set MenuScript.SelFun 0", "set MenuScript.SelLevel[0] %d" % lesson,
                      "set MenuScript.ExamRunIndex 0", "set MenuScript.RestartMode 0", "set MenuScript.ExamRunMax 1",
                      "load MainGame"):
                cmd(c)
            until(lambda st: st.get("play", {}).get("StartRunFlag"))
            cmd("wait %.1f" % rng.uniform(35, 140))
            cmd("set MakeCube.FinalFlag true")
            st = until(lambda st: st.get("play", {}).get("RunStep") in (19999, 12002))
            ms = st["statics"]["MenuScript"]
            wrong = rng.randrange(3) if rng.random() < 0.4 else -1
            for i in range(3):
                word = question_word(st["ui"]["UiGroup/Canvas/ExamPanel/Exams%d/ExamText" % i], ms["ExamString"][:3],
                                     ms["ExamExampleString"][:3])
                cmd("click UiGroup/Canvas/ExamPanel/Exams%d/InputField" % i)
                cmd("type " + ("x" + word if i == wrong else word))
            cmd("step 40")
            cmd("click UiGroup/Canvas/ExamPanel/PbSubmit")
            st = until(lambda st: st.get("play", {}).get("RunStep") in (11002, 12002))
            lesson += st["play"]["RunStep"] == 11002
    cmd("quit")
    proc.wait(timeout=20)


def review(binary, out, size, lang):
    """The Review buttons of the main menu and the level list, a review set's first board and the
    progress page, on a data folder with three weeks of play behind it."""
    os.makedirs(out, exist_ok=True)
    today = "2024-05-20"
    data = tempfile.mkdtemp(prefix="lexireview")
    seed_history(binary, data, today)
    game = Game(binary, ["--size", size, "--lang", lang, "--data-dir", data])
    menu = "MenuGroup/Canvas/%s/MainMenu/" % ("MenuZh" if lang.startswith("zh") else "MenuEn")
    shot = lambda name: game.cmd("screenshot " + os.path.join(out, "%s-%s-%s.png" % (name, lang, size)))
    try:
        game.cmd("date " + today)
        game.cmd("wait 1")
        shot("review-menu")
        game.cmd("click " + menu + "PbProgress")
        game.cmd("wait 1")
        shot("progress")
        game.cmd("click ProgressPanel/Canvas/Lists/PbMedium")
        game.cmd("wait 0.5")
        shot("progress-empty")
        game.cmd("key escape")
        game.cmd("wait 1")
        for c in ("set MenuScript.SelDiff 0", "load Level"):
            game.cmd(c)
        game.cmd("wait 1")
        shot("review-lessons")
        game.cmd("click MenuPanel/Canvas/PbReview")
        game.cmd("wait 0.3")
        game.close_ads()
        board_ready(game)
        game.cmd("wait 0.5")
        shot("review-board")
    finally:
        game.quit()
        shutil.rmtree(data, ignore_errors=True)


def speech(binary, out):
    """The word is said when its line appears and again on a click of the line, and its sound
    reaches the audio device after the board's own sounds."""
    os.makedirs(out, exist_ok=True)
    sound = os.path.join(out, "speech.raw")
    game = Game(binary, sound_file=sound)
    try:
        game.cmd("wait 1")
        for c in ("set MenuScript.SelFun 1", "load MainGame"):
            game.cmd(c)
        game.cmd("wait 0.3")
        game.close_ads()
        st = board_ready(game)
        word = st["statics"]["PlayScript"]["ExamString"]
        for _ in range(40):
            if game.state()["ui"].get("UiGroup/Canvas/TextMessages/TextWord"):
                break
            game.cmd("wait 0.25")
        game.cmd("wait 1.5")
        game.state()
        said = [u for u in game.spoken if u["text"] == word]
        if len(said) != 1 or not said[0]["heard"] or said[0]["ms"] <= 0:
            raise SystemExit("the word %r was not said once as its line appeared: %r" % (word, game.spoken))
        before = os.path.getsize(sound) if os.path.exists(sound) else 0
        game.spoken = []
        game.cmd("click UiGroup/Canvas/TextMessages/TextWord")
        game.cmd("wait 1.5")
        game.state()
        if [u["text"] for u in game.spoken] != [word] or not game.spoken[0]["heard"]:
            raise SystemExit("a click on the word line did not say %r: %r" % (word, game.spoken))
    finally:
        game.quit()
    data = open(sound, "rb").read()[before // 4 * 4:]
    samples = struct.unpack("<%df" % (len(data) // 4), data[:len(data) // 4 * 4])
    peak = max((abs(v) for v in samples), default=0.0)
    if peak < 0.05:
        raise SystemExit("the spoken word did not reach the audio device (peak %.3f)" % peak)
    print("ok speech: %r, %d ms, peak %.2f after the click" % (word, game.spoken[0]["ms"], peak))


def same_as_whole(game, out, name, tries=4):
    """The window as shown after partial redraws against the same screen drawn whole; a tick of
    the clock or the caret between the two reads is retried, a seam is there every time."""
    worst = None
    for attempt in range(tries):
        time.sleep(1.3)  # real time: the clock ticks, the caret blinks, each redrawn in its part
        shown, whole = [os.path.join(out, "%s-%s-%d.png" % (name, k, attempt)) for k in ("shown", "whole")]
        parts = game.cmd("grab " + shown)["partialFrames"]
        game.cmd("screenshot " + whole)
        _, _, cha, a = read_png(shown)
        _, _, chb, b = read_png(whole)
        diff = sum(1 for ra, rb in zip(a, b) for i in range(0, len(ra) // cha * cha, cha)
                   if max(abs(ra[i + k] - rb[i // cha * chb + k]) for k in range(3)) > 2)
        if diff == 0:
            print("ok %s: shown after %d partial frames = drawn whole" % (name, parts))
            return
        worst = diff if worst is None else min(worst, diff)
    raise SystemExit("%s: the screen drawn in parts differs from it drawn whole in %d pixels" % (name, worst))


def seams(binary, out):
    os.makedirs(out, exist_ok=True)
    game = Game(binary)
    try:
        game.cmd("wait 1")
        game.cmd("click " + MENU + "MainMenu/PbStart")
        game.cmd("wait 0.6")
        game.cmd("click " + MENU + "SelMenu/FunMenu/PbLeson")
        game.cmd("wait 0.6")
        game.cmd("click " + MENU + "SelMenu/PbPlay")
        game.cmd("wait 1")
        game.cmd("click " + LESSON)
        game.cmd("wait 0.3")
        game.close_ads()
        board_ready(game)
        same_as_whole(game, out, "clock")
        # The test's answer field with its caret, over the board's still picture.
        for c in ("set MenuScript.ExamRunIndex 2", "set MakeCube.FinalFlag 1"):
            game.cmd(c)
        for _ in range(40):
            if game.cmd("rect UiGroup/Canvas/ExamPanel/Exams0/InputField")["active"]:
                break
            game.cmd("wait 0.25")
        game.cmd("click UiGroup/Canvas/ExamPanel/Exams0/InputField")
        game.cmd("type abc")
        same_as_whole(game, out, "field")
    finally:
        game.quit()


def window_pixels(wid, x, y, w, h):
    """The pixels the X server shows in a rectangle of a window (what the player sees, whoever
    drew it), as bytes of 32-bit pixels."""
    import ctypes
    import ctypes.util

    class XImage(ctypes.Structure):
        _fields_ = [(n, ctypes.c_int) for n in ("width", "height", "xoffset", "format")] + [("data", ctypes.c_void_p)] + \
                   [(n, ctypes.c_int) for n in ("byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth",
                                                "bytes_per_line", "bits_per_pixel")]

    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                              ctypes.c_ulong, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    image = x11.XGetImage(display, int(wid), x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
    if not image or image.contents.bits_per_pixel != 32:
        raise SystemExit("cannot read the window's pixels")
    pixels = b"".join(ctypes.string_at(image.contents.data + row * image.contents.bytes_per_line, w * 4)
                      for row in range(h))
    x11.XCloseDisplay(display)
    return pixels


def tick(binary):
    """On a still board the clock's ticks are drawn apart from the window and put on it by the
    CPU; what the window then shows is what a whole GL frame draws there. The board has a letter
    open, so the lens has eased onto it first: the still picture under the clock is the eased one."""
    game = Game(binary)
    try:
        game.cmd("wait 1")
        for c in ("set MenuScript.SelDiff 2", "set MenuScript.SelFun 0", "set MenuScript.SelLevel[2] 160", "load MainGame"):
            game.cmd(c)
        game.close_ads()
        st = board_ready(game)
        tapped = next(t for t in st["board"]["tiles"] if t["free"] and reachable(game, t["name"]))
        other = next(t for t in st["board"]["tiles"] if t["letter"] == tapped["letter"] and t["name"] != tapped["name"])

        def apart():
            a, b = still_tile(game, tapped["name"]), still_tile(game, other["name"])
            return math.hypot(a["x"] - b["x"], a["y"] - b["y"])

        word_view = apart()
        tap_tile(game, tapped["name"])
        # The lens eases onto the open letter (its tiles grow apart on screen), then the screen
        # stands still.
        for _ in range(40):
            game.cmd("wait 0.25")
            if game.state()["board"]["SeledMastId"] >= 0 and apart() > word_view * 1.2:
                break
        else:
            raise SystemExit("no letter opened, or the lens did not narrow onto it")
        time.sleep(3)
        r = game.cmd("rect UiGroup/Canvas/MenuPanel/TimeText")
        x, y, w, h = int(r["x"]), int(r["y"]), int(r["w"]) + 1, int(r["h"]) + 1
        wid = subprocess.run(["xdotool", "search", "--sync", "--name", "^LexiTiles$"], capture_output=True, text=True,
                             timeout=20).stdout.split()[0]
        deadline = time.time() + 30
        while time.time() < deadline:
            # Right after a tick drawn on the CPU (and nothing drawn since) the window shows the
            # CPU's clock; a screenshot then draws the whole frame with GL and shows it, within
            # the same second.
            ticks = game.cmd("stats")["cpu_parts"]
            while (now := game.cmd("stats"))["cpu_parts"] == ticks and time.time() < deadline:
                time.sleep(0.01)
            ticked = time.time()
            time.sleep(0.05)  # the server shows what it was sent
            cpu = window_pixels(wid, x, y, w, h)
            if game.cmd("stats")["frames"] != now["frames"]:
                continue  # drawn again meanwhile: wait for the next tick
            game.cmd("screenshot " + os.path.join(game.dir, "tick.png"))
            if time.time() - ticked > 0.5:
                continue  # the next second may have come: look again
            time.sleep(0.05)
            gl = window_pixels(wid, x, y, w, h)
            # Blue, green, red of each 32-bit pixel; the fourth byte is padding on a 24-bit window.
            apart = max(abs(cpu[i] - gl[i]) for i in range(len(cpu)) if i % 4 != 3)
            if apart > 4:  # the GL driver filters in 8-bit steps
                raise SystemExit("the CPU's clock differs from GL's by %d in a channel" % apart)
            print("ok tick: the clock put on the window by the CPU within %d of GL's frame in every channel" % apart)
            return
        raise SystemExit("no tick drawn on the CPU could be compared with GL's in 30 s")
    finally:
        game.quit()


if __name__ == "__main__":
    if len(sys.argv) >= 6 and sys.argv[1] == "tour":
        tour(*sys.argv[2:6])
    elif len(sys.argv) >= 4 and sys.argv[1] == "seams":
        seams(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 6 and sys.argv[1] == "review":
        review(*sys.argv[2:6])
    elif len(sys.argv) >= 4 and sys.argv[1] == "smoke":
        smoke(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 3 and sys.argv[1] == "xdotool":
        xdotool(sys.argv[2])
    elif len(sys.argv) >= 4 and sys.argv[1] == "shots":
        shots(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 4 and sys.argv[1] == "speech":
        speech(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 3 and sys.argv[1] == "tick":
        tick(sys.argv[2])
    else:
        raise SystemExit(__doc__)
