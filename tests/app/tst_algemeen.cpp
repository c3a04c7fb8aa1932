// How our text files become text: the two encodings, the line ends, and the one judgement of
// what is no text, with the way a message names such a character.
#include "KernSteun.h"
#include "base/Algemeen.h"

#include <QTest>

class TstAlgemeen : public QObject {
    Q_OBJECT
private slots:
    // Every byte of Windows-1252 as older copies of our data were written: Latin-1, except for
    // the typographic marks at 0x80 to 0x9F; the five codes the code page leaves open become the
    // control characters of the same number, which no reader takes for text.
    void windows1252()
    {
        static const char16_t hoog[32] = {
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        QByteArray alle(256, Qt::Uninitialized);
        QString verwacht(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b) {
            alle[b] = static_cast<char>(b);
            verwacht[b] = QChar(b >= 0x80 && b < 0xA0 ? hoog[b - 0x80] : char16_t(b));
        }
        const QString tekst = DecodeerWindows1252(alle);
        QCOMPARE(tekst.size(), 256);
        for (int b = 0; b < 256; ++b)
            QVERIFY2(tekst[b] == verwacht[b], qPrintable(QStringLiteral("byte %1: %2").arg(b, 2, 16).arg(TekenCode(tekst[b].unicode()))));
        for (const int open : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QVERIFY(IsGeenTekst(tekst[open].unicode()));
    }

    // UTF-8 when the whole file is valid UTF-8 (without its byte order mark), else Windows-1252.
    void decodeer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("UTF-8") << QByteArray("ru\xc3\xafne \xe2\x82\xac") << QString::fromUtf8("ruïne €");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf" "een") << QStringLiteral("een");
        QTest::newRow("Windows-1252") << QByteArray("ru\xefne \x80") << QString::fromUtf8("ruïne €");
        QTest::newRow("one bad byte makes all Windows-1252") << QByteArray("\xc3\xaf \xef") << QString::fromUtf8("Ã¯ ï");
    }
    void decodeer()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, tekst);
        QCOMPARE(DecodeerTekst(bytes), tekst);
    }

    void regels_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QStringList>("regels");
        QTest::newRow("CR LF") << "een\r\ntwee\r\n" << QStringList{"een", "twee"};
        QTest::newRow("CR alone") << "een\rtwee\r" << QStringList{"een", "twee"};
        QTest::newRow("LF alone, no last line end") << "een\ntwee" << QStringList{"een", "twee"};
        QTest::newRow("LF CR is two line ends") << "een\n\rtwee" << QStringList{"een", "", "twee"};
        QTest::newRow("empty lines count") << "\r\neen\r\n\r\n" << QStringList{"", "een", ""};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void regels()
    {
        QFETCH(QString, tekst);
        QFETCH(QStringList, regels);
        QCOMPARE(SplitsRegels(tekst), regels);
    }

    // What no pupil can read: the first such character, counted as a reader counts characters,
    // and its code as the messages give it.
    void geenTekst_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("positie"); // -1: all text
        QTest::addColumn<QString>("code");
        QTest::newRow("letters, tab, space") << QString::fromUtf8("één\tidee …") << -1 << "";
        QTest::newRow("outside the first plane") << QString::fromUtf8("a😀b") << -1 << "";
        QTest::newRow("NUL") << QStringLiteral("ab") + QChar(0) << 2 << "U+0000";
        QTest::newRow("line feed") << "a\nb" << 1 << "U+000A";
        QTest::newRow("C1 control") << QStringLiteral("a") + QChar(0x81) << 1 << "U+0081";
        QTest::newRow("zero width space") << QString::fromUtf8("a\u200Bb") << 1 << "U+200B";
        QTest::newRow("private use") << QString::fromUtf8("\uE000") << 0 << "U+E000";
        QTest::newRow("replacement mark") << QString::fromUtf8("a\uFFFD") << 1 << "U+FFFD";
        QTest::newRow("unassigned, after a pair") << QString::fromUtf8("😀") + QChar(0x0378) << 1 << "U+0378";
        QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << 1 << "U+D800";
        QTest::newRow("private use outside the first plane") << QString::fromUcs4(U"x\U000F0000") << 1 << "U+F0000";
    }
    void geenTekst()
    {
        QFETCH(QString, tekst);
        QFETCH(int, positie);
        QFETCH(QString, code);
        char32_t teken = 0;
        QCOMPARE(EersteGeenTekst(tekst, &teken), qsizetype(positie));
        if (positie >= 0) {
            QCOMPARE(TekenCode(teken), code);
            QCOMPARE(GeenTekstReden(teken), QStringLiteral("er staat een teken in dat geen tekst is (%1)").arg(code));
        }
    }
};

QTEST_GUILESS_MAIN(TstAlgemeen)
#include "tst_algemeen.moc"
