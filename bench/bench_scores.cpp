// One cycle of the top 10 after a judged answer, as the score writer runs it on a real file: take
// the lock, read, enter the score, write (on the disk before the rename: fdatasync included), read
// back. (The game adds the start of the writer around it.) `ronde` is the usual QBENCHMARK average; `mediaan` times 201 single cycles and reports
// their median (and the 10th and 90th percentiles on the side).
#include "kern/KernBestand.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

namespace {

struct Bestand {
    QTemporaryDir map;
    QString pad = map.filePath(QStringLiteral("scores1.dat"));
    TopTienKern::Tabel tabel{};
    double punten = 0;

    Bestand()
    {
        QFile f(pad);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray("\"\",0,0\r\n").repeated(10)) != 80)
            qFatal("cannot write %s", qPrintable(pad));
    }

    // Every cycle enters a new best score, so every cycle moves all rows and writes them.
    bool Ronde()
    {
        TopTienKern::Bestand bestand(pad.toStdString());
        return bestand.Open() && !TopTienKern::Ronde(bestand, {"vriendje", ++punten, 1}, tabel) && tabel[1].score == punten;
    }
};

} // namespace

class BenchScores : public QObject {
    Q_OBJECT
private slots:
    void ronde()
    {
        Bestand b;
        QBENCHMARK {
            QVERIFY(b.Ronde());
        }
        QCOMPARE(b.tabel[1].score, b.punten);
    }

    void mediaan()
    {
        Bestand b;
        std::vector<qint64> tijden;
        QElapsedTimer klok;
        for (int i = 0; i < 201; ++i) {
            klok.start();
            QVERIFY(b.Ronde());
            tijden.push_back(klok.nsecsElapsed());
        }
        std::sort(tijden.begin(), tijden.end());
        const auto ms = [&](std::size_t i) { return tijden[i] / 1e6; };
        qInfo("one cycle: median %.3f ms, 10th percentile %.3f ms, 90th percentile %.3f ms", ms(100), ms(20), ms(180));
        QTest::setBenchmarkResult(ms(100), QTest::WalltimeMilliseconds);
    }
};

QTEST_GUILESS_MAIN(BenchScores)
#include "bench_scores.moc"
