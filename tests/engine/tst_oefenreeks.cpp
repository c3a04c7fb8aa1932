// The rules of a series without a screen: start, scramble, judge, end.
#include "KernSteun.h"
#include "rules/Oefenreeks.h"

#include <QTest>

namespace {
// Builds an order in the form NieuwWoord takes: a list of decimal strings, each a zero-based
// position in the word, so {1, 2, 3, 0} becomes "1", "2", "3", "0".
QStringList Volgorde(std::initializer_list<int> posities)
{
    QStringList lijst;
    for (int p : posities)
        lijst << QString::number(p);
    return lijst;
}
} // namespace

// Qt Test runs each slot once for every row of the _data slot of the same name. Each run makes its
// own Oefenreeks, so no row depends on another.
class TstOefenreeks : public QObject {
    Q_OBJECT
private slots:
    // A whole series, right and wrong answers by turns: a right one earns the level, a wrong one
    // nothing, and the series ends exactly at its last exercise. Starting again drops it all.
    void reeks_data()
    {
        QTest::addColumn<int>("niveau");
        QTest::addColumn<int>("aantal");
        QTest::newRow("4 letters, 10") << 1 << 10;
        QTest::newRow("5 letters, 20") << 2 << 20;
        QTest::newRow("6 letters, 30") << 3 << 30;
        QTest::newRow("6 letters, 10") << 3 << 10;
        QTest::newRow("4 letters, 30") << 1 << 30;
    }
    void reeks()
    {
        QFETCH(int, niveau);
        QFETCH(int, aantal);
        Oefenreeks r;
        r.Begin(qint16(niveau), qint16(aantal));
        QCOMPARE(r.Niveau(), qint16(niveau));
        QCOMPARE(r.AantalOef(), qint16(aantal));
        QCOMPARE(r.Punten(), qint16(0));
        QCOMPARE(r.OefeningNr(), qint16(0));
        QVERIFY(!r.Klaar());

        int goed = 0;
        for (int i = 1; i <= aantal; ++i) {
            // The order {1, 2, 3, 0} turns "boom" into "oomb", which differs from the word, so no
            // redraw is asked for and the answer can be judged at once.
            QVERIFY(!r.NieuwWoord(Volgorde({1, 2, 3, 0}), QStringLiteral("boom")));
            // Every third answer is wrong. The series of 10 and 20 therefore end on a right answer
            // and those of 30 on a wrong one, so the end is checked after both.
            const bool juist = i % 3 != 0;
            QCOMPARE(r.Beoordeel(juist ? QStringLiteral("boom") : QStringLiteral("mobo")), juist);
            goed += juist;
            QCOMPARE(r.OefeningNr(), qint16(i));
            // At level 3 with 30 exercises, 20 answers are right and the last total is 60.
            QCOMPARE(r.Punten(), qint16(niveau * goed));
            QCOMPARE(r.Klaar(), i == aantal);
        }

        // Begin is called on the same object, now finished and with points, so anything it failed
        // to reset would show here.
        r.Begin(2, 20);
        QCOMPARE(r.Punten(), qint16(0));
        QCOMPARE(r.OefeningNr(), qint16(0));
        QCOMPARE(r.Niveau(), qint16(2));
        QCOMPARE(r.AantalOef(), qint16(20));
        QVERIFY(!r.Klaar());
    }

    // Only the word itself is right: case and spaces count, nothing is trimmed.
    void beoordeel_data()
    {
        QTest::addColumn<QString>("woord");
        QTest::addColumn<QString>("antwoord");
        QTest::addColumn<bool>("juist");
        QTest::newRow("right") << "roos" << "roos" << true;
        QTest::newRow("wrong") << "roos" << "rose" << false;
        QTest::newRow("case differs") << "roos" << "Roos" << false;
        QTest::newRow("all capitals") << "roos" << "ROOS" << false;
        QTest::newRow("empty") << "roos" << "" << false;
        QTest::newRow("trailing space") << "roos" << "roos " << false;
        QTest::newRow("a word that ends in a space") << "b00 " << "b00 " << true;
        QTest::newRow("that space left out") << "b00 " << "b00" << false;
        QTest::newRow("the scramble") << "roos" << "osro" << false;
    }
    void beoordeel()
    {
        QFETCH(QString, woord);
        QFETCH(QString, antwoord);
        QFETCH(bool, juist);
        Oefenreeks r;
        r.Begin(3, 10);
        r.NieuwWoord(Volgorde({2, 3, 0, 1}), woord);
        QCOMPARE(r.Beoordeel(antwoord), juist);
        // Level 3 makes a right answer worth 3, so points that ignored the level would fail.
        QCOMPARE(r.Punten(), qint16(juist ? 3 : 0));
        QCOMPARE(r.OefeningNr(), qint16(1));
    }

    // The word is scrambled by the order drawn, the order and the letters kept in their boxes; a
    // scramble that equals the word must be drawn again. A word before it leaves nothing behind.
    void nieuwWoord_data()
    {
        QTest::addColumn<QStringList>("volgorde");
        QTest::addColumn<QString>("woord");
        QTest::addColumn<QString>("geschud");
        QTest::addColumn<QStringList>("letters");
        QTest::addColumn<bool>("opnieuw");
        // Place i of the scramble takes the letter at position order[i]: 2, 3, 0, 1 picks o, m, b,
        // o. The letters themselves stay listed in the order of the word.
        QTest::newRow("boom") << Volgorde({2, 3, 0, 1}) << "boom" << "ombo" << QStringList{"b", "o", "o", "m"} << false;
        // This order is not its own inverse, unlike {2, 3, 0, 1}: sending letter i to place
        // order[i] instead would give "aplpe".
        QTest::newRow("appel") << Volgorde({0, 3, 1, 4, 2}) << "appel" << "aeplp" << QStringList{"a", "p", "p", "e", "l"} << false;
        QTest::newRow("school by 2") << Volgorde({2, 3, 4, 5, 0, 1}) << "school" << "hoolsc"
                                     << QStringList{"s", "c", "h", "o", "o", "l"} << false;
        QTest::newRow("case kept") << Volgorde({1, 2, 3, 0}) << "Kaas" << "aasK" << QStringList{"K", "a", "a", "s"} << false;
        QTest::newRow("unchanged order") << Volgorde({0, 1, 2, 3}) << "roos" << "roos" << QStringList{"r", "o", "o", "s"} << true;
        // The order does change, but swapping the halves of "dada" gives "dada" again: the redraw
        // depends on the resulting text, not on the order.
        QTest::newRow("unchanged letters") << Volgorde({2, 3, 0, 1}) << "dada" << "dada" << QStringList{"d", "a", "d", "a"} << true;
        QTest::newRow("same letters, other case") << Volgorde({2, 3, 0, 1}) << "DaDa" << "DaDa" << QStringList{"D", "a", "D", "a"} << true;
        // Position 3 lies past the end of "ijs" and adds nothing, so 2, 0, 1 give "sij" and the
        // fourth letter box stays empty.
        QTest::newRow("shorter than the list's words") << Volgorde({2, 3, 0, 1}) << "ijs" << "sij" << QStringList{"i", "j", "s", ""} << false;
    }
    void nieuwWoord()
    {
        QFETCH(QStringList, volgorde);
        QFETCH(QString, woord);
        QFETCH(QString, geschud);
        QFETCH(QStringList, letters);
        QFETCH(bool, opnieuw);
        Oefenreeks r;
        r.Begin(1, 10);
        // A six-letter word first fills more boxes than most rows use, so a box that is not
        // cleared shows up below.
        QVERIFY(!r.NieuwWoord(Volgorde({5, 0, 1, 2, 3, 4}), QStringLiteral("wortel")));

        QCOMPARE(r.NieuwWoord(volgorde, woord), opnieuw);
        QCOMPARE(r.MoetOpnieuw(), opnieuw);
        QCOMPARE(r.Woord(), woord);
        QCOMPARE(r.GeschudWoord(), geschud);
        QCOMPARE(r.lstGetallen(), volgorde);
        // QStringList::value gives an empty string past the end of the list, so boxes beyond the
        // word's length must be empty.
        for (int k = 0; k < Oefenreeks::kVakken; ++k) {
            QCOMPARE(r.txtGetal(k), volgorde.value(k));
            QCOMPARE(r.txtLetter(k), letters.value(k));
        }
        // Drawing a word judges nothing.
        QCOMPARE(r.OefeningNr(), qint16(0));
        QCOMPARE(r.Punten(), qint16(0));
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TstOefenreeks)
#include "tst_oefenreeks.moc"
