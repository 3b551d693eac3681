#!/usr/bin/env python3
"""A bot that plays LexiTiles through the headless driver the way a player does: it opens
lessons and random sets, taps tiles through the camera at their screen positions, uses hints,
answers the typed test (right, or wrong on purpose), and presses Next, Again or Exit. It
reports boards played, boards that needed the board's no-pair fallback, stuck boards and
crashes, and checks that the stored records match what it did.

After the lessons it plays the review sets their missed words make, day after day (moving the
game's calendar on), from the level list and from the main menu in turn, answering every review
right, until the deck is empty; it checks that the deck held exactly the words it missed, that
review sets wrote no record, and that the deck ends empty.

  tools/bot.py --binary build/lexitiles --diff 0 --lessons 0-9
  tools/bot.py --binary build/lexitiles --all            # every lesson of every list
  tools/bot.py --binary build/lexitiles --lessons 0-5 --wrong 0.5 --no-review
"""
import argparse
import os
import random
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lexidriver import DriverError, Game  # noqa: E402

EXAM = "UiGroup/Canvas/ExamPanel/"
FINAL = "UiGroup/Canvas/FinalPanel/"
OVER = "UiGroup/Canvas/OverPanel/"
HINT = "UiGroup/Canvas/MenuPanel/PbHint"
PAUSE = "UiGroup/Canvas/PausePanel/"
LESSONS = [334, 334, 334, 167]
FIRST_DAY = "2024-01-01"
# A missed word is learned after five right reviews, 1 + 2 + 4 + 8 + 16 days on; a margin on top.
REVIEW_DAYS = 45


class Stats:
    def __init__(self):
        self.boards = 0
        self.fallback_boards = 0
        self.stuck_boards = []
        self.crashes = []
        self.taps = 0
        self.missed_taps = 0
        self.sets_passed = 0
        self.sets_failed = 0
        self.record_mismatches = []
        self.hints = 0
        self.noise = 0
        self.review_sets = 0
        self.review_days = 0
        self.deck_after_lessons = 0
        self.deck_left = 0

    def report(self):
        return (f"boards played {self.boards}, boards that needed the no-pair fallback {self.fallback_boards}, "
                f"stuck boards {len(self.stuck_boards)}, crashes {len(self.crashes)}, sets passed "
                f"{self.sets_passed}, sets failed {self.sets_failed}, taps {self.taps} "
                f"(through the camera; {self.missed_taps} moves on tiles no tap reached were sent by name), hints "
                f"{self.hints}, noise gestures {self.noise}, record mismatches {len(self.record_mismatches)}, "
                f"review sets {self.review_sets} over {self.review_days} days (deck {self.deck_after_lessons} "
                f"words after the lessons, {self.deck_left} left)")


class Bot:
    def __init__(self, game, stats, rng, noise=0.0):
        self.g = game
        self.stats = stats
        self.rng = rng
        self.noise = noise
        self.missed = []

    # ---- helpers
    def statics(self, s, owner):
        return s["statics"][owner]

    def wait_until(self, pred, seconds, chunk=6):
        frames = int(seconds * 60)
        done = 0
        while done <= frames:
            s = self.g.state()
            if pred(s):
                return s
            self.g.step(chunk)
            done += chunk
        return None

    def tap_tile(self, name, s):
        """Taps a tile at its screen position; if the tap did not take that tile, sends the name."""
        pos = self.g.cmd(f"tile {name}", check=False)
        self.stats.taps += 1
        if "error" not in pos:
            self.g.tap(pos["x"], pos["y"])
            after = self.g.state()
            if self.tap_landed(name, s, after):
                return after
        return self.send_tile(name)

    def send_tile(self, name):
        """What a tap on the tile would do, sent by name: for a tile no tap can reach."""
        self.stats.missed_taps += 1
        self.g.cmd(f"message Scripts SeledObject {name}")
        self.g.step(1)
        return self.g.state()

    @staticmethod
    def tap_landed(name, before_state, after):
        """The tap took this tile: it is selected, removed with its pair, or its letter came up.
        A tap that selected another tile (one in front of it) did not land."""
        b = after.get("board")
        if not b:
            return True  # the board went away: the last pair cleared it
        if name not in {t["name"] for t in b["tiles"]}:
            return True  # matched and removed
        if before_state["board"]["SeledMastId"] != b["SeledMastId"]:
            return True
        return b.get("selected") == name

    def reachable(self, tile):
        """A tap at the tile's centre hits that tile: the game's own pick says so."""
        pos = self.g.cmd(f"tile {tile['name']}", check=False)
        if "error" in pos:
            return False
        return self.g.cmd(f"pick {pos['x']:.1f} {pos['y']:.1f}").get("hit") == tile["name"]

    def choose_pair(self, free):
        """A free pair, and whether a tap reaches both of its tiles. Taps go only to reachable
        tiles; a pair hidden behind others is sent by name, as a player would turn the board."""
        hidden = None
        for tiles in free.values():
            if len(tiles) < 2:
                continue
            hidden = hidden or tiles[:2]
            seen = [t for t in tiles if self.reachable(t)]
            if len(seen) >= 2:
                return seen[:2], True
        return hidden, False

    def make_noise(self):
        """Random taps, drags, pinches and wheel, as a restless player does."""
        w, h = 1280, 720
        kind = self.rng.randrange(4)
        self.stats.noise += 1
        if kind == 0:
            self.g.tap(self.rng.uniform(0, w), self.rng.uniform(0, h), 0.02)
        elif kind == 1:
            x, y = self.rng.uniform(200, w - 200), self.rng.uniform(200, h - 200)
            self.g.cmd(f"press {x} {y}")
            for i in range(12):
                self.g.cmd(f"move {x + i * 8} {y + i * 3}")
            self.g.cmd(f"release {x + 96} {y + 36}")
        elif kind == 2:
            self.g.cmd("touch 1 500 360")
            self.g.cmd("touch 2 700 360")
            for i in range(6):
                self.g.cmd(f"touch 2 {700 + i * 10} 360")
            self.g.cmd("untouch 2")
            self.g.cmd("untouch 1")
        else:
            self.g.cmd(f"wheel {self.rng.choice([-1, 1])}")

    # ---- one board
    MAX_ATTEMPTS = 600  # moves and waits without a pair removed before the board counts as stuck

    def play_board(self, use_hint=False):
        s = self.wait_until(lambda s: s.get("play", {}).get("StartRunFlag"), 20)
        if s is None:
            raise DriverError("board never became playable")
        self.stats.boards += 1
        fallback = False
        hinted = False
        # The stuck guard counts attempts since the last pair went; only progress resets it.
        attempts = 0
        tiles_left = None
        s0_index = s["statics"]["MenuScript"]["ExamRunIndex"]
        while True:
            if s.get("suspended") and PAUSE + "Title" in s.get("ui", {}):
                # A restless tap opened the pause dialog: play on, as a player would.
                self.g.click(PAUSE + "PbResume")
                s = self.g.state()
                continue
            b = s.get("board")
            play = s.get("play", {})
            if b is None or play.get("GameOverType", 0) != 0 or not play.get("StartRunFlag", False):
                break
            mc = s["statics"]["MakeCube"]
            if any("reshuffle" in line.lower() and "130" in line for line in s.get("log", [])):
                fallback = True
            if mc["CardAmount"] <= 0 or not b["tiles"]:
                s = self.wait_until(lambda s: s.get("play", {}).get("GameOverType", 0) != 0 or
                                    s.get("scene") != "MainGame" or not s.get("board") or
                                    s["statics"]["MenuScript"]["ExamRunIndex"] != s0_index, 5) or self.g.state()
                break
            if tiles_left is None or len(b["tiles"]) < tiles_left:
                tiles_left, attempts = len(b["tiles"]), 0
            attempts += 1
            if attempts > self.MAX_ATTEMPTS:
                self.stats.stuck_boards.append(b["word"])
                return False
            if mc["BusyTime"] > 0 or mc["RepTime"] > 0:
                self.g.step(3)
                s = self.g.state()
                continue
            if self.noise and self.rng.random() < self.noise:
                self.make_noise()
            if use_hint and not hinted and s["statics"]["PlayScript"]["HintCount"] > 0:
                hinted = True
                self.g.click(HINT)
                self.stats.hints += 1
            active = b["SeledMastId"]
            letters = {}
            for t in b["tiles"]:
                letters.setdefault(t["letter"], []).append(t)
            if active not in letters:
                tiles = letters[min(letters)]
                target = next((t for t in tiles if self.reachable(t)), None)
                s = self.tap_tile(target["name"], s) if target else self.send_tile(tiles[0]["name"])
                continue
            free = {}
            for t in letters[active]:
                if t["free"]:
                    free.setdefault(t["type"], []).append(t)
            pair, reachable = self.choose_pair(free)
            if pair is None:
                # No pair: the board reshuffles by itself; wait for it.
                self.g.step(6)
                s = self.g.state()
                continue
            move = self.tap_tile if reachable else lambda name, _s: self.send_tile(name)
            s = move(pair[0]["name"], s)
            if s.get("board") and any(t["name"] == pair[1]["name"] for t in s["board"]["tiles"]):
                s = move(pair[1]["name"], s)
        if fallback:
            self.stats.fallback_boards += 1
        return True

    # ---- the test
    def answer_exam(self, right=True):
        self.missed = []  # the records of the words answered wrong
        s = self.wait_until(lambda s: s.get("play", {}).get("RunStep") in (19999, 12000, 12001, 12002), 10)
        if s is None:
            raise DriverError("the test never opened")
        if s["play"]["RunStep"] != 19999:
            return False
        m = s["statics"]["MenuScript"]
        words, examples = m["ExamString"][:3], m["ExamExampleString"][:3]
        # A review of fewer words asks fewer questions; the rows it does not ask are not shown.
        asked = [i for i in range(3) if f"{EXAM}Exams{i}/ExamText" in s["ui"]]
        wrong_at = -1 if right else self.rng.choice(asked)
        for i in asked:
            text = s["ui"].get(f"{EXAM}Exams{i}/ExamText", "")
            word = self.word_for_question(text, words, examples)
            if i == wrong_at:
                self.missed.append(m["ExamSelIndex"][words.index(word)])
            answer = word if i != wrong_at else word + "x"
            if self.rng.random() < 0.3 and i != wrong_at:
                answer = " " + word.upper()[:1] + word[1:] + " "  # case and spaces do not count
            self.g.click(f"{EXAM}Exams{i}/InputField")
            self.g.cmd(f"type {answer}")
        self.g.step(40)  # the button lock
        self.g.click(f"{EXAM}PbSubmit")
        s = self.wait_until(lambda s: s.get("play", {}).get("RunStep") in (11002, 12002), 10)
        return s is not None and s["play"]["RunStep"] == 11002

    @staticmethod
    def word_for_question(text, words, examples):
        body = re.sub(r"^\d+\.  ", "", text)
        for w, ex in zip(words, examples):
            low = ex.lower()
            at = low.find(w.lower())
            if at < 0:
                continue
            end = low.find(w.lower(), at + len(w))
            second = ex[at + len(w):] if end < 0 else ex[at + len(w):end]
            if body == ex[:at] + "____" + second:
                return w
        return words[0]

    # ---- a whole set
    def play_set(self, hints=False, right=True):
        boards = self.g.state()["statics"]["MenuScript"]["ExamRunMax"]
        for k in range(boards):
            if not self.play_board(use_hint=hints and k == 0):
                return None
            if k < boards - 1:
                self.wait_until(lambda s: s["statics"]["MenuScript"]["ExamRunIndex"] == k + 1 and
                                s.get("play", {}).get("RunStep", 0) >= 1000, 5)
        passed = self.answer_exam(right)
        if passed:
            self.stats.sets_passed += 1
        else:
            self.stats.sets_failed += 1
        return passed


# ---- review sets

def menu_root(lang):
    return "MenuGroup/Canvas/%s/MainMenu/" % ("MenuZh" if lang.startswith("zh") else "MenuEn")


def play_reviews(game, bot, stats, lists, lang):
    """Plays every due review set day after day until the deck is empty, every answer right. The
    days alternate between the level lists' Review bar and the main menu's Review button."""
    for day in range(1, REVIEW_DAYS + 1):
        s = game.cmd("date +1")
        review = game.state()["review"]
        if review["deck"] == 0:
            break
        stats.review_days = day
        if review["due"] == 0:
            continue
        from_menu = day % 2 == 0
        origins = [None] if from_menu else [d for d in lists if review["dueByList"][d] > 0]
        for d in origins:
            origin = "Menu" if d is None else "Level"
            if d is not None:
                game.cmd(f"set MenuScript.SelDiff {d}")
            game.cmd("load " + origin)
            # An interstitial may hold the game still for a moment; the list's buttons wake after 0.5 s.
            if bot.wait_until(lambda s: s.get("scene") == origin and not s.get("suspended"), 5) is None:
                raise DriverError("the " + origin + " scene never opened")
            game.wait(0.6)
            game.click(menu_root(lang) + "PbReview" if d is None else "MenuPanel/Canvas/PbReview")
            while True:
                s = bot.wait_until(lambda s: s.get("play", {}).get("RunStep", 0) >= 1000 or
                                   s.get("scene") == origin, 5)
                if s is None or s.get("scene") != "MainGame":
                    break
                if not s["review"]["inReview"]:
                    stats.record_mismatches.append(f"day {day}: a set from the Review button is not a review")
                passed = bot.play_set(right=True)
                if passed is None:
                    return
                stats.review_sets += 1
                if not passed:
                    stats.record_mismatches.append(f"day {day}: a review answered right did not pass")
                    game.click(OVER + "PbExit")
                    break
                game.wait(0.6)
                game.click(FINAL + "PbNext")
                # The next due words, or "all reviewed" and back to where the review began.
                s = bot.wait_until(lambda s: s.get("scene") == origin or
                                   s.get("play", {}).get("RunStep", 0) < 11000, 5)
                if s is None or s.get("scene") == origin:
                    break
    stats.deck_left = game.state()["review"]["deck"]


def check_records(game, stats, expected):
    prefs = game.cmd("prefs")
    for key, want in expected.items():
        got = prefs.get(key, 0)
        if key.startswith("RecordTime"):
            ok = (got >= 2) == (want is not None) and (want is None or abs(got - want) < 1e-3 or got <= want + 1e-3)
        else:
            ok = got == want
        if not ok:
            stats.record_mismatches.append(f"{key}: stored {got}, expected {want}")


def run_lessons(args, stats):
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as data:
        game = Game(args.binary, "--seed", str(args.seed), "--data-dir", data, "--lang", args.lang)
        bot = Bot(game, stats, rng, noise=args.noise)
        expected = {}
        missed = set()
        try:
            game.wait(1)  # start scene to menu
            game.cmd("date " + FIRST_DAY)
            for d, lessons in args.plan:
                for n in lessons:
                    for cmd in (f"set MenuScript.SelDiff {d}", "set MenuScript.SelFun 0",
                                f"set MenuScript.SelLevel[{d}] {n}", "set MenuScript.ExamRunIndex 0",
                                "set MenuScript.RestartMode 0", "load MainGame"):
                        game.cmd(cmd)
                    right = rng.random() >= args.wrong
                    passed = bot.play_set(hints=rng.random() < 0.3, right=right)
                    if passed is None:
                        continue
                    if passed != right:
                        stats.record_mismatches.append(f"lesson {d}/{n}: passed={passed}, answered right={right}")
                    missed.update((d, r) for r in bot.missed)
                    if passed:
                        t = game.state()
                        count_key = f"RecordCount{d}_{n}"
                        expected[count_key] = expected.get(count_key, 0) + 1
                        expected[f"RecordRunLevelMax{d}"] = max(expected.get(f"RecordRunLevelMax{d}", 0), n + 1)
                        expected[f"RecordTime{d}_{n}"] = t["play"]["CurrentRunTime"]
            check_records(game, stats, expected)
            review = game.state()["review"]
            stats.deck_after_lessons = review["deck"]
            if review["deck"] != len(missed):
                stats.record_mismatches.append(f"the deck holds {review['deck']} words, {len(missed)} were missed")
            if args.review:
                before = game.cmd("prefs")
                play_reviews(game, bot, stats, sorted({d for d, _ in args.plan}), args.lang)
                if game.cmd("prefs") != before:
                    stats.record_mismatches.append("review sets changed the stored settings or records")
                if stats.deck_left:
                    stats.record_mismatches.append(f"{stats.deck_left} words still in the deck after "
                                                   f"{REVIEW_DAYS} days of right reviews")
        except DriverError as e:
            stats.crashes.append(str(e))
        finally:
            rc = game.close()
            if rc not in (0, None):
                stats.crashes.append(f"exit code {rc}")


def parse_range(text, count):
    if text == "all":
        return list(range(count))
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), min(int(b), count - 1) + 1))
        else:
            out.append(int(part))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default="build/lexitiles")
    ap.add_argument("--diff", type=int, default=0)
    ap.add_argument("--lessons", default="0-2")
    ap.add_argument("--all", action="store_true", help="every lesson of every list")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--lang", default="zh-TW")
    ap.add_argument("--noise", type=float, default=0.02, help="chance of a random gesture before a move")
    ap.add_argument("--wrong", type=float, default=0.1, help="share of tests answered wrong on purpose")
    ap.add_argument("--no-review", dest="review", action="store_false",
                    help="leave the review sets of the missed words unplayed")
    args = ap.parse_args()
    args.plan = ([(d, list(range(LESSONS[d]))) for d in range(4)] if args.all
                 else [(args.diff, parse_range(args.lessons, LESSONS[args.diff]))])
    stats = Stats()
    start = time.time()
    run_lessons(args, stats)
    print(stats.report())
    print(f"took {time.time() - start:.0f} s")
    for w in stats.stuck_boards:
        print("stuck:", w)
    for c in stats.crashes:
        print("crash:", c)
    for m in stats.record_mismatches:
        print("record:", m)
    return 1 if stats.stuck_boards or stats.crashes or stats.record_mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
