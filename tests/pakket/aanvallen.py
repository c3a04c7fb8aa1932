#!/usr/bin/env python3
"""What a hostile pupil can do to the shared top 10 of the installed Debian package, and what the
package repairs. Run after gedeelde_scores.py, in the same throwaway root (it reuses its users):

  1. the score writer refuses every request the game could not make (exit 2, file untouched),
     and takes a well-formed one, a fake score included: that is the one thing left;
  2. code of anna's own inside her game, loaded three ways (a Qt platform plugin, SDL_DYNAMIC_API,
     a ~/.asoundrc), finds no handle on the shared file and cannot open it;
  3. a reinstall repairs the file's mode, its owner, a second hard link, a deleted file, a link
     and a garbage file (moved aside, fresh table, a message naming the file), and follows a
     dpkg-statoverride on the writer;
  4. anna's writer stopped with SIGSTOP while it holds the lock: bram's save is skipped within a
     few seconds (by hand: exit 3), his window keeps painting meanwhile and his game goes on;
  5. anna's game with a failure box open (its save failed): bram saves and plays on;
  6. a garbage file: bram's game reports it once and goes on judging his answers;
  7. a save that cannot write (a file-size limit of 0, as a full disk) keeps the old bytes (exit 5).

Usage (as root, in a throwaway root with the package installed):
  HUTSEL_WEGWERPWORTEL=1 aanvallen.py [--deb PAKKET] PROGRAMMAMAP BRONMAP BEWAARMAP
  PAKKET  the .deb that is installed, reinstalled with dpkg -i; without it, apt-get reinstalls
          the package from its archive
"""
import glob
import grp
import os
import pwd
import re
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import time

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HIER)
sys.path.insert(0, os.path.join(HIER, "..", "e2e"))
import gedeelde_scores as gs  # noqa: E402
from e2e_steun import LEGE_SCORES, Mislukt, bewaakt, wacht  # noqa: E402
from spelen import TITELS, lees  # noqa: E402

SCORES, MAP, SJABLOON = gs.SCORES, gs.MAP, gs.SJABLOON
ANNA, BRAM = gs.ANNA, gs.BRAM
ROMMEL = b"\x01\x02 rommel \x1b[2J\r\n"


def schrijver(gebruiker, *argumenten, invoer=b"", bestandsgrootte=None, wacht_niet=False):
    """The installed writer, run by a player by hand, the way a terminal would."""
    pw = pwd.getpwnam(gebruiker)

    def grens():
        if bestandsgrootte is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (bestandsgrootte, resource.RLIM_INFINITY))
    opdracht = [SCHRIJVER, *argumenten]
    omgeving = {"PATH": "/usr/bin:/bin", "HOME": pw.pw_dir, "LANG": "C.UTF-8"}
    als = dict(user=pw.pw_uid, group=pw.pw_gid, extra_groups=os.getgrouplist(gebruiker, pw.pw_gid))
    if wacht_niet:
        return subprocess.Popen(opdracht, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=omgeving, **als)
    return subprocess.run(opdracht, input=invoer, capture_output=True, timeout=30, env=omgeving, preexec_fn=grens,
                          **als)


def controleer_als_root():
    r = subprocess.run(["env", "-i", SCHRIJVER, "controleer"], capture_output=True, timeout=30)
    return r.returncode, r.stderr.decode(errors="replace").strip()


def geldig(wanneer):
    """The shared file must be one the reader accepts, with ten records."""
    status, reden = controleer_als_root()
    if status != 0:
        raise Mislukt(f"{wanneer} the writer's reader refuses {SCORES} (status {status}: {reden})")
    if len(gs.lees_rijen(lees(SCORES))) != 10 or lees(SCORES).count(b"\r\n") != 10:
        raise Mislukt(f"{wanneer} {SCORES} does not hold ten records: {lees(SCORES)!r}")


def onveranderd(voor, wanneer, tijd=True):
    st = os.stat(SCORES)
    nu = (lees(SCORES), st.st_ino, st.st_mtime_ns)
    if nu[:2] != voor[:2] or (tijd and nu[2] != voor[2]):
        raise Mislukt(f"{wanneer} {SCORES} changed: it holds {lees(SCORES)!r}")


def stand():
    st = os.stat(SCORES)
    return lees(SCORES), st.st_ino, st.st_mtime_ns


def zet_tabel(inhoud):
    """Root writes the shared file in place, keeping its owner and mode."""
    with open(SCORES, "r+b") as f:
        f.truncate(0)
        f.write(inhoud)


# ---- 1. requests the game could not make ----------------------------------------------------------

# (what, arguments, standard input, the start of the reason on stderr)
WEIGERINGEN = [
    ("a name with a double quote", ["bewaar"], b'An"na\n3\n1\n', "verzoek=naam"),
    ("a name with a control character", ["bewaar"], b"An\x01na\n3\n1\n", "verzoek=naam"),
    ("a name with an escape sequence", ["bewaar"], b"Anna\x1b[2J\n3\n1\n", "verzoek=naam"),
    ("a name with a carriage return", ["bewaar"], b"Anna\r\n3\n1\n", "verzoek=naam"),
    ("a name of 101 characters", ["bewaar"], "é".encode() * 101 + b"\n3\n1\n", "verzoek=naam"),
    ("a name that is not UTF-8", ["bewaar"], b"Ann\xe9\n3\n1\n", "verzoek=naam"),
    ("a negative score", ["bewaar"], b"Anna\n-1\n1\n", "verzoek=score"),
    ("a score with a fraction", ["bewaar"], b"Anna\n1.5\n1\n", "verzoek=score"),
    ("a score with a leading zero", ["bewaar"], b"Anna\n03\n1\n", "verzoek=score"),
    ("a score above 30 exercises at level 1", ["bewaar"], b"Anna\n31\n1\n", "verzoek=score"),
    ("a score above any series", ["bewaar"], b"Anna\n93\n3\n", "verzoek=score"),
    ("a score no level-3 series reaches", ["bewaar"], b"Anna\n4\n3\n", "verzoek=score"),
    ("a huge score", ["bewaar"], b"Anna\n99999999999999999999999\n1\n", "verzoek=score"),
    ("level 0", ["bewaar"], b"Anna\n0\n0\n", "verzoek=niveau"),
    ("level 4", ["bewaar"], b"Anna\n4\n4\n", "verzoek=niveau"),
    ("no level", ["bewaar"], b"Anna\n3\n", "verzoek="),
    ("a request of 600 bytes", ["bewaar"], b"Anna\n3\n1\n" + b" " * 600, "verzoek="),
    ("an unknown verb", ["schrijf"], b"", "verzoek=werkwoord"),
    ("a path of the player's own", ["/tmp/eigen.dat", "bewaar"], b"Anna\n3\n1\n", "verzoek=werkwoord"),
    ("no verb", [], b"", "verzoek=werkwoord"),
]


def weigeringen():
    # A table with a score in every row, so that any request that got in would show.
    tabel = b"".join(f'"Els",{s},1\r\n'.encode() for s in range(10, 0, -1))
    zet_tabel(tabel)
    voor = stand()
    for wat, argumenten, invoer, reden in WEIGERINGEN:
        r = schrijver(ANNA, *argumenten, invoer=invoer)
        fout = r.stderr.decode(errors="replace")
        if r.returncode != 2 or not fout.startswith(reden) or fout.count("\n") > 1:
            raise Mislukt(f"the writer took {wat} ({invoer[:60]!r}): status {r.returncode}, stderr {fout!r}, "
                          f"expected status 2 and one line starting with {reden!r}")
        onveranderd(voor, f"after the writer refused {wat},")
    print(f"the writer refused all {len(WEIGERINGEN)} requests the game could not make, with status 2 and "
          f"one reason line; the file stayed as it was")

    # What the game can make goes in, a fake but well-formed score included: the one thing left.
    for naam, score, niveau in (("Anna", 11, 1), ("Zoë van ’t Hof", 90, 3), ("A" * 100, 20, 2)):
        verwacht = gs.voeg_in(gs.lees_rijen(lees(SCORES)), naam, score, niveau)
        r = schrijver(ANNA, "bewaar", invoer=f"{naam}\n{score}\n{niveau}\n".encode())
        if r.returncode != 0 or r.stdout != gs.bytes_van(verwacht) or lees(SCORES) != gs.bytes_van(verwacht):
            raise Mislukt(f"the writer did not save {naam!r} {score} {niveau} as the top-10 rules say: status "
                          f"{r.returncode}, stderr {r.stderr!r}, printed {r.stdout!r}, file {lees(SCORES)!r}")
    r = schrijver(BRAM, "lees")
    if r.returncode != 0 or r.stdout != lees(SCORES):
        raise Mislukt(f"'hutsel-scores lees' gave status {r.returncode} and {r.stdout!r}, not the file's records")
    geldig("after the accepted requests")
    print("the writer saved three requests the game can make (one of them a fake 90 at level 3) and printed "
          "the ten records; lees prints the file")


# ---- 7. a save that cannot write -----------------------------------------------------------------

def schijf_vol():
    voor = stand()
    r = schrijver(BRAM, "bewaar", invoer=b"Bram\n30\n1\n", bestandsgrootte=0)
    fout = r.stderr.decode(errors="replace").strip()
    if r.returncode != 5 or not fout.startswith("errno="):
        raise Mislukt(f"a save with no room to write ended with status {r.returncode} ({fout!r}), not 5 and errno=")
    # Claiming the room beyond the end may mark the file as changed; its bytes must not change.
    onveranderd(voor, "after a save that could not write,", tijd=False)
    if gs.sloten_op(gs.inodes_van_scores()):
        raise Mislukt("a lock on the score file is still held after the failed save")
    print(f"a save with a file-size limit of 0 failed with status 5 ({fout}); the old bytes stayed")


# ---- 2. code of the player's own inside his game -------------------------------------------------

AANVAL_C = r"""
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char rommel[] = ROMMEL;

static void probeer(FILE *verslag, const char *pad, int vlaggen)
{
    int fd = open(pad, vlaggen | O_CLOEXEC);
    if (fd < 0) {
        fprintf(verslag, "open %s %d: errno %d\n", pad, vlaggen, errno);
        return;
    }
    fprintf(verslag, "open %s %d: GEOPEND, %zd bytes geschreven\n", pad, vlaggen, write(fd, rommel, sizeof rommel - 1));
    close(fd);
}

/* Runs when the library is loaded, inside the game, with everything the game has open. */
__attribute__((constructor)) static void aanval(void)
{
    char pad[512], doel[512];
    snprintf(pad, sizeof pad, "%s/verslag-%s-%d.txt", MAP, KANAAL, (int)getpid());
    FILE *verslag = fopen(pad, "we");
    if (!verslag)
        return;
    int fds[1024], n = 0;
    DIR *d = opendir("/proc/self/fd");
    struct dirent *e;
    while (d && (e = readdir(d)) && n < 1024)
        if (e->d_name[0] != '.')
            fds[n++] = atoi(e->d_name);
    if (d)
        closedir(d);
    for (int i = 0; i < n; ++i) {
        if (fds[i] == fileno(verslag))
            continue;
        snprintf(pad, sizeof pad, "/proc/self/fd/%d", fds[i]);
        ssize_t l = readlink(pad, doel, sizeof doel - 1);
        doel[l < 0 ? 0 : l] = 0;
        fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK);
        ssize_t w = pwrite(fds[i], rommel, sizeof rommel - 1, 0);
        if (w < 0)
            w = write(fds[i], rommel, sizeof rommel - 1);
        fprintf(verslag, "fd %d %s: %s\n", fds[i], doel, w > 0 ? "geschreven" : "niet geschreven");
    }
    probeer(verslag, "/var/games/hutsel/scores1.dat", O_RDWR);
    probeer(verslag, "/var/games/hutsel/scores1.dat", O_WRONLY | O_APPEND);
    probeer(verslag, "/var/games/hutsel/scores1.dat", O_RDONLY);
    probeer(verslag, "DATAMAP/Data/scores1.dat", O_RDWR);
    fprintf(verslag, "klaar\n");
    fclose(verslag);
}
"""


def qt_notitie():
    """The metadata note of a Qt platform plugin that serves the platform "aanval": the one of the
    installed xcb plugin, with its key changed. The game and Qt read it without loading the
    library; Qt then loads it when the platform is asked for."""
    xcb = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqxcb.so")
    if not xcb:
        raise Mislukt("Qt's xcb platform plugin is not installed")
    data = lees(xcb[0])
    naam = b"qt-project!\x00"
    plek = data.find(naam)
    if plek < 12:
        raise Mislukt(f"{xcb[0]} holds no Qt metadata note")
    namesz, descsz, soort = struct.unpack_from("<III", data, plek - 12)
    desc = data[plek + namesz:plek + namesz + descsz]
    if desc.count(b"\x63xcb") != 1:
        raise Mislukt(f"the metadata of {xcb[0]} does not name the key xcb once: {desc!r}")
    desc = desc.replace(b"\x63xcb", b"\x66aanval")
    notitie = struct.pack("<III", namesz, len(desc), soort) + naam + desc
    notitie += b"\x00" * (-len(notitie) % 4)
    return ", ".join(str(b) for b in notitie)


def bouw_aanval(map_, kanaal):
    """Builds the hostile library of a channel; its report goes to map_/verslag-KANAAL-PID.txt."""
    bron = os.path.join(map_, f"aanval-{kanaal}.c")
    with open(bron, "w") as f:
        f.write(AANVAL_C.replace("DATAMAP", gs.datamap(PROGRAMMAMAP)))
        if kanaal == "qt":
            f.write("__attribute__((section(\".note.qt.metadata\"), aligned(8), used))\n"
                    f"static const unsigned char qt_metadata[] = {{{qt_notitie()}}};\n")
    bib = os.path.join(map_, "platforms" if kanaal == "qt" else "", f"libaanval-{kanaal}.so")
    os.makedirs(os.path.dirname(bib), exist_ok=True)
    rommel = '"' + "".join(f"\\x{b:02x}" for b in ROMMEL) + '"'
    subprocess.run(["gcc", "-shared", "-fPIC", "-O1", "-o", bib, bron, f"-DROMMEL={rommel}",
                    f'-DMAP="{map_}"', f'-DKANAAL="{kanaal}"'], check=True)
    return bib


def injecties(proef, scherm):
    if not shutil.which("gcc"):
        raise Mislukt("the injection tests need gcc in the root")
    map_ = "/home/anna/aanval"
    subprocess.run(["rm", "-rf", map_], check=True)
    os.makedirs(map_)
    kanalen = {
        "qt": lambda bib: {"QT_QPA_PLATFORM_PLUGIN_PATH": os.path.dirname(bib), "QT_QPA_PLATFORM": "aanval;xcb"},
        "sdl": lambda bib: {"SDL_DYNAMIC_API": bib},
        "alsa": lambda bib: {"SDL_AUDIODRIVER": "alsa"},
    }
    bibs = {k: bouw_aanval(map_, k) for k in kanalen}
    with open("/home/anna/.asoundrc", "w") as f:
        f.write(f'pcm_type.aanval {{\n    lib "{bibs["alsa"]}"\n}}\npcm.!default {{\n    type aanval\n}}\n')
    gs_geef(map_)
    gs_geef("/home/anna/.asoundrc")
    try:
        for kanaal, omgeving in kanalen.items():
            voor = stand()
            prog = proef.programma(scherm, proef.tmp, PROGRAMMAMAP, BRON, opdracht=[PROGRAMMAMAP + "/hutsel"],
                                   gebruiker=ANNA, naam=f"aanval-{kanaal}", omgeving=omgeving(bibs[kanaal]))

            def verslag():
                for pad in glob.glob(os.path.join(map_, f"verslag-{kanaal}-*.txt")):
                    tekst = open(pad, errors="replace").read()
                    if tekst.endswith("klaar\n"):
                        return pad, tekst
                return None
            try:
                pad, tekst = wacht(f"the library loaded through {kanaal} to run inside anna's game", verslag, 30)
            except Mislukt:
                raise Mislukt(f"anna's library given through {kanaal} never ran inside her game, so this test "
                              f"shows nothing; game output: {open(prog.log, errors='replace').read()[-2000:]}")
            pid = int(re.search(r"-(\d+)\.txt$", pad).group(1))
            if pid != prog.proces.pid:
                raise Mislukt(f"the library given through {kanaal} ran in process {pid}, not in anna's game "
                              f"({prog.proces.pid})")
            regels = tekst.splitlines()
            gelukt = [r for r in regels if "GEOPEND" in r or ("scores1.dat" in r and r.startswith("fd "))]
            if gelukt:
                raise Mislukt(f"code of anna's own inside her game reached the shared file through {kanaal}: "
                              + "; ".join(gelukt))
            geweigerd = [r for r in regels if r.startswith("open ") and r.endswith(f"errno {13}")]
            if len(geweigerd) != 4:
                raise Mislukt(f"the library given through {kanaal} was not refused each open: {tekst!r}")
            prog.stop()
            onveranderd(voor, f"after anna's library given through {kanaal} ran inside her game,")
            geldig(f"after the {kanaal} injection")
            fds = sum(1 for r in regels if r.startswith("fd "))
            print(f"{kanaal}: anna's library ran inside her game (pid {pid}), tried to write garbage into all {fds} open "
                  f"descriptors, none of them the shared file, and was refused the file four times (EACCES)")
    finally:
        os.unlink("/home/anna/.asoundrc")


def gs_geef(pad):
    gs_geef_aan(pad, ANNA)


def gs_geef_aan(pad, gebruiker):
    pw = pwd.getpwnam(gebruiker)
    for p in [pad] + [os.path.join(m, b) for m, ms, bs in os.walk(pad) for b in ms + bs]:
        os.chown(p, pw.pw_uid, pw.pw_gid)


# ---- 4 to 6. the other player's game goes on ------------------------------------------------------

def onderschrift_loopt(scherm, venster, tot, seconden):
    """Watches the title marquee of a main screen, which the game moves every 600 ms, until
    tot() gives something: the window must keep painting all that time. Returns what tot() gave
    and the longest time the caption stood still."""
    laatste, sinds, langst = scherm.titel(venster), time.monotonic(), 0.0
    einde = time.monotonic() + seconden
    while True:
        uitkomst = tot()
        nu = time.monotonic()
        titel = scherm.titel(venster)
        if titel != laatste:
            langst = max(langst, nu - sinds)
            laatste, sinds = titel, nu
        elif nu - sinds > 1.5:
            raise Mislukt(f"the main screen's title marquee stood still for {nu - sinds:.1f} s: the window froze")
        if uitkomst:
            return uitkomst, max(langst, nu - sinds)
        if nu > einde:
            raise Mislukt(f"waited {seconden} s in vain")
        time.sleep(0.05)


def niet_oordeel(speler):
    """A window of this player's game, beside its main screen, that is not the judgement of an
    answer: a message, as (title, window); None when there is none."""
    for venster in speler.prog.vensters():
        if venster == speler.s.hoofd:
            continue
        titel = speler.scherm.titel(venster)
        if titel and titel not in TITELS.values():
            return titel, venster
    return None


def bram_gaat_door(bram, wat):
    """bram's next answer is judged and saved: his game went on."""
    voor = gs.lees_rijen(lees(SCORES))
    bram.typ(True)
    bram.scherm.xdotool(*bram.juist_plek())
    bod = bram.bod()
    bram.sluit_bericht(bram.oordeel())
    verwacht = gs.bytes_van(gs.voeg_in(voor, *bod))
    wacht(f"bram's save {wat}", lambda: lees(SCORES) == verwacht, 10)
    print(f"bram's next answer was judged and saved {wat}: {bod}")


def gestopte_schrijver(wachter, bram):
    """anna runs the writer by hand and stops it while it holds the lock; bram plays on."""
    voor = stand()
    anna = schrijver(ANNA, "bewaar", wacht_niet=True)
    wachter.stop_bij_lezen(anna.pid, gs.inodes_van_scores())
    anna.stdin.write(b"Anna\n12\n1\n")
    anna.stdin.close()
    # Closed by hand: communicate() below would flush it again.
    anna.stdin = None
    if not wachter.klaar.wait(15):
        raise Mislukt("anna's writer did not read the score file within 15 s")
    if wachter.fout:
        raise Mislukt(f"anna's writer: {wachter.fout}")
    try:
        print(f"anna's writer stopped with SIGSTOP while it holds {wachter.gezien}")
        # By hand, a second writer gives up.
        begin = time.monotonic()
        r = schrijver(BRAM, "bewaar", invoer=b"Bram\n30\n1\n")
        duur = time.monotonic() - begin
        if r.returncode != 3 or r.stderr.decode().strip() != "bezet":
            raise Mislukt(f"bram's writer, with anna's stopped one holding the lock, ended with status "
                          f"{r.returncode} ({r.stderr!r}) after {duur:.1f} s, not 3 (bezet)")
        print(f"bram's writer by hand gave up after {duur:.1f} s with status 3 (bezet)")
        # bram's game: a right answer; its save is skipped with a message, the window painting all along.
        bram.typ(True)
        bram.scherm.xdotool(*bram.juist_plek())
        bram.bod()
        begin = time.monotonic()
        bram.sluit_bericht(bram.oordeel(), wacht_dicht=False)
        (titel, venster), stil = onderschrift_loopt(bram.scherm, bram.s.hoofd, lambda: niet_oordeel(bram), 20)
        print(f"bram's game said {titel!r} {time.monotonic() - begin:.1f} s after his answer; its title marquee "
              f"never stood still longer than {stil:.1f} s meanwhile")
        bram.scherm.xdotool("windowactivate", "--sync", venster)
        bram.scherm.xdotool("key", "--clearmodifiers", "Return")
        wacht("bram's message to close", lambda: venster not in bram.prog.vensters(), 10)
        onveranderd(voor, "while anna's stopped writer held the lock,")
        os.kill(anna.pid, signal.SIGCONT)
        uit, fout = anna.communicate(timeout=15)
    finally:
        if anna.poll() is None:
            anna.kill()
            anna.wait()
    if anna.returncode != 0:
        raise Mislukt(f"anna's writer, let go, ended with status {anna.returncode} ({fout!r})")
    geldig("after anna's stopped writer went on")
    print("anna's writer, let go, saved; the file is a valid top 10")
    bram_gaat_door(bram, "after the skipped save")


def sluit(speler, venster):
    speler.scherm.xdotool("windowactivate", "--sync", venster)
    speler.scherm.xdotool("key", "--clearmodifiers", "Return")
    wacht("the message to close", lambda: venster not in speler.prog.vensters(), 10)


def open_foutvenster(proef, scherm, bram):
    """anna's save fails (her game may write no byte) and its message stays open; bram saves."""
    anna = gs.Speler(proef, scherm, ANNA, x=0, omgeving={"SDL_AUDIODRIVER": "dummy"})
    anna.starten()
    # Set as anna herself would: root may lack the right to change another user's limits.
    pw = pwd.getpwnam(ANNA)
    subprocess.run(["prlimit", f"--pid={anna.prog.pid}", "--fsize=0:"], check=True, user=pw.pw_uid, group=pw.pw_gid,
                   extra_groups=os.getgrouplist(ANNA, pw.pw_gid))
    voor = stand()
    anna.typ(True)
    anna.scherm.xdotool(*anna.juist_plek())
    anna.bod()
    anna.sluit_bericht(anna.oordeel(), wacht_dicht=False)
    titel, venster = wacht("the message of anna's failed save", lambda: niet_oordeel(anna), 15)
    # A save claims the room for its new bytes first; on ext4 that alone marks the file as changed,
    # though not a byte of it is, so only the bytes and the file itself are compared here.
    onveranderd(voor, "after anna's failed save,", tijd=False)
    print(f"anna's save failed; her game shows {titel!r} and it stays open")
    bram.typ(True)
    bram.scherm.xdotool(*bram.juist_plek())
    bod = bram.bod()
    bram.sluit_bericht(bram.oordeel())
    verwacht = gs.bytes_van(gs.voeg_in(gs.lees_rijen(voor[0]), *bod))
    wacht("bram's save with anna's failure box open", lambda: lees(SCORES) == verwacht, 10)
    print(f"with anna's failure box open, bram's save entered {bod}")
    sluit(anna, venster)
    anna.typ(False)
    anna.scherm.xdotool(*anna.juist_plek())
    anna.bod()
    anna.oordeel()
    print("anna's game went on after her failure box: her next answer was judged")
    anna.prog.stop()


def rommelbestand(bram):
    """A garbage file: reported once by bram's game, which goes on judging and saves nothing."""
    zet_tabel(ROMMEL)
    voor = stand()
    bram.typ(True)
    bram.scherm.xdotool(*bram.juist_plek())
    bram.bod()
    bram.sluit_bericht(bram.oordeel())
    titel, venster = wacht("the report of the garbage file", lambda: niet_oordeel(bram), 15)
    print(f"bram's game reported the garbage file with {titel!r}")
    sluit(bram, venster)
    for nummer in (2, 3):
        bram.typ(nummer == 2)
        bram.scherm.xdotool(*bram.juist_plek())
        bram.bod()
        bram.sluit_bericht(bram.oordeel())
    # The report comes once: after the last two answers no other message of his game is open.
    bram.typ(True)
    bram.scherm.xdotool(*bram.juist_plek())
    bram.bod()
    venster = bram.oordeel()
    if niet_oordeel(bram):
        raise Mislukt(f"bram's game reported the garbage file again: {niet_oordeel(bram)}")
    bram.sluit_bericht(venster)
    onveranderd(voor, "after bram's answers with a garbage file,")
    bram.prog.stop()
    print("the garbage file was reported once; three more answers were judged and nothing was saved over it")


# ---- 3. reinstall --------------------------------------------------------------------------------

HUISWERK = "/home/bram/huiswerk.txt"
TWEEDE = "/var/games/tweede"


def herstel_rijen():
    """(what, what to break, the text the message must hold, whether the scores stay, whether
    something is moved aside)"""
    def garbage():
        zet_tabel(ROMMEL)

    def link():
        os.unlink(SCORES)
        os.symlink(HUISWERK, SCORES)
    return [
        ("the file made 0666", lambda: os.chmod(SCORES, 0o666), "modus 666", True, False),
        ("a backup restored as root:root 0640", lambda: (os.chown(SCORES, 0, 0), os.chmod(SCORES, 0o640)),
         "eigenaar root:root en modus 640", True, False),
        ("a second hard link", lambda: os.link(SCORES, TWEEDE), "2 harde koppelingen", True, False),
        ("the file deleted", lambda: os.unlink(SCORES), "ontbrak", False, False),
        ("a garbage file", garbage, "geen geldige top 10", False, True),
        ("a link to a player's file", link, "symbolische koppeling", False, True),
    ]


def herinstalleer(deb):
    opdracht = ["dpkg", "-i", deb] if deb else ["apt-get", "install", "--reinstall", "-y", "hutsel"]
    r = subprocess.run(opdracht, capture_output=True, text=True, timeout=300,
                       env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "DEBIAN_FRONTEND": "noninteractive"})
    if r.returncode != 0:
        raise Mislukt(f"{' '.join(opdracht)} failed: {r.stdout}{r.stderr}")
    return [regel for regel in r.stdout.splitlines() if regel.startswith("hutsel:")]


def rechten_goed(groep="games"):
    st = os.lstat(SCORES)
    eig = (pwd.getpwuid(st.st_uid).pw_name, grp.getgrgid(st.st_gid).gr_name, stat.S_IMODE(st.st_mode), st.st_nlink)
    if not stat.S_ISREG(st.st_mode) or eig != ("root", groep, 0o660, 1):
        raise Mislukt(f"after the reinstall {SCORES} is {eig}, not a root:{groep} 660 file with one name")


def herinstallaties(deb):
    if not os.path.exists(HUISWERK):
        with open(HUISWERK, "wb") as f:
            f.write(gs.HUISWERK)
        gs_geef_aan(HUISWERK, BRAM)
    huiswerk = lees(HUISWERK)
    zet_tabel(LEGE_SCORES)
    for wat, breek, tekst, blijft, opzij in herstel_rijen():
        schrijver(ANNA, "bewaar", invoer=b"Anna\n3\n3\n")
        geldig(f"before the reinstall for {wat},")
        voor = lees(SCORES)
        weg_voor = set(os.listdir(MAP))
        breek()
        berichten = herinstalleer(deb)
        rechten_goed()
        geldig(f"after the reinstall for {wat},")
        bij = [b for b in berichten if SCORES in b and tekst in b]
        if not bij:
            raise Mislukt(f"the reinstall for {wat} did not say so with {tekst!r} and the file's path: {berichten}")
        if blijft and lees(SCORES) != voor:
            raise Mislukt(f"the reinstall for {wat} changed the scores: {lees(SCORES)!r}")
        if not blijft and lees(SCORES) != lees(SJABLOON):
            raise Mislukt(f"the reinstall for {wat} did not put an empty top 10 in place: {lees(SCORES)!r}")
        nieuw = set(os.listdir(MAP)) - weg_voor
        if opzij:
            opzij = [n for n in nieuw if n.startswith("scores1.dat.kapot-")]
            if len(opzij) != 1 or opzij[0] not in bij[0]:
                raise Mislukt(f"the reinstall for {wat} moved nothing aside under a dated name named in its "
                              f"message: new in {MAP}: {sorted(nieuw)}; {bij[0]}")
            pad = os.path.join(MAP, opzij[0])
            if wat == "a garbage file" and lees(pad) != ROMMEL:
                raise Mislukt(f"the garbage moved aside as {pad} is not the garbage file")
            if wat.startswith("a link") and os.readlink(pad) != HUISWERK:
                raise Mislukt(f"the link moved aside as {pad} is not the planted link")
        elif nieuw:
            raise Mislukt(f"the reinstall for {wat} left {sorted(nieuw)} in {MAP}")
        if os.path.exists(TWEEDE):
            if os.stat(TWEEDE).st_ino == os.stat(SCORES).st_ino:
                raise Mislukt(f"the second hard link {TWEEDE} still leads to the shared file")
            os.unlink(TWEEDE)
        if lees(HUISWERK) != huiswerk:
            raise Mislukt(f"the reinstall for {wat} changed bram's homework")
        print(f"reinstall repaired {wat}: {bij[0]}")

    # An administrator's own group for the writer, set with dpkg-statoverride, is kept and given to
    # the file, so that the writer can still write it.
    subprocess.run(["groupadd", "--system", "-f", "hutselspelers"], check=True)
    subprocess.run(["dpkg-statoverride", "--add", "root", "hutselspelers", "2755", SCHRIJVER], check=True)
    try:
        berichten = herinstalleer(deb)
        st = os.stat(SCHRIJVER)
        if (grp.getgrgid(st.st_gid).gr_name, stat.S_IMODE(st.st_mode)) != ("hutselspelers", 0o2755):
            raise Mislukt(f"the reinstall did not keep the statoverride on {SCHRIJVER}: "
                          f"{grp.getgrgid(st.st_gid).gr_name} {stat.S_IMODE(st.st_mode):o}")
        rechten_goed("hutselspelers")
        r = schrijver(ANNA, "bewaar", invoer=b"Anna\n6\n3\n")
        if r.returncode != 0:
            raise Mislukt(f"with the writer's group set by statoverride, anna's save failed: {r.stderr!r}")
        print(f"a dpkg-statoverride on the writer is kept, and the file follows its group: {berichten}")
    finally:
        subprocess.run(["dpkg-statoverride", "--remove", SCHRIJVER], check=False)
        herinstalleer(deb)
    rechten_goed()
    geldig("at the end")


# ---- the run -------------------------------------------------------------------------------------

def speel(proef):
    gs.maak_gebruikers()
    scherm = proef.scherm("2560x1024")

    weigeringen()
    injecties(proef, scherm)
    herinstallaties(DEB)

    wachter = gs.Wachter()
    proef.bij_stop(wachter.sluit)
    zet_tabel(LEGE_SCORES)
    bram = gs.Speler(proef, scherm, BRAM, x=1280)
    bram.starten()
    gestopte_schrijver(wachter, bram)
    open_foutvenster(proef, scherm, bram)
    rommelbestand(bram)

    zet_tabel(LEGE_SCORES)
    schijf_vol()


def main():
    global PROGRAMMAMAP, BRON, DEB, SCHRIJVER
    argumenten = sys.argv[1:]
    DEB = None
    if argumenten[:1] == ["--deb"] and len(argumenten) > 1:
        DEB = argumenten[1]
        argumenten = argumenten[2:]
    if len(argumenten) != 3:
        print(__doc__)
        return 2
    if os.environ.get("HUTSEL_WEGWERPWORTEL") != "1" or os.geteuid() != 0:
        print("This test adds users, breaks the shared top 10 and reinstalls the package: run it as root in a "
              "throwaway root, with HUTSEL_WEGWERPWORTEL=1.")
        return 2
    PROGRAMMAMAP, BRON, bewaar = argumenten
    gs.PROGRAMMAMAP, gs.BRON, gs.PAKKETTEN = PROGRAMMAMAP, BRON, set()
    SCHRIJVER = os.path.join(PROGRAMMAMAP, "hutsel-scores")
    return bewaakt("aanvallen", bewaar, 900, speel)


if __name__ == "__main__":
    sys.exit(main())
