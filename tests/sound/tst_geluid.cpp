// The answer sounds as the pupil hears them: played whole before the message, only with sound
// on, and a game that goes on in silence when there is no sound device or no sound file.
#include "GeluidSteun.h"
#include "TestSteun.h"
#include "engine/frmHutsel.h"
#include "sound/Audio.h"
#include "sound/GeluidSpelen.h"
#include "sound/frmMuziek.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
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
    f.txtAntwoord->setText(goed ? f.txtWoord->text() : QStringLiteral("zzzz"));
    QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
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

        Opname opname;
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
        // The output holds the whole sound, sample for sample on both channels. SDL turns the
        // mono file into stereo through floating point, which may round a sample by one step.
        const QVector<qint16> wav = WavSamples(GeleverdBestand(QStringLiteral("Geluid/") + verwacht));
        const auto eerste = std::find_if(wav.begin(), wav.end(), [](qint16 s) { return s != 0; }) - wav.begin();
        const auto laatste = std::find_if(wav.rbegin(), wav.rend(), [](qint16 s) { return s != 0; }) - wav.rbegin();
        const qint64 lengte = wav.size() - eerste - laatste;
        QVERIFY(lengte > 20000);
        QCOMPARE(opname.laatsteGeluid - opname.eersteGeluid + 1, lengte);
        QVERIFY(opname.vanafEersteGeluid.size() >= 2 * lengte);
        for (qint64 i = 0; i < lengte; ++i) {
            const qint16 s = wav[eerste + i];
            const qint16 l = opname.vanafEersteGeluid[2 * i];
            const qint16 r = opname.vanafEersteGeluid[2 * i + 1];
            if (l != r || std::abs(l - s) > 1)
                QFAIL(qPrintable(QStringLiteral("sample %1 differs: %2 expected, %3 and %4 recorded")
                                     .arg(i)
                                     .arg(s)
                                     .arg(opname.vanafEersteGeluid[2 * i])
                                     .arg(opname.vanafEersteGeluid[2 * i + 1])));
        }
    }

    // Without a usable device the output falls back to the silent dummy driver: the answer is
    // judged, the sound "plays" in real time, the music starts, and nobody is told.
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
        QVERIFY2(klok.elapsed() < 5000, "the sound must end, even with no device");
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
        QVERIFY(klok.elapsed() < 2000);
        opname.Einde();
        QCOMPARE(opname.nietStil, 0);
    }
};

QTEST_MAIN(TstGeluid)
#include "tst_geluid.moc"
