#!/usr/bin/env python3
"""A run of the real program on an X server without a window manager, where nobody but the program
places, stacks and focuses its windows: the main screen fills the screen, and the name prompt, a
judgement and the quit question each come up over it, centred, with the keyboard focus, so that
keys typed without activating any window reach them. The name reaches the top 10; exit status 0.

Usage: zonder_vensterbeheer.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py)
"""
import os
import sys
import time

from e2e_steun import Mislukt, afscheid, boven_en_midden, door_intro, draai, wacht
from spelen import ANTWOORD, JUIST, SLUITEN, STARTEN


def speel(scherm, prog):
    b = door_intro(scherm, prog, "Pien")
    g = scherm.geometrie(b.hoofd)
    if not g or g[2:] != (1280, 1024):
        raise Mislukt(f"the main screen does not fill the screen: {g}")

    scherm.klik_op(b.hoofd, STARTEN)
    scherm.klik_op(b.hoofd, ANTWOORD)
    scherm.typ("boom")
    scherm.klik_op(b.hoofd, JUIST)
    oordeel = wacht("the judgement", lambda: prog.venster("PRIMA !"), 15)
    boven_en_midden(scherm, oordeel, b.hoofd, "the judgement")
    scherm.xdotool("key", "Return")
    wacht("the judgement to close", lambda: not prog.venster("PRIMA !"), 10)
    scores = os.path.join(prog.map, "Data", "scores1.dat")
    wacht("Pien with 1 point in the top 10", lambda: open(scores, "rb").read().startswith(b'"Pien",1,1\r\n'), 10)

    scherm.klik_op(b.hoofd, SLUITEN)
    vraag = wacht("the quit question", lambda: prog.venster("EINDE van Hutsel."), 10)
    boven_en_midden(scherm, vraag, b.hoofd, "the quit question")
    nee = time.monotonic()
    scherm.xdotool("key", "Escape")
    afscheid(scherm, prog, b.hoofd, weg=["EINDE van Hutsel."], sinds=nee)


if __name__ == "__main__":
    sys.exit(draai("zonder_vensterbeheer", speel, 100, vensterbeheer=False))
