#!/usr/bin/env python3
"""A pupil's whole session with the real program on a virtual display: the name, a series of ten
exercises with right and wrong answers and its end message, "Nog eens", the settings panel
(6 letters, 20 exercises), a second series that goes on past ten answers, the help screen closed
by a click on the main screen, the agreement screen and back, the music panel, and quitting with
Yes through the scores screen and the farewell. Afterwards the top-10 file must hold exactly what
this session earned, and the sound output must not be silent.

Usage: spelen.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py)
"""
import os
import struct
import sys
import time

from e2e_steun import Mislukt, afscheid, door_intro, draai, plaats, tw, wacht

NAAM = "Pien"

# The controls of the main screen, by their names in the program.
STARTEN = "cmdStarten"
ANTWOORD = "txtAntwoord"
JUIST = "cmdControleer"
NOG_EENS = "cmdOpnieuw"
INFO, MUZIEK_KEUZE, HELP, INSTELLEN, SLUITEN = "imgInfo", "imgMuziek2", "imgHelp", "imgInstellen", "imgSluiten"
# The settings panel: its first frame ("woorden met"), the options "6 letters" and "20" and its
# "Sluiten".
WOORDEN_MET = "fraInstellen2"
ZES_LETTERS = "opt3"
TWINTIG = "opt8"
INSTELLINGEN_SLUITEN = "cmdInstellen"
# The music panel's first tune and its "O.K.".
EVEN_DANSEN = "optMuziek(0)"
OK_MUZIEK = "cmdMuziekKeuze"
# The agreement screen's button and the scores screen's "Sluiten", on their own screens.
AKKOORD = ("cmdSluit", "frmGebruik")
SCORES_SLUITEN = ("cmdSluiten", "frmScores1")

TITELS = {
    "goed": "PRIMA !",
    "fout": "OEPS ! FOUT !",
    "einde": "EINDE VAN DE OEFENING !",
}
# Any of these over the main screen means the program asks something; "Hutsel" is the title of
# the report of a broken data file.
BERICHTEN = list(TITELS.values()) + ["EINDE van Hutsel.", "Hutsel"]
HELPSCHERM = "  UITLEG  bij  Hutsel."
OVEREENKOMST = "   DORVEX - Uw partner in educatieve software"
SCORESCHERM = "  Hutsel  -  DE TOP 10."
EINDVRAAG = "EINDE van Hutsel."

# Every line of the word lists holds the same word (e2e_steun.WOORDEN): "boom", "appel", "school".
# The first series: ten 4-letter exercises at level 1. (answer typed, right?) Among the wrong
# ones an answer that differs only in case, and an empty one.
REEKS1 = [("Boom", False), ("boom", True), ("boom", True), ("", False), ("boom", True),
          ("moob", False), ("boom", True), ("boom", True), ("bom", False), ("boom", True)]
# The second series, after choosing 6 letters and 20 exercises: eleven answers, so that it goes on
# where a series of ten would have ended.
REEKS2 = [("school", True), ("School", False), ("boom", False), ("", False), ("schol", False),
          ("scholl", False), ("appel", False), ("hcsool", False), ("SCHOOL", False), ("schoo", False),
          ("school", True)]

# The top 10 as each judged answer leaves it. The file starts as ten empty rows ("",0,0). Every
# judged answer offers the running score of the series as a new row, which goes in only when it
# beats row 10 (equal is not enough), below every row with the same score.
# First series, level 1, one point a right answer; running score after each answer:
#   0 1 2 2 3 3 4 5 5 6
# The first 0 does not beat row 10 (0), every later score does, so after it the top 10 holds
#   6 5 5 4 3 3 2 2 1 for Pien at level 1, and one empty row.
NA_REEKS1 = (b'"Pien",6,1\r\n' b'"Pien",5,1\r\n' b'"Pien",5,1\r\n' b'"Pien",4,1\r\n'
             b'"Pien",3,1\r\n' b'"Pien",3,1\r\n' b'"Pien",2,1\r\n' b'"Pien",2,1\r\n'
             b'"Pien",1,1\r\n' b'"",0,0\r\n')
# Second series, level 3, three points a right answer; running score after each answer:
#   3 3 3 3 3 3 3 3 3 3 6
# Row 10 holds 0, 1, 2 and 2 before the first four 3s, so each of them enters, below the two
# level-1 rows of 3, and they push out the empty row, the 1 and the two 2s. Row 10 is then 3 itself:
# the next six 3s only equal it and enter nothing. The 6 of the eleventh answer enters below the
# level-1 6, and the last level-3 row of 3 falls out:
NA_REEKS2 = (b'"Pien",6,1\r\n' b'"Pien",6,3\r\n' b'"Pien",5,1\r\n' b'"Pien",5,1\r\n'
             b'"Pien",4,1\r\n' b'"Pien",3,1\r\n' b'"Pien",3,1\r\n' b'"Pien",3,3\r\n'
             b'"Pien",3,3\r\n' b'"Pien",3,3\r\n')

# Every rotation of the marquee: 30 spaces and the title, turned left by some characters.
MARQUEE = " " * 30 + "Hutsel"
ROTATIES = {MARQUEE[i:] + MARQUEE[:i] for i in range(len(MARQUEE))}


def starten_vlak():
    """A pixel of the face of "Starten", below its caption."""
    links, boven, _, _ = plaats(STARTEN)
    return tw(links + 100), tw(boven + 600)


def instellingen_vlak():
    """A pixel of the settings panel's own background: in its first frame, right of the options."""
    links, boven, _, _ = plaats(WOORDEN_MET)
    return tw(links + 2600), tw(boven + 1000)


def muziek_vlak():
    """A pixel of the music panel's own background, above the middle of "O.K." and below the last
    tune; with the panel closed, the bare screen lies there during an exercise."""
    links, boven, breedte, _ = plaats(OK_MUZIEK)
    tunes = [plaats(f"optMuziek({i})") for i in range(7)]
    onder = max(t[1] + t[3] for t in tunes)
    return tw(links + breedte // 2), tw((onder + boven) // 2)


def achtergrond():
    """A place of the screen's bare background, right of the working area (the start picture)."""
    links, _, breedte, _ = plaats("img01")
    return links + breedte + 1485, 3000, 0, 0


def knopgeel(kleur):
    """The strong yellow face of "Starten"."""
    r, g, b = (int(kleur[i:i + 2], 16) for i in (0, 2, 4))
    return r >= 0xE0 and g >= 0xE0 and b <= 0x80


def geel(kleur):
    """The pale yellow of the panels (Qt's frame drawing shades it a little), not the grey screen."""
    r, g, b = (int(kleur[i:i + 2], 16) for i in (0, 2, 4))
    return r >= 0xF0 and g >= 0xF0 and b <= r - 0x30


class Sessie:
    def __init__(self, scherm, prog, hoofd):
        self.scherm, self.prog, self.hoofd = scherm, prog, hoofd
        self.scores = os.path.join(prog.map, "Data", "scores1.dat")

    def klik(self, naam):
        self.prog.leeft()
        self.scherm.klik_op(self.hoofd, naam)

    def klik_tw(self, plek):
        """A click at a place in twips that is no control of its own."""
        self.prog.leeft()
        self.scherm.klik_tw(self.hoofd, *plek)

    def optie(self, naam):
        """An option button is clicked on its round mark, at its left end."""
        links, boven, _, hoogte = plaats(naam)
        self.prog.leeft()
        self.scherm.klik(self.hoofd, tw(links) + 7, tw(boven + hoogte // 2))

    def open_bericht(self):
        """The message box that is open, as (title, window), or None."""
        for titel in BERICHTEN:
            venster = self.prog.venster(titel)
            if venster:
                return titel, venster
        return None

    def bericht(self, verwacht, wat):
        """Waits for a message box, which must be the expected one, and answers it with Enter."""
        titel, venster = wacht(f"the message {verwacht!r} {wat}", self.open_bericht, 15)
        if titel != verwacht:
            raise Mislukt(f"{wat}: the message {titel!r} came instead of {verwacht!r}")
        self.scherm.toetsen(venster, "Return")
        wacht(f"the message {verwacht!r} to close", lambda: not self.prog.venster(verwacht), 10)

    def antwoord(self, reeks, nummer, tekst, juist, laatste):
        wat = f"series {reeks}, answer {nummer} ({tekst!r})"
        self.klik(ANTWOORD)
        # Keys go to the window that has the focus, which the window manager gives on the click.
        try:
            wacht("the main screen to take the keyboard",
                  lambda: self.scherm.uit(["xdotool", "getactivewindow"]).strip() == self.hoofd, 5)
        except Mislukt:
            open_ = self.open_bericht()
            if open_:
                raise Mislukt(f"{wat}: the message {open_[0]!r} is open instead of the exercise")
            raise
        if tekst:
            self.scherm.typ(tekst)
        self.klik(JUIST)
        self.bericht(TITELS["goed" if juist else "fout"], wat)
        if laatste:
            self.bericht(TITELS["einde"], f"after {wat}")

    def scorebestand(self, verwacht, wanneer):
        """The score file is written after each answer; waits until it holds `verwacht`."""
        def gelijk():
            self.prog.leeft()
            return lees(self.scores) == verwacht
        try:
            wacht(f"the top 10 {wanneer}", gelijk, 5)
        except Mislukt:
            raise Mislukt(f"the score file {wanneer} holds\n{lees(self.scores)!r}\ninstead of\n{verwacht!r}")


def lees(pad):
    try:
        with open(pad, "rb") as f:
            return f.read()
    except OSError as fout:
        return f"cannot be read: {fout}"


def speel(scherm, prog):
    s = Sessie(scherm, prog, door_intro(scherm, prog, NAAM).hoofd)

    # The marquee: the caption is some rotation of 30 spaces and the title, and it moves.
    def marquee(behalve=None):
        prog.leeft()
        titel = scherm.titel(s.hoofd)
        return titel if titel in ROTATIES and titel != behalve else None
    eerste = wacht("the title marquee", marquee, 5)
    wacht("the title marquee to move on", lambda: marquee(behalve=eerste), 3)

    # A whole series of ten, then its end message.
    s.klik(STARTEN)
    for nummer, (tekst, juist) in enumerate(REEKS1, 1):
        s.antwoord(1, nummer, tekst, juist, laatste=nummer == len(REEKS1))
    s.scorebestand(NA_REEKS1, "after the first series")
    # "Nog eens" brings back the Start button, which is gone while a series is played.
    starten = starten_vlak()
    if knopgeel(scherm.kleur(s.hoofd, *starten)):
        raise Mislukt("the Start button shows at the end of a series")
    s.klik(NOG_EENS)
    wacht("the Start button after 'Nog eens'", lambda: prog.leeft() and knopgeel(scherm.kleur(s.hoofd, *starten)), 5)

    # The settings: 6 letters and 20 exercises; "Sluiten" starts afresh with them.
    s.klik(INSTELLEN)
    ergens = instellingen_vlak()
    wacht("the settings panel", lambda: prog.leeft() and geel(scherm.kleur(s.hoofd, *ergens)), 5)
    s.optie(ZES_LETTERS)
    s.optie(TWINTIG)
    s.klik(INSTELLINGEN_SLUITEN)

    # The second series: "school" is right only when the words come from the 6-letter list, and
    # the score file shows the points and the level it earns. The help, agreement and music
    # screens come in between; the series must go on as it was.
    s.klik(STARTEN)
    for nummer, (tekst, juist) in enumerate(REEKS2, 1):
        s.antwoord(2, nummer, tekst, juist, laatste=False)
        if nummer == 5:
            tussendoor(scherm, prog, s)
    s.scorebestand(NA_REEKS2, "after eleven answers of the second series")

    # Quit, Yes: the scores screen instead of the main screen; its "Sluiten" leads to the farewell.
    s.klik(SLUITEN)
    vraag = wacht("the quit question", lambda: prog.venster(EINDVRAAG), 10)
    scherm.toetsen(vraag, "Return")
    scores = wacht("the scores screen", lambda: prog.venster(SCORESCHERM), 10)
    wacht("the main screen to close", lambda: prog.leeft() and s.hoofd not in prog.vensters(), 10)
    dicht = time.monotonic()
    scherm.klik_op(scores, *SCORES_SLUITEN)
    afscheid(scherm, prog, s.hoofd, weg=[SCORESCHERM, EINDVRAAG], sinds=dicht)

    # What the session left behind.
    inhoud = lees(s.scores)
    if inhoud != NA_REEKS2:
        raise Mislukt(f"the score file at the end holds\n{inhoud!r}\ninstead of\n{NA_REEKS2!r}")
    geluid(prog.audio)


def tussendoor(scherm, prog, s):
    """The help screen, the agreement screen and the music panel in the middle of a series."""
    s.klik(HELP)
    wacht("the help screen", lambda: prog.venster(HELPSCHERM), 10)
    s.klik_tw(achtergrond())
    wacht("the help screen to close after a click on the main screen", lambda: not prog.venster(HELPSCHERM), 10)

    s.klik(INFO)
    overeenkomst = wacht("the agreement screen", lambda: prog.venster(OVEREENKOMST), 10)
    wacht("the main screen to hide", lambda: prog.leeft() and s.hoofd not in prog.vensters(), 10)
    scherm.klik_op(overeenkomst, *AKKOORD)
    wacht("the main screen to come back", lambda: prog.leeft() and s.hoofd in prog.vensters(), 10)
    wacht("the agreement screen to close", lambda: not prog.venster(OVEREENKOMST), 10)

    vlak = muziek_vlak()
    s.klik(MUZIEK_KEUZE)
    wacht("the music panel", lambda: prog.leeft() and geel(scherm.kleur(s.hoofd, *vlak)), 5)
    s.optie(EVEN_DANSEN)
    s.klik(OK_MUZIEK)
    wacht("the music panel to close", lambda: prog.leeft() and not geel(scherm.kleur(s.hoofd, *vlak)), 5)


def geluid(pad):
    """The disk driver's output (16-bit samples) must hold sound: the answer sounds, or the music
    where no answer was given."""
    if not os.path.exists(pad):
        raise Mislukt(f"no sound output was written to {pad}")
    with open(pad, "rb") as f:
        data = f.read()
    data = data[:len(data) // 2 * 2]
    samples = struct.unpack(f"<{len(data) // 2}h", data)
    niet_stil = sum(1 for x in samples if x != 0)
    print(f"sound output: {len(samples)} samples, {niet_stil} not silent")
    if niet_stil == 0:
        raise Mislukt(f"the sound output ({len(samples)} samples) is silent")


if __name__ == "__main__":
    sys.exit(draai("spelen", speel, 240))
