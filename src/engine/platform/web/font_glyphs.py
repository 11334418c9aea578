#!/usr/bin/env python3
r"""Prints the characters the game can draw, one "U+XXXX" a line, for subsetting the bundle's fonts:
every character of the assets' JSON files (string tables, content, glossaries, interviews, in every
language), every non-ASCII character of the sources, written as it is or as an escape (\u2713,
\U0001F600, \xE2\x86\x90: symbols the screens draw themselves, such as ticks, stars and arrows),
and all of ASCII and Latin-1, so that any name a player types shows.

    font_glyphs.py ASSETS_DIR SOURCE_DIR
"""
import pathlib
import re
import sys

ESCAPES = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})|((?:\\x[0-9A-Fa-f]{2})+)")


def escaped(text: str) -> set:
    """The characters a C++ source writes as escapes in its literals."""
    found = set()
    for short, long, hex_bytes in ESCAPES.findall(text):
        if short or long:
            code = int(short or long, 16)
            if code <= 0x10FFFF:
                found.add(chr(code))
        else:
            raw = bytes(int(h, 16) for h in re.findall(r"[0-9A-Fa-f]{2}", hex_bytes.replace("\\x", " ")))
            found |= set(raw.decode("utf-8", errors="ignore"))
    return found


def characters(assets: pathlib.Path, sources: pathlib.Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for path in sorted(assets.rglob("*.json")):
        chars |= set(path.read_text(encoding="utf-8"))
    for pattern in ("*.cpp", "*.h"):
        for path in sorted(sources.rglob(pattern)):
            text = path.read_text(encoding="utf-8")
            chars |= {c for c in text if ord(c) > 0x7F} | escaped(text)
    return {c for c in chars if ord(c) >= 0x20 and not 0x7F <= ord(c) <= 0x9F and not 0xD800 <= ord(c) <= 0xDFFF}


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for c in sorted(characters(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))):
        print("U+%04X" % ord(c))
    return 0


if __name__ == "__main__":
    sys.exit(main())
