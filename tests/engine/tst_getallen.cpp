// The unique random numbers and the scrambler.
#include "KernSteun.h"
#include "rules/Schudden.h"
#include "rules/modRandomGetallen.h"

#include <QSet>
#include <QTest>

// Each test feeds the generator fixed draws through VasteRandom, so the outcome can be worked out
// by hand. The next value is (a x previous + c) modulo n, where n is the size of the range, and
// the low end of the range is added to it.
class TstGetallen : public QObject {
    Q_OBJECT
private slots:
    // The factors are the different primes of n. The multiplier is their product plus one, with an
    // extra factor 2 when n is a multiple of 4: for 100 that is 2 x 5 x 2 + 1 = 21, for 9 it is 3
    // + 1 = 4. The step shares no factor with n. Together these rules make the series pass through
    // all n values before it repeats.
    void parameters_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<qint32>>("factoren");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<double>("c");
        QTest::newRow("4") << 4 << QList<qint32>{2} << qint64(5) << 1.0;
        QTest::newRow("5") << 5 << QList<qint32>{5} << qint64(6) << 3.0;
        QTest::newRow("6") << 6 << QList<qint32>{2, 3} << qint64(7) << 1.0;
        QTest::newRow("8") << 8 << QList<qint32>{2} << qint64(5) << 3.0;
        QTest::newRow("9") << 9 << QList<qint32>{3} << qint64(4) << 5.0;
        QTest::newRow("100") << 100 << QList<qint32>{2, 5} << qint64(21) << 61.0;
    }
    void parameters()
    {
        QFETCH(int, n);
        QFETCH(QList<qint32>, factoren);
        QFETCH(qint64, a);
        QFETCH(double, c);
        VasteRandom r;
        modRandomGetallen m(r);
        // The parameters belong to a range size, so one number must be drawn before they can be
        // read.
        m.LcgGetal(0, n - 1);
        QCOMPARE(m.Bereik(), n);
        QCOMPARE(m.Factoren(), factoren);
        QCOMPARE(m.Vermenigvuldiger(), a);
        QCOMPARE(m.Stap(), c);
    }

    // The drawn start is not given out itself but goes through the formula first. For n = 5 and
    // start 0: 6 x 0 + 3 = 3, then 6 x 3 + 3 = 21, which is 1 modulo 5, then 9, which is 4. Some
    // rows run one past n to show the series coming round.
    void reeksen_data()
    {
        QTest::addColumn<int>("hoog");
        QTest::addColumn<float>("start");
        QTest::addColumn<QList<qint32>>("verwacht");
        QTest::newRow("n4 r0") << 3 << 0.0f << QList<qint32>{1, 2, 3, 0, 1};
        // 5 x 0.5 + 1 = 3.5 rounds to the even 4.
        QTest::newRow("n4 r0.5") << 3 << 0.5f << QList<qint32>{0, 1, 2, 3, 0};
        QTest::newRow("n5 r0") << 4 << 0.0f << QList<qint32>{3, 1, 4, 2, 0, 3};
        QTest::newRow("n6 r0") << 5 << 0.0f << QList<qint32>{1, 2, 3, 4, 5, 0};
        // 7 x 0.5 + 1 = 4.5 rounds to the even 4.
        QTest::newRow("n6 r0.5") << 5 << 0.5f << QList<qint32>{4, 5, 0, 1};
    }
    void reeksen()
    {
        QFETCH(int, hoog);
        QFETCH(float, start);
        QFETCH(QList<qint32>, verwacht);
        VasteRandom r;
        r.waarden = {start};
        modRandomGetallen m(r);
        QList<qint32> uit;
        for (int i = 0; i < verwacht.size(); ++i)
            uit << m.LcgGetal(0, hoog);
        QCOMPARE(uit, verwacht);
        QCOMPARE(r.getrokken, 1); // the start is drawn once per range size
    }

    // For every size from 2 to 200, n draws must give n different values, so a single repeat makes
    // the set too small. The range starts at 10 to check that the low end is added.
    void volledigePeriode()
    {
        for (int n = 2; n <= 200; ++n) {
            VasteRandom r;
            // A start that is not a whole number, as a real draw would mostly be.
            r.daarna = 0.37f;
            modRandomGetallen m(r);
            QSet<qint32> gezien;
            for (int i = 0; i < n; ++i)
                gezien.insert(m.LcgGetal(10, 10 + n - 1));
            QVERIFY2(gezien.size() == n, qPrintable(QStringLiteral("n = %1").arg(n)));
            QVERIFY(*std::min_element(gezien.begin(), gezien.end()) == 10);
        }
    }

    // Only the last range size is remembered: going back to an earlier size starts afresh.
    void andereGrootteTrektOpnieuw()
    {
        VasteRandom r;
        // One start for each change of size below.
        r.waarden = {0.0f, 0.5f, 0.0f};
        modRandomGetallen m(r);
        QCOMPARE(m.LcgGetal(0, 3), 1);
        QCOMPARE(m.LcgGetal(0, 4), 1); // 6 x 0.5 + 3 = 6, modulo 5
        QCOMPARE(m.LcgGetal(0, 3), 1); // not 2: a new start was drawn
        QCOMPARE(r.getrokken, 3);
    }

    void batch()
    {
        VasteRandom r;
        r.waarden = {0.0f};
        modRandomGetallen m(r);
        m.InitGetallen(0, 3);
        // A batch holds one number less than the range has values: three for 0 to 3. The fourth
        // call below therefore has to make a new batch.
        QCOMPARE(m.Reeks().size(), 3);
        QList<qint32> vier;
        for (int i = 0; i < 4; ++i)
            vier << m.VolgendGetal();
        // Three of the first batch, then the first of a fresh one: four consecutive values.
        QCOMPARE(vier, (QList<qint32>{1, 2, 3, 0}));
        // The fresh batch goes on from there.
        QCOMPARE(m.VolgendGetal(), 1);
    }

    // The order says which letter comes at each place, counted from 0. "appel" with 0, 3, 1, 4, 2
    // gives a, e, p, l, p; reading the order the other way round would give "aplpe". An index past
    // the end of the word adds no letter, as for "kat", and letters that the order does not
    // mention are left out, as in "zonnetje".
    void volgordeEnSchudden_data()
    {
        QTest::addColumn<QString>("woord");
        QTest::addColumn<QStringList>("volgorde");
        QTest::addColumn<QString>("geschud");
        QTest::newRow("boom") << "boom" << QStringList{"2", "3", "0", "1"} << "ombo";
        QTest::newRow("appel") << "appel" << QStringList{"0", "3", "1", "4", "2"} << "aeplp";
        QTest::newRow("school rotated 2") << "school" << QStringList{"2", "3", "4", "5", "0", "1"} << "hoolsc";
        QTest::newRow("letters not bytes") << QString::fromUtf8("ruïne") << QStringList{"2", "3", "4", "0", "1"}
                                           << QString::fromUtf8("ïneru");
        QTest::newRow("short word") << "kat" << QStringList{"3", "0", "1", "2"} << "kat";
        QTest::newRow("long word") << "zonnetje" << QStringList{"1", "0", "3", "2"} << "oznn";
    }
    void volgordeEnSchudden()
    {
        QFETCH(QString, woord);
        QFETCH(QStringList, volgorde);
        QFETCH(QString, geschud);
        const Geschud g = SchudWoord(woord, volgorde, volgorde.size());
        QCOMPARE(g.woord, geschud);
        // There is one entry per place of the order, even when the word is shorter: "kat" still
        // has four.
        QCOMPARE(g.letters.size(), volgorde.size());
    }

    // From word to word the start t moves on by 2 x (L - 1) values.
    void maakVolgordeOpeenvolgend_data()
    {
        QTest::addColumn<int>("lengte");
        QTest::addColumn<QStringList>("eerste");
        QTest::addColumn<QStringList>("tweede");
        // r = 0: t = c. L = 4: t = 1, then 3.
        QTest::newRow("4") << 4 << QStringList{"1", "2", "3", "0"} << QStringList{"3", "0", "1", "2"};
        // L = 5: t = 3, then 2.
        QTest::newRow("5") << 5 << QStringList{"3", "1", "4", "2", "0"} << QStringList{"2", "0", "3", "1", "4"};
        // L = 6: t = 1, then 5.
        QTest::newRow("6") << 6 << QStringList{"1", "2", "3", "4", "5", "0"} << QStringList{"5", "0", "1", "2", "3", "4"};
    }
    void maakVolgordeOpeenvolgend()
    {
        QFETCH(int, lengte);
        QFETCH(QStringList, eerste);
        QFETCH(QStringList, tweede);
        VasteRandom r;
        // Both orders come from this one generator. A new one for the second word would start over
        // and give the first order again.
        modRandomGetallen m(r);
        QCOMPARE(MaakVolgorde(m, lengte), eerste);
        QCOMPARE(MaakVolgorde(m, lengte), tweede);
    }
};

// Starts without a GUI application, so no display platform is needed. A test that uses widgets or
// pixmaps cannot be added here.
QTEST_GUILESS_MAIN(TstGetallen)
#include "tst_getallen.moc"
