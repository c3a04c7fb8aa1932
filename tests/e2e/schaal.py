#!/usr/bin/env python3
"""The scale of the real program on a 1920 x 1080 screen with a window manager. Chosen for the
screen, everything is drawn 1.75 times as large: the intro, and the main screen, whose working area
of 12015 x 8415 twips then takes 1402 x 982 of the screen's pixels. HUTSEL_SCHAAL and the option
--schaal set a fixed factor instead, the option before the variable.

Usage: schaal.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py)
"""
import sys
import tempfile

from e2e_steun import Mislukt, Programma, draai, intro_grootte, plaats, tw, wacht


def plekken():
    """Places on the main screen in twips, each with the colour drawn there: the face of "Starten",
    the toolbar strip left of its first icon, and the bare screen right of the working area (the
    start picture)."""
    starten, strook, icoon, werkvlak = (plaats(n) for n in ("cmdStarten", "shp1", "imgInfo", "img01"))
    return {"the face of 'Starten' above its caption": ((starten[0] + starten[2] // 2, starten[1] + 75), "FFFF00"),
            "the toolbar strip": (((strook[0] + icoon[0]) // 2, strook[1] + strook[3] // 2), "FFFFC0"),
            "the screen right of the working area": ((werkvlak[0] + werkvlak[2] + 585, 4000), "E0E0E0")}


def intro_maat(scherm, prog):
    """The size of the program's first window, the intro."""
    def eerste():
        prog.leeft()
        for v in prog.vensters():
            g = scherm.geometrie(v)
            if g:
                return g[2], g[3]
        return None
    return wacht("the intro", eerste, 15)


def toets_intro(scherm, prog, factor, wat):
    maat = intro_maat(scherm, prog)
    verwacht = tuple(round(z * factor) for z in intro_grootte())
    print(f"{wat}: intro {maat[0]} x {maat[1]}")
    if abs(maat[0] - verwacht[0]) > 1 or abs(maat[1] - verwacht[1]) > 1:
        raise Mislukt(f"{wat}: the intro measures {maat[0]} x {maat[1]} instead of {verwacht[0]} x {verwacht[1]}")


def speel(scherm, prog):
    # Chosen for the screen: (1080 - 32) / 561 rows and 1920 / 801 columns allow 1.75.
    toets_intro(scherm, prog, 1.75, "chosen for the screen")
    wacht("the name prompt", lambda: prog.venster("JE NAAM IS ..."), 15)
    def hoofd():
        prog.leeft()
        for v in prog.vensters():
            g = scherm.geometrie(v)
            if g and g[2] > 1280:
                return v
        return None
    h = wacht("the main screen", hoofd, 10)
    for wat, (plek, kleur) in plekken().items():
        xy = (round(tw(plek[0]) * 1.75), round(tw(plek[1]) * 1.75))
        # The window is mapped before it is painted.
        try:
            wacht(wat, lambda: prog.leeft() and scherm.kleur(h, *xy) == kleur, 5)
        except Mislukt:
            raise Mislukt(f"#{scherm.kleur(h, *xy)} at {xy}, where {wat} should be drawn in #{kleur}")
    prog.stop()

    # Fixed factors.
    tmp = prog.werk.rsplit("/", 1)[0]
    for argumenten, omgeving, factor, wat in (
            ((), {"HUTSEL_SCHAAL": "2"}, 2.0, "HUTSEL_SCHAAL=2"),
            (("--schaal", "1,25"), {"HUTSEL_SCHAAL": None}, 1.25, "--schaal 1,25"),
            (("--schaal", "1"), {"HUTSEL_SCHAAL": "2"}, 1.0, "--schaal 1 with HUTSEL_SCHAAL=2")):
        p = Programma(scherm, tempfile.mkdtemp(dir=tmp), prog.map, prog.bron, argumenten, omgeving)
        try:
            toets_intro(scherm, p, factor, wat)
        finally:
            p.stop()


if __name__ == "__main__":
    sys.exit(draai("schaal", speel, 100, grootte="1920x1080", omgeving={"HUTSEL_SCHAAL": None}))
