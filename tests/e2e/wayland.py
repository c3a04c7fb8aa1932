#!/usr/bin/env python3
"""The real program drawn natively on Wayland, in a headless sway (a wlroots compositor) with one
1920 x 1080 output, driven like a pupil would: no window is activated for it, keys go where the
compositor put the focus. The intro must be centred; the name prompt, a judgement and the quit
question must each open centred over the main screen with the keyboard focus; the scale, asked of
the compositor, must be 1.75 as on X (measured on a screenshot); the name typed must reach the top
10, and the program must end with status 0.

sway will not run as root: as root, the compositor, the program and the tools run as `nobody`,
from a copy of the program folder in a temporary folder that user may read.

Usage: wayland.py PROGRAMMAMAP BRONMAP BEWAARMAP (see e2e_steun.py)
Exit status 0: passed; 1: failed; 2: wrong arguments; 77: sway, wtype or grim cannot run here.
"""
import glob
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from wijzer import Wijzer
from e2e_steun import LEGE_SCORES, Mislukt, intro_grootte, lees_opties, midden, plaats, schrijf_werkmap, tw, wacht
from spelen import ANTWOORD, JUIST, SLUITEN, STARTEN

NODIG = ["sway", "swaymsg", "wtype", "grim"]
SCHAAL = 1.75
UITGANG = (1920, 1080)
NAAM = "Wayland"
VRAAG = "JE NAAM IS ..."
GOED = "PRIMA !"
EINDVRAAG = "EINDE van Hutsel."
AFSCHEID = "  Hutsel."


class Overslaan(Exception):
    pass


def gebruiker():
    """Who runs the compositor and the program: this user, or `nobody` for root."""
    if os.geteuid() != 0:
        return None
    return pwd.getpwnam("nobody")


def als(pw):
    """Arguments for subprocess that run a command as `pw` (nothing when pw is None)."""
    if pw is None:
        return {}
    return dict(user=pw.pw_uid, group=pw.pw_gid, extra_groups=[])


class Sway:
    """A headless sway with one output of 1920 x 1080, and what a pupil's hands and eyes do on it:
    the window tree, clicks through sway's own seat, keys through the virtual-keyboard protocol
    (wtype) and screenshots (grim)."""

    def __init__(self, tmp, pw):
        self.tmp = tmp
        self.pw = pw
        self.runtime = os.path.join(tmp, "run")
        os.mkdir(self.runtime, 0o700)
        if pw:
            os.chown(self.runtime, pw.pw_uid, pw.pw_gid)
        config = os.path.join(tmp, "sway.conf")
        with open(config, "w") as f:
            f.write(f"output HEADLESS-1 mode {UITGANG[0]}x{UITGANG[1]} position 0,0 scale 1\n"
                    "default_border normal\n"
                    "focus_on_window_activation focus\n")
        os.chmod(config, 0o644)
        self.env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": tmp, "XDG_RUNTIME_DIR": self.runtime,
                    "LC_ALL": "C.UTF-8"}
        sway_env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.log = os.path.join(tmp, "sway.log")
        with open(self.log, "w") as log:
            self.proces = subprocess.Popen(["sway", "-c", config], env=sway_env, stdout=log, stderr=subprocess.STDOUT,
                                           start_new_session=True, **als(pw))

        def klaar():
            if self.proces.poll() is not None:
                return "gone"
            sockets = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            displays = [p for p in glob.glob(os.path.join(self.runtime, "wayland-*")) if not p.endswith(".lock")]
            if sockets and displays:
                self.env.update(SWAYSOCK=sockets[0], WAYLAND_DISPLAY=os.path.basename(displays[0]))
                return any(o.get("name") == "HEADLESS-1" for o in self.json("get_outputs") or [])
            return False
        if wacht("sway and its output", klaar, 20) == "gone":
            staart = open(self.log, errors="replace").read().strip().splitlines()[-5:]
            raise Overslaan(f"sway ended at once with status {self.proces.returncode}: " + " | ".join(staart))
        # The mouse is there before the program starts, so that the seat offers it a pointer.
        self.wijzer = Wijzer(self.runtime, self.env["WAYLAND_DISPLAY"])

    def run(self, opdracht, **kwargs):
        try:
            return subprocess.run(opdracht, env=self.env, capture_output=True, timeout=20, **als(self.pw), **kwargs)
        except subprocess.TimeoutExpired:
            raise Mislukt(f"{' '.join(opdracht)} did not finish within 20 s")

    def json(self, soort):
        r = self.run(["swaymsg", "-r", "-t", soort])
        return json.loads(r.stdout) if r.returncode == 0 else None

    def opdracht(self, *tekst):
        r = self.run(["swaymsg", *tekst])
        if r.returncode != 0:
            raise Mislukt(f"swaymsg {' '.join(tekst)}: {r.stdout.decode()} {r.stderr.decode()}".strip())

    def vensters(self, pid):
        """The windows of process `pid`: title, client area (x, y, width, height) on the output,
        focus, floating."""
        boom = self.json("get_tree")
        gevonden = []

        def loop(knoop, zwevend):
            if knoop.get("pid") == pid and knoop.get("visible", True):
                r, w = knoop["rect"], knoop["window_rect"]
                # rect is the container's place; window_rect the client area inside it.
                gevonden.append(dict(titel=knoop.get("name") or "", x=r["x"] + w["x"], y=r["y"] + w["y"],
                                     b=w["width"], h=w["height"], focus=knoop.get("focused", False), zwevend=zwevend))
            for k in knoop.get("nodes", []):
                loop(k, zwevend)
            for k in knoop.get("floating_nodes", []):
                loop(k, True)
        if boom:
            loop(boom, False)
        return gevonden

    def klik(self, x, y):
        """A left click at a place on the output, through a virtual pointer."""
        self.wijzer.klik(x, y, *UITGANG)

    def typ(self, tekst, *toetsen):
        """Text typed, then named keys ("Return"), on a virtual keyboard.
        Every wtype is a new keyboard, whose keymap the program has to take over first: keys sent
        meanwhile can go lost. So each starts with Shift alone, a few times, which changes nothing."""
        args = ["wtype", "-d", "20"] + ["-k", "Shift_L"] * 8
        if tekst:
            args.append(tekst)
        for t in toetsen:
            args += ["-k", t]
        r = self.run(args)
        if r.returncode != 0:
            raise Mislukt(f"wtype: {r.stderr.decode().strip()}")

    def schermafdruk(self, pad):
        """The whole output as a PPM image: (width, height, bytes of RGB)."""
        r = self.run(["grim", "-t", "ppm", "-"])
        if r.returncode != 0:
            raise Mislukt(f"grim: {r.stderr.decode().strip()}")
        if pad:
            with open(pad, "wb") as f:
                f.write(r.stdout)
        return lees_ppm(r.stdout)

    def stop(self):
        if getattr(self, "wijzer", None):
            self.wijzer.sluit()
        if self.proces.poll() is None:
            os.killpg(self.proces.pid, signal.SIGTERM)
            try:
                self.proces.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.proces.pid, signal.SIGKILL)
                self.proces.wait()


def lees_ppm(data):
    """A binary PPM (P6, 8 bits) as (width, height, pixels)."""
    velden = []
    i = 0
    while len(velden) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            i = data.index(b"\n", i)
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        velden.append(data[i:j])
        i = j
    if velden[0] != b"P6" or velden[3] != b"255":
        raise Mislukt(f"grim gave no 8-bit PPM but {velden!r}")
    breedte, hoogte = int(velden[1]), int(velden[2])
    return breedte, hoogte, data[i + 1:i + 1 + breedte * hoogte * 3]


def kleur(beeld, x, y):
    breedte, _, pixels = beeld
    p = (y * breedte + x) * 3
    return pixels[p:p + 3].hex().upper()


def loop_lengte(beeld, x, y, kleur_):
    """How many pixels of colour `kleur_` lie in a row, left and right of x, y included."""
    links = x
    while links > 0 and kleur(beeld, links - 1, y) == kleur_:
        links -= 1
    rechts = x
    while rechts + 1 < beeld[0] and kleur(beeld, rechts + 1, y) == kleur_:
        rechts += 1
    return rechts - links + 1


class Programma:
    def __init__(self, sway, tmp, programmamap, bron):
        self.sway = sway
        self.werk = os.path.join(tmp, "werk")
        schrijf_werkmap(self.werk, bron)
        if sway.pw:
            for map_, _, bestanden in os.walk(self.werk):
                os.chown(map_, sway.pw.pw_uid, sway.pw.pw_gid)
                for b in bestanden:
                    os.chown(os.path.join(map_, b), sway.pw.pw_uid, sway.pw.pw_gid)
        self.log = os.path.join(tmp, "hutsel.log")
        # Drawn as a Wayland session draws it: no X display, no platform forced, no scale fixed.
        env = dict(sway.env, XDG_SESSION_TYPE="wayland", SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=os.path.join(sway.runtime, "audio.raw"))
        env.pop("SWAYSOCK")
        with open(self.log, "w") as uit:
            self.proces = subprocess.Popen([os.path.join(programmamap, "hutsel")], cwd=self.werk, env=env, stdout=uit,
                                           stderr=subprocess.STDOUT, start_new_session=True, **als(sway.pw))
        self.pid = self.proces.pid

    def leeft(self):
        if self.proces.poll() is not None:
            raise Mislukt(f"the program ended early with status {self.proces.returncode}")
        return True

    def vensters(self):
        self.leeft()
        return self.sway.vensters(self.pid)

    def venster(self, titel):
        for v in self.vensters():
            if v["titel"] == titel:
                return v
        return None

    def stop(self):
        if self.proces.poll() is None:
            os.killpg(self.proces.pid, signal.SIGKILL)
            self.proces.wait()


def centrum(v):
    return v["x"] + v["b"] / 2, v["y"] + v["h"] / 2


def boven_en_midden(prog, titel, hoofd, wat):
    """Waits for the dialog `titel` with the keyboard focus, and checks that it stands centred over
    the main screen (sway centres it on the output, and the title bars it draws may shift the
    centre by up to their height and a half)."""
    def gefocust():
        v = prog.venster(titel)
        return v if v and v["focus"] else None
    try:
        dialoog = wacht(f"{wat} with the keyboard focus", gefocust, 15)
    except Mislukt:
        open_ = [(v["titel"], v["focus"]) for v in prog.vensters()]
        raise Mislukt(f"{wat} never had the keyboard focus; the windows: {open_}")
    (dx, dy), (hx, hy) = centrum(dialoog), centrum(hoofd)
    print(f"{wat}: {dialoog['b']} x {dialoog['h']} at {dialoog['x']},{dialoog['y']}, centre off the main screen's "
          f"by {dx - hx:+.0f},{dy - hy:+.0f}")
    if abs(dx - hx) > 2 or abs(dy - hy) > 45:
        raise Mislukt(f"{wat} is not centred over the main screen: centre {dx:.0f},{dy:.0f} against {hx:.0f},{hy:.0f}")
    return dialoog


def speel(sway, prog, scores, bewaar):
    # The intro: its own size drawn 1.75 times as large, centred on the output.
    intro_b, intro_h = (round(z * SCHAAL) for z in intro_grootte())

    def intro():
        for v in prog.vensters():
            if abs(v["b"] - intro_b) <= 1 and abs(v["h"] - intro_h) <= 1:
                return v
        return None
    try:
        i = wacht("the intro, drawn 1.75 times as large", intro, 20)
    except Mislukt:
        raise Mislukt(f"no intro of {intro_b} x {intro_h}; the windows: {prog.vensters()}")
    ix, iy = centrum(i)
    print(f"intro: {i['b']} x {i['h']} at {i['x']},{i['y']}")
    if abs(ix - UITGANG[0] / 2) > 1 or abs(iy - UITGANG[1] / 2) > 1:
        raise Mislukt(f"the intro is not centred: its centre is {ix},{iy}")

    # The main screen fills the output; the name prompt stands over it with the focus.
    hoofd = wacht("the main screen", lambda: next((v for v in prog.vensters() if v["b"] > 1402), None), 20)
    print(f"main screen: {hoofd['b']} x {hoofd['h']} at {hoofd['x']},{hoofd['y']}")
    boven_en_midden(prog, VRAAG, hoofd, "the name prompt")
    sway.typ(NAAM, "Return")
    wacht("the name prompt to close", lambda: not prog.venster(VRAAG), 10)
    wacht("the intro to close", lambda: len(prog.vensters()) == 1, 10)
    hoofd = prog.vensters()[0]

    # The scale on a screenshot: the face of "Starten" is as wide as the button at scale 1, times
    # the scale.
    def xy(naam):
        mx, my = midden(*plaats(naam))
        return hoofd["x"] + round(mx * SCHAAL), hoofd["y"] + round(my * SCHAAL)

    def gezicht(naam, onder_rand=75):
        """A pixel of a button's face, left of and above its caption, `onder_rand` twips below the
        button's top."""
        links, boven, _, _ = plaats(naam)
        return hoofd["x"] + round(tw(links + 200) * SCHAAL), hoofd["y"] + round(tw(boven + onder_rand) * SCHAAL)
    # Measured along a row between the raised edge (2 logical pixels) and the dotted focus mark
    # (4 pixels in): once the main screen has the keyboard, Starten has the focus, and the dots of
    # the mark's sides would cut a row inside it short.
    sx, sy = gezicht(STARTEN, onder_rand=45)
    wacht("'Starten' painted", lambda: kleur(sway.schermafdruk(None), sx, sy) == "FFFF00", 10)
    beeld = sway.schermafdruk(os.path.join(bewaar, "wayland-hoofdscherm.ppm") if bewaar else None)
    breedte = loop_lengte(beeld, sx, sy, "FFFF00")
    verwacht = tw(plaats(STARTEN)[2]) * SCHAAL
    print(f"the face of 'Starten' measures {breedte} pixels on the screenshot ({verwacht:.0f} expected at 1.75)")
    # The face is the button less its frame, a logical pixel or so each side (Qt 6.4 leaves 181
    # yellow pixels, 6.8 180); a quarter step of scale more or less is 26 pixels away.
    if not verwacht - 6 <= breedte <= verwacht + 1:
        raise Mislukt(f"'Starten' is {breedte} pixels wide, not {verwacht:.0f}: the scale is not 1.75")

    def druk(naam, wat):
        """Clicks a yellow button until it has gone from the screen, as a pressed button of ours
        does: a click can go lost while the program is still taking over the new pointer, and a
        click again where the button was hits a label, or a screen that a message blocks."""
        fx, fy = gezicht(naam)
        for _ in range(3):
            sway.klik(*xy(naam))
            try:
                wacht(f"{wat} pressed", lambda: kleur(sway.schermafdruk(None), fx, fy) != "FFFF00", 5)
                return
            except Mislukt:
                prog.leeft()
        raise Mislukt(f"{wat} is still on the screen after three clicks")

    # One exercise: every word is "boom"; a right answer is judged in a message over the main screen.
    druk(STARTEN, "'Starten'")
    sway.klik(*xy(ANTWOORD))
    wacht("the main screen to have the keyboard", lambda: (prog.vensters() or [{}])[0].get("focus"), 10)
    sway.typ("boom")
    druk(JUIST, "'Juist ?'")
    boven_en_midden(prog, GOED, hoofd, "the judgement")
    sway.typ("", "Return")
    wacht("the judgement to close", lambda: not prog.venster(GOED), 10)

    def top():
        prog.leeft()
        with open(scores, "rb") as f:
            return f.read().startswith(f'"{NAAM}",1,1\r\n'.encode())
    wacht(f"the top 10 to hold {NAAM} with 1 point", top, 10)

    # Quitting: the question over the main screen, answered No with Escape; the farewell; status 0.
    sway.klik(*xy(SLUITEN))
    boven_en_midden(prog, EINDVRAAG, hoofd, "the quit question")
    sway.typ("", "Escape")
    wacht("the farewell screen", lambda: prog.venster(AFSCHEID), 15)
    try:
        status = prog.proces.wait(15)
    except subprocess.TimeoutExpired:
        raise Mislukt("the program did not end after the farewell screen")
    if status != 0:
        raise Mislukt(f"exit status {status}, expected 0")
    print("the program ended with status 0")


def main():
    o = lees_opties(sys.argv[1:])
    if not o or o.opdracht or o.gebruiker:
        print(__doc__)
        return 2
    ontbreekt = [t for t in NODIG if shutil.which(t) is None]
    if ontbreekt:
        print("missing tools: " + ", ".join(ontbreekt) + " (Debian: sway wtype grim)")
        return 77
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        print("Qt's Wayland platform plugin is missing (Debian: qt6-wayland)")
        return 77
    pw = gebruiker()
    bewaar = os.path.join(o.bewaar, "wayland")
    shutil.rmtree(bewaar, ignore_errors=True)
    os.makedirs(bewaar)
    tmp = tempfile.mkdtemp(prefix="hutsel-wayland-")
    os.chmod(tmp, 0o755)
    sway = prog = None
    begin = time.monotonic()

    def tijdop(signum, frame):
        raise Mislukt("the whole run took longer than 150 s or was stopped")
    signal.signal(signal.SIGALRM, tijdop)
    signal.signal(signal.SIGTERM, tijdop)
    signal.alarm(150)
    try:
        programmamap = os.path.join(tmp, "Hutsel")
        shutil.copytree(o.programmamap, programmamap)
        subprocess.run(["chmod", "-R", "a+rX", programmamap], check=True)
        scores = os.path.join(programmamap, "Data", "scores1.dat")
        with open(scores, "wb") as f:
            f.write(LEGE_SCORES)
        if pw:
            os.chown(scores, pw.pw_uid, pw.pw_gid)
        try:
            sway = Sway(tmp, pw)
        except Overslaan as reden:
            print(f"SKIP: the compositor cannot run here: {reden}")
            return 77
        prog = Programma(sway, tmp, programmamap, o.bron)
        speel(sway, prog, scores, bewaar)
        print(f"PASS in {time.monotonic() - begin:.1f} s")
        shutil.rmtree(bewaar, ignore_errors=True)
        return 0
    except Mislukt as fout:
        print(f"FAIL: {fout}")
        if sway:
            try:
                sway.schermafdruk(os.path.join(bewaar, "scherm.ppm"))
            except Mislukt:
                pass
        for log in ("sway.log", "hutsel.log"):
            pad = os.path.join(tmp, log)
            if os.path.exists(pad):
                shutil.copy(pad, bewaar)
                print(f"---- {log} ----\n" + open(pad, errors="replace").read()[-4000:])
        print(f"FAIL: {fout}; evidence kept in {bewaar}")
        return 1
    finally:
        signal.alarm(0)
        if prog:
            prog.stop()
        if sway:
            sway.stop()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
