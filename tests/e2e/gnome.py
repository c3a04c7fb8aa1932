#!/usr/bin/python3
"""GNOME's own compositor, mutter, nested in a virtual X display of 1920 x 1080, as a GNOME
Wayland session gives it to the game: WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland,
XDG_CURRENT_DESKTOP=GNOME and XWayland's DISPLAY. The game picks its display itself.

The name prompt, a verdict and the quit question must each open with the keyboard focus (mutter's
own word: its active window, and keys typed on the outer display reach them) and centred on the
screen, which the screenshot of the outer display shows: the dialog's own picture stands there.
The name typed is taken, one answer is played, No to the quit question ends the game.

Usage: gnome.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py). Needs mutter and Xwayland;
without them it is skipped (77).
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import time

from e2e_steun import Mislukt, Scherm, WOORDEN, afscheid, bewaakt, boven_en_midden, hoofdscherm, lees_opties, \
    sockets_van, verse_programmamap, wacht
from toegang import Bus

BREEDTE, HOOGTE = 1920, 1080
WACHT = 30


class XWayland(Scherm):
    """XWayland's X display inside mutter, reached with mutter's cookie; nothing of it to stop."""

    def __init__(self, display, sleutel):
        self.processen = []
        self.breedte, self.hoogte = BREEDTE, HOOGTE
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, XAUTHORITY=sleutel)
        self.env.pop("WAYLAND_DISPLAY", None)

    def geometrie(self, venster):
        # xdotool counts the offset of a window inside mutter's frame twice; xwininfo does not.
        uit = self.uit(["xwininfo", "-id", venster])
        waarden = dict(re.findall(r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", uit, re.M))
        try:
            return tuple(int(waarden[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        except KeyError:
            return None


def kinderen(pid):
    uit = []
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as f:
                velden = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if velden[1] == str(pid):
            uit.append(int(stat.split("/")[2]))
    return uit


def xwayland_display(mutter):
    """The X display that mutter listens on for XWayland: the abstract or file socket
    /tmp/.X11-unix/X<n> held by mutter or by the Xwayland it started."""
    eigen = set()
    for pid in [mutter.pid] + kinderen(mutter.pid):
        try:
            eigen |= sockets_van(pid)
        except OSError:
            pass
    with open("/proc/net/unix") as f:
        next(f)
        for regel in f:
            delen = regel.split()
            if len(delen) >= 8 and delen[3] == "00010000" and delen[6] in eigen:
                gevonden = re.fullmatch(r"@?/tmp/\.X11-unix/X(\d+)", delen[7])
                if gevonden:
                    return ":" + gevonden.group(1)
    return None


def afdruk_toont(buiten, xw, venster, tmp, wat):
    """The screenshot of the outer display comes to hold the dialog's own picture at the dialog's
    place: it is on the screen, in front. (mutter shows a new window a frame or two after it maps.)"""
    geheel = os.path.join(tmp, "buiten.png")
    eigen = os.path.join(tmp, "eigen.png")
    laatst = {}

    def verschil():
        g = xw.geometrie(venster)
        if not g:
            raise Mislukt(f"{wat} went away")
        x, y, b, h = g
        if not buiten.schermafdruk(geheel):
            raise Mislukt("no screenshot of the outer display")
        subprocess.run(["import", "-display", xw.display, "-window", venster, eigen], env=xw.env,
                       capture_output=True, timeout=20)
        r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "6%", "(", geheel, "-crop", f"{b}x{h}+{x}+{y}",
                            "+repage", ")", eigen, "null:"], capture_output=True, text=True, timeout=30)
        try:
            anders = float(r.stderr.split()[0])
        except (IndexError, ValueError):
            raise Mislukt(f"could not compare the screenshot with {wat}: {r.stderr.strip()}")
        laatst.update(anders=anders, pixels=b * h)
        # The caret blinks; anything more than a few pixels means something else stands there.
        return anders <= b * h * 0.01
    try:
        wacht(f"the screenshot to show {wat} at its place", verschil, WACHT, stap=0.2)
    except Mislukt:
        raise Mislukt(f"{wat} is not what the screen shows at its place ({laatst.get('anders', 0):.0f} pixels differ)")
    print(f"{wat}: {laatst['anders']:.0f} of {laatst['pixels']} pixels differ from its own picture on the screenshot")


def actief(xw, venster, wat):
    """mutter names the dialog as its active window."""
    def is_actief():
        return xw.uit(["xdotool", "getactivewindow"]).strip() == venster
    wacht(f"mutter to make {wat} its active window", is_actief, WACHT)


def main():
    o = lees_opties(sys.argv[1:])
    if not o:
        print(__doc__)
        return 2
    ontbreekt = [t for t in ("mutter", "Xwayland", "dbus-daemon", "compare") if shutil.which(t) is None]
    if ontbreekt:
        print(f"missing: {', '.join(ontbreekt)} (Debian: mutter xwayland dbus-daemon imagemagick)")
        return 77

    def stappen(proef):
        programmamap = verse_programmamap(proef, o.programmamap)
        buiten = proef.scherm(f"{BREEDTE}x{HOOGTE}", vensterbeheer=False)
        bus = Bus(buiten, proef.tmp)
        proef.bij_stop(bus.stop)
        proef.bewijs += ["dbus.log", "mutter.log"]

        # mutter's runtime folder is the program's (Programma gives it the test's folder).
        env = dict(buiten.env, XDG_RUNTIME_DIR=proef.tmp, DBUS_SESSION_BUS_ADDRESS=bus.adres,
                   MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{BREEDTE}x{HOOGTE}")
        with open(os.path.join(proef.tmp, "mutter.log"), "w") as log:
            mutter = subprocess.Popen(["mutter", "--nested", "--wayland", "--wayland-display=hutsel-gnome"], env=env,
                                      stdout=log, stderr=subprocess.STDOUT, start_new_session=True)

        def stop_mutter():
            if mutter.poll() is None:
                os.killpg(mutter.pid, 9)
                mutter.wait()
        proef.opruimers.insert(0, stop_mutter)

        def klaar():
            if mutter.poll() is not None:
                raise Mislukt(f"mutter ended with status {mutter.returncode}")
            return os.path.exists(os.path.join(proef.tmp, "hutsel-gnome")) and xwayland_display(mutter)
        display = wacht("mutter's Wayland socket and its X display", klaar, WACHT)
        sleutels = glob.glob(os.path.join(proef.tmp, ".mutter-Xwaylandauth.*"))
        if not sleutels:
            raise Mislukt("mutter made no XWayland cookie")
        xw = XWayland(display, sleutels[0])
        # As in a session, the game starts once XWayland answers (with mutter's cookie written).
        wacht("XWayland to answer", lambda: xw.uit(["xwininfo", "-root"]), WACHT)
        # mutter names its window only in _NET_WM_NAME, which xdotool's search does not read.
        def mutter_venster():
            for regel in buiten.uit(["xwininfo", "-root", "-children"]).splitlines():
                gevonden = re.match(r'\s*(0x[0-9a-f]+) "mutter"', regel)
                if gevonden:
                    return gevonden.group(1)
            return None
        venster = wacht("mutter's window on the outer display", mutter_venster, WACHT)
        print(f"mutter on {buiten.display}, XWayland {display}")

        omgeving = {"QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": "hutsel-gnome", "XDG_SESSION_TYPE": "wayland",
                    "XDG_CURRENT_DESKTOP": "GNOME", "DBUS_SESSION_BUS_ADDRESS": bus.adres,
                    "HUTSEL_SCHAAL": None}
        prog = proef.programma(xw, proef.tmp, programmamap, o.bron, omgeving=omgeving, naam="hutsel")

        # The game draws through XWayland: its windows are X windows there.
        vraag = wacht("the name prompt on XWayland", lambda: prog.venster("JE NAAM IS ..."), WACHT)
        hoofd = wacht("the main screen", lambda: hoofdscherm(xw, prog), WACHT)
        actief(xw, vraag, "the name prompt")
        boven_en_midden(xw, vraag, hoofd, "the name prompt")
        afdruk_toont(buiten, xw, vraag, proef.tmp, "the name prompt")

        # Keys go to mutter's window on the outer display, and mutter hands them on.
        buiten.xdotool("windowfocus", venster)
        buiten.typ("Tessa")
        buiten.xdotool("key", "Return")
        wacht("the name prompt to close", lambda: not prog.venster("JE NAAM IS ..."), WACHT)

        # Enter on Starten, the answer, the verdict; keys go once mutter has given the main screen
        # back the focus.
        actief(xw, hoofd, "the main screen")
        buiten.xdotool("key", "Return")
        time_start = time.monotonic()
        buiten.typ(WOORDEN[4])
        buiten.xdotool("key", "Return")
        prima = wacht("the verdict", lambda: prog.venster("PRIMA !"), WACHT)
        actief(xw, prima, "the verdict")
        boven_en_midden(xw, prima, hoofd, "the verdict")
        afdruk_toont(buiten, xw, prima, proef.tmp, "the verdict")
        buiten.xdotool("key", "Return")
        wacht("the verdict to close", lambda: not prog.venster("PRIMA !"), WACHT)
        actief(xw, hoofd, "the main screen")

        # From the answer box along the tab order to the quit button: "Juist ?", then the toolbar.
        for _ in range(7):
            buiten.xdotool("key", "Tab")
        buiten.xdotool("key", "Return")
        einde = wacht("the quit question", lambda: prog.venster("EINDE van Hutsel."), WACHT)
        actief(xw, einde, "the quit question")
        boven_en_midden(xw, einde, hoofd, "the quit question")
        afdruk_toont(buiten, xw, einde, proef.tmp, "the quit question")
        nee = time.monotonic()
        buiten.xdotool("key", "Escape")
        afscheid(xw, prog, hoofd, weg=["EINDE van Hutsel."], sinds=nee)
        print(f"played in {time.monotonic() - time_start:.1f} s")

    return bewaakt("gnome", o.bewaar, 200, stappen)


if __name__ == "__main__":
    sys.exit(main())
