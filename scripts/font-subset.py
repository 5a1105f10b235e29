#!/usr/bin/env python3
"""The CJK font the browser build ships: the shipped font cut down to the characters the game
can show (every text of the resources and settings, every string in the sources, and printable
ASCII), so a phone without a CJK font shows the same text, without the whole font's weight.

Usage: font-subset.py FONT OUTPUT.ttf FOLDER...   (needs pyftsubset, Debian's fonttools)"""
import pathlib
import subprocess
import sys
import tempfile

TEXT_SUFFIXES = {".json", ".cpp", ".h", ".txt", ".csv"}


def characters(folders):
    found = {chr(c) for c in range(0x20, 0x7F)}
    found.update("，。！？、；：（）「」『』《》〈〉【】…—～·￥％")
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                found.update(ch for ch in path.read_text(encoding="utf-8", errors="ignore") if ord(ch) >= 0x80)
    return "".join(sorted(found))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font, output, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    text = characters(folders)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as chars:
        chars.write(text)
    pathlib.Path(output).parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["pyftsubset", font, "--font-number=0", f"--text-file={chars.name}", f"--output-file={output}",
                    "--layout-features=*", "--no-hinting", "--desubroutinize"], check=True)
    pathlib.Path(chars.name).unlink()
    print(f"font-subset: {len(text)} characters, {pathlib.Path(output).stat().st_size} bytes -> {output}")


if __name__ == "__main__":
    main()
