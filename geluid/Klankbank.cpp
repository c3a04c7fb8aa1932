#include "geluid/Klankbank.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The hydra's records (SoundFont 2.04, section 7).
constexpr int kPhdr = 38;
constexpr int kBag = 4;
constexpr int kMod = 10;
constexpr int kGen = 4;
constexpr int kInst = 22;
constexpr int kShdr = 46;

constexpr quint16 kGenInstrument = 41;
constexpr quint16 kGenSample = 53;
constexpr quint16 kDrumBank = 128;
// Sample types: the links of stereo and linked samples, and samples in ROM.
constexpr quint16 kGekoppeld = 2 | 4 | 8;
constexpr quint16 kRom = 0x8000;
// The zero points the format asks for behind every sample.
constexpr qint64 kNaloop = 46;

// The tables of a General MIDI SoundFont take a few hundred KiB; a file that claims more is not
// one to take apart here.
constexpr qint64 kMaxTabellen = 16 << 20;
constexpr qint64 kMaxInfo = 1 << 20;
constexpr qint64 kBlok = 64 << 10;

quint16 U16(const QByteArray& t, qint64 pos)
{
    return qFromLittleEndian<quint16>(t.constData() + pos);
}

quint32 U32(const QByteArray& t, qint64 pos)
{
    return qFromLittleEndian<quint32>(t.constData() + pos);
}

void Zet16(QByteArray& t, qint64 pos, quint16 v)
{
    qToLittleEndian(v, t.data() + pos);
}

void Zet32(QByteArray& t, qint64 pos, quint32 v)
{
    qToLittleEndian(v, t.data() + pos);
}

bool LeesOp(QIODevice& d, qint64 pos, qint64 n, QByteArray& uit)
{
    if (n < 0 || !d.seek(pos))
        return false;
    uit = d.read(n);
    return uit.size() == n;
}

struct Brok {
    qint64 data = -1; // where its data starts
    qint64 lengte = 0;
};

// The chunks of the file this copies from.
struct Indeling {
    Brok info; // the whole INFO list, header included
    Brok smpl;
    // phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr
    std::array<QByteArray, 9> tabel;
};

constexpr std::array<const char*, 9> kTabelNamen{"phdr", "pbag", "pmod", "pgen", "inst",
                                                 "ibag", "imod", "igen", "shdr"};
constexpr std::array<int, 9> kTabelMaat{kPhdr, kBag, kMod, kGen, kInst, kBag, kMod, kGen, kShdr};
enum { PHDR, PBAG, PMOD, PGEN, INST, IBAG, IMOD, IGEN, SHDR };

// Calls `elk(id, data, lengte)` for every chunk in [van, tot); false when one runs past `tot`.
template <typename F>
bool Brokken(QIODevice& d, qint64 van, qint64 tot, F elk)
{
    qint64 pos = van;
    while (pos + 8 <= tot) {
        QByteArray kop;
        if (!LeesOp(d, pos, 8, kop))
            return false;
        const qint64 lengte = U32(kop, 4);
        if (lengte > tot - pos - 8)
            return false;
        if (!elk(kop.left(4), pos + 8, lengte))
            return false;
        pos += 8 + lengte + (lengte & 1);
    }
    return true;
}

bool LeesIndeling(QIODevice& d, Indeling& ind)
{
    QByteArray kop;
    if (!LeesOp(d, 0, 12, kop) || !kop.startsWith("RIFF") || kop.mid(8, 4) != "sfbk")
        return false;
    const qint64 eind = 8 + qint64(U32(kop, 4));
    if (eind > d.size())
        return false;
    bool sdta = false;
    bool pdta = false;
    qint64 tabellen = 0;
    const bool goed = Brokken(d, 12, eind, [&](const QByteArray& id, qint64 data, qint64 lengte) {
        if (id != "LIST")
            return true;
        QByteArray soort;
        if (lengte < 4 || !LeesOp(d, data, 4, soort))
            return false;
        if (soort == "INFO") {
            ind.info = {data - 8, lengte + 8};
            return lengte <= kMaxInfo;
        }
        if (soort == "sdta") {
            sdta = true;
            return Brokken(d, data + 4, data + lengte, [&](const QByteArray& sub, qint64 pos, qint64 n) {
                if (sub == "smpl")
                    ind.smpl = {pos, n};
                // 24-bit samples add a second chunk whose points follow the first's.
                return sub != "sm24";
            });
        }
        if (soort == "pdta") {
            pdta = true;
            return Brokken(d, data + 4, data + lengte, [&](const QByteArray& sub, qint64 pos, qint64 n) {
                for (size_t i = 0; i < kTabelNamen.size(); ++i) {
                    if (sub != kTabelNamen[i])
                        continue;
                    tabellen += n;
                    return tabellen <= kMaxTabellen && n % kTabelMaat[i] == 0 && n >= kTabelMaat[i]
                        && LeesOp(d, pos, n, ind.tabel[i]);
                }
                return true;
            });
        }
        return true;
    });
    if (!goed || !sdta || !pdta || ind.info.data < 0 || ind.smpl.data < 0 || (ind.smpl.lengte & 1))
        return false;
    for (const QByteArray& t : ind.tabel)
        if (t.isEmpty())
            return false;
    return true;
}

qint64 Aantal(const Indeling& ind, int tabel)
{
    return ind.tabel[tabel].size() / kTabelMaat[tabel];
}

// One level of the hydra: the presets with their zones (bags), generators and modulators, or
// the instruments with theirs. A generator `verwijzing` of a zone points into the level below.
struct Niveau {
    int kop, bag, mod, gen;
    int bagVeld; // where a header keeps the number of its first zone
    quint16 verwijzing;
};
constexpr Niveau kPresets{PHDR, PBAG, PMOD, PGEN, 24, kGenInstrument};
constexpr Niveau kInstrumenten{INST, IBAG, IMOD, IGEN, 20, kGenSample};

// The tables of one level, with their numbers of records.
struct Tabellen {
    Tabellen(const Indeling& ind, const Niveau& n)
        : koppen(ind.tabel[n.kop]), bags(ind.tabel[n.bag]), mods(ind.tabel[n.mod]), gens(ind.tabel[n.gen]),
          kopMaat(kTabelMaat[n.kop]), nKop(Aantal(ind, n.kop)), nBag(Aantal(ind, n.bag)),
          nMod(Aantal(ind, n.mod)), nGen(Aantal(ind, n.gen)), bagVeld(n.bagVeld)
    {
    }
    const QByteArray &koppen, &bags, &mods, &gens;
    int kopMaat;
    qint64 nKop, nBag, nMod, nGen;
    int bagVeld;

    // The zones [b0, b1) of header k; false when they run outside the table.
    bool Zones(qint64 k, qint64& b0, qint64& b1) const
    {
        b0 = U16(koppen, k * kopMaat + bagVeld);
        b1 = U16(koppen, (k + 1) * kopMaat + bagVeld);
        return b0 <= b1 && b1 < nBag;
    }
    // The generators [g0, g1) and modulators [m0, m1) of zone b.
    bool Inhoud(qint64 b, qint64& g0, qint64& g1, qint64& m0, qint64& m1) const
    {
        g0 = U16(bags, b * kBag);
        g1 = U16(bags, (b + 1) * kBag);
        m0 = U16(bags, b * kBag + 2);
        m1 = U16(bags, (b + 1) * kBag + 2);
        return g0 <= g1 && g1 < nGen && m0 <= m1 && m1 < nMod;
    }
};

struct Laag {
    QByteArray koppen, bags, mods, gens;
};

// Calls `kop(k)` for every kept header of a level, then `zone(b, g0, g1, m0, m1)` for each of its
// zones with their generators and modulators; false when the tables do not hold together or a
// call says so.
template <typename Kop, typename Zone>
bool Doorloop(const Tabellen& t, const std::vector<bool>& kies, Kop kop, Zone zone)
{
    for (qint64 k = 0; k + 1 < t.nKop; ++k) {
        qint64 b0, b1, g0, g1, m0, m1;
        if (!kies[size_t(k)])
            continue;
        if (!t.Zones(k, b0, b1))
            return false;
        kop(k);
        for (qint64 b = b0; b < b1; ++b)
            if (!t.Inhoud(b, g0, g1, m0, m1) || !zone(b, g0, g1, m0, m1))
                return false;
    }
    return true;
}

// Marks what the kept headers of one level point to below.
bool MarkeerVerwijzingen(const Indeling& ind, const Niveau& niveau, const std::vector<bool>& kies,
                         std::vector<bool>& onder)
{
    const Tabellen t(ind, niveau);
    return Doorloop(t, kies, [](qint64) {}, [&](qint64, qint64 g0, qint64 g1, qint64, qint64) {
        for (qint64 g = g0; g < g1; ++g) {
            if (U16(t.gens, g * kGen) != niveau.verwijzing)
                continue;
            // The last header below is the terminal one, never a target.
            const quint16 doel = U16(t.gens, g * kGen + 2);
            if (qint64(doel) + 1 >= qint64(onder.size()))
                return false;
            onder[doel] = true;
        }
        return true;
    });
}

// Copies the kept headers of one level, in their order, with their zones, and renumbers what they
// point to below by `nieuw`. False when the tables do not hold together.
bool KopieerLaag(const Indeling& ind, const Niveau& niveau, const std::vector<bool>& kies,
                 const std::vector<qint64>& nieuw, Laag& uit)
{
    const Tabellen t(ind, niveau);
    const auto kop = [&](qint64 k) {
        QByteArray h = t.koppen.mid(k * t.kopMaat, t.kopMaat);
        Zet16(h, t.bagVeld, quint16(uit.bags.size() / kBag));
        uit.koppen += h;
    };
    const auto zone = [&](qint64, qint64 g0, qint64 g1, qint64 m0, qint64 m1) {
        QByteArray bag(kBag, '\0');
        Zet16(bag, 0, quint16(uit.gens.size() / kGen));
        Zet16(bag, 2, quint16(uit.mods.size() / kMod));
        uit.bags += bag;
        uit.mods += t.mods.mid(m0 * kMod, (m1 - m0) * kMod);
        for (qint64 g = g0; g < g1; ++g) {
            QByteArray gen = t.gens.mid(g * kGen, kGen);
            if (U16(gen, 0) == niveau.verwijzing) {
                const quint16 oud = U16(gen, 2);
                if (oud >= nieuw.size() || nieuw[oud] < 0)
                    return false;
                Zet16(gen, 2, quint16(nieuw[oud]));
            }
            uit.gens += gen;
        }
        return true;
    };
    if (!Doorloop(t, kies, kop, zone))
        return false;
    // The terminal records close the lists, pointing one past the last kept item.
    QByteArray eindKop = t.koppen.right(t.kopMaat);
    Zet16(eindKop, t.bagVeld, quint16(uit.bags.size() / kBag));
    uit.koppen += eindKop;
    QByteArray eindBag(kBag, '\0');
    Zet16(eindBag, 0, quint16(uit.gens.size() / kGen));
    Zet16(eindBag, 2, quint16(uit.mods.size() / kMod));
    uit.bags += eindBag;
    uit.mods += t.mods.right(kMod);
    uit.gens += t.gens.right(kGen);
    // The format numbers every list with 16 bits.
    return uit.bags.size() / kBag <= 0xFFFF && uit.gens.size() / kGen <= 0xFFFF
        && uit.mods.size() / kMod <= 0xFFFF;
}

std::vector<qint64> Nummering(const std::vector<bool>& kies)
{
    std::vector<qint64> nieuw(kies.size(), -1);
    qint64 n = 0;
    for (size_t i = 0; i < kies.size(); ++i)
        if (kies[i])
            nieuw[i] = n++;
    return nieuw;
}

// The stretch of sample data a kept sample is copied with: its points, its loop, and the zero
// points behind them, so that FluidSynth finds around every point it may read what it finds in
// the whole file.
struct Stuk {
    qint64 van = 0, tot = 0; // in points of the whole file's data
    qint64 lengte = 0;       // the length in the copy, the zero points behind it included
};

} // namespace

namespace Klankbank {

bool SchrijfDeel(QIODevice& bron, const Keuze& keuze, QIODevice& uit)
{
    Indeling ind;
    if (!LeesIndeling(bron, ind))
        return false;

    // Presets.
    const qint64 nPreset = Aantal(ind, PHDR);
    std::vector<bool> presets(size_t(nPreset), false);
    for (qint64 p = 0; p + 1 < nPreset; ++p) {
        const quint16 programma = U16(ind.tabel[PHDR], p * kPhdr + 20);
        const quint16 bank = U16(ind.tabel[PHDR], p * kPhdr + 22);
        if (programma < 128)
            presets[size_t(p)] = bank == kDrumBank ? keuze.slagwerk[programma] : keuze.melodisch[programma];
    }

    // The instruments they use, and the samples those use.
    std::vector<bool> instrumenten(size_t(Aantal(ind, INST)), false);
    if (!MarkeerVerwijzingen(ind, kPresets, presets, instrumenten))
        return false;
    const qint64 nSample = Aantal(ind, SHDR);
    std::vector<bool> samples(size_t(nSample), false);
    if (!MarkeerVerwijzingen(ind, kInstrumenten, instrumenten, samples))
        return false;
    const QByteArray& shdr = ind.tabel[SHDR];
    // A stereo sample comes with its other half.
    for (qint64 s = 0; s + 1 < nSample; ++s) {
        if (!samples[size_t(s)] || !(U16(shdr, s * kShdr + 44) & kGekoppeld))
            continue;
        const quint16 ander = U16(shdr, s * kShdr + 42);
        if (ander + 1 >= nSample)
            return false;
        if (!samples[ander]) {
            samples[ander] = true;
            s = -1; // the other half may link on in turn
        }
    }

    const qint64 punten = ind.smpl.lengte / 2;
    std::vector<Stuk> stukken;
    QByteArray nieuweShdr;
    std::vector<qint64> sampleNummer = Nummering(samples);
    qint64 positie = 0;
    for (qint64 s = 0; s + 1 < nSample; ++s) {
        if (!samples[size_t(s)])
            continue;
        QByteArray kop = shdr.mid(s * kShdr, kShdr);
        const qint64 begin = U32(kop, 20), einde = U32(kop, 24);
        const qint64 lusBegin = U32(kop, 28), lusEinde = U32(kop, 32);
        if ((U16(kop, 44) & kRom) || begin > einde || einde > punten || lusBegin > lusEinde
            || lusEinde > punten)
            return false;
        Stuk stuk;
        stuk.van = std::min(begin, lusBegin);
        const qint64 achter = std::max(einde, lusEinde);
        stuk.tot = std::min(achter + kNaloop, punten);
        stuk.lengte = achter + kNaloop - stuk.van;
        const qint64 verschuiving = positie - stuk.van;
        Zet32(kop, 20, quint32(begin + verschuiving));
        Zet32(kop, 24, quint32(einde + verschuiving));
        Zet32(kop, 28, quint32(lusBegin + verschuiving));
        Zet32(kop, 32, quint32(lusEinde + verschuiving));
        if (U16(kop, 44) & kGekoppeld)
            Zet16(kop, 42, quint16(sampleNummer[U16(kop, 42)]));
        nieuweShdr += kop;
        positie += stuk.lengte;
        if (positie > 0x7FFFFFFF / 2)
            return false;
        stukken.push_back(stuk);
    }
    nieuweShdr += shdr.right(kShdr);

    Laag presetLaag, instrumentLaag;
    if (!KopieerLaag(ind, kPresets, presets, Nummering(instrumenten), presetLaag)
        || !KopieerLaag(ind, kInstrumenten, instrumenten, sampleNummer, instrumentLaag))
        return false;

    QByteArray info;
    if (!LeesOp(bron, ind.info.data, ind.info.lengte, info))
        return false;

    const std::array<const QByteArray*, 9> tabellen{
        &presetLaag.koppen, &presetLaag.bags, &presetLaag.mods, &presetLaag.gens,
        &instrumentLaag.koppen, &instrumentLaag.bags, &instrumentLaag.mods, &instrumentLaag.gens,
        &nieuweShdr};
    qint64 pdtaLengte = 4;
    for (const QByteArray* t : tabellen)
        pdtaLengte += 8 + t->size();
    const qint64 smplLengte = positie * 2;
    const qint64 sdtaLengte = 4 + 8 + smplLengte;
    const qint64 riffLengte = 4 + info.size() + (info.size() & 1) + 8 + sdtaLengte + 8 + pdtaLengte;

    const auto kop = [&](const char* id, qint64 lengte) {
        QByteArray k(id, 4);
        k.resize(8);
        Zet32(k, 4, quint32(lengte));
        return uit.write(k) == 8;
    };
    if (!kop("RIFF", riffLengte) || uit.write("sfbk", 4) != 4 || uit.write(info) != info.size()
        || ((info.size() & 1) && uit.write("\0", 1) != 1) || !kop("LIST", sdtaLengte)
        || uit.write("sdta", 4) != 4 || !kop("smpl", smplLengte))
        return false;
    for (const Stuk& stuk : stukken) {
        for (qint64 pos = stuk.van; pos < stuk.tot; pos += kBlok / 2) {
            QByteArray blok;
            if (!LeesOp(bron, ind.smpl.data + 2 * pos, 2 * std::min(kBlok / 2, stuk.tot - pos), blok)
                || uit.write(blok) != blok.size())
                return false;
        }
        const QByteArray nullen(2 * (stuk.lengte - (stuk.tot - stuk.van)), '\0');
        if (uit.write(nullen) != nullen.size())
            return false;
    }
    if (!kop("LIST", pdtaLengte) || uit.write("pdta", 4) != 4)
        return false;
    for (size_t i = 0; i < tabellen.size(); ++i)
        if (!kop(kTabelNamen[i], tabellen[i]->size()) || uit.write(*tabellen[i]) != tabellen[i]->size())
            return false;
    return true;
}

} // namespace Klankbank
