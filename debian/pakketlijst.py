#!/usr/bin/env python3
"""debian-packages.txt is the one list of the Debian packages that build, run and test the game;
debian/control and debian/tests/control may name only packages it carries, each in its section:

    Build-Depends                  build
    Build-Depends <!nocheck>       run or test (what the suites run at build time need)
    Depends, Recommends, ...       run
    autopkgtest Depends            run or test

    pakketlijst.py BRONMAP

Prints every name that breaks this and ends with status 1. Versions, architecture qualifiers and
build profiles are not compared: the list holds names only.
"""
import os
import re
import sys

# The package build's own tool; a set-up by hand never needs it.
ALLEEN_PAKKETBOUW = {"debhelper-compat"}
SECTIE = re.compile(r"^#\s*(build|run|test)\s*(:|$)")


def lijst(pad):
    """{package: section} of debian-packages.txt."""
    secties = {}
    sectie = None
    with open(pad, encoding="utf-8") as f:
        for n, regel in enumerate(f, 1):
            regel = regel.strip()
            m = SECTIE.match(regel)
            if m:
                sectie = m.group(1)
            elif regel and not regel.startswith("#"):
                if sectie is None:
                    sys.exit(f"{pad}:{n}: {regel} stands before the first section (# build, # run or # test)")
                if regel in secties:
                    sys.exit(f"{pad}:{n}: {regel} is listed twice")
                secties[regel] = sectie
    return secties


def paragrafen(pad):
    """The paragraphs of a deb822 file as {field: value}, without its comment lines."""
    uit, huidig, veld = [], {}, None
    with open(pad, encoding="utf-8") as f:
        for regel in f:
            regel = regel.rstrip("\n")
            if regel.startswith("#"):
                continue
            if not regel.strip():
                if huidig:
                    uit.append(huidig)
                huidig, veld = {}, None
            elif regel[0] in " \t":
                huidig[veld] += "\n" + regel.strip()
            else:
                veld, _, waarde = regel.partition(":")
                huidig[veld.strip()] = waarde.strip()
    if huidig:
        uit.append(huidig)
    return uit


def namen(waarde):
    """(name, build profiles) for every package in a relation field."""
    for deel in waarde.split(","):
        for keuze in deel.split("|"):
            keuze = keuze.strip()
            if not keuze or keuze.startswith("${") or keuze.startswith("@"):
                continue
            naam = re.match(r"[a-z0-9][a-z0-9+.-]*", keuze).group(0)
            yield naam, re.findall(r"<([^>]*)>", keuze)


def main():
    bron = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    secties = lijst(os.path.join(bron, "debian-packages.txt"))
    fouten = []

    def eis(naam, toegestaan, waar):
        sectie = secties.get(naam)
        if sectie is None:
            fouten.append(f"{waar} names {naam}, which debian-packages.txt does not list")
        elif sectie not in toegestaan:
            fouten.append(f"{waar} names {naam}, which debian-packages.txt lists under '{sectie}', "
                          f"not under {' or '.join(repr(s) for s in toegestaan)}")

    bron_par, *binair = paragrafen(os.path.join(bron, "debian", "control"))
    eigen = {p["Package"] for p in binair}
    for veld in ("Build-Depends", "Build-Depends-Arch", "Build-Depends-Indep"):
        for naam, profielen in namen(bron_par.get(veld, "")):
            if naam in ALLEEN_PAKKETBOUW:
                continue
            alleen_test = any("!nocheck" in p.split() for p in profielen)
            eis(naam, ("run", "test") if alleen_test else ("build",),
                f"debian/control {veld}" + (" <!nocheck>" if alleen_test else ""))
    for p in binair:
        for veld in ("Pre-Depends", "Depends", "Recommends"):
            for naam, _ in namen(p.get(veld, "")):
                if naam not in eigen:
                    eis(naam, ("run",), f"debian/control {p['Package']} {veld}")
    for p in paragrafen(os.path.join(bron, "debian", "tests", "control")):
        for naam, _ in namen(p.get("Depends", "")):
            eis(naam, ("run", "test"), f"debian/tests/control ({p.get('Tests', p.get('Test-Command'))}) Depends")

    for f in fouten:
        print(f, file=sys.stderr)
    if fouten:
        sys.exit(1)
    print(f"debian/control and debian/tests/control name only packages of debian-packages.txt ({len(secties)} listed)")


if __name__ == "__main__":
    main()
