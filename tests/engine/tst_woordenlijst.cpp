// Drawing a line and reading its word from the lists.
#include "TestSteun.h"
#include "engine/Woordenlijst.h"

#include <QDir>
#include <QFile>
#include <QTest>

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

    void leesWoord_data()
    {
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<int>("regel");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("woord");
        QByteArray lijst;
        for (int i = 1; i <= 380; ++i)
            lijst += "w" + QByteArray::number(i) + "\r\n";
        QTest::newRow("first line") << lijst << 1 << true << "w1";
        QTest::newRow("line 377") << lijst << 377 << true << "w377";
        QTest::newRow("extra fields") << QByteArray("boom|de|x\r\nvis\r\n") << 1 << true << "boom";
        QTest::newRow("leading bar") << QByteArray("|boom\r\n") << 1 << true << "";
        QTest::newRow("kept as it is") << QByteArray("a\r\nKip \r\n") << 2 << true << "Kip ";
        QTest::newRow("no last line end") << QByteArray("a\r\nroos") << 2 << true << "roos";
        QTest::newRow("utf-8") << QByteArray("ru\xc3\xafne\r\n") << 1 << true << QString::fromUtf8("ruïne");
        QTest::newRow("windows-1252") << QByteArray("ru\xefne\r\n") << 1 << true << QString::fromUtf8("ruïne");
        QTest::newRow("too short") << QByteArray("a\r\nb\r\n") << 3 << false << "";
        QTest::newRow("empty line") << QByteArray("a\r\n\r\nc\r\n") << 2 << false << "";
        QTest::newRow("empty file") << QByteArray() << 1 << false << "";
    }
    void leesWoord()
    {
        QFETCH(QByteArray, inhoud);
        QFETCH(int, regel);
        QFETCH(bool, ok);
        QFETCH(QString, woord);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("lijst.txt"));
        QFile f(pad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhoud);
        f.close();
        const GelezenWoord g = LeesWoord(pad, regel);
        QCOMPARE(g.ok, ok);
        if (ok)
            QCOMPARE(g.woord, woord);
        else
            QVERIFY(!g.reden.isEmpty());
    }

    void ontbrekendeLijst()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("Data/woorden4letters.txt"));
        const GelezenWoord g = LeesWoord(pad, 1);
        QVERIFY(!g.ok);
        QVERIFY(g.reden.contains(QStringLiteral("bestaat niet")));
        QVERIFY(!QFile::exists(pad)); // reading never creates the list
    }
};

QTEST_GUILESS_MAIN(TstWoordenlijst)
#include "tst_woordenlijst.moc"
