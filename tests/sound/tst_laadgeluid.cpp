// Reading a sound file into memory: chunks of 1024 bytes, spaces trimmed at both ends, and any
// failure giving the silent sound.
#include "GeluidSteun.h"
#include "app/Grenzen.h"
#include "sound/Geluid.h"
#include "app/DataBestand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Bytes of every value, spaces and zeros included, that neither start nor end with a space.
QByteArray Bytes(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 37 + 11) % 256);
    if (n > 0) {
        b[0] = 'R';
        b[n - 1] = '\0';
    }
    return b;
}

enum class Soort { Bestand, GeenBestand, GeenMap, MapMetDezeNaam };

} // namespace

Q_DECLARE_METATYPE(Soort)

class TstLaadGeluid : public QObject {
    Q_OBJECT
private slots:
    void laden_data()
    {
        QTest::addColumn<Soort>("soort");
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<QByteArray>("verwacht");

        const QByteArray spaties40(40, ' ');
        QTest::newRow("1000 bytes: one short read") << Soort::Bestand << Bytes(1000) << Bytes(1000);
        QTest::newRow("1024 bytes: a full read, then an empty one") << Soort::Bestand << Bytes(1024) << Bytes(1024);
        QTest::newRow("exactly 2048 bytes") << Soort::Bestand << Bytes(2048) << Bytes(2048);
        QTest::newRow("2049 bytes") << Soort::Bestand << Bytes(2049) << Bytes(2049);
        QTest::newRow("empty file") << Soort::Bestand << QByteArray() << QByteArray();
        QTest::newRow("trailing spaces") << Soort::Bestand << Bytes(300) + spaties40 << Bytes(300);
        QTest::newRow("trailing spaces across a chunk edge")
            << Soort::Bestand << Bytes(1010) + spaties40 << Bytes(1010);
        QTest::newRow("leading spaces") << Soort::Bestand << spaties40 + Bytes(300) << Bytes(300);
        QTest::newRow("spaces and zeros inside stay")
            << Soort::Bestand << QByteArray("RI FF\0\0 \0 x", 11) << QByteArray("RI FF\0\0 \0 x", 11);
        QTest::newRow("only spaces are trimmed, not other blanks")
            << Soort::Bestand << QByteArray(" \tRIFF\r\n ") << QByteArray("\tRIFF\r\n");
        QTest::newRow("nothing but spaces") << Soort::Bestand << QByteArray(3000, ' ') << QByteArray();
        QTest::newRow("no such file") << Soort::GeenBestand << QByteArray() << QByteArray();
        QTest::newRow("no Geluid folder") << Soort::GeenMap << QByteArray() << QByteArray();
        QTest::newRow("a folder by that name") << Soort::MapMetDezeNaam << QByteArray() << QByteArray();
    }

    void laden()
    {
        QFETCH(Soort, soort);
        QFETCH(QByteArray, inhoud);
        QFETCH(QByteArray, verwacht);

        QTemporaryDir programma;
        QDir map(programma.path());
        const QString pad = map.filePath(QStringLiteral("Geluid/goed.wav"));
        if (soort != Soort::GeenMap)
            QVERIFY(map.mkpath(QStringLiteral("Geluid")));
        if (soort == Soort::MapMetDezeNaam)
            QVERIFY(map.mkpath(QStringLiteral("Geluid/goed.wav")));
        if (soort == Soort::Bestand) {
            QFile f(pad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(inhoud), inhoud.size());
        }

        const QByteArray geluid = LaadGeluid(programma.path(), QStringLiteral("goed.wav"));
        QCOMPARE(geluid.size(), verwacht.size());
        QCOMPARE(geluid, verwacht);

        // Reading never creates or changes a file.
        if (soort == Soort::Bestand) {
            QFile f(pad);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), inhoud);
        } else if (soort != Soort::MapMetDezeNaam) {
            QVERIFY(!QFile::exists(pad));
        }
    }

    // Files that are no sound give silence, and at once: nothing waits on a pipe, nothing reads
    // on and on.
    void vijandig_data()
    {
        QTest::addColumn<Vijandig>("soort");
        QTest::newRow("a named pipe") << Vijandig::Fifo;
        QTest::newRow("a link to /dev/zero") << Vijandig::NaarDevZero;
        QTest::newRow("4 GiB, sparse") << Vijandig::Enorm;
        QTest::newRow("unreadable") << Vijandig::Onleesbaar;
        QTest::newRow("a regular file that reads on and on") << Vijandig::Eindeloos;
    }

    void vijandig()
    {
        QFETCH(Vijandig, soort);
        if (soort == Vijandig::Onleesbaar && LeestAlles())
            QSKIP("running as root, which reads a file of mode 000 all the same");
        QTemporaryDir programma;
        QVERIFY(QDir(programma.path()).mkpath(QStringLiteral("Geluid")));
        QVERIFY(MaakVijandig(soort, programma.filePath(QStringLiteral("Geluid/goed.wav")), Bytes(3000)));

        QElapsedTimer klok;
        klok.start();
        const QByteArray geluid = LaadGeluid(programma.path(), QStringLiteral("goed.wav"));
        QVERIFY2(klok.elapsed() < 2000, qPrintable(QStringLiteral("took %1 ms").arg(klok.elapsed())));
        QCOMPARE(geluid.size(), 0);
    }

    // A sound file as large as the cap is read whole; one byte more is silence.
    void grens_data()
    {
        QTest::addColumn<qint64>("grootte");
        QTest::addColumn<qint64>("verwacht");
        QTest::newRow("exactly the cap") << qint64(Grenzen::kGeluidBytes) << qint64(Grenzen::kGeluidBytes);
        QTest::newRow("one byte over") << qint64(Grenzen::kGeluidBytes) + 1 << qint64(0);
    }

    void grens()
    {
        QFETCH(qint64, grootte);
        QFETCH(qint64, verwacht);
        QTemporaryDir programma;
        QVERIFY(QDir(programma.path()).mkpath(QStringLiteral("Geluid")));
        QFile f(programma.filePath(QStringLiteral("Geluid/goed.wav")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("RIFF"), 4);
        QVERIFY(f.resize(grootte)); // zeros after it, which are no spaces and stay
        f.close();

        const QByteArray geluid = LaadGeluid(programma.path(), QStringLiteral("goed.wav"));
        QCOMPARE(geluid.size(), verwacht);
        if (verwacht > 0)
            QVERIFY(geluid.startsWith("RIFF"));
    }

    // Reading stops at the cap even when the system does not know the file's size beforehand:
    // a regular file that reads on and on is given up with nothing past the cap read, so the
    // memory a reader takes stays within its cap.
    void leesStoptBijGrens()
    {
        constexpr qint64 kGrens = 64 * 1024;
        const QString eindeloos = QStringLiteral("/proc/self/pagemap");
        DataBestand bestand;
        QVERIFY(bestand.Open(eindeloos));
        QByteArray inhoud;
        QVERIFY(!bestand.LeesHoogstens(kGrens, QString(), inhoud));
        QVERIFY(bestand.GelezenBytes() <= kGrens + 1); // pagemap reads in steps of 8 bytes

        // The cap itself is allowed.
        QTemporaryDir map;
        QFile f(map.filePath(QStringLiteral("precies")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kGrens));
        f.close();
        DataBestand precies;
        QVERIFY(precies.Open(f.fileName()));
        QVERIFY(precies.LeesHoogstens(kGrens, QString(), inhoud));
        QCOMPARE(inhoud.size(), kGrens);
        DataBestand teVeel;
        QVERIFY(teVeel.Open(f.fileName()));
        QVERIFY(!teVeel.LeesHoogstens(kGrens - 1, QString(), inhoud));
    }

    // The sounds we ship come through whole: they end in silence (zeros), not in spaces.
    void geleverdeGeluiden_data()
    {
        QTest::addColumn<QString>("naam");
        QTest::newRow("goed.wav") << QStringLiteral("goed.wav");
        QTest::newRow("fout.wav") << QStringLiteral("fout.wav");
    }

    void geleverdeGeluiden()
    {
        QFETCH(QString, naam);
        const QString data = QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data");
        const QByteArray geluid = LaadGeluid(data, naam);
        QVERIFY(geluid.startsWith("RIFF"));
        QCOMPARE(geluid, GeleverdBestand(QStringLiteral("Geluid/") + naam));
    }
};

QTEST_GUILESS_MAIN(TstLaadGeluid)
#include "tst_laadgeluid.moc"
