// Each tune is given a SoundFont of only the presets it can select. What FluidSynth makes of a
// tune with that part must be, sample for sample, what it makes of it with the whole SoundFont;
// and a tune whose presets cannot be told beforehand, or a file that cannot be copied from
// faithfully, must leave the whole SoundFont in place.
#include "KernSteun.h"
#include "geluid/Audio.h"
#include "geluid/Klankbank.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace {

const QString kHeel = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
constexpr int kFrequentie = 44100;

// The FluidSynth calls this test renders with, taken from the library SDL_mixer plays through.
struct Fluid {
    void* (*new_fluid_settings)() = nullptr;
    int (*fluid_settings_setnum)(void*, const char*, double) = nullptr;
    void (*delete_fluid_settings)(void*) = nullptr;
    void* (*new_fluid_synth)(void*) = nullptr;
    void (*delete_fluid_synth)(void*) = nullptr;
    int (*fluid_synth_sfload)(void*, const char*, int) = nullptr;
    void* (*fluid_synth_get_sfont_by_id)(void*, int) = nullptr;
    void* (*fluid_sfont_get_preset)(void*, int, int) = nullptr;
    int (*fluid_synth_write_float)(void*, int, void*, int, int, void*, int, int) = nullptr;
    void* (*new_fluid_player)(void*) = nullptr;
    void (*delete_fluid_player)(void*) = nullptr;
    int (*fluid_player_add_mem)(void*, const void*, size_t) = nullptr;
    int (*fluid_player_play)(void*) = nullptr;

    bool Laad()
    {
        void* bib = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!bib)
            return false;
        bool alles = true;
        const auto neem = [&](auto& f, const char* naam) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(bib, naam));
            alles = alles && f;
        };
        neem(new_fluid_settings, "new_fluid_settings");
        neem(fluid_settings_setnum, "fluid_settings_setnum");
        neem(delete_fluid_settings, "delete_fluid_settings");
        neem(new_fluid_synth, "new_fluid_synth");
        neem(delete_fluid_synth, "delete_fluid_synth");
        neem(fluid_synth_sfload, "fluid_synth_sfload");
        neem(fluid_synth_get_sfont_by_id, "fluid_synth_get_sfont_by_id");
        neem(fluid_sfont_get_preset, "fluid_sfont_get_preset");
        neem(fluid_synth_write_float, "fluid_synth_write_float");
        neem(new_fluid_player, "new_fluid_player");
        neem(delete_fluid_player, "delete_fluid_player");
        neem(fluid_player_add_mem, "fluid_player_add_mem");
        neem(fluid_player_play, "fluid_player_play");
        return alles;
    }
};

Fluid& F()
{
    static Fluid f;
    return f;
}

// A synthesizer with FluidSynth's own settings, as SDL_mixer makes one, and one SoundFont.
struct Synth {
    void* instellingen;
    void* synth;
    int font;

    explicit Synth(const QString& soundFont)
    {
        instellingen = F().new_fluid_settings();
        F().fluid_settings_setnum(instellingen, "synth.sample-rate", kFrequentie);
        synth = F().new_fluid_synth(instellingen);
        font = F().fluid_synth_sfload(synth, QFile::encodeName(soundFont).constData(), 1);
    }
    ~Synth()
    {
        F().delete_fluid_synth(synth);
        F().delete_fluid_settings(instellingen);
    }
    bool HeeftPreset(int bank, int programma) const
    {
        void* sf = F().fluid_synth_get_sfont_by_id(synth, font);
        return sf && F().fluid_sfont_get_preset(sf, bank, programma);
    }
};

// The tune played from its beginning for `seconden`: interleaved stereo, as the synthesizer
// mixes it before SDL_mixer turns it into 16 bits.
std::vector<float> Speel(const QString& soundFont, const QByteArray& midi, int seconden)
{
    Synth s(soundFont);
    if (s.font < 0)
        return {};
    void* speler = F().new_fluid_player(s.synth);
    F().fluid_player_add_mem(speler, midi.constData(), size_t(midi.size()));
    F().fluid_player_play(speler);
    std::vector<float> uit(size_t(2) * kFrequentie * seconden);
    constexpr int kBlok = 1024;
    for (size_t f = 0; f < uit.size() / 2; f += kBlok) {
        const int n = int(std::min<size_t>(kBlok, uit.size() / 2 - f));
        F().fluid_synth_write_float(s.synth, n, uit.data() + 2 * f, 0, 2, uit.data() + 2 * f, 1, 2);
    }
    F().delete_fluid_player(speler);
    return uit;
}

// A one-track tune of raw events, each after `tussen` ticks (480 a quarter note, 120 beats a
// minute).
QByteArray Deuntje(const QList<QByteArray>& gebeurtenissen, int tussen = 240)
{
    QByteArray spoor;
    for (const QByteArray& g : gebeurtenissen) {
        spoor.append(char(0x80 | (tussen >> 7))).append(char(tussen & 0x7F));
        spoor += g;
    }
    spoor.append("\x00\xFF\x2F\x00", 4);
    QByteArray midi("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0MTrk", 18);
    midi.resize(22);
    qToBigEndian(quint32(spoor.size()), midi.data() + 18);
    return midi + spoor;
}

QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int x : bytes)
        b.append(char(x));
    return b;
}

QByteArray Deel(const QByteArray& midi)
{
    QFile bron(kHeel);
    if (!bron.open(QIODevice::ReadOnly))
        return {};
    QBuffer uit;
    uit.open(QIODevice::WriteOnly);
    return Klankbank::SchrijfDeel(bron, Audio::KlankKeuze(midi), uit) ? uit.data() : QByteArray();
}

QString Programmas(const std::bitset<128>& b)
{
    QStringList s;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i])
            s << QString::number(i);
    return s.join(u',');
}

} // namespace

class TstKlankbank : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kHeel), "the SoundFont the game plays with is not installed");
        QVERIFY2(F().Laad(), dlerror());
    }

    // What each tune can select, read from its program changes.
    void keuze_data()
    {
        QTest::addColumn<QByteArray>("midi");
        QTest::addColumn<QString>("melodisch");
        QTest::addColumn<QString>("slagwerk");
        QTest::addColumn<bool>("zeker");
        QTest::newRow("cooleys.mid") << GeleverdBestand(QStringLiteral("Geluid/cooleys.mid"))
                                     << "0,25,32,40,73" << "0" << true;
        QTest::newRow("furelise2.mid: program 0 only") << GeleverdBestand(QStringLiteral("Geluid/furelise2.mid"))
                                                       << "0" << "0" << true;
        QTest::newRow("drum channel, running status")
            << Deuntje({B({0xC9, 25}), B({0x99, 36, 100}), B({0xC1, 56}), B({0x91, 60, 100}), B({60, 0})})
            << "0,56" << "0,25" << true;
        QTest::newRow("bank select of the first bank")
            << Deuntje({B({0xB0, 0, 0}), B({0xB0, 32, 0}), B({0xC0, 5}), B({0x90, 60, 90})})
            << "0,5" << "0" << true;
        QTest::newRow("bank select of another bank")
            << Deuntje({B({0xB0, 0, 8}), B({0xC0, 5}), B({0x90, 60, 90})}) << "0,5" << "0" << false;
        QTest::newRow("bank select, low byte")
            << Deuntje({B({0xB3, 32, 1}), B({0x93, 60, 90})}) << "0" << "0" << false;
        QTest::newRow("system exclusive") << Deuntje({B({0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}), B({0x90, 60, 90})})
                                          << "0" << "0" << false;
        QTest::newRow("not a tune") << QByteArray("MThd") << "0" << "0" << false;
    }

    void keuze()
    {
        QFETCH(QByteArray, midi);
        QFETCH(QString, melodisch);
        QFETCH(QString, slagwerk);
        QFETCH(bool, zeker);
        const Klankbank::Keuze k = Audio::KlankKeuze(midi);
        QCOMPARE(k.zeker, zeker);
        if (zeker) {
            QCOMPARE(Programmas(k.melodisch), melodisch);
            QCOMPARE(Programmas(k.slagwerk), slagwerk);
        }
    }

    // Every tune of the game, and tunes that reach the fallbacks of FluidSynth's preset choice,
    // sound the same with their part of the SoundFont as with the whole, which FluidSynth then
    // holds only a small part of.
    void zelfdeKlank_data()
    {
        QTest::addColumn<QByteArray>("midi");
        QTest::addColumn<int>("seconden");
        for (const char* naam : {"cooleys.mid", "wilucome.mid", "ballet.mid", "highreel.mid", "furelise2.mid",
                                 "duits.mid", "singingrain.mid", "pipeswed.mid"})
            QTest::newRow(naam) << GeleverdBestand(QStringLiteral("Geluid/") + QLatin1String(naam)) << 12;
        // Notes before any program change, a drum kit the SoundFont lacks (FluidSynth falls back
        // to kit 0), and programs changed while notes sound.
        QTest::newRow("defaults and fallbacks")
            << Deuntje({B({0x90, 60, 100}), B({0x99, 38, 110}), B({0xC9, 77}), B({0x99, 42, 110}),
                        B({0xC0, 19}), B({0x90, 64, 100}), B({0xC1, 105}), B({0x91, 67, 100}),
                        B({0xC0, 81}), B({0x90, 72, 100}), B({0x80, 72, 0}), B({0x81, 67, 0}),
                        B({0x80, 60, 0}), B({0x80, 64, 0}), B({0x89, 38, 0}), B({0x89, 42, 0})})
            << 5;
    }

    void zelfdeKlank()
    {
        QFETCH(QByteArray, midi);
        QFETCH(int, seconden);
        QTemporaryDir map;
        const QString deelPad = map.filePath(QStringLiteral("deel.sf2"));
        {
            const QByteArray deel = Deel(midi);
            QVERIFY(!deel.isEmpty());
            QVERIFY2(deel.size() * 3 < QFileInfo(kHeel).size(), qPrintable(QString::number(deel.size())));
            QFile f(deelPad);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(deel) == deel.size());
        }
        {
            // Only what the tune can select is there.
            const Klankbank::Keuze k = Audio::KlankKeuze(midi);
            Synth s(deelPad);
            QVERIFY(s.font >= 0);
            for (int p = 0; p < 128; ++p)
                QCOMPARE(s.HeeftPreset(0, p), bool(k.melodisch[size_t(p)]));
            QVERIFY(s.HeeftPreset(128, 0));
        }

        const std::vector<float> metHeel = Speel(kHeel, midi, seconden);
        const std::vector<float> metDeel = Speel(deelPad, midi, seconden);
        QCOMPARE(metDeel.size(), metHeel.size());
        float piek = 0;
        for (float x : metHeel)
            piek = std::max(piek, std::fabs(x));
        // Not silent: two silences are alike whatever the SoundFont.
        QVERIFY2(piek > 0.01f, qPrintable(QString::number(piek)));
        for (size_t i = 0; i < metHeel.size(); ++i)
            if (metDeel[i] != metHeel[i])
                QFAIL(qPrintable(QStringLiteral("frame %1: %2 with the part, %3 with the whole")
                                     .arg(i / 2).arg(double(metDeel[i]), 0, 'g', 9).arg(double(metHeel[i]), 0, 'g', 9)));
    }

    // A file that is not a SoundFont that can be copied from faithfully leaves the whole one to
    // serve.
    void geenDeel_data()
    {
        QTest::addColumn<QByteArray>("bron");
        QFile f(kHeel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray heel = f.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another RIFF file") << QByteArray("RIFF\x04\x00\x00\x00WAVE", 12);
        QTest::newRow("cut off") << heel.left(heel.size() / 2);
        // A chunk of the low bytes of 24-bit samples behind the 16-bit ones, in the sample list.
        QByteArray sm24 = heel;
        const qsizetype sdta = sm24.indexOf("sdta");
        const qsizetype smpl = sm24.indexOf("smpl");
        QVERIFY(sdta > 0 && smpl > sdta);
        const qsizetype achter = smpl + 8 + qFromLittleEndian<quint32>(sm24.constData() + smpl + 4);
        sm24.insert(achter, QByteArray("sm24\x02\x00\x00\x00\x00\x00", 10));
        for (const qsizetype lengte : {qsizetype(4), sdta - 4})
            qToLittleEndian(qFromLittleEndian<quint32>(sm24.constData() + lengte) + 10, sm24.data() + lengte);
        QTest::newRow("24-bit samples") << sm24;
        // Every preset's zones start past the end of the zone table.
        QByteArray bags = heel;
        const qsizetype phdr = bags.indexOf("phdr");
        QVERIFY(phdr > 0);
        const quint32 phdrLengte = qFromLittleEndian<quint32>(bags.constData() + phdr + 4);
        for (qsizetype p = phdr + 8; p < phdr + 8 + phdrLengte; p += 38)
            qToLittleEndian(quint16(0xFFF0), bags.data() + p + 24);
        QTest::newRow("zones past the table") << bags;
    }

    void geenDeel()
    {
        QFETCH(QByteArray, bron);
        QBuffer in(&bron);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QBuffer uit;
        QVERIFY(uit.open(QIODevice::WriteOnly));
        QVERIFY(!Klankbank::SchrijfDeel(in, Klankbank::Keuze(), uit));
    }
};

QTEST_GUILESS_MAIN(TstKlankbank)
#include "tst_klankbank.moc"
