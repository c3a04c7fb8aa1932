#!/usr/bin/env python3
"""The memory of the real game beside a bare Qt window, on a virtual display of its own with a
window manager, with the music playing.

    geheugen.py [--lang] PROGRAMMAMAP BRONMAP BARE_WINDOW

For each screen (1600 x 1000 at scale 1, and 1920 x 1080 at the scale the game picks there) it
gives the resident (RSS) and proportional (PSS) memory 6 s after the start, with the main screen
and the name answered, and again after a whole series of 10 answers with the scores screen opened
(quit, Yes) and closed (its "Sluiten", the farewell screen). The bare window is measured 6 s after
its start on the same display. Each figure is split by mapping: anonymous memory and the heap, the
window buffers shared with the X server, Qt's libraries, the other libraries and the fonts.

--lang plays 600 answers instead (60 series, the help screen, the settings panel and the music
panel opened every third series) at scale 1 and reports how the memory grew after the first three
series, the warm-up, and after the first time the panels were opened (60 answers). With
HUTSEL_HEAPTRACK=FILE set, heaptrack attaches to the game right after the warm-up and writes
FILE.zst (or .gz): `heaptrack_print --print-leaks` then lists, by call stack, what was allocated
after the warm-up and is still alive at the end. heaptrack's own bookkeeping
lives in the game, so the memory figures of such a run are not the benchmark's.
With HUTSEL_PER_BESTAND=FILE set, every measurement also appends to FILE the resident memory of
each mapped file (and each kind of anonymous memory), biggest first.

The game is driven as the end-to-end tests drive it (tests/e2e): every line of the word lists holds
the same word, so every answer is known, and the controls are clicked where hutsel-besturingen says
they stand (HUTSEL_BESTURINGEN names it; bench/run sets it). The music plays through SDL's disk
driver into a file, which shows that it really plays (its samples are not silent before any answer
is given) and costs the game no more memory than the silent dummy driver. Output: lines "MEM ..." for bench/run.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HIER), "tests", "e2e"))

import e2e_steun as e  # noqa: E402
import spelen  # noqa: E402

# The first series of the end-to-end test: right and wrong answers, ten in all.
REEKS = spelen.REEKS1


def mappings(pid):
    """(path, RSS, PSS in KiB) of every mapping; anonymous ones under their smaps name or "[anon]"."""
    pad = None
    rss = 0
    with open(f"/proc/{pid}/smaps") as f:
        for regel in f:
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", regel):
                delen = regel.split(None, 5)
                pad = delen[5].strip() if len(delen) > 5 else "[anon]"
            elif regel.startswith("Rss:"):
                rss = int(regel.split()[1])
            elif regel.startswith("Pss:"):
                yield pad, rss, int(regel.split()[1])


def soort(pad):
    if pad.startswith("[anon") or pad in ("[heap]", "[stack]"):
        return "anonymous and heap"
    if pad.startswith("/memfd:") or pad.startswith("/SYSV") or "(deleted)" in pad:
        return "window buffers"
    if "/libQt6" in pad:
        return "Qt libraries"
    if "/fonts/" in pad:
        return "fonts"
    if ".so" in pad or pad.startswith("/"):
        return "other libraries and files"
    return "other"


def geheugen(pid):
    """RSS and PSS in KiB, in all and by kind of mapping."""
    soorten = {}
    for pad, rss, pss in mappings(pid):
        s = soorten.setdefault(soort(pad), {"Rss": 0, "Pss": 0})
        s["Rss"] += rss
        s["Pss"] += pss
    rss = sum(s["Rss"] for s in soorten.values())
    pss = sum(s["Pss"] for s in soorten.values())
    return rss, pss, soorten


def per_bestand(pid):
    """RSS in KiB by mapped file (anonymous memory under its smaps name)."""
    uit = {}
    for pad, rss, _ in mappings(pid):
        uit[pad] = uit.get(pad, 0) + rss
    return uit


def meld(wat, pid):
    rss, pss, soorten = geheugen(pid)
    if os.environ.get("HUTSEL_PER_BESTAND"):
        # Every mapping's share, biggest first, for finding what to look at.
        with open(os.environ["HUTSEL_PER_BESTAND"], "a") as f:
            f.write(f"== {wat}\n")
            for pad, kb in sorted(per_bestand(pid).items(), key=lambda kv: -kv[1]):
                f.write(f"{kb:8d} {pad}\n")
    delen = ", ".join(f"{k} {v['Rss'] / 1024:.1f}" for k, v in sorted(soorten.items(), key=lambda kv: -kv[1]["Rss"]))
    print(f"MEM {wat}: RSS {rss / 1024:.1f} MiB, PSS {pss / 1024:.1f} MiB ({delen})", flush=True)
    return rss


def muziek_klinkt(pad, na):
    """Whether the disk driver wrote sound that is not silent after the first `na` bytes."""
    try:
        with open(pad, "rb") as f:
            f.seek(na)
            data = f.read()
    except OSError:
        return False
    data = data[:len(data) // 2 * 2]
    return any(struct.unpack(f"<{len(data) // 2}h", data))


def wacht_tot(moment):
    rest = moment - time.monotonic()
    if rest > 0:
        time.sleep(rest)


def reeks(s, nummer):
    """One series of ten answers from "Starten" to its end message."""
    s.klik(spelen.STARTEN)
    for i, (tekst, juist) in enumerate(REEKS, 1):
        s.antwoord(nummer, i, tekst, juist, laatste=i == len(REEKS))


def nog_eens(scherm, prog, s):
    starten = spelen.starten_vlak()
    s.klik(spelen.NOG_EENS)
    e.wacht("the Start button after 'Nog eens'", lambda: prog.leeft() and spelen.knopgeel(scherm.kleur(s.hoofd, *starten)), 10)


def panelen(scherm, prog, s):
    """The help screen, the settings panel and the music panel, each opened and closed."""
    s.klik(spelen.HELP)
    e.wacht("the help screen", lambda: prog.venster(spelen.HELPSCHERM), 10)
    s.klik_tw(spelen.achtergrond())
    e.wacht("the help screen to close", lambda: not prog.venster(spelen.HELPSCHERM), 10)

    ergens = spelen.instellingen_vlak()
    s.klik(spelen.INSTELLEN)
    e.wacht("the settings panel", lambda: prog.leeft() and spelen.geel(scherm.kleur(s.hoofd, *ergens)), 10)
    s.klik(spelen.INSTELLINGEN_SLUITEN)
    e.wacht("the settings panel to close", lambda: prog.leeft() and not spelen.geel(scherm.kleur(s.hoofd, *ergens)), 10)

    vlak = spelen.muziek_vlak()
    s.klik(spelen.MUZIEK_KEUZE)
    e.wacht("the music panel", lambda: prog.leeft() and spelen.geel(scherm.kleur(s.hoofd, *vlak)), 10)
    s.optie(spelen.EVEN_DANSEN)
    s.klik(spelen.OK_MUZIEK)
    e.wacht("the music panel to close", lambda: prog.leeft() and not spelen.geel(scherm.kleur(s.hoofd, *vlak)), 10)


def start(proef, programmamap, bron, grootte, schaal):
    kopie = os.path.join(proef.tmp, f"Hutsel-{grootte}")
    shutil.copytree(programmamap, kopie)
    with open(os.path.join(kopie, "Data", "scores1.dat"), "wb") as f:
        f.write(e.LEGE_SCORES)
    scherm = proef.scherm(grootte)
    werk = tempfile.mkdtemp(dir=proef.tmp)
    prog = proef.programma(scherm, werk, kopie, bron, omgeving={"HUTSEL_SCHAAL": schaal})
    return scherm, prog


def kaal_venster(proef, scherm, kaal):
    """The bare Qt window on the same display, 6 s after its start."""
    begin = time.monotonic()
    env = dict(scherm.env, QT_QPA_PLATFORM="xcb")
    env.pop("QT_SCALE_FACTOR", None)
    p = subprocess.Popen([kaal], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    proef.bij_stop(lambda: (p.kill(), p.wait()))
    e.wacht("the bare window", lambda: scherm.vensters("--pid", str(p.pid)), 15)
    wacht_tot(begin + 6)
    rss = meld(f"bare window {scherm.breedte}x{scherm.hoogte}", p.pid)
    p.kill()
    p.wait()
    return rss


def naam_geven(scherm, prog):
    """The name prompt answered, at any scale; returns the main screen."""
    vraag = e.wacht("the name prompt", lambda: prog.venster("JE NAAM IS ..."), 20)
    h = e.wacht("the main screen", lambda: e.hoofdscherm(scherm, prog), 10)
    e.wacht("the name prompt to have the keyboard focus",
            lambda: scherm.uit(["xdotool", "getwindowfocus"]).strip() == vraag, 10)
    scherm.typ(spelen.NAAM)
    scherm.xdotool("key", "Return")
    e.wacht("the name prompt to close", lambda: not prog.venster("JE NAAM IS ..."), 10)
    return h


def geschaald(factor):
    """Places in twips as drawn at this scale, for the helpers that click them."""
    def tw(twips):
        return round((twips * 2 + 15) // 30 * factor)
    e.tw = spelen.tw = tw


def eens(proef, programmamap, bron, kaal, grootte, schaal, factor, wat):
    geschaald(factor)
    scherm, prog = start(proef, programmamap, bron, grootte, schaal)
    hoofd = naam_geven(scherm, prog)
    g = scherm.geometrie(hoofd)
    print(f"{wat}: main screen {g[2]} x {g[3]}", flush=True)
    wacht_tot(prog.start + 6)
    e.wacht("the music", lambda: muziek_klinkt(prog.audio, 0), 10)
    print(f"MUSIC {wat}: playing", flush=True)
    rss_start = meld(f"{wat}, 6 s after start", prog.pid)

    s = spelen.Sessie(scherm, prog, hoofd)
    reeks(s, 1)
    meld(f"{wat}, after 10 answers", prog.pid)
    s.klik(spelen.SLUITEN)
    vraag = e.wacht("the quit question", lambda: prog.venster(spelen.EINDVRAAG), 10)
    scherm.toetsen(vraag, "Return")
    scores = e.wacht("the scores screen", lambda: prog.venster(spelen.SCORESCHERM), 10)
    rss_scores = meld(f"{wat}, scores screen open", prog.pid)
    scherm.klik_op(scores, *spelen.SCORES_SLUITEN)
    e.wacht("the farewell screen", lambda: prog.venster("  Hutsel."), 10)
    rss_einde = meld(f"{wat}, scores screen closed", prog.pid)
    prog.stop()
    rss_kaal = kaal_venster(proef, scherm, kaal)
    hoogste = max(rss_start, rss_scores, rss_einde)
    print(f"RATIO {wat}: {rss_start / rss_kaal:.2f} at 6 s, {hoogste / rss_kaal:.2f} at most", flush=True)
    scherm.stop()


def volg(proef, prog):
    """Attaches heaptrack to the game, when asked for (see above)."""
    uit = os.environ.get("HUTSEL_HEAPTRACK")
    if not uit:
        return
    p = subprocess.Popen(["heaptrack", "-o", uit, "-p", prog.pid], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    proef.bij_stop(lambda: p.wait(60))
    # heaptrack says so once its library is in the game and records.
    for regel in p.stdout:
        print(f"heaptrack: {regel.rstrip()}", flush=True)
        if "injection finished" in regel:
            break


def lang(proef, programmamap, bron):
    geschaald(1)
    scherm, prog = start(proef, programmamap, bron, "1600x1000", "1")
    s = spelen.Sessie(scherm, prog, e.door_intro(scherm, prog, spelen.NAAM).hoofd)
    na_opwarmen = na_panelen = None
    hoogste = 0
    for nummer in range(1, 61):
        reeks(s, nummer)
        nog_eens(scherm, prog, s)
        if nummer % 3 == 0:
            # Measured before the panels: choosing a tune there replaces the synthesizer, and
            # for a moment neither the old nor the new one is whole.
            rss = meld(f"after {nummer * 10} answers", prog.pid)
            if nummer == 3:
                na_opwarmen = rss
                volg(proef, prog)
            elif nummer == 6:
                na_panelen = rss
            hoogste = max(hoogste, rss)
            panelen(scherm, prog, s)
    print(f"GROWTH after the warm-up (30 answers) to 600 answers: {(rss - na_opwarmen) / 1024:.2f} MiB "
          f"(highest {(hoogste - na_opwarmen) / 1024:.2f} MiB above)", flush=True)
    # The panels, opened for the first time after the warm-up, load what then stays for the rest
    # of the game (the fonts and glyphs of their texts among them); measured from the first
    # figure after them, what grows is only what piles up.
    print(f"GROWTH after the first panels (60 answers) to 600 answers: {(rss - na_panelen) / 1024:.2f} MiB", flush=True)


def main():
    argumenten = sys.argv[1:]
    lange_run = "--lang" in argumenten
    argumenten = [a for a in argumenten if a != "--lang"]
    if len(argumenten) != 3:
        print(__doc__)
        return 2
    programmamap, bron, kaal = (os.path.abspath(a) for a in argumenten)

    def stappen(proef):
        if lange_run:
            lang(proef, programmamap, bron)
            return
        eens(proef, programmamap, bron, kaal, "1600x1000", "1", 1, "scale 1 on 1600x1000")
        # The game picks 1.75 for this screen itself.
        eens(proef, programmamap, bron, kaal, "1920x1080", None, 1.75, "scale 1.75 on 1920x1080")

    bewaar = tempfile.mkdtemp(prefix="hutsel-geheugen-")
    status = e.bewaakt("geheugen", bewaar, 3600 if lange_run else 400, stappen)
    if status == 0:
        shutil.rmtree(bewaar, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
