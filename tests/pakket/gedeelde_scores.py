#!/usr/bin/env python3
"""The shared top 10 of the installed Debian package, played into by two real users through the
real installed game on one virtual display, driven like pupils would:

  0. the rights: only the score writer is set-group-id games, the game is an ordinary program,
     /var/games/hutsel belongs to root alone, the score file is root:games 0660, the program
     folder's link to it is root's; a player can neither open, delete nor replace the file, nor
     plant anything beside it;
  1. anna plays a series alone;
  2. bram plays a series alone, started from a folder of anna's in which she planted links named
     like the score file and the new file a save writes where it may, pointing at bram's homework;
  3. both play a series at the same time, their answers judged within milliseconds of each other;
  4. the score writer of anna's game is killed with SIGKILL in the middle of her series, while it
     holds the lock on the score file, before and after it writes; bram's next saves must not
     wait for it.
After each step the file must hold exactly the ten highest of all the scores offered, as the
top-10 rules enter them; where two saves raced, either order is accepted. Homework, planted links
and the folders must be untouched, and nothing may be left beside the score file.

While anna's first game runs, every file it has mapped (libraries, plugins, fonts) must come from
a package that was installed together with the game, not from the test tools installed later.

Usage (as root, in a throwaway root with the package installed; it adds users and empties the
shared top 10):
  HUTSEL_WEGWERPWORTEL=1 gedeelde_scores.py [--pakketten LIJST] PROGRAMMAMAP BRONMAP BEWAARMAP
  PROGRAMMAMAP  the installed programs' folder (/usr/lib/hutsel); the data lie in ../../share/hutsel
  LIJST         the packages installed with the game, one a line
"""
import ctypes
import grp
import itertools
import os
import pwd
import select
import signal
import stat
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e_steun import (LEGE_SCORES, Mislukt, afscheid, als_gebruiker, bewaakt, door_intro, schrijf_werkmap,  # noqa: E402
                       geef, midden, plaats, wacht)
from spelen import (ANTWOORD, EINDVRAAG, INSTELLEN, INSTELLINGEN_SLUITEN, JUIST, SCORES_SLUITEN,  # noqa: E402
                    SCORESCHERM, SLUITEN, STARTEN, TITELS, TWINTIG, ZES_LETTERS, Sessie, geel, geluid,
                    instellingen_vlak, lees)

MAP = "/var/games/hutsel"
SCORES = MAP + "/scores1.dat"
SJABLOON = "/usr/share/hutsel/scores1.dat"
ANNA, BRAM = "anna", "bram"
NAMEN = {ANNA: "Anna", BRAM: "Bram"}
WOORD = {1: "boom", 3: "school"}
# The new file a save writes beside the score file and renames over it, where it may write the folder.
NIEUW = ".scores1.dat.nieuw"
HUISWERK = b"Mijn huiswerk: tien zinnen over de herfst.\n"


# ---- the top-10 rules, as the file must show them ----------------------------------------------

def voeg_in(rijen, naam, score, niveau):
    """Enters a score if it beats row 10 (equal is not enough), below every row with an equal or
    higher score; the old row 10 drops out."""
    if not score > rijen[-1][1]:
        return rijen
    plek = sum(1 for r in rijen if not r[1] < score)
    return (rijen[:plek] + ((naam, score, niveau),) + rijen[plek:])[:10]


def bytes_van(rijen):
    return b"".join(f'"{n}",{s},{v}\r\n'.encode() for n, s, v in rijen)


class Verwacht:
    """Every table the file may hold by now: saves that raced may have gone in either order, and a
    save of a killed game may or may not have been made."""

    def __init__(self, rijen):
        self.toestanden = {rijen}

    def tegelijk(self, *bod):
        nieuw = set()
        for t in self.toestanden:
            for volgorde in itertools.permutations(bod):
                u = t
                for b in volgorde:
                    u = voeg_in(u, *b)
                nieuw.add(u)
        self.toestanden = nieuw

    def misschien(self, b):
        self.toestanden |= {voeg_in(t, *b) for t in self.toestanden}

    def bytes(self):
        return {bytes_van(t) for t in self.toestanden}


def lees_rijen(inhoud):
    rijen = []
    for regel in inhoud.split(b"\r\n")[:10]:
        naam, score, niveau = regel.rsplit(b",", 2)
        rijen.append((naam.strip(b'"').decode(), int(score), int(niveau)))
    return tuple(rijen)


def controleer(verwacht, wanneer, seconden=5):
    """Waits until the file holds one of the expected tables; narrows the expectation to it."""
    mogelijk = verwacht.bytes()
    try:
        wacht(f"the top 10 {wanneer}", lambda: lees(SCORES) in mogelijk, seconden)
    except Mislukt:
        inhoud = lees(SCORES)
        voorbeeld = sorted(mogelijk)[0]
        raise Mislukt(f"the shared score file {wanneer} holds\n{inhoud!r}\ninstead of "
                      f"{'one of ' + str(len(mogelijk)) + ' tables like ' if len(mogelijk) > 1 else ''}\n{voorbeeld!r}")
    verwacht.toestanden = {lees_rijen(lees(SCORES))}
    print(f"top 10 {wanneer}: {' '.join(f'{n}:{s}/{v}' for n, s, v in lees_rijen(lees(SCORES)))}")
    # A game that has saved and waits for the next answer must hold no lock, or every other
    # player's save waits for it in vain.
    try:
        wacht(f"every lock on the score file to be released {wanneer}", lambda: not sloten_op(inodes_van_scores()), 3)
    except Mislukt:
        raise Mislukt(f"{wanneer}, with every game waiting for an answer, a lock on the score file is still held: "
                      f"{'; '.join(sloten_op(inodes_van_scores()))}. Every other player's save will wait for it.")


# ---- the rights ---------------------------------------------------------------------------------

def eigenaar(pad, volg=False):
    st = os.stat(pad) if volg else os.lstat(pad)
    return pwd.getpwuid(st.st_uid).pw_name, grp.getgrgid(st.st_gid).gr_name, stat.S_IMODE(st.st_mode), st


def datamap(programmamap):
    """The installed data folder: share/hutsel beside the programs' lib/hutsel."""
    return os.path.normpath(os.path.join(programmamap, "..", "..", "share", "hutsel"))


def rechten(programmamap):
    for binair, verwacht in (("hutsel", ("root", "root", 0o755)), ("hutsel-scores", ("root", "games", 0o2755))):
        binair = os.path.join(programmamap, binair)
        gebruiker, groep, modus, _ = eigenaar(binair)
        if (gebruiker, groep, modus) != verwacht:
            raise Mislukt(f"{binair} is {gebruiker}:{groep} {modus:o}, not {verwacht[0]}:{verwacht[1]} {verwacht[2]:o}")
    data = datamap(programmamap)
    for map_ in (programmamap, data, os.path.join(data, "Data"), MAP):
        gebruiker, groep, modus, st = eigenaar(map_)
        if not stat.S_ISDIR(st.st_mode) or st.st_uid != 0 or modus & 0o022:
            raise Mislukt(f"{map_} is {gebruiker}:{groep} {modus:o}: others than root can change it")
    gebruiker, groep, modus, st = eigenaar(MAP)
    if (gebruiker, groep, modus) != ("root", "root", 0o755):
        raise Mislukt(f"{MAP} is {gebruiker}:{groep} {modus:o}, not root:root 755")
    gebruiker, groep, modus, st = eigenaar(SCORES)
    if not stat.S_ISREG(st.st_mode) or (gebruiker, groep, modus) != ("root", "games", 0o660) or st.st_nlink != 1:
        raise Mislukt(f"{SCORES} is {gebruiker}:{groep} {modus:o} ({st.st_nlink} links), not a root:games 660 file")
    link = os.path.join(data, "Data", "scores1.dat")
    if not os.path.islink(link) or os.lstat(link).st_uid != 0 or os.readlink(link) != SCORES:
        raise Mislukt(f"{link} is not root's link to {SCORES}")
    if lees(SCORES) != lees(SJABLOON) or lees(SJABLOON) != LEGE_SCORES:
        raise Mislukt(f"the fresh install's {SCORES} is not the empty top 10 of {SJABLOON}")
    for naam in (ANNA, BRAM):
        if "games" in [grp.getgrgid(g).gr_name for g in os.getgrouplist(naam, pwd.getpwnam(naam).pw_gid)]:
            raise Mislukt(f"{naam} is in the group games; the test needs ordinary players")
    print("rights: game root:root 755, writer root:games 2755, /var/games/hutsel root:root 755, scores1.dat root:games 660, "
          "data folder's link root's")

    # What a player may try by hand. Each must be refused by the file system.
    pogingen = [
        ("read the score file (and so hold a lock on it)", lambda: open(SCORES, "rb").close()),
        ("open the score file for writing", lambda: open(SCORES, "r+b").close()),
        ("delete the score file", lambda: os.unlink(SCORES)),
        ("plant a link beside the score file",
         lambda: os.symlink("/home/bram/huiswerk.txt", MAP + "/" + NIEUW)),
        ("plant a file beside the score file", lambda: open(MAP + "/" + NIEUW, "xb").close()),
        ("replace the score file by a link", lambda: os.rename(MAP + "/scores1.dat", MAP + "/oud")),
        ("replace the data folder's link",
         lambda: os.unlink(os.path.join(data, "Data", "scores1.dat"))),
        ("plant a link in the data folder",
         lambda: os.symlink("/home/bram/huiswerk.txt", os.path.join(data, "Data", NIEUW))),
    ]
    for wat, poging in pogingen:
        uitkomst = als_gebruiker(ANNA, _probeer, poging)
        if uitkomst != "geweigerd":
            raise Mislukt(f"anna could {wat}: {uitkomst}")
    print(f"anna was refused all {len(pogingen)} tries on the score file, its folder and the data folder")


def _probeer(poging):
    try:
        poging()
    except PermissionError:
        return "geweigerd"
    return "it worked"


# ---- playing ------------------------------------------------------------------------------------

def op_plek(scherm, hoofd, x):
    """The main screen comes up maximised; two of them side by side need it back to its own size,
    at `x`. A double click on the title bar is the window manager's way to restore it; a maximised
    window keeps its size whatever it is asked."""
    def eigen_maat():
        g = scherm.geometrie(hoofd)
        return g and g[2:] == (814, 574)

    def niet_maximaal():
        g = scherm.geometrie(hoofd)
        return g and g[2] != scherm.breedte
    # On a busy machine the two clicks may reach the window manager too far apart to be one double
    # click; the window then stays maximised, and the clicks are given again. Only once the window
    # manager has let go of the maximised size will it take a size that is asked.
    for poging in range(1, 4):
        # A maximised window's title bar runs along the top of the screen.
        scherm.xdotool("mousemove", "300", "8", "click", "--repeat", "2", "--delay", "80", "1")
        try:
            wacht("the main screen to leave its maximised size", niet_maximaal, 10)
            break
        except Mislukt:
            if poging == 3:
                raise
            print(f"the double click on the title bar was not taken as one (try {poging})")
    scherm.xdotool("windowsize", hoofd, "814", "574")
    wacht("the main screen restored to its own size", eigen_maat, 10)
    scherm.xdotool("windowmove", "--sync", hoofd, str(x), "0")
    wacht(f"the main screen at {x}", lambda: (scherm.geometrie(hoofd) or (None,))[0] in (x, x + 1), 5)


class Speler:
    """One user's game on the shared display."""

    def __init__(self, proef, scherm, gebruiker, werk=None, x=None, omgeving=None):
        self.gebruiker = gebruiker
        self.prog = proef.programma(scherm, proef.tmp, PROGRAMMAMAP, BRON, opdracht=[PROGRAMMAMAP + "/hutsel"],
                                    gebruiker=gebruiker, naam=f"{gebruiker}{len(proef.programmas)}", werk=werk,
                                    omgeving=omgeving)
        hoofd = door_intro(scherm, self.prog, NAMEN[gebruiker]).hoofd
        if x is not None:
            op_plek(scherm, hoofd, x)
        self.s = Sessie(scherm, self.prog, hoofd)
        self.scherm = scherm
        self.score = 0
        self.niveau = 1

    def instellen_zes_letters_twintig(self):
        s = self.s
        s.klik(INSTELLEN)
        ergens = instellingen_vlak()
        wacht("the settings panel", lambda: self.prog.leeft() and geel(self.scherm.kleur(s.hoofd, *ergens)), 5)
        s.optie(ZES_LETTERS)
        s.optie(TWINTIG)
        s.klik(INSTELLINGEN_SLUITEN)
        self.niveau = 3

    def starten(self):
        self.s.klik(STARTEN)

    def typ(self, juist):
        """Types an answer in the yellow box, right or wrong."""
        s = self.s
        s.klik(ANTWOORD)
        wacht(f"{self.gebruiker}'s main screen to take the keyboard",
              lambda: self.scherm.uit(["xdotool", "getactivewindow"]).strip() == s.hoofd, 5)
        if juist:
            self.scherm.typ(WOORD[self.niveau])
        self.juist = juist

    def juist_plek(self):
        x, y = midden(*plaats(JUIST))
        return ["mousemove", "--window", self.s.hoofd, str(x), str(y), "click", "1"]

    def bod(self):
        """What the judged answer offers to the top 10."""
        if self.juist:
            self.score += self.niveau
        return NAMEN[self.gebruiker], self.score, self.niveau

    def oordeel(self, seconden=15):
        """The judgement of the answer: its message box, which must be the right one."""
        wat = f"{self.gebruiker}'s answer"
        titel, venster = wacht(f"the judgement of {wat}", self.s.open_bericht, seconden)
        verwacht = TITELS["goed" if self.juist else "fout"]
        if titel != verwacht:
            raise Mislukt(f"{wat}: the message {titel!r} came instead of {verwacht!r}")
        return venster

    def sluit_bericht(self, venster, laatste=False, wacht_dicht=True):
        """Enter on the judgement, which starts the save; the end-of-series message after the
        last answer. The message must have the keyboard first: another game's message that
        comes up meanwhile takes it."""
        wacht(f"{self.gebruiker}'s message to take the keyboard", lambda: self.scherm.xdotool(
            "windowactivate", "--sync", venster) is not None and self.scherm.uit(
            ["xdotool", "getactivewindow"]).strip() == venster, 5)
        self.scherm.xdotool("key", "--clearmodifiers", "Return")
        if wacht_dicht:
            wacht(f"{self.gebruiker}'s message to close", lambda: venster not in self.prog.vensters(), 10)
        if laatste:
            self.s.bericht(TITELS["einde"], f"after the last of {self.gebruiker}'s answers")

    def bevestig(self, laatste=False):
        self.sluit_bericht(self.oordeel(), laatste)

    def antwoord(self, juist, verwacht, laatste=False):
        self.typ(juist)
        self.scherm.xdotool(*self.juist_plek())
        verwacht.tegelijk(self.bod())
        self.bevestig(laatste)

    def afsluiten(self, bij_afscheid=None):
        """Quit, Yes, the scores screen, its "Sluiten", the farewell and exit status 0;
        `bij_afscheid` is called while the farewell screen is up."""
        s, prog = self.s, self.prog
        s.klik(SLUITEN)
        vraag = wacht("the quit question", lambda: prog.venster(EINDVRAAG), 10)
        self.scherm.toetsen(vraag, "Return")
        scores = wacht("the scores screen", lambda: prog.venster(SCORESCHERM), 10)
        dicht = time.monotonic()
        self.scherm.klik_op(scores, *SCORES_SLUITEN)
        afscheid(self.scherm, prog, s.hoofd, weg=[SCORESCHERM, EINDVRAAG], sinds=dicht, bij_afscheid=bij_afscheid)


# ---- what the running game has loaded -----------------------------------------------------------

def eigenaar_pakket(pad):
    """The package that holds a file, or None; with merged /usr, dpkg may know it by /lib/..."""
    kandidaten = [pad]
    for kort in ("/lib/", "/lib64/", "/bin/", "/sbin/"):
        if pad.startswith("/usr" + kort):
            kandidaten.append(pad[len("/usr"):])
    for k in kandidaten:
        r = subprocess.run(["dpkg-query", "-S", k], capture_output=True, text=True)
        if r.returncode == 0:
            return r.stdout.split(":", 1)[0].split(",")[0].strip()
    return None


def gemapt(pid):
    """The files the game has mapped now."""
    paden = set()
    with open(f"/proc/{pid}/maps") as f:
        for regel in f:
            delen = regel.split(None, 5)
            if len(delen) == 6 and delen[5].startswith("/"):
                paden.add(delen[5].strip().removesuffix(" (deleted)"))
    return paden


def geladen(paden, pakketten, nodig):
    """Every file the game has mapped must come from a package installed with it, and the packages
    in `nodig` must be among them."""
    vreemd, onbekend, gezien = [], [], set()
    for pad in sorted(paden):
        pakket = eigenaar_pakket(pad)
        if pakket is None:
            if pad.startswith("/usr/"):
                onbekend.append(pad)
            continue
        pakket = pakket.split(":")[0]
        gezien.add(pakket)
        if pakket not in pakketten:
            vreemd.append(f"{pad} ({pakket})")
    print(f"the running game has mapped {len(paden)} files from {len(gezien)} packages"
          + (f"; not in any package: {', '.join(onbekend)}" if onbekend else ""))
    for pakket in nodig:
        if pakket not in gezien:
            raise Mislukt(f"the running game has nothing of {pakket} loaded; its sound or pictures did not work")
    if vreemd:
        raise Mislukt("the game uses files that only the test tools brought, so the package misses a "
                      "dependency: " + ", ".join(vreemd))


# ---- locks --------------------------------------------------------------------------------------

def sloten_op(inodes):
    """The lines of /proc/locks on any of these (device, inode) pairs."""
    gevonden = []
    with open("/proc/locks") as f:
        for regel in f:
            for veld in regel.split():
                if veld.count(":") == 2:
                    hoofd, sub, ino = veld.split(":")
                    try:
                        sleutel = (int(hoofd, 16), int(sub, 16), int(ino))
                    except ValueError:
                        continue
                    if sleutel in inodes:
                        gevonden.append(regel.strip())
    return gevonden


def inodes_van_scores():
    inodes = set()
    for pad in (MAP, SCORES):
        st = os.stat(pad)
        inodes.add((os.major(st.st_dev), os.minor(st.st_dev), st.st_ino))
    return inodes


def ouder(pid):
    """The parent of a process, or None once it has gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return None


def kinderen(pid):
    """The processes that `pid` has started and that still run."""
    gevonden = []
    for naam in os.listdir("/proc"):
        if naam.isdigit() and ouder(naam) == pid:
            gevonden.append(int(naam))
    return gevonden


class Wachter(threading.Thread):
    """A fanotify mark on the score file that holds every read of it until this thread answers,
    so that a save can be stopped inside its locked read-enter-write cycle. The reader is the score
    writer that a game runs, so a read counts for the writer and for the game that started it.
    Every read is counted and let through at once, except the one it is aimed at (of a game's
    writer, or of a writer run by hand): that writer is killed there (richt), held there until it
    is let go (houd, laat_los), or stopped with SIGSTOP (stop_bij_lezen). It must be in place
    before the writers start: the kernel leaves a file that was opened while no such mark existed
    out of these events."""

    FAN_CLOEXEC, FAN_CLASS_CONTENT, FAN_MARK_ADD = 0x01, 0x04, 0x01
    FAN_ACCESS_PERM, FAN_ALLOW = 0x00020000, 0x01
    GEBEURTENIS = struct.Struct("IBBHQii")  # struct fanotify_event_metadata

    def __init__(self):
        super().__init__(daemon=True)
        libc = ctypes.CDLL(None, use_errno=True)
        libc.fanotify_init.argtypes = [ctypes.c_uint, ctypes.c_uint]
        libc.fanotify_mark.argtypes = [ctypes.c_int, ctypes.c_uint, ctypes.c_uint64, ctypes.c_int, ctypes.c_char_p]
        self.fd = libc.fanotify_init(self.FAN_CLOEXEC | self.FAN_CLASS_CONTENT, os.O_RDONLY | os.O_LARGEFILE)
        if self.fd < 0:
            raise Mislukt(f"fanotify_init: {os.strerror(ctypes.get_errno())} (the kernel needs fanotify access permissions)")
        if libc.fanotify_mark(self.fd, self.FAN_MARK_ADD, self.FAN_ACCESS_PERM, -100, SCORES.encode()) != 0:
            fout = ctypes.get_errno()
            os.close(self.fd)
            raise Mislukt(f"fanotify_mark on {SCORES}: {os.strerror(fout)}")
        self.doel = None
        self.gezien = self.fout = None
        self.klaar = threading.Event()
        self.los = threading.Event()
        self.vast = None
        self.lezer = None
        self.lezingen = {}
        self.stoppen = False
        self.start()

    def richt(self, pid, na_het_schrijven, voor, inodes):
        """Kills the writer of the game `pid` with SIGKILL at its next read of the score file
        (na_het_schrijven: at its first read that finds the file changed from `voor`), after
        checking it holds a write lock."""
        self._doel(("dood", pid, na_het_schrijven, voor, inodes))

    def houd(self, pid, inodes):
        """Holds the writer of the game `pid` at its next read of the score file, after checking
        it holds a write lock, until laat_los()."""
        self.los.clear()
        self._doel(("houd", pid, False, None, inodes))

    def stop_bij_lezen(self, pid, inodes):
        """Stops the writer `pid` (or the one of the game `pid`) with SIGSTOP at its next read of
        the score file, after checking it holds a write lock; the read itself goes through."""
        self._doel(("stop", pid, False, None, inodes))

    def laat_los(self):
        self.los.set()

    def _doel(self, doel):
        self.gezien = self.fout = None
        self.klaar.clear()
        self.doel = doel

    def run(self):
        while not self.stoppen:
            if self.vast is not None and self.los.is_set():
                self.laat_door(self.vast)
                self.vast = None
            if not select.select([self.fd], [], [], 0.02)[0]:
                continue
            data = os.read(self.fd, 4096)
            plek = 0
            while plek + self.GEBEURTENIS.size <= len(data):
                lengte, _, _, _, _, fd, pid = self.GEBEURTENIS.unpack_from(data, plek)
                plek += lengte
                for wie in {pid, ouder(pid)} - {None}:
                    self.lezingen[wie] = self.lezingen.get(wie, 0) + 1
                try:
                    houden = self.bekijk(fd, pid)
                except BaseException:
                    houden = False
                    raise
                finally:
                    if houden:
                        self.vast = fd
                    else:
                        self.laat_door(fd)

    def laat_door(self, fd):
        os.write(self.fd, struct.pack("iI", fd, self.FAN_ALLOW))
        os.close(fd)

    def bekijk(self, fd, pid):
        """Whether to hold this read."""
        if not self.doel or self.doel[1] not in (pid, ouder(pid)):
            return False
        wat, _, na_het_schrijven, voor, inodes = self.doel
        # The event's own handle reads without raising another event.
        if na_het_schrijven and os.pread(fd, 4096, 0) == voor:
            return False
        sloten = [r for r in sloten_op(inodes) if " WRITE " in r]
        self.doel = None
        if not sloten:
            self.fout = "the game reads the score file in its save without a write lock on it"
            self.klaar.set()
            return False
        self.gezien = sloten[0]
        self.lezer = pid
        if wat == "dood":
            os.kill(pid, signal.SIGKILL)
        elif wat == "stop":
            os.kill(pid, signal.SIGSTOP)
        self.klaar.set()
        return wat == "houd"

    def sluit(self):
        self.stoppen = True
        self.join(5)
        if self.vast is not None:
            self.laat_door(self.vast)
        os.close(self.fd)  # reads still held are let through


def na_elkaar_tegelijk(wachter, eerste, tweede, berichten):
    """Closes both judgements so that the two saves overlap for sure: the first game is held inside
    its save, holding its lock, while the second one's save starts. The second may not read the
    file before the first is let go; then both must have entered, the first one first."""
    inodes = inodes_van_scores()
    eerste_pid, tweede_pid = int(eerste.prog.pid), int(tweede.prog.pid)
    wachter.houd(eerste_pid, inodes)
    eerste.sluit_bericht(berichten[0], wacht_dicht=False)
    if not wachter.klaar.wait(10):
        raise Mislukt(f"{eerste.gebruiker}'s game did not read the score file within 10 s of closing its judgement")
    if wachter.fout:
        raise Mislukt(f"{eerste.gebruiker}: {wachter.fout}")
    voor = wachter.lezingen.get(tweede_pid, 0)
    tweede.sluit_bericht(berichten[1], wacht_dicht=False)
    # The second save has begun once its game has started a writer; that writer gives up after
    # about 2 s without the lock, so the first is let go soon after.
    wacht(f"{tweede.gebruiker}'s game to start its score writer", lambda: kinderen(tweede_pid), 10)
    time.sleep(0.3)
    tussendoor = wachter.lezingen.get(tweede_pid, 0) - voor
    wachter.laat_los()
    if tussendoor:
        raise Mislukt(f"{tweede.gebruiker}'s save read the score file while {eerste.gebruiker}'s game held its lock "
                      f"in the middle of its own save ({wachter.gezien})")


def dood_in_ronde(wachter, speler, verwacht, na_het_schrijven):
    """Judges a right answer of `speler`, and kills the score writer of its game with SIGKILL
    inside the save cycle that follows, while it holds its lock on the score file: at its first
    read (before it writes), or at its read after the write; then the game itself. Returns the
    lock line seen just before the kill."""
    speler.typ(True)
    speler.scherm.xdotool(*speler.juist_plek())
    bod = speler.bod()
    venster = speler.oordeel()
    pid = int(speler.prog.pid)
    wachter.richt(pid, na_het_schrijven, lees(SCORES), inodes_van_scores())
    # The save starts when the message is closed; the game may stop in it before the message
    # has gone from the screen.
    speler.sluit_bericht(venster, wacht_dicht=False)
    if not wachter.klaar.wait(15):
        wachter.doel = None
        raise Mislukt(f"{speler.gebruiker}'s game did not read the score file in a save within 15 s of its answer")
    if wachter.fout:
        raise Mislukt(f"{speler.gebruiker}: {wachter.fout}")
    if wachter.lezer == int(speler.prog.pid):
        raise Mislukt(f"{speler.gebruiker}'s game reads the shared score file itself, not through the writer")
    speler.prog.stop()
    if na_het_schrijven:
        verwacht.tegelijk(bod)
    return wachter.gezien


# ---- the test -----------------------------------------------------------------------------------

def bram_antwoord_snel(bram, verwacht, nummer):
    """A right answer of bram's, saved within two seconds of closing its judgement (a lock that
    blocks it would make it wait up to twelve and then end the game)."""
    bram.typ(True)
    bram.scherm.xdotool(*bram.juist_plek())
    verwacht.tegelijk(bram.bod())
    bram.bevestig(laatste=nummer == 20)
    controleer(verwacht, f"after bram's answer {nummer}", seconden=2)


def maak_gebruikers():
    for naam in (ANNA, BRAM):
        try:
            pwd.getpwnam(naam)
        except KeyError:
            subprocess.run(["useradd", "--create-home", "--shell", "/bin/bash", naam], check=True)


def plant_map(tmp):
    """anna's folder with the word lists and links named like the score file and the new file of a
    save, pointing at bram's homework; bram starts his game from it."""
    plant = "/tmp/anna-map"
    schrijf_werkmap(plant, BRON)
    geef(plant, ANNA)
    for pad, _, bestanden in os.walk(plant):
        os.chmod(pad, 0o755)
        for b in bestanden:
            os.chmod(os.path.join(pad, b), 0o644)
    links = {os.path.join(plant, "Data", n): "/home/bram/huiswerk.txt"
             for n in ("scores1.dat", NIEUW)}
    for link, doel in links.items():
        als_gebruiker(ANNA, os.symlink, doel, link)
    return plant, links


def speel(proef):
    maak_gebruikers()
    rechten(PROGRAMMAMAP)
    # bram's homework, which no save may touch.
    huiswerk = "/home/bram/huiswerk.txt"
    als_gebruiker(BRAM, lambda: open(huiswerk, "wb").write(HUISWERK))
    huiswerk_st = os.stat(huiswerk)
    plant, links = plant_map(proef.tmp)
    datamap_voor = sorted(os.listdir(os.path.join(datamap(PROGRAMMAMAP), "Data")))

    scherm = proef.scherm("2560x1024")
    wachter = Wachter()
    proef.bij_stop(wachter.sluit)
    verwacht = Verwacht(lees_rijen(LEGE_SCORES))

    # 1. anna alone: right, right, wrong, then right. The running scores 1 2 2 3 ... all enter.
    anna = Speler(proef, scherm, ANNA)
    anna.starten()
    patroon = [True, True, False, True, True, True, False, True, True, True]
    for nummer, juist in enumerate(patroon, 1):
        anna.antwoord(juist, verwacht, laatste=nummer == len(patroon))
        controleer(verwacht, f"after anna's answer {nummer}")
    geladen(gemapt(anna.prog.pid), PAKKETTEN, ("libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libqt6svg6"))
    # The farewell picture's metafile library is opened for that picture alone.
    paden_bij_afscheid = set()
    anna.afsluiten(bij_afscheid=lambda: paden_bij_afscheid.update(gemapt(anna.prog.pid)))
    geladen(paden_bij_afscheid, PAKKETTEN, ("libwmf-0.2-7",))
    geluid(anna.prog.audio)

    # 2. bram alone, from anna's folder with her links: all right, 1 to 10.
    bram = Speler(proef, scherm, BRAM, werk=plant)
    bram.starten()
    for nummer in range(1, 11):
        bram.antwoord(True, verwacht, laatste=nummer == 10)
        controleer(verwacht, f"after bram's answer {nummer}")
    bram.afsluiten()
    if lees(huiswerk) != HUISWERK or os.stat(huiswerk).st_mtime_ns != huiswerk_st.st_mtime_ns:
        raise Mislukt("a save went through anna's planted link into bram's homework")
    for link, doel in links.items():
        if not os.path.islink(link) or os.readlink(link) != doel:
            raise Mislukt(f"bram's game replaced anna's planted link {link}")
    print("bram's saves from anna's folder went to the shared file; his homework and her links are untouched")

    # 3. Both at once: 6 letters, 20 exercises. Every round both answers are judged within a few
    # milliseconds of each other and both saves overlap; anna all right (3 6 9 ...), bram wrong
    # first (0 3 6 ...).
    anna = Speler(proef, scherm, ANNA, x=0)
    bram = Speler(proef, scherm, BRAM, x=1280)
    for speler in (anna, bram):
        speler.instellen_zes_letters_twintig()
        speler.starten()
    for ronde in range(1, 11):
        anna.typ(True)
        bram.typ(ronde > 1)
        scherm.xdotool(*anna.juist_plek(), *bram.juist_plek())
        biedingen = {ANNA: anna.bod(), BRAM: bram.bod()}
        # Both messages up before either is closed: closing one starts its game's save. Each
        # round another player's save goes first, and the other's waits for its lock.
        berichten = {ANNA: anna.oordeel(), BRAM: bram.oordeel()}
        eerste, tweede = (anna, bram) if ronde % 2 else (bram, anna)
        na_elkaar_tegelijk(wachter, eerste, tweede, (berichten[eerste.gebruiker], berichten[tweede.gebruiker]))
        verwacht.tegelijk(biedingen[eerste.gebruiker])
        verwacht.tegelijk(biedingen[tweede.gebruiker])
        controleer(verwacht, f"after round {ronde} played by both at once")

    # 4. anna's writer killed in the middle of her series, inside its save, while it holds the lock
    # on the score file: once after it has written her new score, once before it writes anything.
    # bram's saves right after each must go through at once, and the file must read as ten records.
    gezien = dood_in_ronde(wachter, anna, verwacht, na_het_schrijven=True)
    print(f"anna's writer killed after writing, holding: {gezien}")
    wacht("the kernel to release the dead writer's lock", lambda: not sloten_op(inodes_van_scores()), 5)
    controleer(verwacht, "after anna's writer was killed right after its write")
    bram_antwoord_snel(bram, verwacht, 11)

    anna = Speler(proef, scherm, ANNA, x=0)
    anna.starten()
    gezien = dood_in_ronde(wachter, anna, verwacht, na_het_schrijven=False)
    print(f"the writer of anna's next game killed before writing, holding: {gezien}")
    wacht("the kernel to release the dead writer's lock", lambda: not sloten_op(inodes_van_scores()), 5)
    controleer(verwacht, "after anna's writer was killed before its write")

    for nummer in range(12, 21):
        bram_antwoord_snel(bram, verwacht, nummer)
    bram.afsluiten()

    # Nothing left behind, nothing changed beside the file.
    if os.listdir(MAP) != ["scores1.dat"]:
        raise Mislukt(f"{MAP} holds {sorted(os.listdir(MAP))}, not only scores1.dat")
    if sorted(os.listdir(os.path.join(datamap(PROGRAMMAMAP), "Data"))) != datamap_voor:
        raise Mislukt("the games changed the data folder's Data/")
    gebruiker, groep, modus, _ = eigenaar(SCORES)
    if (gebruiker, groep, modus) != ("root", "games", 0o660):
        raise Mislukt(f"after the saves {SCORES} is {gebruiker}:{groep} {modus:o}, not root:games 660")
    if lees(huiswerk) != HUISWERK:
        raise Mislukt("bram's homework changed")


def main():
    global PROGRAMMAMAP, BRON, PAKKETTEN
    argumenten = sys.argv[1:]
    PAKKETTEN = None
    if argumenten[:1] == ["--pakketten"] and len(argumenten) > 1:
        with open(argumenten[1]) as f:
            PAKKETTEN = {r.strip().split(":")[0] for r in f if r.strip()}
        argumenten = argumenten[2:]
    if len(argumenten) != 3:
        print(__doc__)
        return 2
    if os.environ.get("HUTSEL_WEGWERPWORTEL") != "1" or os.geteuid() != 0:
        print("This test adds users and empties the shared top 10: run it as root in a throwaway root, "
              "with HUTSEL_WEGWERPWORTEL=1.")
        return 2
    PROGRAMMAMAP, BRON, bewaar = argumenten
    if PAKKETTEN is None:
        PAKKETTEN = set(subprocess.run(["dpkg-query", "-W", "-f", "${Package}\\n"], capture_output=True,
                                       text=True, check=True).stdout.split())
    return bewaakt("gedeelde_scores", bewaar, 900, speel)


if __name__ == "__main__":
    sys.exit(main())
