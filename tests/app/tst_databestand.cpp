// Opening and reading a data file: only regular files, never more than the cap, and the true
// reason in words when it cannot be used.
#include "KernSteun.h"
#include "base/DataBestand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

namespace {
// The text goes into each call as the reason for the cap, and comes back between brackets at the
// end of Reden(), as in "(om te testen)".
const QString kWaarom = QStringLiteral("om te testen");
}

// Qt Test runs each function ending in _data first and then its partner once for every row. Each
// test makes its files in a QTemporaryDir of its own, so nothing is left over for the next row.
// The tests hold the reader's own count, GelezenBytes(), to the cap, and two of them check it
// against what the whole process has read.
class TstDataBestand : public QObject {
    Q_OBJECT
private slots:
    // The word in "soort" chooses how open() makes the file. Words that have no branch there, such
    // as "ontbreekt" and "fifo", go on to MaakNietGewoon, so a new row needs either a branch or
    // support in that helper.
    void open_data()
    {
        QTest::addColumn<QString>("soort");
        QTest::addColumn<QString>("reden"); // empty: opens
        QTest::newRow("regular file") << "gewoon" << "";
        QTest::newRow("link to a regular file") << "koppeling" << "";
        QTest::newRow("missing") << "ontbreekt" << "het bestand bestaat niet";
        QTest::newRow("dangling link") << "los" << "het bestand bestaat niet";
        // Here a regular file stands where a folder should be. The system has a separate error for
        // that (ENOTDIR, not ENOENT), yet the reader must get the same words as for a missing
        // file.
        QTest::newRow("below a file") << "onder" << "het bestand bestaat niet";
        QTest::newRow("folder") << "map" << "het is geen gewoon bestand, maar een map";
        QTest::newRow("pipe") << "fifo" << "het is geen gewoon bestand, maar een pijp (fifo)";
        QTest::newRow("link to /dev/zero") << "nul" << "het is geen gewoon bestand, maar een apparaat";
        QTest::newRow("socket") << "socket" << "het is geen gewoon bestand, maar een socket";
        QTest::newRow("link to itself") << "kring" << "de koppelingen naar het bestand lopen in een kring";
        QTest::newRow("mode 000") << "dicht" << "geen toegang tot het bestand";
    }
    void open()
    {
        QFETCH(QString, soort);
        QFETCH(QString, reden);
        QTemporaryDir map;
        QString pad = map.filePath(QStringLiteral("bestand"));
        const QString ander = map.filePath(QStringLiteral("ander"));
        // This file is made for every row, because it is the target of the good link and also the
        // file that "onder" tries to look below.
        SchrijfBestand(ander, "inhoud");
        if (soort == u"gewoon")
            SchrijfBestand(pad, "inhoud");
        else if (soort == u"koppeling")
            MaakKoppeling(pad, ander);
        else if (soort == u"los")
            MaakKoppeling(pad, map.filePath(QStringLiteral("weg")));
        else if (soort == u"onder")
            pad = ander + QStringLiteral("/bestand");
        else if (soort == u"dicht") {
            if (::geteuid() == 0)
                QSKIP("root reads a file of mode 000 all the same; openReden covers EACCES");
            SchrijfBestand(pad, "inhoud");
            // The rights are taken away only after writing; the other way round, the content could
            // not be written.
            QVERIFY(QFile::setPermissions(pad, {}));
        } else
            QVERIFY(MaakNietGewoon(soort, pad));
        // The clock starts after the file is made, so only the time of Open() counts.
        QElapsedTimer klok;
        klok.start();
        DataBestand bestand;
        const bool open = bestand.Open(pad);
        QVERIFY(klok.elapsed() < kHangMs); // a pipe must not hold the reader up
        // The reason is compared before the result, so a failing row shows the words that were
        // given. An empty reason has to go together with a file that is open.
        QCOMPARE(bestand.Reden(), reden);
        QCOMPARE(open, reden.isEmpty());
        QCOMPARE(bestand.IsOpen(), open);
        if (open) {
            QByteArray inhoud;
            QVERIFY(bestand.LeesHoogstens(100, kWaarom, inhoud));
            QCOMPARE(inhoud, QByteArray("inhoud"));
        }
    }

    // Reading stops at the cap even when the system does not know the file's size beforehand:
    // a regular file that reads on and on is given up with nothing past the cap read, so the
    // memory a reader takes stays within its cap.
    void leesStoptBijGrens()
    {
        // Files in /proc give their size as 0, while pagemap holds 8 bytes for every page of the
        // address space, far more than 64 KB. A reader that went by the size would get this wrong;
        // only counting while reading stops it, here at 65536 or 65537 bytes.
        constexpr qint64 kGrens = 64 * 1024;
        const QString eindeloos = QStringLiteral("/proc/self/pagemap");
        DataBestand bestand;
        QVERIFY(bestand.Open(eindeloos));
        QByteArray inhoud;
        QVERIFY(!bestand.LeesHoogstens(kGrens, QString(), inhoud));
        QVERIFY(bestand.GelezenBytes() <= kGrens + 1); // pagemap reads in steps of 8 bytes

        // The cap itself is allowed.
        QTemporaryDir map;
        // Resizing a new file fills it with zero bytes, so it holds exactly 65536 of them. The
        // same file then serves twice: with a cap of 65536 it is accepted, with 65535 it is one
        // byte too long. Each try opens it anew, because the first has already read to the end.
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

    // The column "ijl" asks for a sparse file, which has the size but takes hardly any disk space;
    // a real one of 1 TB could not be written here. Both rows that are refused use a cap of 1024,
    // since leesHoogstens() expects "1 KB" in the reason.
    void leesHoogstens_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("ijl");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qsizetype>("grens");
        QTest::newRow("empty") << qint64(0) << false << true << qsizetype(1024);
        QTest::newRow("just the cap") << qint64(1024) << false << true << qsizetype(1024);
        QTest::newRow("one byte over") << qint64(1025) << false << false << qsizetype(1024);
        // The 1 is made a qint64 before the shift, as a shift by 40 does not fit in an int.
        QTest::newRow("sparse 1 TB") << (qint64(1) << 40) << true << false << qsizetype(1024);
        // A sound effect under the cap of sounds: read in steps, kept without room to spare.
        QTest::newRow("far under the cap") << qint64(70001) << false << true << qsizetype(4 << 20);
    }
    void leesHoogstens()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, ijl);
        QFETCH(bool, ok);
        QFETCH(qsizetype, grens);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("bestand"));
        if (ijl)
            MaakIjlBestand(pad, bytes);
        else
            SchrijfBestand(pad, QByteArray(bytes, 'x'));
        DataBestand bestand;
        QVERIFY(bestand.Open(pad));
        QCOMPARE(bestand.Grootte(), bytes);
        QByteArray inhoud;
        QCOMPARE(bestand.LeesHoogstens(grens, kWaarom, inhoud), ok);
        // One byte past the cap is enough to know that there is more. Of the 1 TB file no more
        // than 1025 bytes may be read.
        QVERIFY(bestand.GelezenBytes() <= grens + 1);
        if (ok) {
            QCOMPARE(inhoud.size(), bytes);
            // Room set aside for the whole cap would show here: with 70001 bytes under a cap of
            // 4194304, over 4 million bytes would stay unused.
            QVERIFY2(inhoud.capacity() - inhoud.size() <= 64, qPrintable(QString::number(inhoud.capacity())));
        } else {
            // A file that is too large gives no content at all, not its first part.
            QVERIFY(inhoud.isEmpty());
            QCOMPARE(bestand.Reden(), QStringLiteral("het bestand is groter dan 1 KB (om te testen)"));
        }
    }

    // The size given at opening is no promise: a file that grows while it is read is still only
    // read up to one byte past the cap.
    void groeiendBestand()
    {
        // The file is opened at 5 bytes and then grows to 4194309 through a second handle, so
        // Grootte() still says 5 when reading starts. Closing that handle writes out what it
        // buffers, so all the bytes are there before the read.
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("bestand"));
        SchrijfBestand(pad, "klein");
        DataBestand bestand;
        QVERIFY(bestand.Open(pad));
        QCOMPARE(bestand.Grootte(), qint64(5));
        QFile erbij(pad);
        QVERIFY(erbij.open(QIODevice::Append));
        QCOMPARE(erbij.write(QByteArray(4 * 1024 * 1024, 'x')), qint64(4 * 1024 * 1024));
        erbij.close();
        // The count is taken just before the read, so that the difference holds that read and
        // little else.
        const qint64 voor = GelezenDoorProces();
        QByteArray inhoud;
        QVERIFY(!bestand.LeesHoogstens(1024 * 1024, kWaarom, inhoud));
        QCOMPARE(bestand.Reden(), QStringLiteral("het bestand is groter dan 1 MB (om te testen)"));
        QCOMPARE(bestand.GelezenBytes(), qint64(1024 * 1024 + 1));
        QVERIFY(GelezenDoorProces() - voor <= 1024 * 1024 + 1 + 512); // 512: reading /proc itself
    }

    // The cap counts the bytes of a line without its line end: "12345678" fits a cap of 8 with CR
    // LF, with a lone CR at the end of the file, or with nothing after it. Where a line is too
    // long, "regels" holds the lines before it, which are still handed out.
    void regels_data()
    {
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<int>("grens");
        QTest::addColumn<QList<QByteArray>>("regels");
        QTest::addColumn<QString>("reden"); // empty: the file reads to its end
        using L = QList<QByteArray>;
        QTest::newRow("CR LF") << QByteArray("een\r\ntwee\r\n") << 8 << L{"een", "twee"} << "";
        QTest::newRow("LF") << QByteArray("een\ntwee\n") << 8 << L{"een", "twee"} << "";
        QTest::newRow("no last line end") << QByteArray("een\r\ntwee") << 8 << L{"een", "twee"} << "";
        QTest::newRow("empty lines") << QByteArray("\r\n\r\neen\r\n") << 8 << L{"", "", "een"} << "";
        QTest::newRow("CR inside stays") << QByteArray("e\ren\r\n") << 8 << L{"e\ren"} << "";
        QTest::newRow("empty file") << QByteArray() << 8 << L{} << "";
        QTest::newRow("just the cap") << QByteArray("12345678\r\n") << 8 << L{"12345678"} << "";
        QTest::newRow("cap without line end") << QByteArray("12345678") << 8 << L{"12345678"} << "";
        QTest::newRow("cap and a CR at the end") << QByteArray("12345678\r") << 8 << L{"12345678"} << "";
        QTest::newRow("one byte over") << QByteArray("een\r\ntwee\r\n123456789\r\n") << 8 << L{"een", "twee"}
                                       << "regel 3 is langer dan 8 bytes (om te testen)";
        QTest::newRow("one byte over, last line") << QByteArray("123456789") << 8 << L{}
                                                  << "regel 1 is langer dan 8 bytes (om te testen)";
        // Lines that run over many blocks of reading.
        QTest::newRow("long lines") << QByteArray(70000, 'a') + "\r\n" + QByteArray(5000, 'b') << 70000
                                    << L{QByteArray(70000, 'a'), QByteArray(5000, 'b')} << "";
        // The CR is byte 4095 and the LF byte 4096, counted from 0, so a block of 4096 bytes ends
        // between the two. The CR must still be dropped and not end up in the first line.
        QTest::newRow("CR LF across a block") << QByteArray(4095, 'a') + "\r\nb" << 4095 << L{QByteArray(4095, 'a'), "b"} << "";
    }
    void regels()
    {
        QFETCH(QByteArray, inhoud);
        QFETCH(int, grens);
        QFETCH(QList<QByteArray>, regels);
        QFETCH(QString, reden);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("bestand"));
        SchrijfBestand(pad, inhoud);
        // Read every line, and pass over every line: both see the same lines.
        for (const bool over : {false, true}) {
            DataBestand bestand;
            QVERIFY(bestand.Open(pad));
            QList<QByteArray> gelezen;
            DataBestand::Regel r;
            QByteArray regel;
            // The loop ends at the end of the file as well as on an error, and the checks below
            // tell the two apart. When passing over lines, "regel" is never filled, so "gelezen"
            // then only counts and its content is not compared.
            while ((r = over ? bestand.SlaRegelOver(grens, kWaarom) : bestand.LeesRegel(grens, kWaarom, regel)) ==
                   DataBestand::Regel::Gelezen) {
                gelezen << regel;
                QCOMPARE(bestand.RegelNr(), gelezen.size());
            }
            QCOMPARE(r, reden.isEmpty() ? DataBestand::Regel::Einde : DataBestand::Regel::Fout);
            QCOMPARE(bestand.Reden(), reden);
            QCOMPARE(gelezen.size(), regels.size());
            if (!over)
                QCOMPARE(gelezen, regels);
        }
    }

    // Lines are read a block at a time: a line near the start costs a small read, and a line
    // that never ends costs no more than its cap and a block.
    void regelsBlijvenBegrensd_data()
    {
        QTest::addColumn<QString>("soort");
        QTest::addColumn<int>("regel");
        QTest::addColumn<qint64>("hoogstens");
        QTest::newRow("line 10 of 1 MB of lines") << "regels" << 10 << qint64(4096);
        // A thousand lines of 6 bytes are 6000 bytes. The bound allows twice that and a block of
        // 4096, 16096 bytes in all, still a small part of the 1 MB file.
        QTest::newRow("line 1000 of 1 MB of lines") << "regels" << 1000 << qint64(2 * 1000 * 6 + 4096);
        QTest::newRow("sparse 8 GB, no line end") << "ijl" << 1 << qint64(4096);
    }
    void regelsBlijvenBegrensd()
    {
        QFETCH(QString, soort);
        QFETCH(int, regel);
        QFETCH(qint64, hoogstens);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("bestand"));
        if (soort == u"regels")
            SchrijfBestand(pad, QByteArray("abcd\r\n").repeated(1024 * 1024 / 6));
        else
            MaakIjlBestand(pad, qint64(8) << 30);
        const qint64 voor = GelezenDoorProces();
        DataBestand bestand;
        QVERIFY(bestand.Open(pad));
        DataBestand::Regel r = DataBestand::Regel::Gelezen;
        for (int i = 1; i <= regel && r == DataBestand::Regel::Gelezen; ++i)
            r = bestand.SlaRegelOver(256, kWaarom);
        // The first check takes the object's word for what it read; the next one asks the system,
        // which also sees reads the object would not count.
        QVERIFY(bestand.GelezenBytes() <= hoogstens);
        QVERIFY(GelezenDoorProces() - voor <= hoogstens + 512); // 512: reading /proc itself
        if (soort == u"ijl") {
            QCOMPARE(r, DataBestand::Regel::Fout);
            QCOMPARE(bestand.Reden(), QStringLiteral("regel 1 is langer dan 256 bytes (om te testen)"));
        } else {
            QCOMPARE(r, DataBestand::Regel::Gelezen);
            QCOMPARE(bestand.RegelNr(), regel);
        }
    }
};

// No screen is needed for these tests, so they run without a GUI application.
QTEST_GUILESS_MAIN(TstDataBestand)
#include "tst_databestand.moc"
