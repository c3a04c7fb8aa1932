// Hostile data files, tried the way a player meets them: a pipe, a link to /dev/zero, a file of
// gigabytes, garbage, words no pupil can answer, a picture cut short, a folder. Each must end in
// one message that names the file and the true reason, and the program ends with status 1, at
// once: never a frozen screen.
#include "TestSteun.h"
#include "forms/frmEinde.h"
#include "forms/frmHelp.h"
#include "forms/frmHutsel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Every byte value in turn: NUL first, a line feed at every 256th byte.
QByteArray Reeks(qsizetype bytes)
{
    QByteArray b(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        b[i] = static_cast<char>(i % 256);
    return b;
}

// Random bytes with no line feed among them.
QByteArray Ruis(qsizetype bytes)
{
    QRandomGenerator gen(13);
    QByteArray b(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i) {
        char c = static_cast<char>(gen.bounded(256));
        b[i] = c == '\n' ? 'x' : c;
    }
    return b;
}

QByteArray Regels(const QByteArray& regel, int n)
{
    return (regel + "\r\n").repeated(n);
}

const QString kRegelGrens = QStringLiteral("een regel van een woordenlijst houdt één woord met hoogstens een paar velden erachter");
const QString kOnbeantwoordbaar = QStringLiteral("regel 340 kan niet beantwoord worden: ");

} // namespace

class TstVreemdeBestanden : public QObject {
    Q_OBJECT
private slots:
    void vreemdBestand_data()
    {
        QTest::addColumn<QString>("bestand"); // under the program folder, or "woorden..." under the working folder
        QTest::addColumn<QString>("fout");
        QTest::addColumn<QString>("reden"); // the start of the reason in the message

        // One row a kind of file for what the shared reader refuses: its reason reaches the
        // message, and the game ends. Every kind of refused file is tried in tst_databestand.
        const QString lijst = QStringLiteral("Data/woorden4letters.txt");
        QTest::newRow("word list: folder") << lijst << "map" << "het is geen gewoon bestand, maar een map";
        QTest::newRow("word list: sparse 8 GB") << lijst << "ijl8G" << "regel 1 is langer dan 256 bytes (" + kRegelGrens + ")";
        QTest::newRow("word list: garbage without line ends") << lijst << "ruis"
                                                              << "regel 1 is langer dan 256 bytes (" + kRegelGrens + ")";
        QTest::newRow("word list: garbage in lines") << lijst << "reeks"
                                                     << kOnbeantwoordbaar + "er staat een teken in dat geen tekst is (U+000B)";
        QTest::newRow("word list: 10 letters") << lijst << "olifantjes"
                                               << kOnbeantwoordbaar + "\"olifantjes\" heeft 10 tekens, en een woord van deze lijst heeft er hoogstens 4";
        QTest::newRow("word list: k a t") << lijst << "k a t"
                                          << kOnbeantwoordbaar + "\"k a t\" heeft 5 tekens, en een woord van deze lijst heeft er hoogstens 4";
        QTest::newRow("word list: 4 MB of aaaa") << lijst << "aaaa" << "geen enkel woord kan door elkaar gehaald worden";
        QTest::newRow("word list: too few lines") << lijst << "kort" << "het bestand heeft minder dan 340 regels";

        const QString help = QStringLiteral("Data/Help.txt");
        QTest::newRow("help: pipe") << help << "fifo" << "het is geen gewoon bestand, maar een pijp (fifo)";
        QTest::newRow("help: just over 1 MB on one line") << help << "1MB+1"
                                                          << "het bestand is groter dan 1 MB (een uitleg van 3000 regels is nooit zo groot)";
        QTest::newRow("help: 2000 characters on a line") << help << "2000"
                                                         << "regel 2 is langer dan 1000 tekens (zo'n regel past nooit in het venster van de uitleg)";
        QTest::newRow("help: 3001 lines") << help << "3001" << "de uitleg heeft meer dan 3000 regels";
        QTest::newRow("help: garbage") << help << "reeks"
                                       << "regel 1 kan niet getoond worden: er staat een teken in dat geen tekst is (U+0000)";

        const QString aquarel = QStringLiteral("Beeld/aquarel1.jpg");
        QTest::newRow("picture: link to /dev/zero") << aquarel << "nul" << "het is geen gewoon bestand, maar een apparaat";
        QTest::newRow("picture: cut inside its data") << aquarel << "afgebroken"
                                                      << "het plaatje is beschadigd (Corrupt JPEG data: premature end of data segment)";
        QTest::newRow("picture: damaged inside") << aquarel << "beschadigd"
                                                 << "het plaatje is beschadigd (Corrupt JPEG data: premature end of data segment)";
        QTest::newRow("picture: garbage") << aquarel << "reeks" << "het plaatje kan niet gelezen worden (";
        QTest::newRow("picture: 5000 pixels wide") << aquarel << "breed"
                                                   << "het plaatje is groter dan 4096 bij 4096 beeldpunten (zo groot is geen plaatje van het spel)";
        QTest::newRow("start picture: missing") << "Beeld/kasteel1.jpg" << "ontbreekt" << "het bestand bestaat niet";

        const QString hond = QStringLiteral("Beeld/hond.wmf");
        QTest::newRow("metafile: socket") << hond << "socket" << "het is geen gewoon bestand, maar een socket";
        QTest::newRow("metafile: sparse 1 GB") << hond << "ijl1G" << "het bestand is groter dan 4 MB (zo groot is geen tekening van het spel)";
    }
    void vreemdBestand()
    {
        QFETCH(QString, bestand);
        QFETCH(QString, fout);
        QFETCH(QString, reden);

        Omgeving o;
        o.KopieerData(QStringLiteral("Beeld/hond.wmf"));
        const bool lijst = bestand.contains(QStringLiteral("woorden"));
        const QString pad = QDir(lijst ? o.HuidigeMap() : o.ProgrammaMap()).filePath(bestand);
        if (fout.startsWith(u"ijl")) {
            const qint64 mb = fout == u"ijl8G" ? 8192 : 1024;
            MaakIjlBestand(pad, mb * 1024 * 1024);
        } else if (fout == u"ruis")
            SchrijfBestand(pad, Ruis(4096));
        else if (fout == u"reeks")
            SchrijfBestand(pad, Reeks(400 * 256));
        else if (fout == u"olifantjes" || fout == u"k a t")
            SchrijfBestand(pad, Regels(fout.toUtf8(), 377));
        else if (fout == u"aaaa")
            SchrijfBestand(pad, Regels("aaaa", 4 * 1024 * 1024 / 6));
        else if (fout == u"kort")
            SchrijfBestand(pad, Regels("boom", 339));
        else if (fout == u"1MB+1")
            SchrijfBestand(pad, QByteArray(1024 * 1024 + 1, 'a'));
        else if (fout == u"2000")
            SchrijfBestand(pad, "Uitleg\r\n" + QByteArray(2000, 'a') + "\r\n");
        else if (fout == u"3001") {
            QByteArray b;
            for (int i = 1; i <= 3001; ++i)
                b += "Regel " + QByteArray::number(i) + "\r\n";
            SchrijfBestand(pad, b);
        } else if (fout == u"afgebroken") {
            const QByteArray echt = GeleverdBestand(bestand);
            SchrijfBestand(pad, echt.left(echt.size() * 2 / 3));
        } else if (fout == u"beschadigd") {
            // Restart markers where the decoder expects none: it goes on, and only warns.
            QByteArray echt = GeleverdBestand(bestand);
            SchrijfBestand(pad, echt.replace(echt.size() / 2, 4, "\xFF\xD3\xFF\xD7"));
        } else if (fout == u"breed") {
            QImage beeld(5000, 8, QImage::Format_RGB32);
            beeld.fill(Qt::darkGreen);
            QVERIFY(beeld.save(pad, "JPG"));
        } else if (!MaakNietGewoon(fout, pad)) {
            QFAIL("unknown fault");
        }
        if (!lijst)
            o.SchrijfLijst(4, 377, [](int) { return QStringLiteral("boom"); });
        o.random.waarden = {0.0f, 0.99f}; // castle 1, then watercolour 1 comes first
        o.random.daarna = 0.9f;           // line 340 of the 4-letter list

        const qint64 voor = GelezenDoorProces();
        QElapsedTimer klok;
        klok.start();
        if (bestand.contains(QStringLiteral("Help"))) {
            frmHelp::Get();
        } else if (bestand.contains(QStringLiteral("hond"))) {
            frmEinde::Get();
        } else {
            frmHutsel& f = frmHutsel::Get();
            if (o.eindes.isEmpty()) {
                f.Toon();
                QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
            }
        }
        const qint64 ms = klok.elapsed();
        const qint64 gelezen = GelezenDoorProces() - voor;

        QCOMPARE(o.eindes, QList<int>{1});
        QCOMPARE(o.dialogen.berichten.size(), 1);
        const OpgenomenBericht& b = o.dialogen.berichten.first();
        QCOMPARE(b.icoon, Toolkit::Icoon::Fout);
        const QString begin = QStringLiteral("Het bestand ") + QDir::toNativeSeparators(pad) +
                              QStringLiteral(" kan niet gebruikt worden:\r\n") + reden;
        QVERIFY2(b.tekst.startsWith(begin), qPrintable(b.tekst));
        QVERIFY2(b.tekst.endsWith(QStringLiteral(".\r\n\r\nHutsel stopt nu.")), qPrintable(b.tekst));
        // A guard against hanging, not a measure of speed.
        QVERIFY2(ms < kHangMs, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        // Files of gigabytes, and /dev/zero, are not read: the most is the list of "aaaa", read
        // a block at a time up to line 340 for each of a thousand draws.
        QVERIFY2(gelezen < 5 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes").arg(gelezen)));
    }

    // The decoder is the judge of a JPEG: one that lacks only its two-byte end marker decodes
    // whole and without a warning, and is shown as it is.
    void jpegZonderEindmerk()
    {
        const QByteArray jpeg = GeleverdBestand(QStringLiteral("Beeld/aquarel1.jpg"));
        QVERIFY(jpeg.endsWith("\xFF\xD9"));
        QTemporaryDir map;
        const QString heel = map.filePath(QStringLiteral("heel.jpg"));
        const QString zonder = map.filePath(QStringLiteral("zonder.jpg"));
        SchrijfBestand(heel, jpeg);
        SchrijfBestand(zonder, jpeg.chopped(2));
        QString reden;
        const QImage beeld = Toolkit::LeesPlaatje(zonder, &reden);
        QVERIFY2(!beeld.isNull(), qPrintable(reden));
        QCOMPARE(beeld, Toolkit::LeesPlaatje(heel, nullptr));
    }

    // A picture is turned away by its size before a byte of it is read.
    void grootPlaatje_data()
    {
        QTest::addColumn<bool>("ijl");
        QTest::newRow("sparse 1 GB") << true;
        QTest::newRow("16 MB and a byte") << false;
    }
    void grootPlaatje()
    {
        QFETCH(bool, ijl);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("aquarel1.jpg"));
        if (ijl) {
            MaakIjlBestand(pad, qint64(1) << 30);
        } else {
            QByteArray jpeg = GeleverdBestand(QStringLiteral("Beeld/aquarel1.jpg"));
            SchrijfBestand(pad, jpeg + QByteArray(16 * 1024 * 1024 + 1 - jpeg.size(), '\0'));
        }
        const qint64 voor = GelezenDoorProces();
        QString reden;
        QVERIFY(Toolkit::LeesPlaatje(pad, &reden).isNull());
        QVERIFY(GelezenDoorProces() - voor < 512); // 512: reading /proc itself
        QCOMPARE(reden, QStringLiteral("het bestand is groter dan 16 MB (zo groot is geen plaatje van het spel)"));
    }
};

QTEST_MAIN(TstVreemdeBestanden)
#include "tst_vreemdebestanden.moc"
