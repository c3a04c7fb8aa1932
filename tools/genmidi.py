#!/usr/bin/env python3
"""Write Hutsel's eight background tunes as Standard MIDI Files.

Everything here is our own: a small SMF writer, a reader for a compact
ABC-like note notation, simple accompaniment patterns, and the tune data.
The melodies are traditional tunes or classical pieces whose composers
died centuries ago (both public domain), plus one tune composed here;
all arrangements (harmony, bass, instruments, form) are made in this file.

    python3 tools/genmidi.py [output-directory]

Only the standard library is used and nothing is random (the raindrops of
"regendansje" come from a fixed-seed generator), so every run writes
byte-identical files.

Note notation (a subset of ABC, read by parse_notes):
    C D E F G A B   the octave from middle C up (C = MIDI 60)
    c d e f g a b   one octave higher; ' raises and , lowers an octave
    ^ _ =           sharp, flat, natural -- for that one note only (unlike
                    ABC they do not carry on to the end of the bar)
    2 3 /2 3/2      length in units of the tune's base note length
    z               rest;  [CEG] a chord;  (3 a triplet of the next three
    |               bar line: every bar must be full, except a pickup bar
                    at the very start
"""

import math
import os
import re
import struct
import sys
from fractions import Fraction

PPQ = 480  # ticks per quarter note

# ---------------------------------------------------------------------------
# Standard MIDI File writer

def vlq(n):
    """Variable-length quantity, as used for delta times and meta lengths."""
    if n < 0:
        raise ValueError('negative delta time')
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def meta(kind, data):
    return bytes([0xFF, kind]) + vlq(len(data)) + data


class Track:
    """Events of one track. Each event is (tick, order, bytes); at equal
    ticks lower order goes first, so a note-off always precedes the next
    note-on of the same key and controllers precede notes."""

    def __init__(self, name, channel=None, program=None, volume=100, pan=64, reverb=40):
        self.name = name
        self.channel = channel
        self.events = []
        self.add(0, 0, meta(0x03, name.encode('ascii')))
        if channel is not None:
            if program is not None:
                self.add(0, 1, bytes([0xC0 | channel, program]))
            self.control(0, 7, volume)
            self.control(0, 10, pan)
            self.control(0, 91, reverb)
            self.control(0, 93, 0)

    def add(self, tick, order, data):
        self.events.append((int(tick), order, data))

    def control(self, tick, number, value):
        self.add(tick, 2, bytes([0xB0 | self.channel, number, value]))

    def note(self, tick, length, pitch, velocity):
        if not 0 <= pitch <= 127:
            raise ValueError('pitch out of range: %d' % pitch)
        velocity = max(1, min(127, int(round(velocity))))
        length = max(1, int(length))
        self.add(tick, 3, bytes([0x90 | self.channel, pitch, velocity]))
        self.add(tick + length, 1, bytes([0x80 | self.channel, pitch, 0]))

    def end_tick(self):
        return max(t for t, _, _ in self.events)

    def encode(self, end_tick):
        body = bytearray()
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(max(0, end_tick - now)) + meta(0x2F, b'')
        return b'MTrk' + struct.pack('>I', len(body)) + bytes(body)


class Song:
    """A format-1 file: a conductor track (tempo, meter, key) plus
    one track per instrument."""

    def __init__(self, title, bpm, meter, key, tempo_unit=Fraction(1, 4), trim_db=0.0):
        self.title = title
        # the General MIDI soundfont's instruments differ a lot in loudness;
        # trim_db evens the tunes out by scaling every channel volume
        # (a synthesiser attenuates by 40 log10(volume / 127) dB)
        self.trim = 10 ** (trim_db / 40.0)
        self.meter = meter
        self.key = key
        self.tracks = []
        self.tempos = []
        self.tempo_unit = tempo_unit
        self.tempo(0, bpm)

    def tempo(self, tick, bpm):
        """bpm counts tempo_unit notes (a dotted quarter for jigs)."""
        quarters_per_minute = bpm * float(self.tempo_unit) * 4
        self.tempos.append((int(tick), int(round(60000000 / quarters_per_minute))))

    def track(self, *args, **kw):
        kw['volume'] = min(127, int(round(kw.get('volume', 100) * self.trim)))
        t = Track(*args, **kw)
        self.tracks.append(t)
        return t

    def encode(self):
        end = max(t.end_tick() for t in self.tracks) + PPQ  # let the last notes ring
        conductor = Track(self.title)
        num, den = self.meter
        # MIDI clocks (24 a quarter) per metronome click: a dotted quarter
        # in compound time, else one beat
        if den == 8 and num % 3 == 0 and num > 3:
            click = 36
        else:
            click = 24 * 4 // den
        conductor.add(0, 1, meta(0x58, bytes([num, int(math.log2(den)), click, 8])))
        sharps, minor = KEY_META[self.key]
        conductor.add(0, 1, meta(0x59, struct.pack('>bB', sharps, minor)))
        for tick, usec in self.tempos:
            conductor.add(tick, 2, meta(0x51, struct.pack('>I', usec)[1:]))
        head = b'MThd' + struct.pack('>IHHH', 6, 1, 1 + len(self.tracks), PPQ)
        return head + conductor.encode(end) + b''.join(t.encode(end) for t in self.tracks)

    def seconds(self):
        """Playing time up to the last note-off (without the final ring)."""
        end = max(t.end_tick() for t in self.tracks)
        total, tick0, usec = 0.0, 0, self.tempos[0][1]
        for tick, u in sorted(self.tempos)[1:]:
            if tick >= end:
                break
            total += (tick - tick0) * usec / PPQ / 1e6
            tick0, usec = tick, u
        return total + (end - tick0) * usec / PPQ / 1e6


# ---------------------------------------------------------------------------
# Keys, notes and chords

# Sharps (+1) or flats (-1) the key signature puts on each letter.
KEY_SIGNATURES = {
    'C': {}, 'Am': {},
    'G': {'F': 1}, 'Em': {'F': 1},
    'D': {'F': 1, 'C': 1}, 'Edor': {'F': 1, 'C': 1},
}
# (sharps, minor) for the key signature meta event; a dorian tune is
# written with the signature of its relative major.
KEY_META = {'C': (0, 0), 'Am': (0, 1), 'G': (1, 0), 'Em': (1, 1), 'D': (2, 0), 'Edor': (2, 0)}

LETTER = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}

TOKEN = re.compile(r"""
    (?P<bar>\|)
  | (?P<triplet>\(3)
  | \[(?P<chord>[^\]]*)\](?P<cdur>\d*/?\d*)
  | (?P<acc>\^|_|=)?(?P<letter>[A-Ga-gz])(?P<octave>[,']*)(?P<dur>\d*/?\d*)
  | (?P<space>\s+)
""", re.X)


def length_of(text):
    if text == '':
        return Fraction(1)
    if '/' in text:
        num, den = text.split('/')
        return Fraction(int(num or 1), int(den or 2))
    return Fraction(int(text))


def pitch_of(acc, letter, octave, key):
    if letter.islower():
        base = 72 + LETTER[letter.upper()]
    else:
        base = 60 + LETTER[letter]
    base += 12 * octave.count("'") - 12 * octave.count(',')
    if acc == '^':
        return base + 1
    if acc == '_':
        return base - 1
    if acc == '=':
        return base
    return base + KEY_SIGNATURES[key].get(letter.upper(), 0)


def parse_notes(text, key):
    """Read the notation into bars: lists of (length, [pitches]);
    an empty pitch list is a rest. Lengths are in base units."""
    bars, bar, pos, triplet = [], [], 0, 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise ValueError('cannot read %r at %d' % (text[pos:pos + 12], pos))
        pos = m.end()
        if m.group('space'):
            continue
        if m.group('bar'):
            if bar:
                bars.append(bar)
            bar = []
            continue
        if m.group('triplet'):
            triplet = 3
            continue
        if m.group('chord') is not None:
            pitches = [pitch_of(a, l, o, key) for a, l, o, _ in
                       re.findall(r"(\^|_|=)?([A-Ga-g])([,']*)(\d*)", m.group('chord'))]
            dur = length_of(m.group('cdur'))
        else:
            letter = m.group('letter')
            pitches = [] if letter == 'z' else [pitch_of(m.group('acc'), letter, m.group('octave'), key)]
            dur = length_of(m.group('dur'))
        if triplet:
            dur = dur * Fraction(2, 3)
            triplet -= 1
        bar.append((dur, pitches))
    if bar:
        bars.append(bar)
    return bars


CHORD_SHAPES = {'': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10), 'm7': (0, 3, 7, 10)}


def chord_tones(symbol):
    """'G', 'Em', 'D7', 'F#m' -> (root pitch class, intervals)."""
    m = re.fullmatch(r'([A-G])([#b]?)(m7|m|7|)', symbol)
    if not m:
        raise ValueError('unknown chord %r' % symbol)
    root = LETTER[m.group(1)] + {'#': 1, 'b': -1, '': 0}[m.group(2)]
    return root % 12, CHORD_SHAPES[m.group(3)]


def in_range(pitch_class, low):
    """The lowest pitch >= low with this pitch class."""
    return low + (pitch_class - low) % 12


def voicing(symbol, low):
    root, shape = chord_tones(symbol)
    return sorted(in_range((root + i) % 12, low) for i in shape)


def bass_note(symbol, which='root', low=40):
    root, shape = chord_tones(symbol)
    p = in_range(root, low)
    if which == 'fifth':
        p = in_range((root + 7) % 12, low)
    return p


# ---------------------------------------------------------------------------
# Laying out melody and harmony

class Tune:
    """Holds the meter and the base note length, places melodies and chord
    charts on the time line and checks every bar is complete."""

    def __init__(self, song, unit, bar_units, key):
        self.song = song
        self.unit = unit            # ticks per base unit
        self.bar_units = bar_units  # base units per bar
        self.bar_ticks = unit * bar_units
        self.key = key

    def melody(self, track, text, start=0, legato=0.9, velocity=80, accents=None,
               transpose=0, pickup=False, min_gap=20):
        """Play text on track from tick start; returns the tick after it.
        accents maps a position in the bar (in base units) to a velocity
        boost, which gives the tune its dance lilt."""
        bars = parse_notes(text, self.key)
        tick = start
        for number, bar in enumerate(bars):
            total = sum(d for d, _ in bar)
            if total != self.bar_units and not (pickup and number == 0 and total < self.bar_units):
                raise ValueError('bar %d of %r lasts %s units, not %d'
                                 % (number + 1, text[:40], total, self.bar_units))
            pos = Fraction(0) if total == self.bar_units else self.bar_units - total
            for dur, pitches in bar:
                ticks = dur * self.unit
                boost = (accents or {}).get(pos, 0) if pos.denominator == 1 else 0
                length = min(ticks * legato, ticks - min_gap)
                for p in pitches:
                    track.note(tick, length, p + transpose, velocity + boost)
                tick += ticks
                pos += dur
        return int(tick)

    def chords(self, chart, start):
        """Split a chart like 'G | Am D | C:1 G:2' into (tick, end, chord, bar)
        spans; a ':n' suffix weights a chord, otherwise a bar is shared out
        equally. Returns the spans and the tick after the chart."""
        spans = []
        tick = start
        for bar_number, bar in enumerate(b for b in chart.split('|') if b.strip()):
            items = []
            for word in bar.split():
                name, _, weight = word.partition(':')
                items.append((name, Fraction(int(weight)) if weight else Fraction(1)))
            whole = sum(w for _, w in items)
            t = Fraction(tick)
            for name, w in items:
                length = self.bar_ticks * w / whole
                spans.append((int(t), int(t + length), name, tick))
                t += length
            tick += self.bar_ticks
        return spans, tick


def accompany(spans, hits):
    """Play a pattern over chord spans.

    hits: list of (offset in bar, play(tick, chord, first, bar_start)).
    'first' tells a hit it falls where its chord begins, so a bass can
    play the root when the harmony changes and the fifth otherwise."""
    for begin, end, chord, bar_start in spans:
        for offset, play in hits:
            t = bar_start + offset
            if begin <= t < end:
                play(t, chord, t == begin, bar_start)


def bass_line(track, length, velocity, low=40, fifth_at=()):
    """A bass hit that plays the root, or the fifth at the given offsets
    when the chord has not just changed."""
    def play(t, chord, first, bar_start):
        which = 'fifth' if (t - bar_start) in fifth_at and not first else 'root'
        track.note(t, length, bass_note(chord, which, low), velocity)
    return play


def strum(track, length, velocity, low=55, spread=0):
    """A chord hit; spread staggers the notes by that many ticks (a strum)."""
    def play(t, chord, first, bar_start):
        for i, p in enumerate(voicing(chord, low)):
            track.note(t + i * spread, length - i * spread, p, velocity)
    return play


def drum(track, note, velocity, length=60):
    def play(t, chord, first, bar_start):
        track.note(t, length, note, velocity)
    return play


# General MIDI programs (0-based) and percussion keys used below.
PIANO, CELESTA, GLOCKENSPIEL, MARIMBA = 0, 8, 9, 12
ACCORDION, NYLON_GUITAR, STEEL_GUITAR, ACOUSTIC_BASS = 21, 24, 25, 32
VIOLIN, CELLO, PIZZICATO, HARP, STRINGS, SLOW_STRINGS = 40, 42, 45, 46, 48, 49
TUBA, CLARINET, FLUTE, BAGPIPE, FIDDLE = 58, 71, 73, 109, 110
LOW_FLOOR_TOM, LOW_TOM = 41, 45
DRUMS = 9  # the General MIDI percussion channel (0-based)

REEL_ACCENTS = {0: 14, 4: 9, 2: 4, 6: 4}
JIG_ACCENTS = {0: 14, 3: 9}


def irish_band(song, tune, spans, guitar_program, meter, drum_volume=70):
    """Guitar, bass and a soft frame drum behind an Irish dance tune."""
    guitar = song.track('Guitar', 1, guitar_program, volume=72, pan=44)
    bass = song.track('Bass', 2, ACOUSTIC_BASS, volume=88, pan=64)
    bodhran = song.track('Drum', DRUMS, None, volume=drum_volume, pan=80, reverb=30)
    q = PPQ
    if meter == 'jig':      # bar = two dotted quarters
        hits = [
            (0, bass_line(bass, q * 3 // 2 - 60, 84)),
            (q * 3 // 2, bass_line(bass, q * 3 // 2 - 60, 74, fifth_at=(q * 3 // 2,))),
            (0, strum(guitar, q - 40, 60, spread=12)),
            (q, strum(guitar, q // 2 - 40, 40, spread=8)),
            (q * 3 // 2, strum(guitar, q - 40, 56, spread=12)),
            (q * 5 // 2, strum(guitar, q // 2 - 40, 40, spread=8)),
            (0, drum(bodhran, LOW_FLOOR_TOM, 72)),
            (q, drum(bodhran, LOW_TOM, 38)),
            (q * 3 // 2, drum(bodhran, LOW_FLOOR_TOM, 60)),
            (q * 5 // 2, drum(bodhran, LOW_TOM, 38)),
        ]
    else:                   # reel: four beats, boom-chick
        hits = [
            (0, bass_line(bass, q - 60, 84)),
            (2 * q, bass_line(bass, q - 60, 76, fifth_at=(2 * q,))),
            (0, strum(guitar, q // 2, 44, spread=10)),
            (q, strum(guitar, q // 2, 62, spread=10)),
            (2 * q, strum(guitar, q // 2, 44, spread=10)),
            (3 * q, strum(guitar, q // 2, 62, spread=10)),
            (0, drum(bodhran, LOW_FLOOR_TOM, 70)),
            (q, drum(bodhran, LOW_TOM, 40)),
            (2 * q, drum(bodhran, LOW_FLOOR_TOM, 58)),
            (3 * q, drum(bodhran, LOW_TOM, 44)),
        ]
    accompany(spans, hits)
    return guitar, bass, bodhran


# ---------------------------------------------------------------------------
# The tunes

def cooleys():
    """Cooley's (reel), traditional Irish, E dorian -- the start-up tune."""
    song = Song("Cooley's", 112, (4, 4), 'Edor', trim_db=-0.7)
    tune = Tune(song, PPQ // 2, 8, 'Edor')
    fiddle = song.track('Fiddle', 0, VIOLIN, volume=108, pan=58)
    flute = song.track('Flute', 3, FLUTE, volume=84, pan=76)

    def part_a(end):
        return ('EBBA B2EB|B2AB dBAG|FDAD BDAD|FDAD dAFD|'
                'EBBA B2EB|B2AB defg|afec dBAF|DEFD E2' + end + '|')

    def part_b(end):
        return ('eB B2 efge|eB B2 gedB|A2FA DAFA|A2FA defg|'
                'eB B2 eBgB|eB B2 defg|afec dBAF|DEFD E2' + end + '|')

    chart_a = 'Em|Em D|D|D|Em|Em D|A D|D Em|'
    chart_b = 'Em|Em|D|D|Em|Em D|A D|D Em|'
    body = part_a('D2') + part_a('gf') + part_b('gf')
    last = part_b('').replace('E2|', 'E4|')  # the final E is held
    t0 = tune.melody(fiddle, 'D2|', 0, pickup=True)
    tune.melody(fiddle, body + last, t0, legato=0.85, velocity=78, accents=REEL_ACCENTS)
    # the flute joins for the B part, which lifts the second half
    b_start = t0 + 16 * tune.bar_ticks
    tune.melody(flute, part_b('gf') + last, b_start, legato=0.85, velocity=62, accents=REEL_ACCENTS)
    spans, _ = tune.chords(chart_a * 2 + chart_b * 2, t0)
    guitar, bass, bodhran = irish_band(song, tune, spans[:-1], STEEL_GUITAR, 'reel')
    # the band stops on a held E minor under the last note
    close = spans[-1][0]
    for i, p in enumerate(voicing('Em', 52)):
        guitar.note(close + 10 * i, PPQ * 2, p, 64)
    bass.note(close, PPQ * 2, 40, 86)
    bodhran.note(close, 60, LOW_FLOOR_TOM, 76)
    return song


def highreel():
    """Drowsy Maggie (reel), traditional Irish, E dorian."""
    song = Song('Drowsy Maggie', 120, (4, 4), 'Edor', trim_db=0.4)
    tune = Tune(song, PPQ // 2, 8, 'Edor')
    fiddle = song.track('Fiddle', 0, FIDDLE, volume=106, pan=56)
    a = 'E2BE dEBE|E2BE AFDF|E2BE dEBE|BABc dAFD|'
    b = ('d2fd c2ec|defg afge|d2fd c2ec|BABc dAFA|'
         'd2fd c2ec|defg afge|afge fdec|BABc dAFD|')
    chart_a = 'Em|Em D|Em|Bm D|'
    chart_b = 'D A|D A7|D A|Bm D|D A|D A7|D A|Bm D|'
    text = a + a + b + b + a + a + 'E8|'
    chart = chart_a * 2 + chart_b * 2 + chart_a * 2 + 'Em|'
    tune.melody(fiddle, text, 0, legato=0.85, velocity=78, accents=REEL_ACCENTS)
    spans, _ = tune.chords(chart, 0)
    guitar, bass, bodhran = irish_band(song, tune, spans[:-1], NYLON_GUITAR, 'reel')
    # end on a plain E minor chord instead of the running pattern
    close = spans[-1][0]
    for i, p in enumerate(voicing('Em', 52)):
        guitar.note(close + 10 * i, PPQ * 3, p, 60)
    bass.note(close, PPQ * 3, 40, 84)
    bodhran.note(close, 60, LOW_FLOOR_TOM, 76)
    return song


def wilucome():
    """The Irish Washerwoman (jig), traditional Irish, G major."""
    song = Song('The Irish Washerwoman', 112, (6, 8), 'G', tempo_unit=Fraction(3, 8), trim_db=-1.5)
    tune = Tune(song, PPQ // 2, 6, 'G')
    whistle = song.track('Flute', 0, FLUTE, volume=110, pan=60)

    def part_a(end):
        return ('BGG DGG|BGB dcB|cAA EAA|cAc edc|'
                'BGG DGG|BGB dcB|cBc Adc|BGG G' + end + '|')

    def part_b(end):
        return ('gfg d3|gdg bag|fef d3|fdf agf|'
                'egg dgg|cgg Bgg|cBc Adc|BGG G' + end + '|')

    chart_a = 'G|G|Am|Am D7|G|G|C D|G|'
    chart_b = 'G|G|D|D|C G|C G|C D|G|'
    text = (part_a('dc') + part_a('ef') + part_b('ef') + part_b('dc')
            + part_a('dc') + part_a('ef') + part_b('ef') + part_b('3'))
    t0 = tune.melody(whistle, 'dc|', 0, pickup=True)
    tune.melody(whistle, text, t0, legato=0.8, velocity=80, accents=JIG_ACCENTS)
    spans, _ = tune.chords((chart_a * 2 + chart_b * 2) * 2, t0)
    irish_band(song, tune, spans, NYLON_GUITAR, 'jig')
    return song


def pipeswed():
    """Haste to the Wedding (jig), traditional, D major, on the pipes."""
    song = Song('Haste to the Wedding', 104, (6, 8), 'D', tempo_unit=Fraction(3, 8), trim_db=1.6)
    tune = Tune(song, PPQ // 2, 6, 'D')
    chanter = song.track('Pipes', 0, BAGPIPE, volume=86, pan=64)
    drone = song.track('Drones', 3, BAGPIPE, volume=40, pan=64, reverb=50)

    def part_a(end):
        return ('AFA Aaf|ede fdB|AFA AdF|EFE EFG|'
                'AFA Aaf|ede fdB|AFA faf|ded ' + end + '|')

    def part_b(end):
        return ('afa afa|bgb bgb|afa agf|gfg efg|'
                'a3 f3|ede fdB|AFA faf|ded ' + end + '|')

    chart_a = 'D|Em Bm|D|Em A|D|Em Bm|D A|D|'
    chart_b = 'D|G|D|Em A|D|Em Bm|D A|D|'
    text = (part_a('d2A') + part_a('dfg') + part_b('dfg') + part_b('d2A')
            + part_a('d2A') + part_a('dfg') + part_b('dfg') + part_b('d3'))
    t0 = tune.melody(chanter, 'A|', 0, pickup=True)
    end = tune.melody(chanter, text, t0, legato=0.88, velocity=84, accents=JIG_ACCENTS)
    # the drones sound D and A under the whole tune, renewed every 8 bars
    for t in range(t0, end, 8 * tune.bar_ticks):
        length = min(8 * tune.bar_ticks, end - t)
        drone.note(t, length, 50, 70)
        drone.note(t, length, 57, 62)
    spans, _ = tune.chords((chart_a * 2 + chart_b * 2) * 2, t0)
    irish_band(song, tune, spans, HARP, 'jig', drum_volume=64)
    return song


def furelise2():
    """Für Elise (WoO 59), Ludwig van Beethoven (1770-1827): the rondo theme
    with its first episode, for piano."""
    song = Song('Fur Elise', 66, (3, 8), 'Am', trim_db=2.6)
    tune = Tune(song, PPQ // 4, 6, 'Am')   # base unit: a sixteenth
    right = song.track('Piano right hand', 0, PIANO, volume=104, pan=70, reverb=56)
    left = song.track('Piano left hand', 1, PIANO, volume=96, pan=56, reverb=56)

    # right hand, bar by bar; the theme is bars 1-8, the episode bars 9-15
    theme = ['e^de Bdc', 'A2 zCEA', 'B2 zE^GB', 'c2 zEe^d',
             'e^de Bdc', 'A2 zCEA', 'B2 zEcB']
    to_theme = 'A2 z2 e^d'
    to_episode = 'A2 zBcd'
    episode = ['e3 Gfe', 'd3 Fed', 'c3 Edc', 'B2 zEez',
               "zee' zz^d", 'ezz^de^d', 'e^de Bdc']
    # left hand: the broken chords under each right-hand bar
    arp = {'Am': 'A,,E,A, z3', 'E': 'E,,E,^G, z3', 'C': 'C,G,C z3', 'G': 'G,,G,B, z3', '-': 'z6'}
    theme_lh = ['-', 'Am', 'E', 'Am', '-', 'Am', 'E']
    episode_lh = ['C', 'G', 'Am', '-', '-', '-', '-']
    episode_lh_text = [arp[c] for c in episode_lh]
    episode_lh_text[3] = 'E,,E, z4'

    rh = ['e^d'] + theme + [to_theme] + theme + [to_episode]
    lh = ['z2'] + [arp[c] for c in theme_lh] + [arp['Am']] + [arp[c] for c in theme_lh] + [arp['Am']]
    for ending in (to_episode, 'A6'):
        rh += episode + theme[1:] + [ending]
        lh += episode_lh_text + [arp[c] for c in theme_lh[1:]] + [arp['Am']]
    lh[-1] = 'A,,E,A,4'

    tune.melody(right, '|'.join(rh), 0, legato=0.98, velocity=92, pickup=True,
                accents={0: 8, 3: 2}, min_gap=4)
    end = tune.melody(left, '|'.join(lh), 0, legato=1.0, velocity=72, pickup=True,
                      accents={0: 6}, min_gap=2)
    # sustain pedal, changed with every bar as a pianist would
    pickup = 2 * tune.unit
    for bar_start in range(pickup, end, tune.bar_ticks):
        for track in (right, left):
            track.control(bar_start + 12, 64, 127)
            track.control(min(end + PPQ, bar_start + tune.bar_ticks - 8), 64, 0)
    # a gentle ritardando over the last two bars
    song.tempo(end - 2 * tune.bar_ticks, 58)
    song.tempo(end - tune.bar_ticks, 48)
    return song


def ballet():
    """Minuet in G major (BWV Anh. 114) by Christian Petzold (1677-1733),
    arranged for a small string orchestra with flute."""
    song = Song('Minuet in G', 126, (3, 4), 'G', trim_db=-8.6)
    tune = Tune(song, PPQ // 2, 6, 'G')
    violins = song.track('Violins', 0, STRINGS, volume=104, pan=48, reverb=60)
    flute = song.track('Flute', 1, FLUTE, volume=92, pan=80, reverb=60)
    pizz = song.track('Pizzicato', 2, PIZZICATO, volume=84, pan=72, reverb=60)
    cello = song.track('Cello', 3, CELLO, volume=96, pan=40, reverb=60)
    pad = song.track('Strings', 4, SLOW_STRINGS, volume=52, pan=64, reverb=70)

    a = ('d2 GA Bc|d2 G2 G2|e2 cd ef|g2 G2 G2|c2 dc BA|B2 cB AG|F2 GA BG|A6|'
         'd2 GA Bc|d2 G2 G2|e2 cd ef|g2 G2 G2|c2 dc BA|B2 cB AG|A2 BA GF|G6|')
    b = ('b2 ga bg|a2 de fd|g2 ef gd|^c2 Bc A2|AB ^cd ef|g2 f2 e2|f2 A2 ^c2|d6|'
         'd2 GF G2|e2 GF G2|d2 c2 B2|AG FG A2|DE FG AB|c2 B2 A2|Bd G2 F2|G6|')
    chart_a = 'G|G|C|G|Am|G|D:1 G:2|D|G|G|C|G|Am|G|D|G|'
    chart_b = 'G|D|Em|A|D|A7|D:2 A7:1|D|G|C|G|D|G|Am|G:2 D:1|G|'
    step = tune.bar_ticks * 16
    minuet = {0: 10, 2: 2, 4: 2}
    tune.melody(violins, a, 0, legato=0.92, velocity=76, accents=minuet)
    tune.melody(violins, b, step, legato=0.92, velocity=66, accents=minuet)
    tune.melody(flute, b, step, legato=0.9, velocity=70, accents=minuet, transpose=12)
    end = tune.melody(violins, a, 2 * step, legato=0.92, velocity=80, accents=minuet)
    tune.melody(flute, a, 2 * step, legato=0.9, velocity=58, accents=minuet)
    spans, _ = tune.chords(chart_a + chart_b + chart_a, 0)
    accompany(spans, [
        (0, bass_line(cello, PPQ * 2 - 40, 72, low=43)),
        (PPQ, strum(pizz, PPQ // 2, 50, low=55)),
        (2 * PPQ, strum(pizz, PPQ // 2, 46, low=55)),
        (0, strum(pad, PPQ * 3 - 30, 44, low=50)),
    ])
    song.tempo(end - 2 * tune.bar_ticks, 112)
    song.tempo(end - tune.bar_ticks, 96)
    return song


def duits():
    """O du lieber Augustin, traditional Viennese song (c. 1800), as a
    little waltz for accordion with tuba and clarinet."""
    song = Song('O du lieber Augustin', 150, (3, 4), 'G', trim_db=2.0)
    tune = Tune(song, PPQ // 2, 6, 'G')
    accordion = song.track('Accordion', 0, ACCORDION, volume=100, pan=60)
    clarinet = song.track('Clarinet', 1, CLARINET, volume=92, pan=84)
    glock = song.track('Glockenspiel', 4, GLOCKENSPIEL, volume=62, pan=90)
    chords = song.track('Accordion chords', 2, ACCORDION, volume=66, pan=40)
    tuba = song.track('Tuba', 3, TUBA, volume=100, pan=64)

    verse = ('d3 e dc|B2 G2 G2|A2 D2 D2|B2 G2 G2|d3 e dc|B2 G2 G2|A2 D2 D2|G4 z2|'
             'A2 D2 D2|B2 G2 G2|A2 D2 D2|B2 G2 G2|d3 e dc|B2 G2 G2|A2 D2 D2|G4 z2|')
    chart = 'G|G|D|G|G|G|D7|G|D|G|D|G|G|G|D7|G|'
    waltz = {0: 12}
    intro = 4 * tune.bar_ticks
    step = 16 * tune.bar_ticks
    tune.melody(accordion, verse, intro, legato=0.9, velocity=80, accents=waltz)
    tune.melody(clarinet, verse, intro + step, legato=0.9, velocity=80, accents=waltz)
    tune.melody(glock, verse, intro + step, legato=0.5, velocity=56, accents=waltz, transpose=12)
    last = verse[:-len('G4 z2|')] + 'G6|'
    end = tune.melody(accordion, last, intro + 2 * step, legato=0.9, velocity=86, accents=waltz)
    tune.melody(clarinet, last, intro + 2 * step, legato=0.9, velocity=60, accents=waltz)
    spans, _ = tune.chords('G|D7|G|D7|' + chart * 3, 0)
    previous = {'chord': None, 'fifth': True}

    def tuba_hit(t, chord, first, bar_start):
        # the oom of oom-pah-pah: the root when the harmony changes, then
        # fifth and root take turns while it stays
        if chord != previous['chord']:
            fifth = False
        else:
            fifth = not previous['fifth']
        previous.update(chord=chord, fifth=fifth)
        tuba.note(t, PPQ - 80, bass_note(chord, 'fifth' if fifth else 'root', low=36), 88)

    accompany(spans, [
        (0, tuba_hit),
        (PPQ, strum(chords, PPQ // 2, 58, low=55)),
        (2 * PPQ, strum(chords, PPQ // 2, 52, low=55)),
    ])
    # a short "oom-pah" to close
    tuba.note(end, PPQ - 80, bass_note('D7', 'root', 36), 90)
    for p in voicing('D7', 55):
        chords.note(end + PPQ, PPQ // 2, p, 62)
    tuba.note(end + 2 * PPQ, PPQ, bass_note('G', 'root', 36), 96)
    for p in voicing('G', 55) + [79]:
        chords.note(end + 2 * PPQ, PPQ, p, 70)
    return song


class Drops:
    """A fixed-seed linear congruential generator: the same 'random'
    raindrops on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return (self.state >> 16) % n


def singingrain():
    """Regendansje: an original little rain dance composed for Hutsel."""
    song = Song('Regendansje', 104, (4, 4), 'G', trim_db=4.4)
    tune = Tune(song, PPQ // 2, 8, 'G')
    marimba = song.track('Marimba', 0, MARIMBA, volume=112, pan=60, reverb=50)
    celesta = song.track('Raindrops', 1, CELESTA, volume=78, pan=96, reverb=70)
    pizz = song.track('Pizzicato bass', 2, PIZZICATO, volume=100, pan=44, reverb=50)
    guitar = song.track('Guitar', 3, NYLON_GUITAR, volume=70, pan=76, reverb=50)

    a1 = "dBdB g2z2|ecec a2z2|Bdgb aged|c2B2A2z2|"
    a2 = "dBdB g2z2|fdfd a2z2|bagf gedB|A2F2G2z2|"
    b1 = "e2ze g2zg|f2zf a2za|gfed cBAG|ABcd e2z2|"
    b2 = "c'2ba g2fe|d2BG A2B2|cBAG FGAB|A2F2D2z2|"
    coda = "gdBG dBGD|G2z2z4|"
    c_a1, c_a2 = 'G|Am|G C|Am D|', 'G|D|G Em|D G|'
    c_b1, c_b2 = 'Em|D|G C|Am Em|', 'C Em|G D|C D|D|'
    text = 'z8|z8|' + a1 + a2 + b1 + b2 + a1 + a2 + coda
    chart = 'G|D|' + c_a1 + c_a2 + c_b1 + c_b2 + c_a1 + c_a2 + 'G|G|'
    bounce = {0: 12, 4: 6, 2: 3, 6: 3}
    tune.melody(marimba, text, 0, legato=0.7, velocity=96, accents=bounce)
    spans, _ = tune.chords(chart, 0)
    accompany(spans[:-1], [
        (0, bass_line(pizz, PPQ - 120, 84, low=40)),
        (2 * PPQ, bass_line(pizz, PPQ - 120, 74, low=40, fifth_at=(2 * PPQ,))),
        (PPQ + PPQ // 2, strum(guitar, PPQ // 3, 42, low=55, spread=6)),
        (3 * PPQ + PPQ // 2, strum(guitar, PPQ // 3, 42, low=55, spread=6)),
    ])
    # raindrops: two or three high chord notes per bar on sixteenth
    # positions, each now and then answered by a softer echo just above
    rain = Drops(20240611)
    sixteenth = PPQ // 4
    for begin, stop, chord, _ in spans[:-1]:
        tones = voicing(chord, 79)
        t = begin + sixteenth * rain.next(4)
        while t < stop:
            p = tones[rain.next(len(tones))]
            if rain.next(2) and p + 12 <= 100:
                p += 12
            # a drop never rings into the next chord, so drops cannot collide
            celesta.note(t, min(sixteenth * 2, stop - t), p, 34 + rain.next(26))
            if rain.next(3) == 0 and t + sixteenth < stop:
                echo = p + 12 if p + 12 <= 103 else p - 5
                celesta.note(t + sixteenth, min(sixteenth, stop - t - sixteenth), echo, 26)
            t += sixteenth * (3 + rain.next(6))
    last = spans[-1][0]
    pizz.note(last, PPQ, 43, 80)
    for p in voicing('G', 67):
        celesta.note(last + PPQ // 2, PPQ * 2, p + 12, 40)
    return song


TUNES = {
    'cooleys.mid': cooleys,
    'wilucome.mid': wilucome,
    'highreel.mid': highreel,
    'pipeswed.mid': pipeswed,
    'ballet.mid': ballet,
    'furelise2.mid': furelise2,
    'duits.mid': duits,
    'singingrain.mid': singingrain,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'data', 'Geluid')
    os.makedirs(out, exist_ok=True)
    for name, build in TUNES.items():
        song = build()
        data = song.encode()
        path = os.path.join(out, name)
        with open(path, 'wb') as f:
            f.write(data)
        print('%-16s %6d bytes  %5.1f s  %s' % (name, len(data), song.seconds(), song.title))


if __name__ == '__main__':
    main()
