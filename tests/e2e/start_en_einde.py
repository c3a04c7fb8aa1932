#!/usr/bin/env python3
"""A whole run of the real program on a virtual display with a window manager: the intro, the
name prompt, the main screen, the quit question answered with No, the farewell screen and the
end of the process with exit status 0.

Usage: start_en_einde.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py)
"""
import sys

from e2e_steun import Mislukt, afscheid, door_intro, draai, wacht

# The quit icon on the main screen, in twips.
SLUITEN = (3960, 7560, 630, 630)


def speel(scherm, prog):
    # 1. The intro, centred on the 1280 x 1024 screen; three seconds later the name prompt.
    b = door_intro(scherm, prog, "Pien")
    if not b.intro_plaats:
        raise Mislukt("the intro screen went before its place could be read")
    x, y, breedte, hoogte = b.intro_plaats
    if abs((x + breedte // 2) - 640) > 2 or abs((y + hoogte // 2) - 512) > 2:
        raise Mislukt(f"the intro is not centred: {x},{y} {breedte}x{hoogte}")
    print(f"intro on screen after {b.intro_gezien - prog.start:.2f} s")
    if b.vraag_gezien - b.intro_gezien < 2.5:
        raise Mislukt("the name prompt came before the intro's three seconds")

    # 2. The quit icon, and No to the question about the top 10 (Escape is the No button).
    scherm.klik_tw(b.hoofd, *SLUITEN)
    vraag = wacht("the quit question", lambda: prog.venster("EINDE van Hutsel."), 10)
    scherm.toetsen(vraag, "Escape")

    # 3. Straight to the farewell screen, which ends the program.
    afscheid(scherm, prog, b.hoofd, weg=["EINDE van Hutsel."])


if __name__ == "__main__":
    sys.exit(draai("start_en_einde", speel, 100))
