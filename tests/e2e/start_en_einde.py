#!/usr/bin/env python3
"""A whole run of the real program on a virtual display with a window manager: the intro, the
name prompt, the main screen maximised and then restored to its own size, the quit question
answered with No, the farewell screen and the end of the process with exit status 0; meanwhile
the start-up music was heard.

Usage: start_en_einde.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py)
"""
import sys
import time

from e2e_steun import HOOFD, Mislukt, afscheid, boven_en_midden, door_intro, draai, plaats, tw, wacht
from spelen import SLUITEN, geluid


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

    # 2. The main screen opens maximised; restored (a double click on the title bar, as openbox
    # has it), the window manager gives it back its own client area, not the screen's size.
    g = scherm.geometrie(b.hoofd)
    if not g or g[2] != 1280:
        raise Mislukt(f"the main screen is not maximised: {g}")
    # The main screen's own client area, when it is not maximised.
    _, _, breedte, hoogte = plaats(HOOFD, HOOFD)
    verwacht = (tw(breedte), tw(hoogte))

    def hersteld():
        nu = scherm.geometrie(b.hoofd)
        return nu if nu and nu[2] != 1280 else None
    # On a busy machine the two clicks may reach the window manager too far apart to be one
    # double click; then the window stays maximised, and the pupil would click twice again.
    for poging in range(1, 4):
        scherm.xdotool("mousemove", "640", "8", "click", "--repeat", "2", "--delay", "100", "1")
        try:
            g = wacht("the main screen to leave its maximised size", hersteld, 10)
            break
        except Mislukt:
            prog.leeft()
            if poging == 3:
                raise
            print(f"the double click on the title bar was not taken as one (try {poging})")
    # The window manager may pass through more than one size on its way back; the last one must
    # be the screen's own.
    gemeten = [g]

    def eigen_maat():
        gemeten[0] = scherm.geometrie(b.hoofd)
        return gemeten[0] and gemeten[0][2:] == verwacht
    try:
        wacht("the restored main screen's own size", eigen_maat, 10)
    except Mislukt:
        prog.leeft()
        raise Mislukt(f"the restored main screen measures {gemeten[0]} instead of {verwacht[0]} x {verwacht[1]}")
    g = gemeten[0]
    print(f"restored main screen: {g[2]} x {g[3]}")

    # 3. The quit icon, and No to the question about the top 10 (Escape is the No button).
    scherm.klik_op(b.hoofd, SLUITEN)
    vraag = wacht("the quit question", lambda: prog.venster("EINDE van Hutsel."), 10)
    boven_en_midden(scherm, vraag, b.hoofd, "the quit question")
    nee = time.monotonic()
    scherm.toetsen(vraag, "Escape")

    # 4. Straight to the farewell screen, which ends the program.
    afscheid(scherm, prog, b.hoofd, weg=["EINDE van Hutsel."], sinds=nee)

    # 5. No answer was judged, so what sounded was the music that starts with the main screen.
    geluid(prog.audio)


if __name__ == "__main__":
    sys.exit(draai("start_en_einde", speel, 100))
