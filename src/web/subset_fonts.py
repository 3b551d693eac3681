#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters it can show, for the browser build.

usage: subset_fonts.py SOURCE_ROOT OUT_DIR

OUT_DIR gets the same layout as /usr/share/fonts (opentype/noto/..., truetype/noto/...), so
the game finds them at Debian's paths inside the page. The sans faces keep every character of
the word lists, of the program's own texts and of the interface's base ranges; the serif face
(the tiles' carved characters) what the art draws; the colour emoji what the faces use.
Collections keep four faces that share one set of tables, so the game's face index 3 (the
Traditional Chinese face of Noto CJK) still reads.
"""
import glob
import hashlib
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

NOTO = "/usr/share/fonts/opentype/noto"
EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
# What every screen may print (the interface's base ranges, render/Fonts.cpp).
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x3000, 0x301F), (0xFF01, 0xFF5E)]
TC_FACE = 3


def characters(paths):
    found = set()
    for path in paths:
        with open(path, encoding="utf-8", errors="ignore") as f:
            found.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return found


def cut(source, face, codepoints, out, hinting):
    font = TTFont(source, fontNumber=face, lazy=False)
    opts = subset.Options()
    opts.layout_features = []
    opts.hinting = hinting
    opts.desubroutinize = True
    opts.notdef_outline = True
    opts.name_IDs = ["*"]
    opts.ignore_missing_unicodes = True
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=sorted(codepoints))
    sub.subset(font)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if out.endswith(".ttc"):
        collection = TTCollection()
        collection.fonts = [font] * (TC_FACE + 1)
        collection.save(out, shareTables=True)
    else:
        font.save(out)
    return os.path.getsize(out)


def main():
    root, out = sys.argv[1], sys.argv[2]
    lists = glob.glob(os.path.join(root, "assets", "LevelTab", "*"))
    sources = [p for p in glob.glob(os.path.join(root, "src", "**", "*"), recursive=True)
               if p.endswith((".cpp", ".h"))]
    art = glob.glob(os.path.join(root, "src", "art", "*.cpp"))
    base = {c for lo, hi in BASE_RANGES for c in range(lo, hi + 1)}
    sans = characters(lists + sources) | base
    serif = characters(art) | {c for c in range(0x20, 0x7F)}
    emoji = {int(h, 16) for p in art for h in re.findall(r"\b0x(1F[0-9A-Fa-f]{3}|2[0-9A-Fa-f]{3})\b", open(p).read())}
    # The same characters from the same fonts with the same cutter: nothing to do.
    stamp = os.path.join(out, "stamp")
    sig = hashlib.sha256(repr((sorted(sans), sorted(serif), sorted(emoji), open(__file__).read(),
                               [os.path.getsize(f) for f in glob.glob(NOTO + "/*") + [EMOJI]])).encode()).hexdigest()
    if os.path.exists(stamp) and open(stamp).read() == sig:
        print("fonts: up to date (%d sans, %d serif, %d emoji characters)" % (len(sans), len(serif), len(emoji)))
        return
    sizes = {}
    for name in ("Regular", "Bold"):
        sizes["sans " + name] = cut(f"{NOTO}/NotoSansCJK-{name}.ttc", TC_FACE, sans,
                                    f"{out}/opentype/noto/NotoSansCJK-{name}.ttc", hinting=True)
    sizes["serif Bold"] = cut(f"{NOTO}/NotoSerifCJK-Bold.ttc", TC_FACE, serif,
                              f"{out}/opentype/noto/NotoSerifCJK-Bold.ttc", hinting=False)
    sizes["emoji"] = cut(EMOJI, 0, emoji, f"{out}/truetype/noto/NotoColorEmoji.ttf", hinting=False)
    with open(stamp, "w") as f:
        f.write(sig)
    print("fonts: %d sans, %d serif, %d emoji characters; %s" % (
        len(sans), len(serif), len(emoji), ", ".join("%s %d KB" % (k, v // 1024) for k, v in sizes.items())))


if __name__ == "__main__":
    main()
