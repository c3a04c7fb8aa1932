// The rules of the scrolling help text, without a window: colour by height, where a line
// stands, when a pass is over, the gradient's bands and reading the help file.
#include "KernSteun.h"
#include "rules/HelpScroll.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Each line gets its own CR LF, the last one too, so Regels(2) is "Regel 1\r\nRegel 2\r\n". A row
// that wants an unfinished last line has to chop two bytes off.
QByteArray Regels(int n)
{
    QByteArray b;
    for (int i = 1; i <= n; ++i)
        b += "Regel " + QByteArray::number(i) + "\r\n";
    return b;
}
}

// Reads the bytes as the help screen reads its Help.txt.
static GelezenHelp LeesAlsHelpTekst(const QByteArray& inhoud)
{
    // The folder and its file vanish when this function returns, so each row starts with a fresh
    // Help.txt.
    QTemporaryDir map;
    QFile f(map.filePath(QStringLiteral("Help.txt")));
    // QVERIFY returns without a value and so cannot be used in a function that returns one; qFatal
    // stops the run instead of letting a half-written fixture be judged.
    if (!f.open(QIODevice::WriteOnly) || f.write(inhoud) != inhoud.size())
        qFatal("cannot write the help text fixture");
    // Closing flushes the buffered bytes. Without it the reader, which opens the file by its path,
    // could find it empty or cut short.
    f.close();
    return LeesHelpTekst(f.fileName());
}

class TstHelpRegels : public QObject {
    Q_OBJECT
private slots:
    void kleur_data()
    {
        QTest::addColumn<float>("y");
        QTest::addColumn<quint32>("kleur");
        QTest::newRow("ver onder") << 400.0f << 0xFFFFFFu;
        QTest::newRow("245") << 245.0f << 0xFFFFFFu;
        // Below 245 the fade starts, but red and green are already full up to 235.
        QTest::newRow("244") << 244.0f << 0xFFFFFFu;
        QTest::newRow("235") << 235.0f << 0xFFFFFFu;
        QTest::newRow("234") << 234.0f << 0xFEFEFFu;
        // Red and green follow y * 255 / 235, rounded to nearest: 150 gives 162.77, so 163 or
        // 0xA3, and 31 gives 33.64, so 34 or 0x22. Blue stays full all the while.
        QTest::newRow("midden") << 150.0f << 0xA3A3FFu; // 162.77
        QTest::newRow("31") << 31.0f << 0x2222FFu;
        // The fade does not run out to black by itself: at 30 the same sum would still give 33.
        // The colour drops to black in one step here.
        QTest::newRow("30") << 30.0f << 0x000000u;
        QTest::newRow("boven de rand") << -40.0f << 0x000000u;
    }
    void kleur()
    {
        QFETCH(float, y);
        QFETCH(quint32, kleur);
        // Compared as hexadecimal text, so that a failure prints the colours in the form used in
        // the table.
        QCOMPARE(QString::number(RegelKleur(y), 16), QString::number(kleur, 16));
    }

    void plaatsEnEinde_data()
    {
        QTest::addColumn<qint32>("i");
        QTest::addColumn<qint32>("bovenkant");
        QTest::addColumn<qint16>("aantal");
        QTest::addColumn<float>("y");
        QTest::addColumn<bool>("voorbij");
        // A line stands at bovenkant + 18 * i with i counted from 1: 281 + 18 = 299, and 317 for
        // the second line.
        QTest::newRow("eerste regel bij de start") << 1 << 281 << qint16(1) << 299.0f << false;
        QTest::newRow("tweede regel 18 lager") << 2 << 281 << qint16(2) << 317.0f << false;
        // A pass is over only when the last line (i equal to aantal) is above -25. Exactly -25 is
        // still too early, and at -26 a line with another one after it does not end the pass.
        QTest::newRow("laatste regel op -25") << 1 << -43 << qint16(1) << -25.0f << false;
        QTest::newRow("laatste regel op -26") << 1 << -44 << qint16(1) << -26.0f << true;
        QTest::newRow("niet de laatste op -26") << 1 << -44 << qint16(2) << -26.0f << false;
        // The longest text allowed: -54026 + 3000 * 18 = -26. The top lies far outside 16 bits
        // here, which is why that column is qint32 while the count fits in a qint16.
        QTest::newRow("3000 regels") << 3000 << -54026 << qint16(3000) << -26.0f << true;
    }
    void plaatsEnEinde()
    {
        QFETCH(qint32, i);
        QFETCH(qint32, bovenkant);
        QFETCH(qint16, aantal);
        QFETCH(float, y);
        QFETCH(bool, voorbij);
        const float berekend = RegelY(i, bovenkant, 12.0);
        QCOMPARE(berekend, y);
        QCOMPARE(RondeVoorbij(berekend, i, aantal), voorbij);
    }

    // Blue at the top falling evenly to black at the bottom, a band every 5 units.
    void verloop()
    {
        // 4215 / 5 = 843 steps, and the band at 0 comes on top of that: 844.
        const QList<VerloopBand> banden = VerloopBanden(4215);
        QCOMPARE(banden.size(), 844);
        QCOMPARE(banden.first().y, qint16(0));
        QCOMPARE(banden.first().blauw, 255);
        QCOMPARE(banden.last().y, qint16(4215));
        QCOMPARE(banden.last().blauw, 0);
        // 1275 / 4215 per band: 0.3025, so a third of the way down the level is 255 - 85.
        QCOMPARE(banden[281].blauw, 170);
        // The level falls by less than one per band, so neighbours are equal or differ by one. A
        // larger jump would show as a stripe, a rise as a lighter band in the fall.
        for (int k = 1; k < banden.size(); ++k) {
            QCOMPARE(banden[k].y - banden[k - 1].y, 5);
            QVERIFY(banden[k].blauw <= banden[k - 1].blauw);
            QVERIFY(banden[k - 1].blauw - banden[k].blauw <= 1);
        }
        // No height means no bands at all, not the single band at 0 that counting steps plus one
        // would give.
        QVERIFY(VerloopBanden(0).isEmpty());
    }

    void lezen_data()
    {
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<QStringList>("regels");
        QTest::newRow("CR LF") << QByteArray("een\r\ntwee\r\n") << QStringList{"een", "twee"};
        QTest::newRow("alleen CR") << QByteArray("een\rtwee\r") << QStringList{"een", "twee"};
        QTest::newRow("alleen LF") << QByteArray("een\ntwee") << QStringList{"een", "twee"};
        // A line break ends a line and does not open a new one: the last CR LF CR LF closes "twee"
        // and then one empty line, not two.
        QTest::newRow("lege regels tellen mee") << QByteArray("een\r\n\r\ntwee\r\n\r\n") << QStringList{"een", "", "twee", ""};
        // These bytes are not valid UTF-8, so they are read as Windows-1252, where E9 is é and 85
        // the ellipsis.
        QTest::newRow("Windows-1252") << QByteArray("\xe9\xe9n idee\x85\r\n") << QStringList{QString::fromUtf8("één idee…")};
        QTest::newRow("UTF-8 met BOM") << QByteArray("\xef\xbb\xbf\xc3\xa9\xc3\xa9n\r\n") << QStringList{QString::fromUtf8("één")};
        // An empty file is read successfully with no lines; lezen() requires ok for this row as
        // well.
        QTest::newRow("leeg") << QByteArray() << QStringList{};
    }
    void lezen()
    {
        QFETCH(QByteArray, inhoud);
        QFETCH(QStringList, regels);
        const GelezenHelp help = LeesAlsHelpTekst(inhoud);
        QVERIFY(help.ok);
        QCOMPARE(help.regels, regels);
    }

    // The caps: 3000 lines, each at most 1000 characters, at most 1 MB, and text throughout.
    void grenzen_data()
    {
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<int>("aantal"); // lines read; unused when there is a reason
        QTest::addColumn<QString>("reden");
        QTest::newRow("3000 regels") << Regels(3000) << 3000 << "";
        QTest::newRow("3000 zonder laatste regeleinde") << Regels(3000).chopped(2) << 3000 << "";
        QTest::newRow("3001 regels") << Regels(3001) << 0 << "de uitleg heeft meer dan 3000 regels";
        // The extra CR LF is an empty line number 3001, and empty lines count towards the cap.
        QTest::newRow("3000 en een lege regel") << Regels(3000) + "\r\n" << 0 << "de uitleg heeft meer dan 3000 regels";
        QTest::newRow("1000 tekens") << QByteArray(1000, 'x') << 1 << "";
        // The long line comes third, so the message has to carry the right line number and not
        // just the complaint.
        QTest::newRow("1001 tekens") << QByteArray("een\r\ntwee\r\n") + QByteArray(1001, 'x') << 0
                                     << "regel 3 is langer dan 1000 tekens (zo'n regel past nooit in het venster van de uitleg)";
        // Characters are counted, not bytes.
        QTest::newRow("1000 tekens in 2000 bytes") << QByteArray("\xc3\xa9").repeated(1000) << 1 << "";
        QByteArray megabyte = QByteArray(998, 'x').append("\r\n").repeated(1048) + QByteArray(576, 'x');
        QTest::newRow("1 MB") << megabyte << 1049 << "";
        QTest::newRow("1 MB en een byte") << megabyte + "x" << 0
                                          << "het bestand is groter dan 1 MB (een uitleg van 3000 regels is nooit zo groot)";
        QTest::newRow("tab") << QByteArray("een\ttwee\r\n") << 1 << "";
        // The literal is split because a hexadecimal escape takes every hex digit that follows it:
        // unsplit, the two letters e would become part of the number.
        QTest::newRow("stuurteken") << QByteArray("een\r\ntw\x01" "ee\r\n") << 0
                                    << "regel 2 kan niet getoond worden: er staat een teken in dat geen tekst is (U+0001)";
        // The length is given because the constructor would otherwise stop at the zero byte and
        // keep only "een".
        QTest::newRow("nul-byte") << QByteArray("een\0twee", 8) << 0
                                  << "regel 1 kan niet getoond worden: er staat een teken in dat geen tekst is (U+0000)";
        QTest::newRow("onbekende Windows-code") << QByteArray("\xe9\xe9n \x81\r\n") << 0
                                                << "regel 1 kan niet getoond worden: er staat een teken in dat geen tekst is (U+0081)";
    }
    void grenzen()
    {
        QFETCH(QByteArray, inhoud);
        QFETCH(int, aantal);
        QFETCH(QString, reden);
        const GelezenHelp help = LeesAlsHelpTekst(inhoud);
        // The reason goes first, so that a wrongly refused file fails with its message in the
        // output instead of a bare false.
        QCOMPARE(help.reden, reden);
        QCOMPARE(help.ok, reden.isEmpty());
        // A refused file must hand over no lines at all, not the ones read before the fault.
        QCOMPARE(help.regels.size(), help.ok ? aantal : 0);
    }

};

QTEST_GUILESS_MAIN(TstHelpRegels)
#include "tst_helpregels.moc"
