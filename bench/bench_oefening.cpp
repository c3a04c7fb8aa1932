// Setting up one exercise: the order of the letters, a line drawn from the 6-letter list and
// read from its start (the last line, the worst case), and the scrambled word. And the worst a
// word list can do within the caps: no word can be scrambled and every line is as long as a line
// may be, so the main screen draws and reads anew until it gives up on the list.
#include "TestSteun.h"
#include "base/Grenzen.h"
#include "forms/frmHutsel.h"
#include "rules/Schudden.h"
#include "rules/Woordenlijst.h"
#include "rules/modRandomGetallen.h"

#include <QPushButton>
#include <QRadioButton>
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
            const GelezenWoord g = LeesWoord(k.LijstPad, k.RegelNr, 6);
            QVERIFY(g.ok);
            woord = SchudWoord(g.woord, volgorde, 6).woord;
        }
        QCOMPARE(woord.size(), 6);
    }

    void onschudbareLijst()
    {
        Omgeving o;
        // "aaaaaa" scrambles into itself whatever the order; the fields fill the line to the cap.
        const QString regel = QStringLiteral("aaaaaa|") + QString(Grenzen::kWoordRegelBytes - 7, u'x');
        o.SchrijfLijst(6, 1235, [&](int) { return regel; });
        o.random.daarna = 1234.5f / 1235.0f; // the last line: the most to read
        frmHutsel& f = frmHutsel::Get();
        f.opt3->setChecked(true);
        f.Toon();
        QBENCHMARK_ONCE {
            QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        }
        QCOMPARE(o.eindes, QList<int>{1});
        QVERIFY(o.dialogen.berichten.last().tekst.contains(QStringLiteral("geen enkel woord kan door elkaar gehaald worden")));
    }
};

QTEST_MAIN(BenchOefening)
#include "bench_oefening.moc"
