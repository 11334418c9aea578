#!/usr/bin/env python3
"""Prints the characters the game can draw, one "U+XXXX" a line, for subsetting the bundle's fonts:
every character of the assets' JSON files (string tables, content, glossaries, interviews, in every
language), every non-ASCII character of the sources (symbols the screens draw themselves, such as an
ellipsis), and all of ASCII and Latin-1, so that any name a player types shows.

    font_glyphs.py ASSETS_DIR SOURCE_DIR
"""
import pathlib
import sys


def characters(assets: pathlib.Path, sources: pathlib.Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for path in sorted(assets.rglob("*.json")):
        chars |= set(path.read_text(encoding="utf-8"))
    for pattern in ("*.cpp", "*.h"):
        for path in sorted(sources.rglob(pattern)):
            chars |= {c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F}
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
