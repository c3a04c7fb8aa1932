#!/usr/bin/env python3
"""The folders of the program are layers, and a file includes only headers of its own folder and
of the folders below it. Run with the source folder as its argument; names every include that
runs the wrong way, and fails on any."""
import pathlib
import re
import sys

# From the bottom up.
LAGEN = ["kern", "base", "rules", "toolkit", "forms", "app"]
# What the score writer may include: the core on the standard library, nothing of Qt.
SCHRIJVER = {"kern"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def fouten(bron: pathlib.Path):
    for map_ in LAGEN + ["schrijver"]:
        mag = SCHRIJVER if map_ == "schrijver" else set(LAGEN[: LAGEN.index(map_) + 1])
        for bestand in sorted((bron / map_).rglob("*")):
            if bestand.suffix not in (".h", ".cpp"):
                continue
            for doel in INCLUDE.findall(bestand.read_text(encoding="utf-8")):
                if doel in LAGEN and doel not in mag:
                    yield f"{bestand.relative_to(bron)} includes {doel}/, a layer above {map_}/"


def main():
    bron = pathlib.Path(sys.argv[1])
    gevonden = list(fouten(bron))
    for f in gevonden:
        print(f)
    if not all((bron / m).is_dir() for m in LAGEN):
        print("a layer folder is missing")
        return 1
    return 1 if gevonden else 0


if __name__ == "__main__":
    sys.exit(main())
