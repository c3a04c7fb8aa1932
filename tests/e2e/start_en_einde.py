#!/usr/bin/env python3
"""A whole run of the real program on a virtual display with a window manager: the intro, the
name prompt, the main screen, the quit question answered with No, the farewell screen and the
end of the process with exit status 0.

Usage: start_en_einde.py PROGRAMMAMAP BRONMAP
  PROGRAMMAMAP  the build's Hutsel/ folder (the executable with Data/, Beeld/, Geluid/)
  BRONMAP       the source tree (for the tunes)

The program folder is copied to a temporary folder, so the real top-10 file is never touched.
Exit status 0: passed; 1: failed; 77: a tool this test needs is missing.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

NODIG = ["Xvfb", "openbox", "xdotool"]

# Places on the main screen in pixels (15 twips a pixel): the quit icon at 3960, 7560, 42 x 42.
SLUITEN_X = 264 + 21
SLUITEN_Y = 504 + 21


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


class Scherm:
    """A virtual display with openbox on it."""

    def __init__(self, map_):
        self.processen = []
        lees, schrijf = os.pipe()
        # -displayfd picks a free display number itself and tells us which.
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(schrijf), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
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
        openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(map_, "openbox.log"), "w"))
        self.processen.append(openbox)
        # The window manager is there once it has published its desktops.
        wacht("the window manager", lambda: self.uit(["xdotool", "get_num_desktops"]).strip(), 15)

    def uit(self, opdracht):
        r = subprocess.run(opdracht, env=self.env, capture_output=True, text=True, timeout=10)
        return r.stdout if r.returncode == 0 else ""

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=10)
        if r.returncode != 0:
            raise Mislukt(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
        return r.stdout

    def vensters(self, *zoek):
        return self.uit(["xdotool", "search", "--onlyvisible", *zoek]).split()

    def venster_met_titel(self, titel):
        """The visible window whose whole title is `titel`."""
        gevonden = self.vensters("--name", "^" + re.escape(titel) + "$")
        return gevonden[0] if gevonden else None

    def geometrie(self, venster):
        waarden = dict(regel.split("=", 1) for regel in self.xdotool("getwindowgeometry", "--shell", venster).split())
        return int(waarden["X"]), int(waarden["Y"]), int(waarden["WIDTH"]), int(waarden["HEIGHT"])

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
    for lengte, regels, stam in ((4, 377, "b"), (5, 738, "vi"), (6, 1235, "sc")):
        with open(os.path.join(werk, "Data", f"woorden{lengte}letters.txt"), "wb") as f:
            for i in range(1, regels + 1):
                f.write(f"{stam}{str(i).zfill(lengte - len(stam))}|testwoord\r\n".encode())
    shutil.copytree(os.path.join(bron, "data", "Geluid"), os.path.join(werk, "Geluid"))


def speel(scherm, tmp, programma):
    werk = os.path.join(tmp, "werk")
    schrijf_werkmap(werk, BRON)
    env = dict(scherm.env)
    env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=tmp, SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE=os.path.join(tmp, "muziek.raw"), LC_ALL="C.UTF-8")
    uitvoer = open(os.path.join(tmp, "hutsel.log"), "w")
    start = time.monotonic()
    proces = subprocess.Popen([os.path.join(programma, "hutsel")], cwd=werk, env=env, stdout=uitvoer,
                              stderr=subprocess.STDOUT, start_new_session=True)
    try:
        return proces, volg(scherm, proces, start)
    except BaseException:
        if proces.poll() is None:
            os.killpg(proces.pid, signal.SIGKILL)
            proces.wait()
        raise


def volg(scherm, proces, start):
    pid = str(proces.pid)

    def leeft():
        if proces.poll() is not None:
            raise Mislukt(f"the program ended early with status {proces.returncode}")
        return True

    # 1. The intro: one window without a title bar, 420 x 337, centred.
    def intro():
        leeft()
        for v in scherm.vensters("--pid", pid):
            if scherm.geometrie(v)[2:] == (420, 337):
                return v
        return None
    introvenster = wacht("the intro screen", intro, 15)
    x, y, b, h = scherm.geometrie(introvenster)
    if abs((x + b // 2) - 640) > 2 or abs((y + h // 2) - 512) > 2:
        raise Mislukt(f"the intro is not centred: {x},{y} {b}x{h}")
    gezien = time.monotonic()
    print(f"intro on screen after {gezien - start:.2f} s")

    # 2. Three seconds later: the name prompt over the main screen.
    vraag = wacht("the name prompt", lambda: leeft() and scherm.venster_met_titel("JE NAAM IS ..."), 15)
    if time.monotonic() - gezien < 2.5:
        raise Mislukt("the name prompt came before the intro's three seconds")
    hoofd = wacht("the main screen", lambda: [v for v in scherm.vensters("--pid", pid)
                                               if scherm.geometrie(v)[2] > 800], 10)[0]
    scherm.xdotool("windowactivate", "--sync", vraag)
    scherm.xdotool("type", "--delay", "30", "Pien")
    scherm.xdotool("key", "Return")
    wacht("the name prompt to close", lambda: leeft() and not scherm.venster_met_titel("JE NAAM IS ..."), 10)
    wacht("the intro to close", lambda: leeft() and introvenster not in scherm.vensters("--pid", pid), 10)

    # 3. The quit icon, and No to the question about the top 10 (Escape is the No button).
    # Measured from the client area's corner: the window manager's frame does not count.
    scherm.xdotool("mousemove", "--window", hoofd, "--sync", str(SLUITEN_X), str(SLUITEN_Y))
    scherm.xdotool("click", "1")
    einde_vraag = wacht("the quit question", lambda: leeft() and scherm.venster_met_titel("EINDE van Hutsel."), 10)
    scherm.xdotool("windowactivate", "--sync", einde_vraag)
    scherm.xdotool("key", "Escape")

    # 4. The farewell screen, then the end of the process with status 0 three and a half
    # seconds after the farewell has loaded.
    wacht("the farewell screen", lambda: leeft() and scherm.venster_met_titel("  Hutsel."), 10, stap=0.02)
    afscheid = time.monotonic()
    if scherm.venster_met_titel("EINDE van Hutsel."):
        raise Mislukt("the quit question is still open")
    if hoofd in scherm.vensters("--pid", pid):
        raise Mislukt("the main screen is still open")
    try:
        status = proces.wait(10)
    except subprocess.TimeoutExpired:
        raise Mislukt("the program did not end within 10 s of the farewell screen")
    duur = time.monotonic() - afscheid
    print(f"program ended {duur:.2f} s after the farewell screen appeared, status {status}")
    if status != 0:
        raise Mislukt(f"exit status {status}, expected 0")
    if not 2.8 <= duur <= 5.0:
        raise Mislukt(f"the farewell screen stayed {duur:.2f} s instead of about 3.5 s")
    return status


def main():
    global BRON
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    programma, BRON = sys.argv[1], sys.argv[2]
    ontbreekt = [t for t in NODIG if shutil.which(t) is None]
    if ontbreekt:
        print("missing tools: " + ", ".join(ontbreekt) + " (Debian: xvfb openbox xdotool)")
        return 77
    tmp = tempfile.mkdtemp(prefix="hutsel-e2e-")
    kopie = os.path.join(tmp, "Hutsel")
    shutil.copytree(programma, kopie)
    scherm = None
    try:
        scherm = Scherm(tmp)
        speel(scherm, tmp, kopie)
        print("PASS")
        return 0
    except Mislukt as fout:
        print(f"FAIL: {fout}")
        afdruk = os.path.join(tmp, "scherm.png")
        if scherm and scherm.schermafdruk(afdruk):
            print(f"screenshot: {afdruk}")
        log = os.path.join(tmp, "hutsel.log")
        if os.path.exists(log):
            print("---- program output ----")
            print(open(log, errors="replace").read())
        print(f"files kept in {tmp}")
        tmp = None
        return 1
    finally:
        if scherm:
            scherm.stop()
        if tmp:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
