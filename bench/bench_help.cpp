// One tick of the help scroll with the longest help text there may be: 3000 lines, every one
// placed, coloured and drawn, and the frame put on the screen; and with the largest, 1 MB in
// lines of 1000 characters. A tick has 100 ms.
// Run with -median 11 for the median of eleven runs.
#include "TestSteun.h"
#include "base/Grenzen.h"
#include "forms/frmHelp.h"

#include <QFile>
#include <QTest>
#include <QTimer>

class BenchHelp : public QObject {
    Q_OBJECT
private slots:
    void tik()
    {
        Omgeving o;
        QFile f(o.ProgrammaMap() + QStringLiteral("/Data/Help.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 1; i <= Grenzen::kHelpRegels; ++i)
            f.write("Regel " + QByteArray::number(i) + ": de letters van het woordje staan door elkaar.\r\n");
        f.close();

        frmHelp& h = frmHelp::Get();
        QVERIFY(o.dialogen.berichten.isEmpty());
        QCOMPARE(h.AantalRegels, qint16(Grenzen::kHelpRegels));
        h.Toon();
        // In the middle of a pass: the picture full of lines, thousands more above and below.
        h.Bovenkant = -600;
        QBENCHMARK {
            h.tmrVeld_Timer();
        }
        QVERIFY(h.tmrVeld->isActive());
    }

    // The most a help text may hold within its caps: 1 MB in lines of 1000 characters.
    void tikGrootsteUitleg()
    {
        Omgeving o;
        QFile f(o.ProgrammaMap() + QStringLiteral("/Data/Help.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray regel = QByteArray("de letters van het woordje staan door elkaar. ").repeated(22).left(Grenzen::kHelpRegelTekens);
        while (f.size() + regel.size() + 2 <= Grenzen::kHelpBytes)
            f.write(regel + "\r\n");
        f.close();

        frmHelp& h = frmHelp::Get();
        QVERIFY(o.dialogen.berichten.isEmpty());
        QVERIFY(h.AantalRegels > 1000);
        h.Toon();
        h.Bovenkant = -600;
        QBENCHMARK {
            h.tmrVeld_Timer();
        }
        QVERIFY(h.tmrVeld->isActive());
    }
};

QTEST_MAIN(BenchHelp)
#include "bench_help.moc"
