// Reading a sound file into memory: spaces trimmed at both ends, and any failure giving the
// silent sound.
#include "KernSteun.h"
#include "base/Grenzen.h"
#include "rules/Geluid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Bytes of every value, spaces and zeros included, that neither start nor end with a space.
QByteArray Bytes(int n)
{
    QByteArray b(n, '\0');
    // The step 37 is odd, so any 256 consecutive indexes give all 256 values: the first space (32)
    // falls at index 49 and the first zero at index 145. 300 bytes are therefore enough to hold
    // both.
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 37 + 11) % 256);
    // Pinning both ends keeps a space off them for any length, and the closing zero shows that
    // trimming stops at a zero. With n = 0 there is no byte to set; with n = 1 the zero replaces
    // the 'R'.
    if (n > 0) {
        b[0] = 'R';
        b[n - 1] = '\0';
    }
    return b;
}

// What stands at the sound's path before loading: a regular file, nothing in an existing folder,
// not even the folder, or a directory with the file's name.
enum class Soort { Bestand, GeenBestand, GeenMap, MapMetDezeNaam };

} // namespace

// Lets the test table carry the enum in a column; the macro has to stand at global scope, outside
// the unnamed namespace.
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
        QTest::newRow("every byte value") << Soort::Bestand << Bytes(3000) << Bytes(3000);
        QTest::newRow("empty file") << Soort::Bestand << QByteArray() << QByteArray();
        QTest::newRow("trailing spaces") << Soort::Bestand << Bytes(300) + spaties40 << Bytes(300);
        QTest::newRow("leading spaces") << Soort::Bestand << spaties40 + Bytes(300) << Bytes(300);
        // The explicit length 11 is needed because the text holds zeros: without it the array
        // would end after "RI FF".
        QTest::newRow("spaces and zeros inside stay")
            << Soort::Bestand << QByteArray("RI FF\0\0 \0 x", 11) << QByteArray("RI FF\0\0 \0 x", 11);
        // One space goes at each end; the tab and the line feed then stand outermost and stop the
        // trimming.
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
        // The block ends the life of f, which closes the file, so all bytes are on disk before
        // LaadGeluid opens it.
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
            // Compared with the untrimmed bytes: trimming touches only the copy in memory.
            QCOMPARE(f.readAll(), inhoud);
        } else if (soort != Soort::MapMetDezeNaam) {
            // The directory row is left out because exists() is also true for a directory.
            QVERIFY(!QFile::exists(pad));
        }
    }

    // A sound file as large as the cap is read whole; one byte more is silence.
    void grens_data()
    {
        QTest::addColumn<qint64>("grootte");
        QTest::addColumn<qint64>("verwacht");
        QTest::newRow("exactly the cap") << qint64(Grenzen::kGeluidBytes) << qint64(Grenzen::kGeluidBytes);
        // The cast comes before the addition, so the sum is made in 64 bits.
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
        // The data folder takes the place of the program folder; LaadGeluid looks in its Geluid
        // subfolder itself.
        const QString data = QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data");
        const QByteArray geluid = LaadGeluid(data, naam);
        // Without this check, two failed reads would compare equal as empty arrays.
        QVERIFY(geluid.startsWith("RIFF"));
        QCOMPARE(geluid, GeleverdBestand(QStringLiteral("Geluid/") + naam));
    }
};

QTEST_GUILESS_MAIN(TstLaadGeluid)
#include "tst_laadgeluid.moc"
