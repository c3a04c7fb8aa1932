// The balance the pupil hears, measured in what the mixer sends to the output: the right and
// the wrong answer sound equally loud, and an answer sound over the loudest moment of any tune
// stays below full scale.
#include "GeluidSteun.h"
#include "geluid/Audio.h"

#include <QTemporaryDir>
#include <QTest>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace {

// The mix must stay a decibel below full scale: the system's resampler (44.1 to 48 kHz) can
// overshoot between samples that lie just under it.
const int kHoogsteMix = int(32768.0 * std::pow(10.0, -1.0 / 20.0));

// The same channel the game plays its answer sounds on.
constexpr int kEffectKanaal = 0;

struct Effect {
    QString naam;
    QByteArray wav;
    int piek = 0;          // in the output
    double rms = 0;        // in the output, dBFS
    qint64 piekPlaats = 0; // frames from the start of the sound, in the file
    qint64 lengte = 0;     // frames
};

QString Db(double niveau)
{
    return QString::number(Dbfs(niveau), 'f', 2) + QStringLiteral(" dBFS");
}

} // namespace

class TstNiveau : public QObject {
    Q_OBJECT

    Effect effecten_[2];

private slots:
    // Each answer sound alone, as the mixer plays it.
    void initTestCase()
    {
        int i = 0;
        for (const QString& naam : {QStringLiteral("goed.wav"), QStringLiteral("fout.wav")}) {
            Effect& e = effecten_[i++];
            e.naam = naam;
            e.wav = GeleverdBestand(QStringLiteral("Geluid/") + naam);
            const QVector<qint16> samples = WavSamples(e.wav);
            QVERIFY(!samples.isEmpty());
            e.lengte = samples.size();
            e.piekPlaats = std::max_element(samples.begin(), samples.end(), [](qint16 a, qint16 b) {
                               return std::abs(int(a)) < std::abs(int(b));
                           }) - samples.begin();

            Opname o;
            QVERIFY(o.Begin());
            Audio::SpeelEffect(e.wav);
            o.Einde();
            QVERIFY(o.eersteGeluid >= 0);
            e.piek = o.piek;
            e.rms = o.RmsDbfs();
            qInfo("%s in the output: peak %s, RMS %.2f dBFS", qPrintable(naam), qPrintable(Db(e.piek)), e.rms);
        }
    }

    void cleanup()
    {
        Audio::Sluit();
    }

    // A wrong answer must not sound more prominent than a right one.
    void evenLuid()
    {
        QVERIFY2(std::abs(effecten_[0].rms - effecten_[1].rms) <= 0.5,
                 qPrintable(QStringLiteral("goed.wav %1 dBFS, fout.wav %2 dBFS RMS")
                                .arg(effecten_[0].rms, 0, 'f', 2)
                                .arg(effecten_[1].rms, 0, 'f', 2)));
    }

    // The mixer adds the effect to the music sample by sample, clipping at full scale. So when
    // the loudest sample of a tune and that of an effect, each as the mixer plays it, add up to
    // less than full scale, no moment of any answer over that tune can clip. Then, to see it in
    // a real mix, the louder effect is laid on the tune's loudest moment.
    void hoofdruimte_data()
    {
        QTest::addColumn<QString>("deuntje");
        for (const char* naam : {"cooleys.mid", "wilucome.mid", "ballet.mid", "highreel.mid", "furelise2.mid",
                                 "duits.mid", "singingrain.mid", "pipeswed.mid"})
            QTest::newRow(naam) << QString::fromLatin1(naam);
    }

    void hoofdruimte()
    {
        QFETCH(QString, deuntje);
        QTemporaryDir map;
        SchrijfDeuntje(map.path(), deuntje, GeleverdBestand(QStringLiteral("Geluid/") + deuntje));
        const QString pad = map.filePath(QStringLiteral("Geluid/") + deuntje);

        // The tune alone, once through.
        qint64 piekNaBegin = 0;
        int muziekPiek = 0;
        {
            Opname o;
            QVERIFY(o.Begin());
            MuziekSpeler speler;
            speler.ZetBestand(pad);
            speler.Speel();
            QVERIFY(Opname::WachtTot([&] { return speler.Toestand() == MuziekSpeler::kGestopt; }, 120000));
            o.Einde();
            QVERIFY(o.eersteGeluid >= 0);
            muziekPiek = o.piek;
            piekNaBegin = o.piekFrame - o.eersteGeluid;
            qInfo("%s: peak %s at %.2f s, RMS %.2f dBFS over %.1f s", qPrintable(deuntje), qPrintable(Db(o.piek)),
                  piekNaBegin / 44100.0, o.RmsDbfs(), (o.laatsteGeluid - o.eersteGeluid + 1) / 44100.0);
        }

        // The louder effect over the loudest moment, in one real mix.
        const Effect& e = effecten_[0].piek >= effecten_[1].piek ? effecten_[0] : effecten_[1];
        SDL_RWops* rw = SDL_RWFromConstMem(e.wav.constData(), int(e.wav.size()));
        Opname o;
        QVERIFY(o.Begin());
        Mix_Chunk* klank = Mix_LoadWAV_RW(rw, 1);
        QVERIFY(klank);
        o.ZetKlaar(klank, kEffectKanaal, piekNaBegin - e.piekPlaats);
        MuziekSpeler speler;
        speler.ZetBestand(pad);
        speler.Speel();
        // Until the effect has ended; the rest of the tune does not matter.
        QVERIFY(Opname::WachtTot([&] {
            return (o.EffectNaEersteGeluid() >= 0 && o.NaEersteGeluid() > o.EffectNaEersteGeluid() + e.lengte) ||
                   speler.Toestand() == MuziekSpeler::kGestopt;
        }, 120000));
        speler.Stop();
        o.MeetStuk(o.EffectNaEersteGeluid(), e.lengte);
        o.Einde();
        Mix_FreeChunk(klank);
        qInfo("%s over %s at its loudest: peak %s, RMS %.2f dBFS while it sounds, %lld samples at full scale; "
              "peaks together at most %s",
              qPrintable(e.naam), qPrintable(deuntje), qPrintable(Db(o.piek)), o.StukRmsDbfs(), o.volleSchaal,
              qPrintable(Db(muziekPiek + e.piek)));

        for (const Effect& elk : effecten_)
            QVERIFY2(muziekPiek + elk.piek <= kHoogsteMix,
                     qPrintable(QStringLiteral("%1 (peak %2) over %3 (peak %4) can reach %5")
                                    .arg(elk.naam, Db(elk.piek), deuntje, Db(muziekPiek), Db(muziekPiek + elk.piek))));

        const qint64 effectBegin = o.EffectNaEersteGeluid();
        QVERIFY(effectBegin >= 0);
        QVERIFY2(effectBegin <= piekNaBegin && piekNaBegin < effectBegin + e.lengte,
                 "the effect must sound over the tune's loudest moment");
        QVERIFY2(o.piek < 32767, qPrintable(QStringLiteral("the mix reached full scale: %1").arg(Db(o.piek))));
        QVERIFY(o.piek <= kHoogsteMix);
    }
};

QTEST_MAIN(TstNiveau)
#include "tst_niveau.moc"
