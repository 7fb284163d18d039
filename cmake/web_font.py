#!/usr/bin/env python3
"""Builds the web page's font: only the glyphs the game can draw.

The texts are every string of the asset files and every string literal of the
code, plus printable ASCII (digits, punctuation and letters for numbers, money
and the like). Fails, naming the characters, when the font lacks any of them.
"""
import argparse
import json
import pathlib
import re
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTCollection, TTFont

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def json_strings(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, list):
        for item in value:
            json_strings(item, out)
    elif isinstance(value, dict):
        for key, item in value.items():
            out.append(key)
            json_strings(item, out)


def texts(source):
    found = []
    for path in sorted((source / "assets").rglob("*.json")):
        json_strings(json.loads(path.read_text(encoding="utf-8")), found)
    for path in sorted((source / "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            found.extend(LITERAL.findall(path.read_text(encoding="utf-8")))
    return found


def characters(strings):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for s in strings:
        chars.update(c for c in s if c.isprintable() and not c.isspace())
    return chars


def cmap_of(path, number=0):
    font = TTCollection(str(path)).fonts[number] if str(path).endswith(".ttc") else TTFont(str(path))
    return set(font.getBestCmap().keys())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--font", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    source = pathlib.Path(args.source)
    chars = characters(texts(source))
    # Characters with a glyph in neither the font nor any fallback the game has.
    missing = sorted(c for c in chars if ord(c) not in cmap_of(args.font) and c != " ")
    if missing:
        sys.exit("web font: the texts use characters the font lacks: " + " ".join(
            f"{c!r} (U+{ord(c):04X})" for c in missing))
    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write("".join(sorted(chars)))
        text_file = f.name
    subprocess.run(["pyftsubset", args.font, "--font-number=0", f"--text-file={text_file}",
                    f"--output-file={out}", "--layout-features=*", "--no-hinting",
                    "--desubroutinize", "--notdef-outline", "--drop-tables+=FFTM"], check=True)
    # The shipped font must hold every character the texts use.
    kept = cmap_of(out)
    lost = sorted(c for c in chars if ord(c) not in kept)
    if lost:
        sys.exit("web font: the subset lost " + " ".join(f"U+{ord(c):04X}" for c in lost))
    print(f"web font: {len(chars)} characters, {out.stat().st_size} bytes")


if __name__ == "__main__":
    main()
