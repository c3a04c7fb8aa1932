"""What the end-to-end tests share: a virtual display with a window manager, bounded waits, windows
found by their whole titles, the places of the program's controls and clicks on them by name, the
real program started from a copy of the program folder (or as installed, as another user) in a
working folder of its own, and what is kept when a run fails.

Every test script is called as:
  SCRIPT [--geinstalleerd OPDRACHT] [--als GEBRUIKER] PROGRAMMAMAP BRONMAP BEWAARMAP
  PROGRAMMAMAP  the build's Hutsel/ folder (the executable with Data/, Beeld/, Geluid/), or the
                installed program folder
  BRONMAP       the source tree (for the tunes)
  BEWAARMAP     where a failed run leaves its screenshot and logs (a folder per test is made in it)
  --geinstalleerd OPDRACHT  the program is installed: it is started with OPDRACHT (looked up on
                the PATH of the user, like a command typed in a terminal), and its folder and score
                file are left as they are
  --als GEBRUIKER  the program runs as this user, from a working folder of that user (needs root)
Environment:
  HUTSEL_BESTURINGEN  the tool hutsel-besturingen (built under tests/e2e of the build folder), which
                tells where the screens put their controls; the tests' CMakeLists passes it
Exit status 0: passed; 1: failed; 2: wrong arguments; 77: a tool the test needs is missing.
"""
import ast
import glob
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

NODIG = ["Xvfb", "openbox", "xdotool", "import"]

# Every line of a word list holds the same word, so every answer is known beforehand.
WOORDEN = {4: "boom", 5: "appel", 6: "school"}
REGELS = {4: 377, 5: 738, 6: 1235}

# A score file nobody has played into yet: ten empty rows.
LEGE_SCORES = b'"",0,0\r\n' * 10


class Mislukt(Exception):
    pass


def wacht(beschrijving, test, seconden, stap=0.05):
    """Waits until test() gives a true value and returns it; fails after `seconden`."""
    einde = time.monotonic() + seconden
    while True:
        waarde = test()
        if waarde:
            return waarde
        if time.monotonic() > einde:
            raise Mislukt(f"waited {seconden} s in vain for {beschrijving}")
        time.sleep(stap)


def tw(twips):
    """Twips to pixels, rounded as the program rounds them."""
    return (twips * 2 + 15) // 30


def midden(links, boven, breedte, hoogte):
    """The centre, in pixels, of a control placed in twips."""
    return tw(links) + tw(breedte) // 2, tw(boven) + tw(hoogte) // 2


# The main screen, whose controls most tests click on.
HOOFD = "frmHutsel"
_besturingen = {}


def besturingen():
    """Where the screens put their controls, as the program itself lays them out: {screen: {name:
    [left, top, width, height]}} in twips from the corner of the screen's client area, a control in
    a frame too; under the screen's own name its client area when not maximised. hutsel-besturingen
    builds the screens and prints it; it is asked once."""
    if not _besturingen:
        gereedschap = os.environ.get("HUTSEL_BESTURINGEN")
        if not gereedschap:
            raise Mislukt("HUTSEL_BESTURINGEN does not name the tool hutsel-besturingen (see e2e_steun.py)")
        if gereedschap.endswith(".json"):
            # The tool's table as committed beside the tests, for the installed package, which has
            # no build of the tool; the test besturingen_actueel keeps it equal to the tool's.
            with open(gereedschap, encoding="utf-8") as f:
                _besturingen.update(json.load(f))
            return _besturingen
        # Offscreen, and away from any session bus a test has set up: on an accessibility bus the
        # tool's screens would stand beside the program's, with the same names.
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DBUS_", "AT_SPI"))}
        env["QT_QPA_PLATFORM"] = "offscreen"
        for weg in ("DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(weg, None)
        try:
            r = subprocess.run([gereedschap], env=env, capture_output=True, text=True, timeout=60)
        except (OSError, subprocess.TimeoutExpired) as fout:
            raise Mislukt(f"{gereedschap} could not tell where the controls are: {fout}")
        if r.returncode != 0:
            raise Mislukt(f"{gereedschap} ended with status {r.returncode}: {r.stderr.strip()}")
        _besturingen.update(json.loads(r.stdout))
    return _besturingen


def plaats(naam, scherm=HOOFD):
    """The place of a control (left, top, width, height), in twips from the corner of its screen's
    client area; with the screen's own name, its client area."""
    try:
        return tuple(besturingen()[scherm][naam])
    except KeyError:
        raise Mislukt(f"hutsel-besturingen knows no control {naam!r} on {scherm}")


def sockets_van(pid):
    """The inodes of the sockets that process `pid` holds."""
    eigen = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            doel = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if doel.startswith("socket:["):
            eigen.add(doel[8:-1])
    return eigen


def alleen_van(pid, nummer):
    """Whether the abstract socket of X display `nummer` is listened on by process `pid` alone, or
    by nobody (then clients fall back to the socket file of the server that took the number)."""
    eigen = sockets_van(pid)
    naam = f"@/tmp/.X11-unix/X{nummer}"
    with open("/proc/net/unix") as f:
        next(f)
        for regel in f:
            delen = regel.split()
            # Num RefCount Protocol Flags Type St Inode Path; the flag 00010000 marks a listener.
            if len(delen) >= 8 and delen[7] == naam and delen[3] == "00010000" and delen[6] not in eigen:
                return False
    return True


class Scherm:
    """A virtual display with openbox on it, 1280 x 1024 unless told. Every local user may draw on
    it."""

    def __init__(self, map_, grootte="1280x1024", vensterbeheer=True):
        self.processen = []
        self.breedte, self.hoogte = (int(maat) for maat in grootte.split("x"))
        lees, schrijf = os.pipe()
        # -displayfd picks a free display number itself and tells us which.
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(schrijf), "-screen", "0", f"{grootte}x24", "-nolisten", "tcp"],
            pass_fds=[schrijf], stdout=subprocess.DEVNULL, stderr=open(os.path.join(map_, "xvfb.log"), "w"))
        self.processen.append(xvfb)
        os.close(schrijf)
        nummer = b""
        einde = time.monotonic() + 15
        while not nummer.endswith(b"\n"):
            if time.monotonic() > einde or xvfb.poll() is not None:
                raise Mislukt("Xvfb did not start")
            stukje = os.read(lees, 16)
            if not stukje:
                raise Mislukt("Xvfb did not say which display it took")
            nummer += stukje
        os.close(lees)
        self.display = ":" + nummer.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        try:
            # Another X server with the same number that is still going down (a run just before
            # ours, or beside it) can keep the display's abstract socket, which clients try first:
            # they would reach that server and lose it. Ours is the one to reach once no other
            # process listens there.
            wacht(f"the X server that had {self.display} before to go", lambda: alleen_van(xvfb.pid, nummer.decode().strip()), 15)
            if vensterbeheer:
                self._start_openbox(map_)
        except BaseException:
            self.stop()
            raise

    def _start_openbox(self, map_):
        # When another X server with the same display number is still going down (a run just
        # before ours, or beside it), the first clients may reach that one and lose it: openbox then
        # ends at once. Once the old server has gone, a new try reaches ours.
        for poging in range(1, 4):
            with open(os.path.join(map_, "openbox.log"), "a") as log:
                openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                           stderr=log)
            self.processen.append(openbox)
            # The window manager is there once it has published its desktops.
            def klaar():
                return self.uit(["xdotool", "get_num_desktops"]).strip() or openbox.poll() is not None
            wacht("the window manager", klaar, 15)
            if openbox.poll() is None:
                return
            print(f"openbox ended with status {openbox.returncode} on {self.display} (try {poging})")
            self.processen.remove(openbox)
            time.sleep(0.5)
        raise Mislukt(f"openbox would not stay up on {self.display}")

    def _run(self, opdracht):
        try:
            return subprocess.run(opdracht, env=self.env, capture_output=True, text=True, timeout=10)
        except subprocess.TimeoutExpired:
            raise Mislukt(f"{' '.join(opdracht)} did not finish within 10 s")

    def uit(self, opdracht):
        r = self._run(opdracht)
        return r.stdout if r.returncode == 0 else ""

    def xdotool(self, *args):
        r = self._run(["xdotool", *args])
        if r.returncode != 0:
            raise Mislukt(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
        return r.stdout

    def vensters(self, *zoek):
        return self.uit(["xdotool", "search", "--onlyvisible", *zoek]).split()

    def venster_met_titel(self, titel, pid=None):
        """The visible window whose whole title is `titel` (of the process `pid`, if given)."""
        van = ["--all", "--pid", pid] if pid else []
        gevonden = self.vensters(*van, "--name", "^" + re.escape(titel) + "$")
        return gevonden[0] if gevonden else None

    def titel(self, venster):
        return self.uit(["xdotool", "getwindowname", venster]).rstrip("\n")

    def geometrie(self, venster):
        """Place and size of a window: x, y, width, height; None when the window has gone meanwhile."""
        uit = self.uit(["xdotool", "getwindowgeometry", "--shell", venster])
        try:
            waarden = dict(regel.split("=", 1) for regel in uit.split())
            return int(waarden["X"]), int(waarden["Y"]), int(waarden["WIDTH"]), int(waarden["HEIGHT"])
        except (KeyError, ValueError):
            return None

    def klik(self, venster, x, y):
        """A left click at a place in pixels, measured from the corner of the window's client area
        (the window manager's frame does not count)."""
        # --sync waits until the pointer has moved, so it would wait for ever when the pointer
        # already stands there: step beside the place first.
        self.xdotool("mousemove", "--window", venster, str(x + 1), str(y),
                     "mousemove", "--window", venster, "--sync", str(x), str(y), "click", "1")

    def klik_tw(self, venster, links, boven, breedte, hoogte):
        """A click in the middle of a place given in twips."""
        self.klik(venster, *midden(links, boven, breedte, hoogte))

    def klik_op(self, venster, naam, scherm=HOOFD):
        """A click in the middle of the control named `naam` of the screen `scherm`, whose window
        is `venster`."""
        self.klik_tw(venster, *plaats(naam, scherm))

    def toetsen(self, venster, *toetsen):
        """Keys pressed in a window that is brought to the front first."""
        self.xdotool("windowactivate", "--sync", venster)
        self.xdotool("key", "--clearmodifiers", *toetsen)

    def typ(self, tekst):
        self.xdotool("type", "--delay", "20", tekst)

    def kleur(self, venster, x, y):
        """The colour of one pixel of a window's client area, as "RRGGBB"."""
        r = subprocess.run(["import", "-display", self.display, "-window", venster, "-crop", f"1x1+{x}+{y}",
                            "-depth", "8", "txt:-"], env=self.env, capture_output=True, text=True, timeout=20)
        gevonden = re.search(r"#([0-9A-Fa-f]{6})", r.stdout)
        if not gevonden:
            raise Mislukt(f"could not read the pixel at {x},{y}: {r.stderr.strip()}")
        return gevonden.group(1).upper()

    def schermafdruk(self, pad):
        subprocess.run(["import", "-display", self.display, "-window", "root", pad], env=self.env,
                       capture_output=True, timeout=20)
        return os.path.exists(pad)

    def stop(self):
        for p in reversed(self.processen):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def schrijf_werkmap(werk, bron):
    """The working folder: word lists and tunes are looked for under the current folder."""
    os.makedirs(os.path.join(werk, "Data"))
    for lengte, regels in REGELS.items():
        with open(os.path.join(werk, "Data", f"woorden{lengte}letters.txt"), "wb") as f:
            f.write((WOORDEN[lengte] + "\r\n").encode("utf-8") * regels)
    os.makedirs(os.path.join(werk, "Geluid"))
    for deuntje in glob.glob(os.path.join(bron, "data", "Geluid", "*.mid")):
        shutil.copy(deuntje, os.path.join(werk, "Geluid"))


def login_path(gebruiker):
    """The PATH a login shell of this user gets (on Debian it holds /usr/games)."""
    r = subprocess.run(["runuser", "-l", gebruiker, "-c", 'printf %s "$PATH"'], capture_output=True, text=True,
                       timeout=20)
    if r.returncode != 0 or not r.stdout:
        raise Mislukt(f"could not learn the PATH of {gebruiker}: {r.stderr.strip()}")
    return r.stdout


def geef(pad, gebruiker):
    """Gives a folder and everything in it to a user."""
    pw = pwd.getpwnam(gebruiker)
    for map_, mappen, bestanden in os.walk(pad):
        os.chown(map_, pw.pw_uid, pw.pw_gid)
        for b in bestanden:
            os.chown(os.path.join(map_, b), pw.pw_uid, pw.pw_gid)


def eigen_map(tmp, gebruiker, naam):
    """A folder of the user's own inside `tmp` (which the user may pass through, not list)."""
    pw = pwd.getpwnam(gebruiker)
    os.chmod(tmp, 0o711)
    map_ = os.path.join(tmp, naam)
    os.mkdir(map_, 0o700)
    os.chown(map_, pw.pw_uid, pw.pw_gid)
    return map_


def als_gebruiker(gebruiker, functie, *args):
    """Calls functie(*args) in a child process that runs as `gebruiker`; returns its result, or
    the OSError it raised."""
    pw = pwd.getpwnam(gebruiker)
    lees, schrijf = os.pipe()
    kind = os.fork()
    if kind == 0:
        try:
            os.close(lees)
            os.setgroups(os.getgrouplist(gebruiker, pw.pw_gid))
            os.setgid(pw.pw_gid)
            os.setuid(pw.pw_uid)
            try:
                uitkomst = repr(functie(*args))
            except OSError as fout:
                uitkomst = repr(("OSError", fout.errno, str(fout)))
            os.write(schrijf, uitkomst.encode())
        finally:
            os._exit(0)
    os.close(schrijf)
    with os.fdopen(lees, "rb") as f:
        uitkomst = f.read().decode()
    os.waitpid(kind, 0)
    if not uitkomst:
        raise Mislukt(f"the child process that ran {functie.__name__} as {gebruiker} broke down")
    return ast.literal_eval(uitkomst)


class Programma:
    """The real executable, run in a working folder of its own: by default from the copied program
    folder; with `opdracht`, as that command (for an installed program); with `gebruiker`, as that
    user, with a working folder, runtime folder and sound file of the user's own.
    It draws at its own size (HUTSEL_SCHAAL=1), so that places in twips are where the tests click,
    unless `omgeving` says otherwise; `argumenten` go on its command line."""

    def __init__(self, scherm, tmp, programmamap, bron, argumenten=(), omgeving=None, opdracht=None, gebruiker=None,
                 naam="hutsel", werk=None):
        self.scherm = scherm
        self.map = programmamap
        self.bron = bron
        self.gebruiker = gebruiker
        eigen = eigen_map(tmp, gebruiker, naam) if gebruiker else tmp
        # The program's output goes to a file of ours, whoever runs it.
        self.log = os.path.join(tmp, f"{naam}.log")
        self.audio = os.path.join(eigen, "audio.raw")
        self.werk = werk or os.path.join(eigen, "werk")
        env = dict(scherm.env)
        env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=eigen, SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=self.audio, LC_ALL="C.UTF-8", HUTSEL_SCHAAL="1")
        env.pop("QT_SCALE_FACTOR", None)
        for sleutel, waarde in (omgeving or {}).items():
            if waarde is None:
                env.pop(sleutel, None)
            else:
                env[sleutel] = waarde
        als = {}
        if gebruiker:
            pw = pwd.getpwnam(gebruiker)
            env.update(HOME=pw.pw_dir, USER=gebruiker, LOGNAME=gebruiker, PATH=login_path(gebruiker))
            als = dict(user=pw.pw_uid, group=pw.pw_gid, extra_groups=os.getgrouplist(gebruiker, pw.pw_gid))
        if not werk:
            schrijf_werkmap(self.werk, bron)
            if gebruiker:
                geef(self.werk, gebruiker)
        opdracht = [*(opdracht or [os.path.join(programmamap, "hutsel")]), *argumenten]
        if "/" not in opdracht[0]:
            gevonden = shutil.which(opdracht[0], path=env.get("PATH"))
            if not gevonden:
                raise Mislukt(f"{opdracht[0]} is not on the PATH {env.get('PATH')!r}")
            print(f"{opdracht[0]} on the PATH of {gebruiker or 'this user'}: {gevonden}")
        self.start = time.monotonic()
        with open(self.log, "w") as uitvoer:
            self.proces = subprocess.Popen(opdracht, cwd=self.werk, env=env, stdout=uitvoer,
                                           stderr=subprocess.STDOUT, start_new_session=True, **als)
        self.pid = str(self.proces.pid)

    def leeft(self):
        if self.proces.poll() is not None:
            raise Mislukt(f"the program ended early with status {self.proces.returncode}")
        return True

    def venster(self, titel):
        """The program's visible window with this whole title (and it must still run)."""
        self.leeft()
        return self.scherm.venster_met_titel(titel, self.pid)

    def vensters(self):
        return self.scherm.vensters("--pid", self.pid)

    def stop(self):
        if self.proces.poll() is None:
            os.killpg(self.proces.pid, signal.SIGKILL)
            self.proces.wait()


class Begin:
    """What was seen on the way in: the intro, the name prompt and the main screen."""
    intro = None
    intro_plaats = None
    intro_gezien = None
    vraag_gezien = None
    hoofd = None


def boven_en_midden(scherm, venster, hoofd, wat):
    """Waits until `venster` has the keyboard focus, then checks that it stands centred over the
    main screen `hoofd` (a window manager's title bar may shift it by about its height)."""
    def gefocust():
        return scherm.uit(["xdotool", "getwindowfocus"]).strip() == venster
    try:
        wacht(f"{wat} to have the keyboard focus", gefocust, 10)
    except Mislukt:
        raise Mislukt(f"{wat} does not have the keyboard focus; window {scherm.uit(['xdotool', 'getwindowfocus']).strip()} has")
    d, h = scherm.geometrie(venster), scherm.geometrie(hoofd)
    if not d or not h:
        raise Mislukt(f"{wat} or the main screen went away")
    dx, dy = d[0] + d[2] / 2 - (h[0] + h[2] / 2), d[1] + d[3] / 2 - (h[1] + h[3] / 2)
    print(f"{wat}: {d[2]} x {d[3]} at {d[0]},{d[1]}, centre off the main screen's by {dx:+.0f},{dy:+.0f}")
    if abs(dx) > 2 or abs(dy) > 40:
        raise Mislukt(f"{wat} is not centred over the main screen: off by {dx:+.0f},{dy:+.0f}")


def hoofdscherm(scherm, prog):
    """The main screen: the one window of the program wider than the intro and the dialogs."""
    prog.leeft()
    for v in prog.vensters():
        g = scherm.geometrie(v)
        if g and g[2] > 800:
            return v
    return None


def intro_grootte():
    """The intro's size in logical pixels."""
    _, _, breedte, hoogte = plaats("frmIntro", "frmIntro")
    return tw(breedte), tw(hoogte)


def door_intro(scherm, prog, naam):
    """The intro screen, then the name prompt over the main screen, answered with `naam`."""
    b = Begin()

    # The intro: one window without a title bar, of its own size.
    maat = intro_grootte()

    def intro():
        prog.leeft()
        for v in prog.vensters():
            g = scherm.geometrie(v)
            if g and g[2:] == maat:
                return v
        return None
    b.intro = wacht("the intro screen", intro, 15)
    b.intro_plaats = scherm.geometrie(b.intro)
    b.intro_gezien = time.monotonic()

    vraag = wacht("the name prompt", lambda: prog.venster("JE NAAM IS ..."), 15)
    b.vraag_gezien = time.monotonic()
    b.hoofd = wacht("the main screen", lambda: hoofdscherm(scherm, prog), 10)
    # The prompt must come up over the main screen, centred on it, with the keyboard focus of its
    # own: nobody activates it for the pupil.
    boven_en_midden(scherm, vraag, b.hoofd, "the name prompt")
    scherm.typ(naam)
    scherm.xdotool("key", "Return")
    wacht("the name prompt to close", lambda: not prog.venster("JE NAAM IS ..."), 10)
    wacht("the intro to close", lambda: prog.leeft() and b.intro not in prog.vensters(), 10)
    return b


def afscheid(scherm, prog, hoofd, weg, sinds, bij_afscheid=None):
    """The farewell screen, and the end of the process with status 0 three and a half seconds after
    it has come up; the main screen and the windows titled as in `weg` must be gone by then.
    `sinds` is a time (time.monotonic()) taken before the step that leads to the farewell screen;
    `bij_afscheid`, when given, is called as soon as the farewell screen is seen, and must be quick.
    Returns the shortest and the longest time the farewell screen can have stayed."""
    # A look at the windows takes its time, the longer the busier the machine: the screen came up
    # after the start of the last look that missed it and before the end of the look that found
    # it, so the time it stayed is known between two bounds, and only a time outside them fails.
    gemist = sinds
    uiterlijk = time.monotonic() + 15
    while True:
        blik = time.monotonic()
        if prog.venster("  Hutsel."):
            break
        gemist = blik
        if blik > uiterlijk:
            raise Mislukt("waited 15 s in vain for the farewell screen")
        time.sleep(0.02)
    gezien = time.monotonic()
    if bij_afscheid:
        bij_afscheid()
    if hoofd in prog.vensters():
        raise Mislukt("the main screen is still open beside the farewell screen")
    for titel in weg:
        if scherm.venster_met_titel(titel):
            raise Mislukt(f"the window {titel!r} is still open beside the farewell screen")
    try:
        status = prog.proces.wait(10)
    except subprocess.TimeoutExpired:
        raise Mislukt("the program did not end within 10 s of the farewell screen")
    einde = time.monotonic()
    kort, lang = einde - gezien, einde - gemist
    print(f"program ended {kort:.2f} to {lang:.2f} s after the farewell screen appeared, status {status}")
    if status != 0:
        raise Mislukt(f"exit status {status}, expected 0")
    if lang < 2.8 or kort > 5.0:
        raise Mislukt(f"the farewell screen stayed {kort:.2f} to {lang:.2f} s instead of about 3.5 s")
    return kort, lang


class Tijdop(BaseException):
    pass


def _tijdop(signum, frame):
    raise Tijdop()


class Opties:
    """The command line of a test script (see the top of this file)."""
    programmamap = bron = bewaar = None
    opdracht = None
    gebruiker = None


def lees_opties(argumenten):
    """The options and the three folders, or None when the command line is wrong."""
    o = Opties()
    rest = []
    argumenten = list(argumenten)
    while argumenten:
        a = argumenten.pop(0)
        if a in ("--geinstalleerd", "--als") and argumenten:
            waarde = argumenten.pop(0)
            if a == "--geinstalleerd":
                o.opdracht = [waarde]
            else:
                o.gebruiker = waarde
        elif a.startswith("--"):
            return None
        else:
            rest.append(a)
    if len(rest) != 3:
        return None
    o.programmamap, o.bron, o.bewaar = rest
    if o.gebruiker:
        try:
            pwd.getpwnam(o.gebruiker)
        except KeyError:
            print(f"no user {o.gebruiker!r}")
            return None
        if os.geteuid() != 0:
            print("--als needs root")
            return None
    return o


class Proef:
    """What one test run has started (displays, programs) and where its evidence goes. Everything
    is stopped at the end; on a failure a screenshot of each display, the output of each program
    and the files named in `bewijs` are kept in the test's folder under BEWAARMAP."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.schermen = []
        self.programmas = []
        self.bewijs = []
        self.opruimers = []

    def scherm(self, *args, **kwargs):
        s = Scherm(self.tmp, *args, **kwargs)
        self.schermen.append(s)
        return s

    def programma(self, *args, **kwargs):
        p = Programma(*args, **kwargs)
        self.programmas.append(p)
        return p

    def bij_stop(self, opruimer):
        """Something else to end when the run ends, after the programs."""
        self.opruimers.append(opruimer)

    def stop(self):
        for p in self.programmas:
            p.stop()
        for opruimer in self.opruimers:
            opruimer()
        self.opruimers = []
        for s in self.schermen:
            s.stop()

    def bewaar(self, map_):
        os.makedirs(map_, exist_ok=True)
        for nummer, s in enumerate(self.schermen):
            pad = os.path.join(map_, f"scherm{nummer or ''}.png")
            if s.schermafdruk(pad):
                print(f"screenshot: {pad}")
        for p in self.programmas:
            p.stop()
        for bestand in ["xvfb.log", "openbox.log"] + self.bewijs:
            pad = os.path.join(self.tmp, bestand)
            if os.path.exists(pad):
                shutil.copy(pad, map_)
        for p in self.programmas:
            if os.path.exists(p.log):
                shutil.copy(p.log, map_)
                print(f"---- output of {os.path.basename(p.log)} ----")
                print(open(p.log, errors="replace").read())
                print("---- end of program output ----")


def verse_programmamap(proef, bron):
    """A copy of the program folder in the run's folder, with a score file nobody has played into:
    every run starts from that."""
    programmamap = os.path.join(proef.tmp, "Hutsel")
    shutil.copytree(bron, programmamap)
    with open(os.path.join(programmamap, "Data", "scores1.dat"), "wb") as f:
        f.write(LEGE_SCORES)
    return programmamap


def bewaakt(naam, bewaar, uiterlijk, stappen):
    """Runs stappen(proef) within `uiterlijk` seconds, in a fresh temporary folder; a Mislukt
    raised in it fails the test and keeps the evidence. Returns the exit status."""
    ontbreekt = [t for t in NODIG if shutil.which(t) is None]
    if ontbreekt:
        print("missing tools: " + ", ".join(ontbreekt) + " (Debian: xvfb openbox xdotool imagemagick)")
        return 77
    bewaar = os.path.join(bewaar, naam)
    shutil.rmtree(bewaar, ignore_errors=True)
    tmp = tempfile.mkdtemp(prefix=f"hutsel-{naam}-")
    proef = Proef(tmp)
    signal.signal(signal.SIGALRM, _tijdop)
    signal.signal(signal.SIGTERM, _tijdop)
    signal.alarm(uiterlijk)
    begin = time.monotonic()
    try:
        try:
            stappen(proef)
        except Tijdop:
            raise Mislukt(f"the whole run took longer than {uiterlijk} s or was stopped")
        except (OSError, ValueError, subprocess.SubprocessError) as fout:
            traceback.print_exc()
            raise Mislukt(f"the test itself broke down: {fout!r}")
        signal.alarm(0)
        print(f"PASS in {time.monotonic() - begin:.1f} s")
        return 0
    except Mislukt as fout:
        signal.alarm(0)
        print(f"FAIL: {fout}")
        proef.bewaar(bewaar)
        print(f"FAIL: {fout}; screenshot, program output and score file kept in {bewaar}")
        return 1
    finally:
        signal.alarm(0)
        proef.stop()
        shutil.rmtree(tmp, ignore_errors=True)


def draai(naam, speel, uiterlijk, grootte="1280x1024", omgeving=None, vensterbeheer=True):
    """Runs one test: speel(scherm, programma) does the playing and raises Mislukt on a fault.
    `uiterlijk` bounds the whole run in seconds, so that the display and the program are cleaned up
    and the evidence kept before ctest's own timeout would strike. `grootte` is the screen's, and
    `omgeving` changes the program's environment (see Programma)."""
    o = lees_opties(sys.argv[1:])
    if not o:
        print(__doc__)
        return 2

    def stappen(proef):
        programmamap = o.programmamap
        if not o.opdracht:
            programmamap = verse_programmamap(proef, o.programmamap)
            proef.bewijs.append(os.path.join("Hutsel", "Data", "scores1.dat"))
        scherm = proef.scherm(grootte, vensterbeheer)
        prog = proef.programma(scherm, proef.tmp, programmamap, o.bron, omgeving=omgeving, opdracht=o.opdracht,
                               gebruiker=o.gebruiker)
        speel(scherm, prog)

    return bewaakt(naam, o.bewaar, uiterlijk, stappen)
