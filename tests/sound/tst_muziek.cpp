// The background music: the start-up tune, the toggle, the music panel with its seven tunes
// played 20 times, and a game that goes on in silence when a tune is missing or broken.
#include "GeluidSteun.h"
#include "TestSteun.h"
#include "base/Grenzen.h"
#include "forms/frmHutsel.h"
#include "forms/frmMuziek.h"
#include "rules/Geluid.h"
#include "geluid/Audio.h"
#include "geluid/GeluidSpelen.h"

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtEndian>

#include <SDL_mixer.h>

#include <cstring>
#include <unistd.h>

namespace {

// One loud stroke; 0.4 s a time through.
QByteArray Tik()
{
    return MaakMidi({{0, kLuid}}, 400);
}

// A loud stroke that marks the beginning, then 20 soft ones 0.3 s apart: 6.3 s a time through.
QByteArray Maat()
{
    QList<Slag> slagen{{0, kLuid}};
    for (int i = 1; i <= 20; ++i)
        slagen.append({300 * i, kZacht});
    return MaakMidi(slagen, 6300);
}

// The same one-track tune without its end-of-track event (and the delta time before it); its
// track then ends with its length.
QByteArray ZonderSpoorEinde(const QByteArray& midi)
{
    qsizetype eind = midi.size() - 3;
    do
        --eind;
    while (midi[eind - 1] & 0x80);
    QByteArray zonder = midi.left(eind);
    const quint32 lengte = qFromBigEndian<quint32>(zonder.constData() + 18) - quint32(midi.size() - eind);
    qToBigEndian(lengte, zonder.data() + 18);
    return zonder;
}

// Files in memory holding a part of the SoundFont that the game still has open.
int KlankbankBestanden()
{
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        char doel[256] = {};
        if (::readlink(QFile::encodeName(fds.filePath(fd)).constData(), doel, sizeof doel - 1) > 0)
            n += std::strstr(doel, "hutsel-klankbank") != nullptr;
    }
    return n;
}

MuziekSpeler& Speler()
{
    return *frmMuziek::Get().MediaPlayer1;
}

bool WachtTotStil()
{
    return Opname::WachtTot([] { return Speler().Toestand() == MuziekSpeler::kGestopt; });
}

// The number of soft strokes between the first loud one and the next loud one.
int ZachteVoorTweedeBegin(const QList<Inzet>& inzetten)
{
    if (inzetten.isEmpty() || !inzetten.first().Luid())
        return -1;
    for (int i = 1; i < inzetten.size(); ++i)
        if (inzetten[i].Luid())
            return i - 1;
    return -1;
}

QString Volgorde(const QList<Inzet>& inzetten)
{
    QString s;
    for (const Inzet& i : inzetten)
        s += i.Luid() ? u'L' : u'z';
    return s;
}

} // namespace

class TstMuziek : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Audio::Sluit();
    }

    // Loading the hidden screen starts the start-up tune, and the start-up's own
    // start-toggle-toggle leaves it playing; the screen never shows.
    void opstartDeuntje()
    {
        Opname opname;
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("cooleys.mid"), GeleverdBestand(QStringLiteral("Geluid/cooleys.mid")));
        QVERIFY(opname.Begin());

        frmMuziek& scherm = frmMuziek::Get();
        QCOMPARE(scherm.Deuntje(), 7);
        QCOMPARE(scherm.txtMuziek->text(), QStringLiteral("7"));
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
        StartMuziek();
        WisselMuziek();
        WisselMuziek();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);

        QVERIFY(opname.WachtTot([&] { return opname.NietStilleFrames() > 2 * 44100; }));
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
        QVERIFY(!scherm.isVisible());
        QVERIFY(!scherm.windowHandle());
        opname.Einde();
        QVERIFY(opname.nietStil > 2 * 44100);
    }

    // The music icon is a switch to a screen reader: on while the music plays. (That a press
    // tells the reader is heard from the reader itself, end to end.)
    void icoonIsSchakelaar()
    {
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("cooleys.mid"), Maat());
        frmHutsel& f = frmHutsel::Get();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(f.imgMuziek);
        QCOMPARE(i->role(), QAccessible::CheckBox);
        QVERIFY(i->state().checkable);
        QVERIFY(i->state().checked);
        for (const bool aan : {false, true}) {
            f.imgMuziek->Druk();
            QCOMPARE(Speler().Toestand() == MuziekSpeler::kSpeelt, aan);
            QCOMPARE(bool(i->state().checked), aan);
        }
    }

    // How many times a tune plays: once when no count was set, 20 times after "O.K.".
    void aantalKeer_data()
    {
        QTest::addColumn<bool>("keuze");
        QTest::addColumn<int>("verwacht");
        QTest::newRow("toggle before any choice") << false << 1;
        QTest::newRow("chosen tune") << true << 20;
    }

    void aantalKeer()
    {
        QFETCH(bool, keuze);
        QFETCH(int, verwacht);

        Opname opname;
        Omgeving o;
        // No tune yet: loading the screen leaves the player stopped, with the start-up tune set.
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        if (keuze) {
            SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("highreel.mid"), Tik());
            frmMuziek::Get().KiesDeuntje(3);
            SpeelKeuze();
        } else {
            SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("cooleys.mid"), Tik());
            WisselMuziek();
        }
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
        QVERIFY(WachtTotStil());
        // The part of the SoundFont made for the tune lived only while the tune was loaded.
        QCOMPARE(KlankbankBestanden(), 0);

        opname.Einde();
        QCOMPARE(opname.inzetten.size(), verwacht);
        for (const Inzet& i : opname.inzetten)
            QVERIFY(i.Luid());
        // Evenly spaced, one time through after the other.
        for (int i = 1; i < opname.inzetten.size(); ++i)
            QVERIFY(qAbs(opname.inzetten[i].frame - opname.inzetten[i - 1].frame - 17640) <= 441);
    }

    // The toggle stops the music and starts the last set tune again from its beginning.
    void wisselen()
    {
        Opname opname;
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("pipeswed.mid"), Maat());
        QVERIFY(opname.Begin());
        SpeelKeuze();
        QVERIFY(opname.WachtTot([&] { return opname.Inzetten() >= 3; }));

        WisselMuziek();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        const qint64 stilVoorStop = opname.NietStilleFrames();
        // A stroke that began in the last mixed buffer is counted only once the audio after it
        // has come; the strokes are counted after a tenth of a second (more than a buffer) of it.
        QVERIFY(opname.WachtAudio(0.1));
        const int voorStop = opname.Inzetten();
        QVERIFY(opname.WachtAudio(1.5));
        QCOMPARE(opname.Inzetten(), voorStop);
        // At most the buffer that was being mixed when it stopped.
        QVERIFY(opname.NietStilleFrames() - stilVoorStop <= 2048);

        WisselMuziek();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
        QVERIFY(opname.WachtTot([&] { return opname.Inzetten() >= voorStop + 3; }));
        WisselMuziek();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);

        opname.Einde();
        const QList<Inzet>& inzetten = opname.inzetten;
        const int zacht = ZachteVoorTweedeBegin(inzetten);
        QVERIFY2(zacht >= 2 && zacht < 20, qPrintable(Volgorde(inzetten)));
        QVERIFY(inzetten.size() >= zacht + 3);
        // The pause lies between the cut-off first time and the new beginning.
        QVERIFY(inzetten[zacht + 1].frame - inzetten[zacht].frame > 44100);
        QVERIFY(!inzetten[zacht + 2].Luid());
    }

    // The music panel: the tune icon is off while the panel is open, an option alone changes
    // nothing, the toggle works meanwhile, and "O.K." closes the panel and plays the choice.
    void muziekPaneel()
    {
        Opname opname;
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("furelise2.mid"), Maat());
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt); // no start-up tune in this folder

        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        QVERIFY(f.fraMuziek->isVisible());
        QVERIFY(!f.imgMuziek2->isEnabled());
        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        QVERIFY(f.fraMuziek->isVisible());

        QTest::mouseClick(f.optMuziek[4], Qt::LeftButton);
        QCOMPARE(frmMuziek::Get().Deuntje(), 4);
        QCOMPARE(frmMuziek::Get().txtMuziek->text(), QStringLiteral("4"));
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        // The hidden box only shows the choice: what it holds is never played.
        frmMuziek::Get().txtMuziek->setText(QStringLiteral("1"));

        QTest::mouseClick(f.cmdMuziekKeuze, Qt::LeftButton);
        QVERIFY(!f.fraMuziek->isVisible());
        QVERIFY(f.imgMuziek2->isEnabled());
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);

        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        QTest::mouseClick(f.imgMuziek, Qt::LeftButton);
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        QTest::mouseClick(f.imgMuziek, Qt::LeftButton);
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
        QVERIFY(f.fraMuziek->isVisible());
        QVERIFY(o.dialogen.berichten.isEmpty());
    }

    // "O.K." while the chosen tune plays starts it again from its beginning.
    void okBeginOpnieuw()
    {
        Opname opname;
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("singingrain.mid"), Maat());
        QVERIFY(opname.Begin());
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        QTest::mouseClick(f.optMuziek[6], Qt::LeftButton);
        QTest::mouseClick(f.cmdMuziekKeuze, Qt::LeftButton);
        QVERIFY(opname.WachtTot([&] { return opname.Inzetten() >= 3; }));

        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        QTest::mouseClick(f.cmdMuziekKeuze, Qt::LeftButton);
        const int voor = opname.Inzetten();
        QVERIFY(opname.WachtTot([&] { return opname.Inzetten() >= voor + 3; }));
        WisselMuziek();

        opname.Einde();
        // A tune resumed where it stopped would come back to its loud stroke only after all
        // 20 soft ones.
        const int zacht = ZachteVoorTweedeBegin(opname.inzetten);
        QVERIFY2(zacht >= 2 && zacht < 20, qPrintable(Volgorde(opname.inzetten)));
    }

    // Each option plays its own tune file (only that file is there), "O.K." without a choice
    // plays tune 7, and every tune we ship sounds.
    void deuntjes_data()
    {
        QTest::addColumn<int>("optie");
        QTest::addColumn<QString>("bestand");
        QTest::newRow("no choice") << -1 << QStringLiteral("pipeswed.mid");
        QTest::newRow("optMuziek(0)") << 0 << QStringLiteral("duits.mid");
        QTest::newRow("optMuziek(1)") << 1 << QStringLiteral("wilucome.mid");
        QTest::newRow("optMuziek(2)") << 2 << QStringLiteral("ballet.mid");
        QTest::newRow("optMuziek(3)") << 3 << QStringLiteral("pipeswed.mid");
        QTest::newRow("optMuziek(4)") << 4 << QStringLiteral("furelise2.mid");
        QTest::newRow("optMuziek(5)") << 5 << QStringLiteral("highreel.mid");
        QTest::newRow("optMuziek(6)") << 6 << QStringLiteral("singingrain.mid");
    }

    void deuntjes()
    {
        QFETCH(int, optie);
        QFETCH(QString, bestand);

        Opname opname;
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), bestand, GeleverdBestand(QStringLiteral("Geluid/") + bestand));
        QVERIFY(opname.Begin());
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        if (optie >= 0)
            QTest::mouseClick(f.optMuziek[optie], Qt::LeftButton);
        QTest::mouseClick(f.cmdMuziekKeuze, Qt::LeftButton);
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
        QVERIFY(opname.WachtTot([&] { return opname.NietStilleFrames() > 44100; }));
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
    }

    // A missing or broken tune leaves the player stopped and the game running, unreported.
    void kapotDeuntje_data()
    {
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<bool>("bestaat");
        const QByteArray echt = GeleverdBestand(QStringLiteral("Geluid/cooleys.mid"));
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("dit is geen muziek\r\n") << true;
        QTest::newRow("a WAV") << GeleverdBestand(QStringLiteral("Geluid/goed.wav")) << true;
        QTest::newRow("header without a track") << echt.left(14) << true;
        QTest::newRow("cut off halfway") << echt.left(echt.size() / 2) << true;
        QByteArray rommel = echt.left(14) + QByteArray("MTrk\0\0\x01\x90", 8);
        rommel += QByteArray(400, '\xF7');
        QTest::newRow("garbage track") << rommel << true;
        QByteArray smpte = Tik();
        smpte[12] = char(0xE7); // 25 frames a second, which the player cannot time
        QTest::newRow("SMPTE timing") << smpte << true;
        QByteArray zonderKop = Tik();
        zonderKop.replace(0, 4, "MTHD");
        QTest::newRow("no MThd header") << zonderKop << true;
        // The synthesizer's player never finds a track behind a chunk of another kind.
        QTest::newRow("a chunk of another kind before the track")
            << echt.left(14) + QByteArray("XTRA\0\0\0\4abcd", 12) + echt.mid(14) << true;
    }

    void kapotDeuntje()
    {
        QFETCH(QByteArray, inhoud);
        QFETCH(bool, bestaat);

        Opname opname;
        Omgeving o;
        if (bestaat) {
            SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("cooleys.mid"), inhoud);
            SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("pipeswed.mid"), inhoud);
        }
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        WisselMuziek();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        SpeelKeuze();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);

        // The game itself goes on.
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        QTest::mouseClick(f.cmdMuziekKeuze, Qt::LeftButton);
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        QVERIFY(f.imgMuziek2->isEnabled());
        QVERIFY(o.dialogen.berichten.isEmpty());
        QVERIFY(o.eindes.isEmpty());
        opname.Einde();
        QCOMPARE(opname.nietStil, 0);
    }

    // What the synthesizer can read, it plays: bytes after the last track, a track that ends
    // with its length; and a tune as large as the cap, not one byte more.
    void speelbaarDeuntje_data()
    {
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<qint64>("grootte"); // zeros after the tune up to this size
        QTest::addColumn<bool>("speelt");
        const QByteArray tik = Tik();
        QTest::newRow("3 bytes after the last track") << tik + QByteArray("\r\n\x1A") << qint64(0) << true;
        QTest::newRow("16 bytes after the last track") << tik + QByteArray(16, '\xA5') << qint64(0) << true;
        QTest::newRow("a chunk of another kind after the last track")
            << tik + QByteArray("XTRA\0\0\0\2ok", 10) << qint64(0) << true;
        QTest::newRow("a track without its end-of-track event") << ZonderSpoorEinde(tik) << qint64(0) << true;
        QTest::newRow("zeros up to the cap") << tik << qint64(Grenzen::kMuziekBytes) << true;
        QTest::newRow("zeros to one byte over the cap") << tik << qint64(Grenzen::kMuziekBytes) + 1 << false;
    }

    void speelbaarDeuntje()
    {
        QFETCH(QByteArray, inhoud);
        QFETCH(qint64, grootte);
        QFETCH(bool, speelt);

        Opname opname;
        Omgeving o;
        // Loading the music screen without a tune leaves the player stopped.
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("cooleys.mid"), inhoud);
        if (grootte > 0) {
            QFile f(o.HuidigeMap() + QStringLiteral("/Geluid/cooleys.mid"));
            QVERIFY(f.resize(grootte));
        }
        WisselMuziek(); // the start-up tune, once through
        QCOMPARE(Speler().Toestand(), speelt ? MuziekSpeler::kSpeelt : MuziekSpeler::kGestopt);
        QVERIFY(WachtTotStil());
        opname.Einde();
        QCOMPARE(opname.inzetten.size(), speelt ? 1 : 0);
        if (speelt)
            QVERIFY(opname.inzetten.first().Luid());
    }

    // Files that are no tune leave the music off, at once and unreported.
    void vijandigDeuntje_data()
    {
        VijandigeRijen();
    }

    void vijandigDeuntje()
    {
        QFETCH(Vijandig, soort);
        Opname opname;
        Omgeving o;
        QVERIFY(QDir(o.HuidigeMap()).mkpath(QStringLiteral("Geluid")));
        for (const QString& naam : {QStringLiteral("cooleys.mid"), QStringLiteral("pipeswed.mid")})
            QVERIFY(MaakVijandig(soort, o.HuidigeMap() + QStringLiteral("/Geluid/") + naam));

        QElapsedTimer klok;
        klok.start();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt); // the start-up tune
        WisselMuziek();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        SpeelKeuze();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        QVERIFY2(klok.elapsed() < kHangMs, qPrintable(QStringLiteral("took %1 ms").arg(klok.elapsed())));
        QVERIFY(o.dialogen.berichten.isEmpty());
        QVERIFY(o.eindes.isEmpty());
        opname.Einde();
        QCOMPARE(opname.nietStil, 0);
    }

    // Choosing a tune that is not there while another plays leaves the player stopped and
    // silent.
    void ontbrekendeKeuze()
    {
        Opname opname;
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("pipeswed.mid"), Maat());
        QVERIFY(opname.Begin());
        SpeelKeuze();
        QVERIFY(opname.WachtTot([&] { return opname.Inzetten() >= 2; }));
        frmMuziek::Get().KiesDeuntje(1); // wilucome.mid is not there
        SpeelKeuze();
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kGestopt);
        const int inzetten = opname.Inzetten();
        QVERIFY(opname.WachtAudio(2.0));
        QCOMPARE(opname.Inzetten(), inzetten);
        QVERIFY(!Mix_PlayingMusic());
    }

    // The music neither stops nor pauses while an answer sound plays.
    void muziekSpeeltDoorTijdensEffect()
    {
        Opname opname;
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("pipeswed.mid"), Maat());
        QVERIFY(opname.Begin());
        SpeelKeuze();
        QVERIFY(opname.WachtTot([&] { return opname.Inzetten() >= 2; }));

        const QString data = QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data");
        SpeelGeluid(LaadGeluid(data, QStringLiteral("goed.wav")));
        QCOMPARE(Speler().Toestand(), MuziekSpeler::kSpeelt);
        QVERIFY(!Mix_PausedMusic());
        const int na = opname.Inzetten();
        QVERIFY(opname.WachtTot([&] { return opname.Inzetten() >= na + 2; }));
    }

    // Unloading the music screen stops its tune at once; loading it again starts afresh.
    void ontladen()
    {
        Opname opname;
        Omgeving o;
        SchrijfDeuntje(o.HuidigeMap(), QStringLiteral("pipeswed.mid"), Maat());
        QVERIFY(opname.Begin());
        frmMuziek::Get().KiesDeuntje(7);
        SpeelKeuze();
        QVERIFY(opname.WachtTot([&] { return opname.Inzetten() >= 1; }));
        QVERIFY(Mix_PlayingMusic());
        // A choice not yet played goes with the screen.
        frmMuziek::Get().KiesDeuntje(3);

        frmMuziek::Ontlaad();
        QVERIFY(!Mix_PlayingMusic());
        RuimOp();
        QVERIFY(!frmMuziek::IsGeladen());
        QCOMPARE(frmMuziek::Get().Deuntje(), 7);
        QCOMPARE(frmMuziek::Get().txtMuziek->text(), QStringLiteral("7"));
    }
};

QTEST_MAIN(TstMuziek)
#include "tst_muziek.moc"
