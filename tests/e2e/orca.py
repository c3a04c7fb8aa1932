#!/usr/bin/python3
"""A blind pupil plays a series of ten from the keyboard alone, and the test listens to what Orca
itself says: the real screen reader on a real accessibility bus, its every utterance taken from its
debug log ("SPEECH OUTPUT").

Heard unasked, each once:
- after "Starten" and after each message box: the new word, its letters one by one, and which
  exercise of the ten it is;
- after a right answer: the new score;
- the verdicts as alerts;
- never the word to find before it has been judged.
Then Enter on "Nog eens"'s neighbours: Tab into the toolbar, the music switch said with its state
and switched with Enter, the quit button pressed with Enter, No, and the program ends.

Usage: orca.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py). Needs orca, dbus-daemon and
at-spi2-core; without them it is skipped (77).
"""
import os
import re
import shutil
import subprocess
import sys
import threading
import time

from e2e_steun import Mislukt, WOORDEN, afscheid, bewaakt, door_intro, lees_opties, verse_programmamap
from toegang import Bus

WOORD = WOORDEN[4]
# Right and wrong answers of the series, in turn; the last one right, so that the score after it
# must be told at the end too.
GOED = [True, False, True, True, False, True, False, True, True, True]
WACHT = 30
UITING = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{", re.S)
WOORD_ZIN = re.compile(r"Nieuw woordje: (\S+)\. Letter voor letter: (.*?)\. Dit is oefening (\d+) van (\d+)\.")


class Orca:
    """Orca on the session bus `bus` of display `scherm`. Its debug log goes to a pseudo-terminal:
    written to a file, it would reach the disk in blocks, long after the words were said."""

    def __init__(self, scherm, bus, tmp):
        # Orca refuses to start beside another Orca of the same user, on any display.
        ander = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True).stdout.split()
        if ander:
            raise Mislukt(f"another Orca of this user runs already (process {', '.join(ander)}), so Orca would not start")
        self.tmp = tmp
        meester, slaaf = os.openpty()
        self.meester = meester
        self.ruw = []
        self.slot = threading.Lock()
        # Kept as it comes, for a failed run's evidence.
        self.log = open(os.path.join(tmp, "orca.log"), "wb")
        thuis = os.path.join(tmp, "orca-thuis")
        os.makedirs(os.path.join(thuis, "instellingen"))
        env = dict(scherm.env, DBUS_SESSION_BUS_ADDRESS=bus.adres, HOME=thuis, XDG_RUNTIME_DIR=tmp,
                   XDG_CONFIG_HOME=os.path.join(thuis, ".config"), LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.uitvoer = os.path.join(tmp, "orca.uit")
        with open(self.uitvoer, "w") as uit:
            self.proces = subprocess.Popen(
                ["orca", "--user-prefs", os.path.join(thuis, "instellingen"), f"--debug-file={os.ttyname(slaaf)}"],
                env=env, stdin=subprocess.DEVNULL, stdout=uit, stderr=subprocess.STDOUT, start_new_session=True)
        # Held open here too: while no one holds the terminal's other end, reading this end fails at
        # once, and Orca opens it only some time after it has started.
        self.slaaf = slaaf
        self.lezer = threading.Thread(target=self._lees, daemon=True)
        self.lezer.start()

    def _lees(self):
        while True:
            try:
                stuk = os.read(self.meester, 65536)
            except OSError:
                return
            if not stuk:
                return
            with self.slot:
                self.ruw.append(stuk)
                self.log.write(stuk)
                self.log.flush()

    def tekst(self):
        with self.slot:
            return b"".join(self.ruw).decode("utf-8", "replace")

    def wacht_op_vergeten(self):
        """Orca 48 keeps what it generated for an object for up to two seconds (it clears that
        store every two seconds), and a box that takes the focus again within them is read as it
        was: the answer box, read while the pupil typed, would be read with the old word. A pupil
        who hears the verdict out lets them pass; so does the test, by waiting for the next
        clearing in Orca's log before it closes the message. Orca 43 keeps nothing and logs no
        clearing."""
        merk = "GENERATOR: Clearing cache."
        al = self.tekst().count(merk)
        if al:
            einde = time.monotonic() + WACHT
            while self.tekst().count(merk) == al:
                if time.monotonic() > einde:
                    raise Mislukt(f"Orca did not clear what it keeps within {WACHT} s")
                time.sleep(0.05)

    def uitingen(self):
        """Everything Orca has said so far, in order."""
        with self.slot:
            tekst = b"".join(self.ruw).decode("utf-8", "replace").replace("\r\n", "\n")
        return [u.group(1) for u in UITING.finditer(tekst)]

    def wacht(self, beschrijving, test, vanaf):
        """Waits for the first utterance from index `vanaf` on that passes test(); its index."""
        einde = time.monotonic() + WACHT
        while True:
            gezegd = self.uitingen()
            for i in range(vanaf, len(gezegd)):
                if test(gezegd[i]):
                    return i
            if self.proces.poll() is not None:
                raise Mislukt(f"Orca ended with status {self.proces.returncode} while waiting for {beschrijving}")
            if time.monotonic() > einde:
                raise Mislukt(f"Orca did not say {beschrijving} within {WACHT} s; it said since: {gezegd[vanaf:]}")
            time.sleep(0.05)

    def stop(self):
        if self.proces.poll() is None:
            self.proces.terminate()
            try:
                self.proces.wait(10)
            except subprocess.TimeoutExpired:
                self.proces.kill()
                self.proces.wait()
        os.close(self.slaaf)
        self.lezer.join(5)
        os.close(self.meester)
        with self.slot:
            self.log.close()


def punten_tekst(punten):
    return "Je hebt nu 1 punt." if punten == 1 else f"Je hebt nu {punten} punten."


def toets(scherm, *toetsen):
    scherm.xdotool("key", "--clearmodifiers", *toetsen)


def speel(scherm, prog, orca, vertelling):
    b = door_intro(scherm, prog, "Pien")
    start = orca.wacht("the button Starten", lambda u: u.startswith("Starten") and "button" in u, 0)
    toets(scherm, "Return")
    vanaf = start + 1
    punten = 0
    for nummer, goed in enumerate(GOED, 1):
        w = orca.wacht(f"the word of exercise {nummer}", lambda u: "Nieuw woordje:" in u, vanaf)
        # Orca says all it has to say of the new word at once; a second telling would follow it.
        geheel = WOORD_ZIN.search(orca.uitingen()[w])
        if not geheel:
            raise Mislukt(f"exercise {nummer}: Orca said {orca.uitingen()[w]!r}")
        woord, letters, n, van = geheel.groups()
        if sorted(woord) != sorted(WOORD) or woord == WOORD:
            raise Mislukt(f"exercise {nummer}: {woord!r} is not {WOORD!r} scrambled")
        if letters != ", ".join(woord):
            raise Mislukt(f"exercise {nummer}: the letters of {woord!r} were said as {letters!r}")
        if (int(n), int(van)) != (nummer, len(GOED)):
            raise Mislukt(f"exercise {nummer}: Orca said it is exercise {n} of {van}")

        scherm.typ(WOORD if goed else "xxxx")
        toets(scherm, "Return")
        titel = "PRIMA !" if goed else "OEPS ! FOUT !"
        oordeel = orca.wacht(f"the verdict {titel!r}", lambda u: titel in u, w)
        gezegd = orca.uitingen()
        # Until the answer was judged, nothing gave the word away (the keys typed are said one by
        # one), and the word was told once.
        for u in gezegd[vanaf:oordeel]:
            if WOORD in u:
                raise Mislukt(f"exercise {nummer}: the answer was said before it was judged: {u!r}")
        telling = [u for u in gezegd[vanaf:oordeel] if "Nieuw woordje:" in u]
        if len(telling) != 1:
            raise Mislukt(f"exercise {nummer}: the word was said {len(telling)} times: {telling}")

        orca.wacht("the message box's button", lambda u: u.startswith("OK") and "button" in u, oordeel)
        if goed:
            punten += 1
        laatste = nummer == len(GOED)
        orca.wacht_op_vergeten()
        toets(scherm, "Return")
        # The next word, or at the end the end message and "Nog eens"; a new score comes before it.
        if laatste:
            einde = orca.wacht("the end message", lambda u: "EINDE VAN DE OEFENING !" in u, oordeel)
            orca.wacht("the end message's button", lambda u: u.startswith("OK") and "button" in u, einde)
            toets(scherm, "Return")
            volgende = orca.wacht("the focus on Nog eens", lambda u: u.startswith("Nog eens") and "button" in u, einde)
            volgende_tekst = orca.uitingen()[volgende]
        else:
            volgende = orca.wacht(f"the word of exercise {nummer + 1}", lambda u: "Nieuw woordje:" in u, oordeel + 1)
            volgende_tekst = orca.uitingen()[volgende]
        # A new score is said after the verdict: at once, or with what takes the focus next.
        if goed:
            score = orca.wacht(f"the new score {punten_tekst(punten)!r}", lambda u: punten_tekst(punten) in u, oordeel)
            if score > volgende + 1:
                raise Mislukt(f"exercise {nummer}: the new score came only after {volgende_tekst!r}")
        gezegd = orca.uitingen()
        tussen = gezegd[oordeel:volgende + 2]
        scores = [u for u in tussen if "Je hebt nu" in u]
        if len(scores) != (1 if goed else 0):
            raise Mislukt(f"exercise {nummer}: after a {'right' if goed else 'wrong'} answer the score was said "
                          f"{len(scores)} times: {tussen}")
        if nummer <= 2:
            vertelling.append((nummer, goed, gezegd[vanaf:volgende + 1]))
        vanaf = volgende
    print(f"ten exercises heard from Orca, {punten} points")

    # The toolbar: Tab into it, the music switch with its state, Enter switches it.
    toets(scherm, "Tab")
    info = orca.wacht("the first toolbar button", lambda u: u.startswith("Over DORVEX") and "button" in u, vanaf)
    toets(scherm, "Right")
    muziek = orca.wacht("the music switch", lambda u: u.startswith("MUZIEK : aan / uit"), info)
    staat = orca.uitingen()[muziek]
    if "check box" not in staat or not ("checked" in staat):
        raise Mislukt(f"the music switch was said without a state: {staat!r}")
    was_aan = "not checked" not in staat
    toets(scherm, "Return")
    nieuw = "not checked" if was_aan else "checked"
    orca.wacht(f"the music switch's new state {nieuw!r}", lambda u: u.strip(" .") == nieuw, muziek + 1)
    print(f"music switch: {staat!r}, then {nieuw!r}")

    # Along the toolbar to the quit button; Enter asks, No ends the game.
    for _ in range(4):
        toets(scherm, "Right")
    sluiten = orca.wacht("the quit button", lambda u: u.startswith("AFSLUITEN"), muziek)
    toets(scherm, "Return")
    orca.wacht("the quit question", lambda u: "EINDE van Hutsel." in u, sluiten)
    vraag = prog.venster("EINDE van Hutsel.")
    if not vraag:
        raise Mislukt("Orca read the quit question, but its window is not there")
    nee = time.monotonic()
    toets(scherm, "Escape")
    afscheid(scherm, prog, b.hoofd, weg=["EINDE van Hutsel."], sinds=nee)


def main():
    o = lees_opties(sys.argv[1:])
    if not o:
        print(__doc__)
        return 2
    ontbreekt = [t for t in ("orca", "dbus-daemon") if shutil.which(t) is None]
    if ontbreekt or not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        print(f"missing: {', '.join(ontbreekt) or 'at-spi2-core'} (Debian: orca dbus-daemon at-spi2-core)")
        return 77

    def stappen(proef):
        programmamap = verse_programmamap(proef, o.programmamap)
        scherm = proef.scherm()
        bus = Bus(scherm, proef.tmp)
        proef.bij_stop(bus.stop)
        proef.bewijs += ["dbus.log", "orca.log", "orca.uit"]
        orca = Orca(scherm, bus, proef.tmp)
        # Orca stops before the bus it listens on.
        proef.opruimers.insert(0, orca.stop)
        orca.wacht("anything (it has started)", lambda u: True, 0)
        omgeving = {"DBUS_SESSION_BUS_ADDRESS": bus.adres, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1", "NO_AT_BRIDGE": None}
        prog = proef.programma(scherm, proef.tmp, programmamap, o.bron, omgeving=omgeving, naam="hutsel")
        vertelling = []
        speel(scherm, prog, orca, vertelling)
        print("What Orca said of the first two exercises:")
        for nummer, goed, uitingen in vertelling:
            for u in uitingen:
                print(f"  {nummer} ({'right' if goed else 'wrong'}): {u!r}")

    return bewaakt("orca", o.bewaar, 280, stappen)


if __name__ == "__main__":
    sys.exit(main())
