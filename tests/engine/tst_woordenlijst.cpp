// Drawing a line and reading its word from the lists.
#include "KernSteun.h"
#include "rules/Woordenlijst.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Checks the two steps that turn a random number into a word: KiesRegel picks a line number and a
// list path for a word length, and LeesWoord reads that line or gives a reason for refusing it. Qt
// Test runs each _data slot first and then its partner once per row, so the rows hold the cases
// and the partner holds the checks. The last pair measures how many bytes one read takes from a
// large list.
class TstWoordenlijst : public QObject {
    Q_OBJECT
private slots:
    void kiesRegel_data()
    {
        QTest::addColumn<int>("lengte");
        QTest::addColumn<QList<float>>("trekkingen");
        QTest::addColumn<int>("regel");
        QTest::addColumn<int>("getrokken");
        const float bijnaEen = 1.0f - 1.0f / 16777216.0f;
        QTest::newRow("4 first") << 4 << QList<float>{0.0f} << 1 << 1;
        QTest::newRow("4 last") << 4 << QList<float>{bijnaEen} << 377 << 1;
        QTest::newRow("5 last") << 5 << QList<float>{bijnaEen} << 738 << 1;
        QTest::newRow("6 last") << 6 << QList<float>{bijnaEen} << 1235 << 1;
        QTest::newRow("6 middle") << 6 << QList<float>{0.5f} << 618 << 1;
        // A draw of exactly 1 would give line n + 1: drawn again.
        QTest::newRow("1.0 redrawn") << 4 << QList<float>{1.0f, 1.0f, 0.25f} << 95 << 3;
    }
    void kiesRegel()
    {
        QFETCH(int, lengte);
        QFETCH(QList<float>, trekkingen);
        QFETCH(int, regel);
        QFETCH(int, getrokken);
        VasteRandom r;
        r.waarden = trekkingen;
        const RegelKeuze k = KiesRegel(r, lengte, QStringLiteral("/werk"));
        QCOMPARE(k.RegelNr, regel);
        QCOMPARE(r.getrokken, getrokken);
        QCOMPARE(k.LijstPad, QStringLiteral("/werk/Data/woorden%1letters.txt").arg(lengte));
    }

    // What a line gives, and why a list is broken at the line drawn. `reden` empty: a word.
    void leesWoord_data()
    {
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<int>("regel");
        QTest::addColumn<int>("lengte");
        QTest::addColumn<QString>("woord");
        QTest::addColumn<QString>("reden");
        QByteArray lijst;
        for (int i = 1; i <= 380; ++i)
            lijst += "w" + QByteArray::number(i) + "\r\n";
        QTest::newRow("first line") << lijst << 1 << 4 << "w1" << "";
        QTest::newRow("line 377") << lijst << 377 << 4 << "w377" << "";
        QTest::newRow("extra fields") << QByteArray("boom|de|x\r\nvis\r\n") << 1 << 4 << "boom" << "";
        // Nothing before the bar still counts as read: no reason and ok true, unlike the wholly
        // empty line further down, which is refused.
        QTest::newRow("leading bar") << QByteArray("|boom\r\n") << 1 << 4 << "" << "";
        QTest::newRow("kept as it is") << QByteArray("a\r\nKip \r\n") << 2 << 4 << "Kip " << "";
        QTest::newRow("no last line end") << QByteArray("a\r\nroos") << 2 << 4 << "roos" << "";
        QTest::newRow("last line ends in CR") << QByteArray("a\r\nroos\r") << 2 << 4 << "roos" << "";
        QTest::newRow("LF alone") << QByteArray("a\nroos\n") << 2 << 4 << "roos" << "";
        // The literal is in two parts because the b of boom is a hex digit and would be taken into
        // the escape before it.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "boom\r\n") << 1 << 4 << "boom" << "";
        QTest::newRow("utf-8") << QByteArray("ru\xc3\xafne\r\n") << 1 << 5 << QString::fromUtf8("ruïne") << "";
        // 0xEF followed by an n is not valid UTF-8, so the line is read as Windows-1252, where
        // that byte is ï.
        QTest::newRow("windows-1252") << QByteArray("ru\xefne\r\n") << 1 << 5 << QString::fromUtf8("ruïne") << "";
        // Each line is judged on its own bytes: the Windows line before does not make this one so.
        QTest::newRow("utf-8 after windows-1252") << QByteArray("ru\xefne\r\nru\xc3\xafne\r\n") << 2 << 5
                                                  << QString::fromUtf8("ruïne") << "";
        // The size is given because a QByteArray made from a plain C string would stop at the NUL
        // byte.
        QTest::newRow("fields not judged") << QByteArray("boom|\x01\xff\x00x\r\n", 11) << 1 << 4 << "boom" << "";
        QTest::newRow("shorter is answerable") << QByteArray("kat\r\n") << 1 << 4 << "kat" << "";
        QTest::newRow("spaces fit the list") << QByteArray("k a t\r\n") << 1 << 5 << "k a t" << "";
        QTest::newRow("too short") << QByteArray("a\r\nb\r\n") << 3 << 4 << "" << "het bestand heeft minder dan 3 regels";
        QTest::newRow("empty line") << QByteArray("a\r\n\r\nc\r\n") << 2 << 4 << "" << "regel 2 is leeg";
        QTest::newRow("empty file") << QByteArray() << 1 << 4 << "" << "het bestand heeft minder dan 1 regels";
        // Words no pupil can answer: the letters past the list's length are never shown, and
        // the answer box cannot take what is not text.
        QTest::newRow("10 letters") << QByteArray("boom\r\nolifantjes\r\n") << 2 << 4 << ""
                                    << "regel 2 kan niet beantwoord worden: \"olifantjes\" heeft 10 tekens, en een woord van deze lijst heeft er hoogstens 4";
        QTest::newRow("k a t in the 4 list") << QByteArray("k a t\r\n") << 1 << 4 << ""
                                             << "regel 1 kan niet beantwoord worden: \"k a t\" heeft 5 tekens";
        // The message shows the first 20 letters, but the count is that of the whole word.
        QTest::newRow("long word cut in the message") << QByteArray("abcdefghijklmnopqrstuvwxyz\r\n") << 1 << 6 << ""
                                                      << "\"abcdefghijklmnopqrst...\" heeft 26 tekens";
        QTest::newRow("tab") << QByteArray("bo\tm\r\n") << 1 << 4 << ""
                             << "regel 1 kan niet beantwoord worden: er staat een teken in dat geen tekst is (U+0009)";
        QTest::newRow("nul byte") << QByteArray("bo\0m\r\n", 6) << 1 << 4 << "" << "geen tekst is (U+0000)";
        // A CR belongs to the line end just before an LF or at the end of the file; here it is a
        // character of the word, and refused.
        QTest::newRow("CR inside") << QByteArray("bo\rm\r\n") << 1 << 4 << "" << "geen tekst is (U+000D)";
        QTest::newRow("unassigned windows byte") << QByteArray("bo\x81m\r\n") << 1 << 4 << "" << "geen tekst is (U+0081)";
        QTest::newRow("zero width space") << QByteArray("bo\xE2\x80\x8Bm\r\n") << 1 << 4 << "" << "geen tekst is (U+200B)";
        QTest::newRow("private use") << QByteArray("bo\xEE\x80\x80m\r\n") << 1 << 4 << "" << "geen tekst is (U+E000)";
        QTest::newRow("line too long") << QByteArray("a\r\nb\r\n") + QByteArray(300, 'c') + "\r\nd\r\n" << 4 << 4 << ""
                                       << "regel 3 is langer dan 256 bytes (een regel van een woordenlijst houdt één woord";
        // Five bytes replace five, so the line stays at 256 bytes and passes. The limit covers the
        // whole line with its further fields, not just the word.
        QTest::newRow("CR LF not counted") << QByteArray(256, 'x').replace(0, 5, "boom|") + "\r\n" << 1 << 4 << "boom" << "";
        QTest::newRow("one byte over") << QByteArray(257, 'x').replace(0, 5, "boom|") + "\r\n" << 1 << 4 << ""
                                       << "regel 1 is langer dan 256 bytes";
        // What lies past the drawn line is never looked at.
        QTest::newRow("garbage after the line") << QByteArray("boom\r\n") + QByteArray(100000, '\0') << 1 << 4 << "boom" << "";
    }
    void leesWoord()
    {
        QFETCH(QByteArray, inhoud);
        QFETCH(int, regel);
        QFETCH(int, lengte);
        QFETCH(QString, woord);
        QFETCH(QString, reden);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("lijst.txt"));
        SchrijfBestand(pad, inhoud);
        const GelezenWoord g = LeesWoord(pad, regel, lengte);
        // An empty reason is tested apart because every string contains the empty string, so an
        // unexpected reason would otherwise pass. A row may give just a part of the message.
        if (reden.isEmpty())
            QVERIFY2(g.reden.isEmpty(), qPrintable(g.reden));
        else
            QVERIFY2(g.reden.startsWith(reden) || g.reden.contains(reden), qPrintable(g.reden));
        QCOMPARE(g.ok, reden.isEmpty());
        if (g.ok)
            QCOMPARE(g.woord, woord);
    }

    // Each draw reads the list anew, but only up to the line drawn: a list of megabytes costs no
    // more than its first lines. (A file of gigabytes without a line end: tst_databestand.)
    void leestTotDeRegel_data()
    {
        QTest::addColumn<QString>("soort");
        QTest::addColumn<int>("regel");
        QTest::addColumn<qint64>("hoogstens");
        // One block of reading past the line is all the reader takes.
        QTest::newRow("4 MB of aaaa, line 377") << "aaaa" << 377 << qint64(377 * 6 + 4096);
        QTest::newRow("4 MB of aaaa, line 1") << "aaaa" << 1 << qint64(4096);
    }
    void leestTotDeRegel()
    {
        QFETCH(QString, soort);
        QFETCH(int, regel);
        QFETCH(qint64, hoogstens);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("woorden4letters.txt"));
        // 699050 lines of 6 bytes, just under 4 MB, written before the first count so that making
        // the file stays out of the measurement.
        SchrijfBestand(pad, QByteArray(soort.toLatin1() + "\r\n").repeated(4 * 1024 * 1024 / 6));
        const qint64 voor = GelezenDoorProces();
        const GelezenWoord g = LeesWoord(pad, regel, 4);
        const qint64 gelezen = GelezenDoorProces() - voor;
        QVERIFY2(gelezen <= hoogstens + 512, qPrintable(QString::number(gelezen))); // 512: reading /proc itself
        QVERIFY2(g.reden.isEmpty(), qPrintable(g.reden));
        QCOMPARE(g.woord, soort);
    }
};

QTEST_GUILESS_MAIN(TstWoordenlijst)
#include "tst_woordenlijst.moc"
