// Setting up one exercise: the order of the letters, a line drawn from the 6-letter list and
// read from its start (the last line, the worst case), and the scrambled word.
#include "TestSteun.h"
#include "engine/Schudden.h"
#include "engine/Woordenlijst.h"
#include "engine/modRandomGetallen.h"

#include <QTest>

class BenchOefening : public QObject {
    Q_OBJECT
private slots:
    void volgendeOefening()
    {
        const QString map = QString::fromLocal8Bit(qgetenv("HUTSEL_SRC"));
        QVERIFY2(!map.isEmpty(), "set HUTSEL_SRC to the source folder");
        VasteRandom r;
        r.daarna = 1233.5f / 1235.0f; // line 1234
        modRandomGetallen getallen(r);
        QString woord;
        QBENCHMARK {
            const QStringList volgorde = MaakVolgorde(getallen, 6);
            const RegelKeuze k = KiesRegel(r, 6, map + QStringLiteral("/data"));
            const GelezenWoord g = LeesWoord(k.LijstPad, k.RegelNr);
            QVERIFY(g.ok);
            woord = SchudWoord(g.woord, volgorde, 6).woord;
        }
        QCOMPARE(woord.size(), 6);
    }
};

QTEST_GUILESS_MAIN(BenchOefening)
#include "bench_oefening.moc"
