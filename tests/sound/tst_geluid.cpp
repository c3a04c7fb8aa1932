// The answer sounds as the pupil hears them: played whole before the message, only with sound
// on, and a game that goes on in silence when there is no sound device or no sound file.
#include "GeluidSteun.h"
#include "TestSteun.h"
#include "forms/frmHutsel.h"
#include "forms/frmMuziek.h"
#include "geluid/Audio.h"
#include "geluid/GeluidSpelen.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

namespace {

void ZetSpelKlaar(Omgeving& o, bool metGeluiden)
{
    o.SchrijfLijst(4, 40, [](int i) { return QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0')); });
    o.KopieerData(QStringLiteral("Data/scores1.dat"));
    if (metGeluiden) {
        o.KopieerData(QStringLiteral("Geluid/goed.wav"));
        o.KopieerData(QStringLiteral("Geluid/fout.wav"));
    } else {
        QVERIFY(QDir(o.ProgrammaMap()).rmdir(QStringLiteral("Geluid")));
    }
}

void Beoordeel(frmHutsel& f, bool goed)
{
    f.txtAntwoord->setText(goed ? f.txtWoord : QStringLiteral("zzzz"));
    QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
}

void SchrijfGeluid(const Omgeving& o, const QString& naam, const QByteArray& inhoud)
{
    QFile f(QDir(o.ProgrammaMap()).filePath(QStringLiteral("Geluid/") + naam));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhoud), inhoud.size());
}

// The output holds the whole sound from its first to its last sounding sample, sample for
// sample on both channels. SDL turns a mono file into stereo through floating point, which may
// round a sample by one step.
void HoordeGeluid(const Opname& opname, const QVector<qint16>& wav)
{
    const auto eerste = std::find_if(wav.begin(), wav.end(), [](qint16 s) { return s != 0; }) - wav.begin();
    const auto laatste = std::find_if(wav.rbegin(), wav.rend(), [](qint16 s) { return s != 0; }) - wav.rbegin();
    const qint64 lengte = wav.size() - eerste - laatste;
    QVERIFY(lengte > 0);
    QCOMPARE(opname.laatsteGeluid - opname.eersteGeluid + 1, lengte);
    QVERIFY(opname.vanafEersteGeluid.size() >= 2 * lengte);
    for (qint64 i = 0; i < lengte; ++i) {
        const qint16 s = wav[eerste + i];
        const qint16 l = opname.vanafEersteGeluid[2 * i];
        const qint16 r = opname.vanafEersteGeluid[2 * i + 1];
        if (l != r || std::abs(l - s) > 1)
            QFAIL(qPrintable(QStringLiteral("sample %1 differs: %2 expected, %3 and %4 recorded").arg(i).arg(s).arg(l).arg(r)));
    }
}

} // namespace

class TstGeluid : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Audio::Sluit();
        qputenv("SDL_AUDIODRIVER", "disk");
    }

    void antwoord_data()
    {
        QTest::addColumn<bool>("goed");
        QTest::addColumn<bool>("geluidAan");
        QTest::addColumn<bool>("metGeluiden");
        QTest::addColumn<QString>("verwacht");
        QTest::newRow("right, sound on") << true << true << true << QStringLiteral("goed.wav");
        QTest::newRow("wrong, sound on") << false << true << true << QStringLiteral("fout.wav");
        QTest::newRow("right, sound off") << true << false << true << QString();
        QTest::newRow("wrong, sound off") << false << false << true << QString();
        QTest::newRow("right, no Geluid folder") << true << true << false << QString();
    }

    void antwoord()
    {
        QFETCH(bool, goed);
        QFETCH(bool, geluidAan);
        QFETCH(bool, metGeluiden);
        QFETCH(QString, verwacht);

        // Paced like a sound card: a sound cut off before its end shows the cut.
        Opname opname(Tempo::AlsApparaat);
        Omgeving o;
        ZetSpelKlaar(o, metGeluiden);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        f.chkGeluid->setChecked(geluidAan);
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);

        int spelendBijBericht = -1;
        o.dialogen.bijBericht = [&](const OpgenomenBericht&) {
            spelendBijBericht = Audio::IsOpen() ? Mix_Playing(-1) : 0;
        };
        Beoordeel(f, goed);
        QCOMPARE(o.dialogen.Titels(), QStringList{goed ? QStringLiteral("PRIMA !") : QStringLiteral("OEPS ! FOUT !")});
        QVERIFY(o.eindes.isEmpty());
        // The sound had ended when the message came.
        QCOMPARE(spelendBijBericht, 0);

        opname.Einde();
        if (verwacht.isEmpty()) {
            QCOMPARE(opname.nietStil, 0);
            return;
        }
        const QVector<qint16> wav = WavSamples(GeleverdBestand(QStringLiteral("Geluid/") + verwacht));
        QVERIFY(wav.size() > 20000);
        HoordeGeluid(opname, wav);
    }

    // Every run of the main screen's load handler reads both sounds anew: on "Nog eens" and
    // when the settings panel closes, as at the load itself. A sound file replaced in between is
    // what is held, and what the next answer plays.
    void geluidenBijElkeLading_data()
    {
        QTest::addColumn<bool>("nogEens");
        QTest::newRow("Nog eens") << true;
        QTest::newRow("settings panel closed") << false;
    }

    void geluidenBijElkeLading()
    {
        QFETCH(bool, nogEens);

        Opname opname(Tempo::AlsApparaat);
        Omgeving o;
        ZetSpelKlaar(o, true);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QCOMPARE(f.GeluidGoed, GeleverdBestand(QStringLiteral("Geluid/goed.wav")));
        QCOMPARE(f.GeluidFout, GeleverdBestand(QStringLiteral("Geluid/fout.wav")));

        const QVector<qint16> nieuwGoed = Sinus(660, 200, 6000);
        const QVector<qint16> nieuwFout = Sinus(330, 250, 6000);
        SchrijfGeluid(o, QStringLiteral("goed.wav"), MaakWav(nieuwGoed));
        SchrijfGeluid(o, QStringLiteral("fout.wav"), MaakWav(nieuwFout));
        if (nogEens) {
            f.chkGeluid->setChecked(false);
            QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
            for (int i = 0; i < 10; ++i)
                Beoordeel(f, false);
            QVERIFY(f.cmdOpnieuw->isVisible());
            // The old sounds are held until the handler runs again.
            QCOMPARE(f.GeluidGoed, GeleverdBestand(QStringLiteral("Geluid/goed.wav")));
            QTest::mouseClick(f.cmdOpnieuw, Qt::LeftButton);
        } else {
            QTest::mouseClick(f.imgInstellen, Qt::LeftButton);
            QTest::mouseClick(f.cmdInstellen, Qt::LeftButton);
        }
        QCOMPARE(f.GeluidGoed, MaakWav(nieuwGoed));
        QCOMPARE(f.GeluidFout, MaakWav(nieuwFout));

        f.chkGeluid->setChecked(true);
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        Beoordeel(f, true);
        QVERIFY(o.eindes.isEmpty());
        opname.Einde();
        HoordeGeluid(opname, nieuwGoed);
    }

    // A sound file that is no sound leaves the answer silent, judged at once and unreported:
    // nothing waits on a pipe or reads on and on, neither at the load nor at the answer.
    void vijandigGeluid_data()
    {
        VijandigeRijen();
    }

    void vijandigGeluid()
    {
        QFETCH(Vijandig, soort);
        Opname opname;
        Omgeving o;
        ZetSpelKlaar(o, false);
        QVERIFY(QDir(o.ProgrammaMap()).mkpath(QStringLiteral("Geluid")));
        for (const QString& naam : {QStringLiteral("goed.wav"), QStringLiteral("fout.wav")})
            QVERIFY(MaakVijandig(soort, o.ProgrammaMap() + QStringLiteral("/Geluid/") + naam));

        QElapsedTimer klok;
        klok.start();
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        Beoordeel(f, true);
        Beoordeel(f, false);
        QVERIFY2(klok.elapsed() < kHangMs, qPrintable(QStringLiteral("took %1 ms").arg(klok.elapsed())));
        QCOMPARE(o.dialogen.Titels(), (QStringList{QStringLiteral("PRIMA !"), QStringLiteral("OEPS ! FOUT !")}));
        QVERIFY(o.eindes.isEmpty());
        opname.Einde();
        QCOMPARE(opname.nietStil, 0);
    }

    // Without a usable device the output falls back to the silent dummy driver: the answer is
    // judged without waiting for a sound nobody hears, the music starts, and nobody is told.
    void geenApparaat_data()
    {
        QTest::addColumn<QByteArray>("stuurprogramma");
        QTest::addColumn<bool>("bestandInOntbrekendeMap");
        QTest::newRow("unknown driver") << QByteArray("geen-zulk-stuurprogramma") << false;
        QTest::newRow("device that will not open") << QByteArray("disk") << true;
    }

    void geenApparaat()
    {
        QFETCH(QByteArray, stuurprogramma);
        QFETCH(bool, bestandInOntbrekendeMap);

        Opname opname;
        qputenv("SDL_AUDIODRIVER", stuurprogramma);
        if (bestandInOntbrekendeMap)
            qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(opname.BestandPad() + QStringLiteral("-map/ontbreekt/uit.raw")));
        Omgeving o;
        ZetSpelKlaar(o, true);
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("cooleys.mid"), MaakMidi({{0, kLuid}}, 400));

        frmMuziek& muziek = frmMuziek::Get();
        QCOMPARE(Audio::HuidigFormaat().stuurprogramma, QStringLiteral("dummy"));
        QCOMPARE(muziek.MediaPlayer1->Toestand(), MuziekSpeler::kSpeelt);

        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QElapsedTimer klok;
        klok.start();
        Beoordeel(f, true);
        QVERIFY2(klok.elapsed() < kHangMs, "the sound must end, even with no device");
        QCOMPARE(o.dialogen.Titels(), QStringList{QStringLiteral("PRIMA !")});
        QVERIFY(o.eindes.isEmpty());
        QVERIFY(!QFile::exists(opname.BestandPad()));
    }

    // Playing the silent sound opens no output at all.
    void stilGeluidOpentNiets()
    {
        Opname opname;
        SpeelGeluid(QByteArray());
        QVERIFY(!Audio::IsOpen());
        QVERIFY(!QFile::exists(opname.BestandPad()));
    }

    // Bytes that are no sound play nothing and are not reported.
    void onspeelbaarGeluid()
    {
        Opname opname;
        QElapsedTimer klok;
        klok.start();
        SpeelGeluid(QByteArray("RIFF\x10\0\0\0WAVEfmt niets bruikbaars", 33));
        SpeelGeluid(GeleverdBestand(QStringLiteral("Geluid/goed.wav")).left(44));
        QVERIFY(klok.elapsed() < kHangMs);
        opname.Einde();
        QCOMPARE(opname.nietStil, 0);
    }
};

QTEST_MAIN(TstGeluid)
#include "tst_geluid.moc"
