#!/usr/bin/env python3
"""The folders of the program are layers, and a file includes only headers of its own folder and
of the folders below it. Run with the source folder as its argument; names every include that
runs the wrong way, and fails on any. An include is judged by the folder it really reaches: quoted
or in angle brackets, and after any "..". (The build enforces the same at link time: each layer is
a library that links only the layers below it.)"""
import pathlib
import posixpath
import re
import sys

# From the bottom up.
LAGEN = ["kern", "base", "rules", "geluid", "topscores", "toolkit", "forms", "app"]
# What the score writer may include: the core on the standard library, nothing of Qt.
SCHRIJVER = {"kern"}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def bereikt(bestand: pathlib.Path, bron: pathlib.Path, doel: str):
    """The layer folder an include reaches, or None: from the source folder (as the build's include
    path has it), or from the including file's own folder."""
    for basis in ("", posixpath.dirname(bestand.relative_to(bron).as_posix())):
        pad = posixpath.normpath(posixpath.join(basis, doel))
        if pad.startswith("../"):
            continue
        eerste = pad.split("/", 1)[0]
        if "/" in pad and eerste in LAGEN:
            return eerste
    return None


def fouten(bron: pathlib.Path):
    for map_ in LAGEN + ["schrijver"]:
        mag = SCHRIJVER if map_ == "schrijver" else set(LAGEN[: LAGEN.index(map_) + 1])
        for bestand in sorted((bron / map_).rglob("*")):
            if bestand.suffix not in (".h", ".cpp"):
                continue
            for doel in INCLUDE.findall(bestand.read_text(encoding="utf-8")):
                laag = bereikt(bestand, bron, doel)
                if laag is not None and laag not in mag:
                    yield f"{bestand.relative_to(bron)} includes {doel}, in {laag}/, a layer above {map_}/"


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
