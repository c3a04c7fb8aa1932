#!/usr/bin/python3
"""A pupil with a screen reader plays a whole series from the keyboard alone, against the real
program on a virtual display with a real accessibility bus, and the test reads what a screen
reader would: the tree of the program's accessible objects and the events it sends.

For every exercise: the scrambled word is read from the tree, the answer box (named by its
instruction) takes the focus and describes the new word whole and letter by letter, and the word
to be found appears nowhere in the tree nor in any event until the pupil has typed it. A right
answer changes the score, which is told. After the series: Tab into the toolbar, the arrow keys
along its six buttons, Enter on the quit button, No, and the program ends. Last, at a scale of
1.75, the places the tree gives are measured against the window.

Usage: toegang.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py). It needs the system's
python3 (for pyatspi), dbus-daemon and at-spi2-core; without them it is skipped (77).
"""
import os
import shutil
import signal
import subprocess
import sys
import time

from e2e_steun import Mislukt, WOORDEN, afscheid, bewaakt, door_intro, lees_opties, plaats, tw, \
    verse_programmamap, wacht

WOORD = WOORDEN[4]
OPDRACHT = "Tik het juiste woordje in het gele vakje."
OPDRACHT_WOORD = "De letters van het woordje staan door elkaar."
# The push-button role by name: AT-SPI 2.46 (Debian 12) says "push button", 2.56 (Debian 13) "button".
KNOP = {"push button", "button"}
BALK = ["Over DORVEX", "MUZIEK : aan / uit", "ACHTERGRONDMUZIEK : maak je keuze", "HELP : Uitleg", "INSTELLINGEN",
        "AFSLUITEN"]
# Right and wrong answers of the series of ten, in turn.
GOED = [True, True, False, True, False, True, True, True, False, True]

pyatspi = None
GLib = None


def qt_kondigt_aan():
    """Whether the installed Qt (6.8 and later) sends announcements of its own."""
    for pakket in ("libqt6core6t64", "libqt6core6"):
        r = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", pakket], capture_output=True, text=True)
        if r.returncode == 0 and r.stdout:
            delen = r.stdout.split(".")
            return (int(delen[0]), int(delen[1])) >= (6, 8)
    return False


AANKONDIGEN = qt_kondigt_aan()


class Bus:
    """A session bus of our own on the test's display; the accessibility bus is started on it by
    D-Bus activation (at-spi-bus-launcher), as on a desktop."""

    def __init__(self, scherm, tmp):
        lees, schrijf = os.pipe()
        self.proces = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={schrijf}"],
                                       pass_fds=[schrijf], env=scherm.env, stdout=subprocess.DEVNULL,
                                       stderr=open(os.path.join(tmp, "dbus.log"), "w"), start_new_session=True)
        os.close(schrijf)
        adres = b""
        while not adres.endswith(b"\n"):
            stukje = os.read(lees, 256)
            if not stukje:
                raise Mislukt("dbus-daemon did not say its address")
            adres += stukje
        os.close(lees)
        self.adres = adres.decode().strip()

    def stop(self):
        # The accessibility bus and its registry were started by this daemon, in its group.
        try:
            os.killpg(self.proces.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.proces.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(self.proces.pid, signal.SIGKILL)
            self.proces.wait()


class Luisteraar:
    """Every event of the program that a screen reader listens to, in order of arrival."""

    SOORTEN = ["object:property-change:accessible-name", "object:property-change:accessible-description",
               "object:state-changed:focused", "object:text-changed", "object:announcement", "object:children-changed",
               "object:state-changed:showing", "window:activate", "focus:"]

    def __init__(self, pid):
        self.pid = pid
        self.lijst = []
        pyatspi.Registry.registerEventListener(self._bij, *self.SOORTEN)

    def _bij(self, e):
        try:
            if e.source.get_process_id() != self.pid:
                return
            naam, rol = e.source.name, e.source.getRoleName()
        except Exception:
            naam, rol = "?", "?"
        data = e.any_data
        # Qt sends the object itself with a change of name or description; the reader then asks it.
        if e.type.endswith("accessible-description"):
            data = e.source.description
        elif e.type.endswith("accessible-name"):
            data = e.source.name
        if not isinstance(data, (str, int)):
            data = str(data)
        self.lijst.append((e.type, naam, rol, e.detail1, data))

    def pomp(self):
        ctx = GLib.MainContext.default()
        while ctx.pending():
            ctx.iteration(False)

    def wacht(self, beschrijving, test, seconden, vanaf=0):
        """Waits for the first event from index `vanaf` on that passes test(); returns its index."""
        def gevonden():
            self.pomp()
            for i in range(vanaf, len(self.lijst)):
                if test(self.lijst[i]):
                    return i + 1
            return None
        try:
            return wacht(beschrijving, gevonden, seconden, stap=0.02) - 1
        except Mislukt:
            print(f"events from {vanaf} on:")
            for e in self.lijst[vanaf:]:
                print("  ", e)
            raise


def toepassing(pid):
    bureau = pyatspi.Registry.getDesktop(0)
    for i in range(bureau.childCount):
        a = bureau.getChildAtIndex(i)
        try:
            if a and a.get_process_id() == pid:
                return a
        except Exception:
            pass
    return None


def boom(knoop, diepte=0):
    """Every object under `knoop`, with what a reader can take from it."""
    uit = []
    try:
        rol = knoop.getRoleName()
        tekst = ""
        try:
            t = knoop.queryText()
            tekst = t.getText(0, t.characterCount)
        except NotImplementedError:
            pass
        uit.append((knoop, rol, knoop.name or "", knoop.description or "", tekst))
        for i in range(knoop.childCount):
            kind = knoop.getChildAtIndex(i)
            if kind is not None:
                uit.extend(boom(kind, diepte + 1))
    except Exception:
        # An object that went away while it was being read (a message box closing).
        pass
    return uit


def zichtbaar(knoop):
    return knoop.getState().contains(pyatspi.STATE_SHOWING)


def een(objecten, beschrijving, test):
    gevonden = [o for o in objecten if test(o)]
    if len(gevonden) != 1:
        raise Mislukt(f"{len(gevonden)} objects are {beschrijving}: {[(o[1], o[2]) for o in gevonden]}")
    return gevonden[0]


def gelabeld_door(knoop):
    namen = []
    for r in knoop.getRelationSet():
        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            namen += [r.getTarget(i).name for i in range(r.getNTargets())]
    return namen


def geen_antwoord(objecten, gebeurtenissen, wanneer):
    """The word to be found is nowhere in the tree or the events."""
    for o in objecten:
        for veld in o[2:]:
            if WOORD in veld:
                raise Mislukt(f"{wanneer}: the answer {WOORD!r} is in the tree: {o[1]} {o[2:]!r}")
    for e in gebeurtenissen:
        # The answer box emptied for the next word: what goes is what the pupil typed himself.
        if e[0] == "object:text-changed:delete" and e[1] == OPDRACHT:
            continue
        if WOORD in str(e[4]) or WOORD in str(e[1]):
            raise Mislukt(f"{wanneer}: the answer {WOORD!r} is in an event: {e}")


def toets(scherm, *toetsen):
    scherm.xdotool("key", "--clearmodifiers", *toetsen)


def speel(scherm, prog, luister):
    pid = int(prog.pid)
    b = door_intro(scherm, prog, "Pien")
    app = wacht("the program on the accessibility bus", lambda: toepassing(pid), 15)

    # The main screen opens with the focus on "Starten": a push button, pressed with Space. The
    # focus may have moved there before the bridge began to send events, so a reader that asks
    # the tree, as Orca does when it starts, counts as much as the event.
    def starten_gefocust():
        luister.pomp()
        for i, e in enumerate(luister.lijst):
            if e[0].startswith("object:state-changed:focused") and e[3] == 1 and e[1] == "Starten":
                return e[2], i + 1
        for o in boom(app):
            if o[2] == "Starten" and o[0].getState().contains(pyatspi.STATE_FOCUSED):
                return o[1], len(luister.lijst)
        return None
    try:
        rol, start = wacht("the focus on Starten", starten_gefocust, 15, stap=0.1)
    except Mislukt:
        actief = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True,
                                env=scherm.env).stdout.strip()
        print(f"active window: {actief!r}; focused in the tree:",
              [(o[1], o[2]) for o in boom(app) if o[0].getState().contains(pyatspi.STATE_FOCUSED)])
        for e in luister.lijst:
            print("  ", e)
        raise
    if rol not in KNOP:
        raise Mislukt(f"Starten is a {rol}")
    objecten = boom(app)
    for naam in BALK:
        o = een(objecten, f"the toolbar button {naam!r}", lambda o: o[2] == naam)
        # The music icon is a switch, which a reader knows only as a check box.
        rollen = {"check box"} if naam == "MUZIEK : aan / uit" else KNOP
        if o[1] not in rollen:
            raise Mislukt(f"{naam!r} is a {o[1]}, not a {' or '.join(sorted(rollen))}")
        actie = o[0].queryAction()
        namen = [actie.getName(i) for i in range(actie.nActions)]
        if "Press" not in namen:
            raise Mislukt(f"{naam!r} has no press action: {namen}")
    geen_antwoord(objecten, luister.lijst, "before the series")
    toets(scherm, "space")

    punten = 0
    vanaf = start
    for nummer, goed in enumerate(GOED, 1):
        # The answer box takes the focus, and its description tells the new word.
        i = luister.wacht(f"the description of exercise {nummer}",
                          lambda e: e[0] == "object:property-change:accessible-description" and e[1] == OPDRACHT,
                          20, vanaf)
        beschrijving = luister.lijst[i][4]
        f = luister.wacht(f"the focus on the answer box in exercise {nummer}",
                          lambda e: e[0].startswith("object:state-changed:focused") and e[3] == 1 and e[1] == OPDRACHT,
                          20, i)
        if luister.lijst[f][2] != "text":
            raise Mislukt(f"the answer box is a {luister.lijst[f][2]}")
        objecten = boom(app)
        woord = een(objecten, "the scrambled word (labelled by its instruction)",
                    lambda o: o[1] == "label" and zichtbaar(o[0]) and OPDRACHT_WOORD in gelabeld_door(o[0]))[2]
        if sorted(woord) != sorted(WOORD) or woord == WOORD:
            raise Mislukt(f"exercise {nummer}: {woord!r} is not {WOORD!r} scrambled")
        verwacht = (f"Nieuw woordje: {woord}. Letter voor letter: {', '.join(woord)}. "
                    f"Dit is oefening {nummer} van {len(GOED)}.")
        if not beschrijving.endswith(verwacht):
            raise Mislukt(f"exercise {nummer}: the answer box says {beschrijving!r}, not {verwacht!r}")
        # Until the pupil types, nothing gives the word away.
        geen_antwoord(objecten, luister.lijst[vanaf:], f"exercise {nummer}")
        if nummer == 1:
            for label, getal in (("Je punten :", "0"), ("Oefening :", "0")):
                o = een(objecten, f"the number labelled {label!r}",
                        lambda o: o[1] == "label" and label in gelabeld_door(o[0]))
                if o[2] != getal:
                    raise Mislukt(f"the number labelled {label!r} reads {o[2]!r}")
            een(objecten, "the answer box labelled by its instruction",
                lambda o: o[1] == "text" and OPDRACHT in gelabeld_door(o[0]))

        geteld = len(luister.lijst)
        scherm.typ(WOORD if goed else "xxxx")
        toets(scherm, "Return")
        titel = "PRIMA !" if goed else "OEPS ! FOUT !"
        box = wacht(f"the message {titel!r}", lambda: prog.venster(titel), 20)
        if goed:
            punten += 1
            tekst = f"Je hebt nu {punten} punt." if punten == 1 else f"Je hebt nu {punten} punten."
            luister.wacht(f"the new score {punten} on its label",
                          lambda e: e[0] == "object:property-change:accessible-name" and e[4] == str(punten)
                          and e[2] == "label", 20, geteld)
            if AANKONDIGEN:
                luister.wacht(f"the score announced", lambda e: e[0] == "object:announcement" and e[4] == tekst, 20,
                              geteld)
        scherm.xdotool("windowactivate", "--sync", box)
        toets(scherm, "Return")
        wacht(f"the message {titel!r} to close", lambda: not prog.venster(titel), 20)
        vanaf = len(luister.lijst)
        if nummer < len(GOED):
            if goed and not AANKONDIGEN:
                # Without announcements the next exercise's description carries the new score.
                i = luister.wacht("the next description", lambda e: e[0] ==
                                  "object:property-change:accessible-description" and e[1] == OPDRACHT, 20, vanaf)
                if not luister.lijst[i][4].startswith(tekst + " "):
                    raise Mislukt(f"the new score is not told: {luister.lijst[i][4]!r}")
    print(f"ten exercises played from the keyboard, {punten} points; announcements seen: "
          f"{sum(e[0] == 'object:announcement' for e in luister.lijst)}")

    einde = wacht("the end message", lambda: prog.venster("EINDE VAN DE OEFENING !"), 20)
    scherm.xdotool("windowactivate", "--sync", einde)
    toets(scherm, "Return")
    n = luister.wacht("the focus on Nog eens", lambda e: e[0].startswith("object:state-changed:focused")
                      and e[3] == 1 and e[1] == "Nog eens", 20, vanaf)

    # Tab into the toolbar, then the arrow keys along it.
    toets(scherm, "Tab")
    for stap, naam in enumerate(BALK):
        if stap:
            toets(scherm, "Right")
        n = luister.wacht(f"the focus on {naam!r}", lambda e: e[0].startswith("object:state-changed:focused")
                          and e[3] == 1 and e[1] == naam, 20, n)
        if luister.lijst[n][2] not in ({"check box"} if naam == "MUZIEK : aan / uit" else KNOP):
            raise Mislukt(f"{naam!r} has the focus as a {luister.lijst[n][2]}")
    toets(scherm, "Return")
    vraag = wacht("the quit question", lambda: prog.venster("EINDE van Hutsel."), 20)
    scherm.xdotool("windowactivate", "--sync", vraag)
    nee = time.monotonic()
    toets(scherm, "Escape")
    afscheid(scherm, prog, b.hoofd, weg=["EINDE van Hutsel."], sinds=nee)


def plaatsen(scherm, prog, schaal):
    """Where the tree says the answer box and the Starten button are, against where the window
    shows them at this scale; the differences in pixels."""
    pid = int(prog.pid)
    # The intro is drawn larger here; the name prompt follows it.
    vraag = wacht("the name prompt", lambda: prog.venster("JE NAAM IS ..."), 20)
    scherm.xdotool("windowactivate", "--sync", vraag)
    scherm.typ("Pien")
    scherm.xdotool("key", "Return")
    wacht("the name prompt to close", lambda: not prog.venster("JE NAAM IS ..."), 10)
    app = wacht("the program on the accessibility bus", lambda: toepassing(pid), 15)
    verschillen = {}
    for naam, besturing in (("Starten", "cmdStarten"),):
        plek = plaats(besturing)
        o = wacht(f"{naam} in the tree", lambda: next((o for o in boom(app) if o[2] == naam and zichtbaar(o[0])),
                                                        None), 15)
        e = o[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        hoofd = [v for v in prog.vensters() if (scherm.geometrie(v) or (0, 0, 0))[2] > 800][0]
        x, y, _, _ = scherm.geometrie(hoofd)
        verwacht = (x + round(tw(plek[0]) * schaal), y + round(tw(plek[1]) * schaal),
                    round(tw(plek[2]) * schaal), round(tw(plek[3]) * schaal))
        gezien = (e.x, e.y, e.width, e.height)
        verschillen[naam] = max(abs(a - b) for a, b in zip(gezien, verwacht))
        print(f"scale {schaal}: {naam} in the tree at {gezien}, on the screen at {verwacht}")
    return verschillen


def main():
    global pyatspi, GLib
    o = lees_opties(sys.argv[1:])
    if not o:
        print(__doc__)
        return 2
    if shutil.which("dbus-daemon") is None or not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        print("missing: dbus-daemon or at-spi2-core")
        return 77

    def stappen(proef):
        global pyatspi, GLib
        programmamap = verse_programmamap(proef, o.programmamap)
        scherm = proef.scherm()
        bus = Bus(scherm, proef.tmp)
        proef.bij_stop(bus.stop)
        proef.bewijs.append("dbus.log")
        # The client finds the accessibility bus through this session bus, as the program does.
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=bus.adres, DISPLAY=scherm.display)
        try:
            import pyatspi as p
            from gi.repository import GLib as g
        except ImportError as fout:
            raise Mislukt(f"pyatspi cannot be loaded ({fout}); Debian: python3-pyatspi")
        pyatspi, GLib = p, g
        omgeving = {"DBUS_SESSION_BUS_ADDRESS": bus.adres, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1", "NO_AT_BRIDGE": None}
        prog = proef.programma(scherm, proef.tmp, programmamap, o.bron, omgeving=omgeving, naam="hutsel")
        luister = Luisteraar(int(prog.pid))
        speel(scherm, prog, luister)

        # The places the tree gives, against the window's place as the X server tells it, at scale
        # 1 and 1.75: measured and reported, not judged. Qt's bridge (6.4 and 6.8 alike) gives the
        # places of the unscaled screen at 1.75, and under openbox its places lay 19 pixels above
        # the X server's even at scale 1; which of the two is off is not settled yet.
        for schaal in (1, 1.75):
            p = proef.programma(scherm, proef.tmp, programmamap, o.bron, naam=f"hutsel-{schaal}", werk=prog.werk,
                                omgeving=dict(omgeving, HUTSEL_SCHAAL=str(schaal)))
            verschillen = plaatsen(scherm, p, schaal)
            p.stop()
            print(f"scale {schaal}: the tree's places are off the screen's by {verschillen} pixels")

    return bewaakt("toegang", o.bewaar, 280, stappen)


if __name__ == "__main__":
    sys.exit(main())
