// The top-10 table and its file without a screen: entering a score, the top-10 line, the bytes of
// the file, the reader, and the file under a crash and under two players at once.
#include "scores/TopTien.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cmath>

namespace {

// A table of its own for each test, rows 1 to 10.
struct Tafel {
    QString namen[TopTien::kRijen + 1];
    double scores[TopTien::kRijen + 1] = {};
    double niveaus[TopTien::kRijen + 1] = {};
    TopTien::Tabel tabel() { return {namen, scores, niveaus}; }
};

QByteArray LeesBytes(const QString& pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return "(unreadable)";
    return f.readAll();
}

void SchrijfBytes(const QString& pad, const QByteArray& bytes)
{
    QFile f(pad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

const QByteArray kLeeg = QByteArray(R"("",0,0)" "\r\n").repeated(10);

QString Rij(const TopTien::Record& r)
{
    return r.naam + u'|' + TopTien::GetalTekst(r.score) + u'|' + TopTien::GetalTekst(r.niveau);
}

QStringList Rijen(const QList<TopTien::Record>& records)
{
    QStringList rijen;
    for (const auto& r : records)
        rijen << Rij(r);
    return rijen;
}

} // namespace

class TstTopTien : public QObject {
    Q_OBJECT
private slots:
    void voegIn_data()
    {
        QTest::addColumn<QList<double>>("voor");
        QTest::addColumn<double>("nieuw");
        QTest::addColumn<int>("rij");
        QTest::addColumn<QList<double>>("na");
        QTest::addColumn<QStringList>("namen");

        const QStringList oud{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"};
        const QList<double> nul(10, 0.0);
        const QList<double> tienTotEen{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("ten rows of 0, a wrong first answer") << nul << 0.0 << 0 << nul << oud;
        QTest::newRow("ten rows of 0, a right first answer at level 3")
            << nul << 3.0 << 1 << QList<double>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}
            << QStringList{"nieuw", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"};
        QTest::newRow("equal to row 10 is not enough") << tienTotEen << 1.0 << 0 << tienTotEen << oud;
        QTest::newRow("below row 10") << tienTotEen << 0.5 << 0 << tienTotEen << oud;
        QTest::newRow("just above row 10: only row 10 changes")
            << tienTotEen << 1.5 << 10 << QList<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1.5}
            << QStringList{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "nieuw"};
        QTest::newRow("ties: below all its equals")
            << QList<double>{9, 7, 7, 7, 5, 4, 3, 2, 1, 0} << 7.0 << 5
            << QList<double>{9, 7, 7, 7, 7, 5, 4, 3, 2, 1}
            << QStringList{"r1", "r2", "r3", "r4", "nieuw", "r5", "r6", "r7", "r8", "r9"};
        QTest::newRow("equal to row 1") << tienTotEen << 10.0 << 2
                                        << QList<double>{10, 10, 9, 8, 7, 6, 5, 4, 3, 2}
                                        << QStringList{"r1", "nieuw", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"};
        QTest::newRow("best of all") << tienTotEen << 90.0 << 1 << QList<double>{90, 10, 9, 8, 7, 6, 5, 4, 3, 2}
                                     << QStringList{"nieuw", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"};
        QTest::newRow("a full table of equals keeps them all")
            << QList<double>(10, 5.0) << 5.0 << 0 << QList<double>(10, 5.0) << oud;
    }
    void voegIn()
    {
        QFETCH(QList<double>, voor);
        QFETCH(double, nieuw);
        QFETCH(int, rij);
        QFETCH(QList<double>, na);
        QFETCH(QStringList, namen);
        Tafel t;
        for (int i = 1; i <= 10; ++i) {
            t.namen[i] = QStringLiteral("r%1").arg(i);
            t.scores[i] = voor[i - 1];
            t.niveaus[i] = i;
        }
        QCOMPARE(TopTien::VoegIn(t.tabel(), QStringLiteral("nieuw"), nieuw, 3), rij);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(t.scores[i], na[i - 1]);
            QCOMPARE(t.namen[i], namen[i - 1]);
            // The level travels with its row.
            QCOMPARE(t.niveaus[i], namen[i - 1] == u"nieuw" ? 3.0 : namen[i - 1].mid(1).toDouble());
        }
    }

    // From ten rows of 0, ten right answers at level 1, each running total offered in turn.
    void tienGoedeAntwoorden()
    {
        Tafel t;
        for (int punten = 1; punten <= 10; ++punten)
            QCOMPARE(TopTien::VoegIn(t.tabel(), QStringLiteral("Els"), punten, 1), 1);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(t.scores[i], 11.0 - i);
            QCOMPARE(t.namen[i], QStringLiteral("Els"));
        }
    }

    void regel_data()
    {
        QTest::addColumn<int>("rij");
        QTest::addColumn<QString>("naam");
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("niveau");
        QTest::addColumn<QString>("regel");

        const QString s22(22, u' ');
        QTest::newRow("row 3") << 3 << "Els" << 14.0 << 2.0 << "3. Els" + s22 + "  14    2";
        QTest::newRow("row 10: no space after the point") << 10 << "Els" << 14.0 << 2.0 << "10.Els" + s22 + "  14    2";
        QTest::newRow("never filled") << 1 << "" << 0.0 << 0.0 << "1. " + QString(25, u' ') + "  0    0";
        QTest::newRow("25 characters: no filling") << 2 << QString(25, u'x') << 90.0 << 3.0
                                                   << "2. " + QString(25, u'x') + "  90    3";
        QTest::newRow("30 characters: the rest moves right") << 2 << QString(30, u'x') << 9.0 << 3.0
                                                             << "2. " + QString(30, u'x') + "  9    3";
        QTest::newRow("a fraction with a point") << 4 << "Jan" << 2.5 << 1.0 << "4. Jan" + s22 + "  2.5    1";
        QTest::newRow("a letter with a diacritic is one") << 5 << "Zoë" << 7.0 << 1.0 << "5. Zoë" + s22 + "  7    1";
        QTest::newRow("a letter outside the basic plane is one")
            << 6 << QString::fromUtf8("Ana\xF0\x9F\x98\x80") << 7.0 << 1.0
            << QString::fromUtf8("6. Ana\xF0\x9F\x98\x80") + QString(21, u' ') + "  7    1";
    }
    void regel()
    {
        QFETCH(int, rij);
        QFETCH(QString, naam);
        QFETCH(double, score);
        QFETCH(double, niveau);
        QFETCH(QString, regel);
        QCOMPARE(TopTien::Regel(rij, naam, score, niveau), regel);
    }

    void leidendGetal_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("getal");
        QTest::newRow("whole") << "14" << 14.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("blanks and a tail") << " \t7 punten" << 7.0;
        QTest::newRow("point") << "2.5" << 2.5;
        QTest::newRow("comma is no decimal separator") << "2,5" << 2.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("sign") << "-3" << -3.0;
        QTest::newRow("exponent") << "1.5e2x" << 150.0;
        QTest::newRow("bare e") << "3e" << 3.0;
        QTest::newRow("too large") << "1e999" << qInf();
    }
    void leidendGetal()
    {
        QFETCH(QString, tekst);
        QFETCH(double, getal);
        QCOMPARE(TopTien::LeidendGetal(tekst), getal);
    }

    void getalTekst_data()
    {
        QTest::addColumn<double>("getal");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("-0") << -0.0 << "0";
        QTest::newRow("whole") << 90.0 << "90";
        QTest::newRow("large whole") << 123456789012.0 << "123456789012";
        QTest::newRow("fraction") << 0.25 << "0.25";
    }
    void getalTekst()
    {
        QFETCH(double, getal);
        QFETCH(QString, tekst);
        QCOMPARE(TopTien::GetalTekst(getal), tekst);
    }

    // The file byte for byte: quoted name, score, level, CR LF; UTF-8; quotes and control
    // characters left out of the name.
    void schrijven()
    {
        Tafel t;
        t.namen[1] = QStringLiteral("Els");
        t.scores[1] = 14;
        t.niveaus[1] = 2;
        t.namen[2] = QStringLiteral("Zoë");
        t.scores[2] = 12;
        t.niveaus[2] = 3;
        t.namen[3] = QStringLiteral("Jan \"de\" Vries, jr.");
        t.scores[3] = 9;
        t.niveaus[3] = 1;
        t.namen[4] = QStringLiteral("A\tB\rC\nD\x7f" "E\u0085F");
        t.scores[4] = 2.5;
        t.niveaus[4] = 1;
        const QByteArray verwacht = QByteArray("\"Els\",14,2\r\n"
                                               "\"Zo\xC3\xAB\",12,3\r\n"
                                               "\"Jan de Vries, jr.\",9,1\r\n"
                                               "\"ABCDEF\",2.5,1\r\n") +
                                    QByteArray(R"("",0,0)" "\r\n").repeated(6);
        QCOMPARE(TopTien::Bestandsinhoud(t.tabel()), verwacht);

        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        QVERIFY(!TopTien::Bewaar(pad, t.tabel()));
        QCOMPARE(LeesBytes(pad), verwacht);
        // Only the score file is left in the folder: no temporary file stays behind.
        QCOMPARE(QDir(map.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scores1.dat"});

        // Read back, the names are what the file could hold.
        Tafel terug;
        QVERIFY(!TopTien::Laad(pad, terug.tabel()));
        QCOMPARE(terug.namen[2], QStringLiteral("Zoë"));
        QCOMPARE(terug.namen[3], QStringLiteral("Jan de Vries, jr."));
        QCOMPARE(terug.namen[4], QStringLiteral("ABCDEF"));
        QCOMPARE(terug.scores[4], 2.5);
    }

    // Another account may share the file: replacing it keeps its permissions.
    void bewarenHoudtRechten()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        const auto rechten = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                             QFile::ReadOther | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(pad, rechten));
        Tafel t;
        QVERIFY(!TopTien::Bewaar(pad, t.tabel()));
        QCOMPARE(QFile::permissions(pad) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), rechten);
    }

    void bewarenMislukt()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("weg/scores1.dat"));
        Tafel t;
        const TopTien::Fout fout = TopTien::Bewaar(pad, t.tabel());
        QVERIFY(fout);
        QCOMPARE(fout.bestand, pad);
        QVERIFY(fout.reden.startsWith(QStringLiteral("het bestand kan niet geschreven worden")));
        QVERIFY(!QFile::exists(pad));
    }

    void lezen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rijen");
        QTest::addColumn<bool>("kapot");

        QTest::newRow("as written") << QByteArray("\"Els\",14,2\r\n\"\",0,0\r\n") << QStringList{"Els|14|2", "|0|0"} << false;
        QTest::newRow("a comma inside quotes") << QByteArray("\"de Vries, Jan\",14,2\r\n") << QStringList{"de Vries, Jan|14|2"} << false;
        QTest::newRow("blanks before fields and after a quote")
            << QByteArray("  \"Els\" ,  14 ,\t2\r\n") << QStringList{"Els|14|2"} << false;
        QTest::newRow("blanks inside quotes stay") << QByteArray("\" Els \",1,1\r\n") << QStringList{" Els |1|1"} << false;
        QTest::newRow("line ends between fields") << QByteArray("\"Els\"\r\n14\r\n2\r\n") << QStringList{"Els|14|2"} << false;
        QTest::newRow("LF only, no final line end")
            << QByteArray("\"A\",1,1\n\"B\",2,2") << QStringList{"A|1|1", "B|2|2"} << false;
        QTest::newRow("name without quotes") << QByteArray("Piet  ,3,1\r\n") << QStringList{"Piet|3|1"} << false;
        QTest::newRow("point as decimal separator") << QByteArray("\"A\",2.5,1.0\r\n") << QStringList{"A|2.5|1"} << false;
        QTest::newRow("empty numbers are 0") << QByteArray("\"A\",,\r\n") << QStringList{"A|0|0"} << false;
        QTest::newRow("blank lines between records")
            << QByteArray("\"A\",1,1\r\n\r\n  \r\n\"B\",2,2\r\n\r\n") << QStringList{"A|1|1", "B|2|2"} << false;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << false;
        QTest::newRow("Windows-1252") << QByteArray("\"Zo\xEB\",5,1\r\n") << QStringList{"Zoë|5|1"} << false;
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xEF\xBB\xBF\"Zo\xC3\xAB\",5,1\r\n") << QStringList{"Zoë|5|1"} << false;
        QByteArray twaalf;
        QStringList tien;
        for (int i = 1; i <= 12; ++i) {
            twaalf += QStringLiteral("\"n%1\",%1,1\r\n").arg(i).toLatin1();
            if (i <= 10)
                tien << QStringLiteral("n%1|%1|1").arg(i);
        }
        QTest::newRow("more than ten: the rest is ignored") << twaalf + "\"kapot\",1" << tien << false;

        QTest::newRow("a field missing at the end") << QByteArray("\"A\",1,1\r\n\"B\",2\r\n") << QStringList{} << true;
        QTest::newRow("a name alone") << QByteArray("\"A\"") << QStringList{} << true;
        QTest::newRow("a quote never closed") << QByteArray("\"A,1,1\r\n") << QStringList{} << true;
        QTest::newRow("a comma at the very end") << QByteArray("\"A\",1,") << QStringList{} << true;
        QTest::newRow("a number too large") << QByteArray("\"A\",1e999,1\r\n") << QStringList{} << true;
    }
    void lezen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rijen);
        QFETCH(bool, kapot);
        const TopTien::Gelezen g = TopTien::LeesBestandsinhoud(bytes);
        QCOMPARE(!g.ok(), kapot);
        if (!kapot)
            QCOMPARE(Rijen(g.records), rijen);
    }

    // Loading overwrites only the rows the file holds; a failure leaves the table alone.
    void laden_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rijen");
        QTest::addColumn<QString>("reden");
        QTest::newRow("three records") << QByteArray("\"A\",9,1\r\n\"B\",8,2\r\n\"C\",7,3\r\n") << 3 << "";
        QTest::newRow("empty file") << QByteArray() << 0 << "";
        QTest::newRow("broken") << QByteArray("\"A\",9,1\r\n\"B\"\r\n") << 0 << "score 2 is onvolledig";
    }
    void laden()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rijen);
        QFETCH(QString, reden);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, bytes);
        Tafel t;
        for (int i = 1; i <= 10; ++i) {
            t.namen[i] = QStringLiteral("oud");
            t.scores[i] = 50;
            t.niveaus[i] = 2;
        }
        const TopTien::Fout fout = TopTien::Laad(pad, t.tabel());
        QCOMPARE(fout.reden.section(u':', 0, 0), reden);
        if (fout)
            QCOMPARE(fout.bestand, pad);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(t.namen[i] == u"oud", i > rijen);
            if (i > rijen)
                QCOMPARE(t.scores[i], 50.0);
        }
    }

    void ladenOntbreekt()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        Tafel t;
        const TopTien::Fout fout = TopTien::Laad(pad, t.tabel());
        QCOMPARE(fout.bestand, pad);
        QCOMPARE(fout.reden, QStringLiteral("het bestand bestaat niet"));
    }

    // A lock that another player holds makes us wait, then fail naming the lock file; it never
    // hangs. A lock whose owner is gone is taken over at once, also one that its owner died
    // creating (no details written yet) once it has stood a moment, and likewise the removal lock
    // QLockFile takes while it clears a lock away.
    void slot_data()
    {
        QTest::addColumn<QString>("opzet");
        QTest::addColumn<bool>("vast");
        QTest::newRow("held by a living player") << "levend" << false;
        QTest::newRow("left by a killed player") << "gedood" << true;
        QTest::newRow("left empty by a player killed while making it") << "leeg" << true;
        QTest::newRow("empty but just made: its maker may be writing it") << "vers" << false;
        QTest::newRow("a killed player's lock and an empty removal lock") << "rmlock" << true;
        QTest::newRow("a killed remover's lock and an empty one guarding it") << "rmlock2" << true;
    }
    void slot()
    {
        QFETCH(QString, opzet);
        QFETCH(bool, vast);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        const QString slotPad = map.filePath(QStringLiteral("scores1.dat.lock"));
        QCOMPARE(TopTien::SlotPad(pad), slotPad);
        const auto leeg = [](const QString& p, int leeftijdMs) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addMSecs(-leeftijdMs), QFileDevice::FileModificationTime));
        };
        QLockFile levend(slotPad);
        if (opzet == u"levend") {
            QVERIFY(levend.tryLock(0));
        } else if (opzet == u"gedood" || opzet.startsWith(u"rmlock")) {
            QProcess hulp;
            hulp.start(QStringLiteral(SCOREHULP), {QStringLiteral("houd"), pad});
            QVERIFY(hulp.waitForReadyRead(10000));
            QCOMPARE(hulp.readLine().trimmed(), QByteArray("vast"));
            hulp.kill();
            QVERIFY(hulp.waitForFinished(10000));
            QVERIFY(QFile::exists(slotPad));
            if (opzet == u"rmlock")
                leeg(slotPad + QStringLiteral(".rmlock"), 2000);
            if (opzet == u"rmlock2") {
                // The dead player's details stand for a remover killed while it held ".rmlock".
                QVERIFY(QFile::copy(slotPad, slotPad + QStringLiteral(".rmlock")));
                leeg(slotPad + QStringLiteral(".rmlock.rmlock"), 2000);
            }
        } else {
            leeg(slotPad, opzet == u"leeg" ? 2000 : 0);
        }

        // Far below the abandon time, so that only the cases above can free the lock.
        QElapsedTimer klok;
        klok.start();
        const TopTien::Slot slot(pad, 250, 60000);
        QCOMPARE(slot.Vast(), vast);
        if (vast) {
            QVERIFY(klok.elapsed() < 250);
        } else {
            QVERIFY(klok.elapsed() >= 200);
            QVERIFY2(klok.elapsed() < 5000, "waited far longer than asked");
            QCOMPARE(slot.fout().bestand, slotPad);
            QVERIFY(slot.fout().reden.startsWith(QStringLiteral("een ander spel houdt de scores nog vast")));
        }
    }

    void slotLaatLos()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        {
            const TopTien::Slot eerste(pad, 0);
            QVERIFY(eerste.Vast());
            QVERIFY(!TopTien::Slot(pad, 50).Vast());
        }
        QVERIFY(!QFile::exists(TopTien::SlotPad(pad)));
        QVERIFY(TopTien::Slot(pad, 0).Vast());
    }

    // Two players on one computer, each entering 100 scores through full cycles at the same time:
    // no entry may be lost, so the file ends with the ten highest of all 200.
    void tweeSpelers()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        QProcess a, b;
        a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A enters 1, 3, ..., 199 and B 2, 4, ..., 200, each in a shuffled order.
        a.start(QStringLiteral(SCOREHULP), {"voegin", pad, "A", "1", "2", "100", "7"});
        b.start(QStringLiteral(SCOREHULP), {"voegin", pad, "B", "2", "2", "100", "11"});
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(a.exitStatus(), QProcess::NormalExit);
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitStatus(), QProcess::NormalExit);
        QCOMPARE(b.exitCode(), 0);

        QByteArray verwacht;
        for (int score = 200; score > 190; --score)
            verwacht += QStringLiteral("\"%1\",%2,1\r\n").arg(score % 2 ? QStringLiteral("A") : QStringLiteral("B")).arg(score).toLatin1();
        QCOMPARE(LeesBytes(pad), verwacht);
    }

    // A player's program killed at random moments while it reads, enters and writes, again and
    // again: the file is always whole, ten records, as some cycle wrote it. Half the kills fall
    // early, amid start-up, taking over the lock the last one left and the first cycle; the
    // other half amid the cycles that follow.
    void gedoodTijdensSchrijven()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        QRandomGenerator toeval(20240611);
        for (int keer = 1; keer <= 200; ++keer) {
            const bool laat = keer % 2 == 0;
            QProcess hulp;
            hulp.start(QStringLiteral(SCOREHULP), {QStringLiteral("schrijf"), pad});
            QByteArray uit;
            while (!uit.contains(laat ? "rond" : "klaar")) {
                QVERIFY2(hulp.waitForReadyRead(15000), qPrintable(hulp.readAllStandardError()));
                uit += hulp.readAllStandardOutput();
            }
            QThread::usleep(toeval.bounded(laat ? 4000 : 15000));
            hulp.kill();
            QVERIFY(hulp.waitForFinished(10000));
            QCOMPARE(hulp.exitStatus(), QProcess::CrashExit);

            const QByteArray bytes = LeesBytes(pad);
            const TopTien::Gelezen g = TopTien::LeesBestandsinhoud(bytes);
            QVERIFY2(g.ok(), qPrintable(QStringLiteral("kill %1: %2").arg(keer).arg(g.reden)));
            QCOMPARE(g.records.size(), 10);
            // Byte for byte as a cycle writes it, so no half-written record either.
            Tafel t;
            QVERIFY(!TopTien::Laad(pad, t.tabel()));
            QCOMPARE(TopTien::Bestandsinhoud(t.tabel()), bytes);
        }
    }
};

QTEST_GUILESS_MAIN(TstTopTien)
#include "tst_toptien.moc"
