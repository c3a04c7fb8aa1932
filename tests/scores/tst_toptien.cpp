// The top-10 table and its file without a screen: entering a score, the top-10 line, the bytes of
// the file, the reader, and the file under a crash and under two players at once.
#include "KernSteun.h"
#include "base/DataBestand.h"
#include "rules/Scorebestand.h"
#include "rules/TopTien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cmath>
#include <optional>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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

// One save through an opened and locked file, as a cycle makes it.
TopTien::Fout BewaarPad(const QString& pad, const TopTien::Tabel& t)
{
    TopTien::Bestand bestand(pad, 250);
    if (!bestand.Open())
        return bestand.fout();
    return TopTien::Bewaar(bestand, t);
}

ino_t Inode(const QString& pad)
{
    struct stat st {};
    return ::stat(QFile::encodeName(pad).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList Inhoud(const QString& map)
{
    return QDir(map).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Another account on this computer, for the tests that need one: root can play as nobody; any
// other user plays as himself, whose rights the kernel checks all the same.
constexpr uid_t kAnder = 65534;
bool AlsRoot()
{
    return ::geteuid() == 0;
}
QStringList Als(bool anderGebruiker)
{
    return anderGebruiker && AlsRoot() ? QStringList{"--als", QString::number(kAnder)} : QStringList{};
}

// Makes the folder one that the player may not write, with a file everyone may write: then only
// a rewrite in place is left.
void AlleenBestandSchrijfbaar(const QString& map, const QString& pad)
{
    QVERIFY(QFile::setPermissions(pad, QFileDevice::Permissions(0x6666)));
    QVERIFY(QFile::setPermissions(map, QFileDevice::Permissions(0x5555)));
}

struct Speler {
    int status = -1;
    QByteArray fouten;
};
Speler Speel(const QStringList& argumenten, int ms = 60000)
{
    QProcess hulp;
    hulp.start(QStringLiteral(SCOREHULP), argumenten);
    Speler s;
    if (!hulp.waitForFinished(ms) || hulp.exitStatus() != QProcess::NormalExit)
        return s;
    s.status = hulp.exitCode();
    s.fouten = hulp.readAllStandardError();
    return s;
}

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
    // characters left out of the name, and a name cut to what the reader takes: 100 characters,
    // a letter outside the basic plane counting as one.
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
        t.namen[5] = QString(99, u'x') + QStringLiteral("\U0001F600\U0001F600");
        t.scores[5] = 1;
        t.niveaus[5] = 1;
        t.namen[6] = QString(100, u'x') + QStringLiteral("\U0001F600");
        t.scores[6] = 1;
        t.niveaus[6] = 1;
        const QByteArray verwacht = QByteArray("\"Els\",14,2\r\n"
                                               "\"Zo\xC3\xAB\",12,3\r\n"
                                               "\"Jan de Vries, jr.\",9,1\r\n"
                                               "\"ABCDEF\",2.5,1\r\n\"") +
                                    QByteArray(99, 'x') + "\xF0\x9F\x98\x80\",1,1\r\n\"" + QByteArray(100, 'x') + "\",1,1\r\n" +
                                    QByteArray(R"("",0,0)" "\r\n").repeated(4);
        QCOMPARE(TopTien::Bestandsinhoud(t.tabel()), verwacht);

        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        QVERIFY(!BewaarPad(pad, t.tabel()));
        QCOMPARE(LeesBytes(pad), verwacht);
        // Only the score file is left in the folder: no temporary file stays behind.
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});

        // Read back, the names are what the file could hold.
        Tafel terug;
        QVERIFY(!TopTien::Laad(pad, terug.tabel()));
        QCOMPARE(terug.namen[2], QStringLiteral("Zoë"));
        QCOMPARE(terug.namen[3], QStringLiteral("Jan de Vries, jr."));
        QCOMPARE(terug.namen[4], QStringLiteral("ABCDEF"));
        QCOMPARE(terug.scores[4], 2.5);
        QCOMPARE(terug.namen[5], QString(99, u'x') + QStringLiteral("\U0001F600"));
        QCOMPARE(terug.namen[6], QString(100, u'x'));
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
        QVERIFY(!BewaarPad(pad, t.tabel()));
        QCOMPARE(QFile::permissions(pad) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), rechten);
    }

    void lezen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rijen");
        QTest::addColumn<QString>("reden");

        QTest::newRow("as written") << QByteArray("\"Els\",14,2\r\n\"\",0,0\r\n") << QStringList{"Els|14|2", "|0|0"} << "";
        QTest::newRow("a comma inside quotes") << QByteArray("\"de Vries, Jan\",14,2\r\n") << QStringList{"de Vries, Jan|14|2"} << "";
        QTest::newRow("blanks before fields and after a quote")
            << QByteArray("  \"Els\" ,  14 ,\t2\r\n") << QStringList{"Els|14|2"} << "";
        QTest::newRow("blanks inside quotes stay") << QByteArray("\" Els \",1,1\r\n") << QStringList{" Els |1|1"} << "";
        QTest::newRow("line ends between fields") << QByteArray("\"Els\"\r\n14\r\n2\r\n") << QStringList{"Els|14|2"} << "";
        QTest::newRow("LF only, no final line end")
            << QByteArray("\"A\",1,1\n\"B\",2,2") << QStringList{"A|1|1", "B|2|2"} << "";
        QTest::newRow("name without quotes") << QByteArray("Piet  ,3,1\r\n") << QStringList{"Piet|3|1"} << "";
        QTest::newRow("point as decimal separator") << QByteArray("\"A\",2.5,1.0\r\n") << QStringList{"A|2.5|1"} << "";
        QTest::newRow("empty numbers are 0") << QByteArray("\"A\",,\r\n") << QStringList{"A|0|0"} << "";
        QTest::newRow("blank lines between records")
            << QByteArray("\"A\",1,1\r\n\r\n  \r\n\"B\",2,2\r\n\r\n") << QStringList{"A|1|1", "B|2|2"} << "";
        QTest::newRow("empty file") << QByteArray() << QStringList{} << "";
        QTest::newRow("Windows-1252") << QByteArray("\"Zo\xEB\",5,1\r\n") << QStringList{"Zoë|5|1"} << "";
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xEF\xBB\xBF\"Zo\xC3\xAB\",5,1\r\n") << QStringList{"Zoë|5|1"} << "";
        QTest::newRow("a name of 100 characters, as the game stores at most")
            << '"' + QByteArray(100, 'a') + "\",1,1\r\n" << QStringList{QString(100, u'a') + "|1|1"} << "";
        QByteArray twaalf;
        QStringList tien;
        for (int i = 1; i <= 12; ++i) {
            twaalf += QStringLiteral("\"n%1\",%1,1\r\n").arg(i).toLatin1();
            if (i <= 10)
                tien << QStringLiteral("n%1|%1|1").arg(i);
        }
        QTest::newRow("more than ten: the rest is ignored") << twaalf + "\"kapot\",1" << tien << "";

        QTest::newRow("a field missing at the end") << QByteArray("\"A\",1,1\r\n\"B\",2\r\n") << QStringList{} << "score 2 is onvolledig";
        QTest::newRow("a name alone") << QByteArray("\"A\"") << QStringList{} << "score 1 is onvolledig";
        QTest::newRow("a quote never closed") << QByteArray("\"A,1,1\r\n") << QStringList{} << "score 1 is onvolledig";
        QTest::newRow("a comma at the very end") << QByteArray("\"A\",1,") << QStringList{} << "score 1 is onvolledig";
        QTest::newRow("a number too large") << QByteArray("\"A\",1e999,1\r\n") << QStringList{} << "score 1 heeft een getal";
        QTest::newRow("a name of 101 characters")
            << '"' + QByteArray(101, 'a') + "\",1,1\r\n" << QStringList{} << "score 1 heeft een naam van meer dan 100 tekens";
        QTest::newRow("a NUL byte") << QByteArray("\"A\",1,1\r\n\"B\0\",2,2\r\n", 19) << QStringList{} << "het is geen tekst: teken 12 is een stuurteken (U+0000)";
        QTest::newRow("an escape in a name") << QByteArray("\"A\x1b[2J\",1,1\r\n") << QStringList{} << "het is geen tekst";
        QTest::newRow("a byte Windows-1252 leaves empty") << QByteArray("\"A\x81\",1,1\r\n") << QStringList{} << "het is geen tekst";
        QTest::newRow("garbage after ten good records") << twaalf.left(110) + QByteArray("\x01\x02", 2) << QStringList{} << "het is geen tekst";
    }
    void lezen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rijen);
        QFETCH(QString, reden);
        const TopTien::Gelezen g = TopTien::LeesBestandsinhoud(bytes);
        if (reden.isEmpty())
            QVERIFY2(g.ok(), qPrintable(g.reden));
        else
            QVERIFY2(g.reden.startsWith(reden), qPrintable(g.reden));
        if (reden.isEmpty())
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
        QTest::newRow("16 KB is the most") << QByteArray("\"A\",9,1\r\n").leftJustified(16 * 1024, ' ') << 1 << "";
        QTest::newRow("a byte more is too large")
            << QByteArray("\"A\",9,1\r\n").leftJustified(16 * 1024 + 1, ' ') << 0 << "het bestand is groter dan 16 KB";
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
        QCOMPARE(fout.reden.section(u':', 0, 0).section(u',', 0, 0), reden);
        if (fout)
            QCOMPARE(fout.bestand, pad);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(t.namen[i] == u"oud", i > rijen);
            if (i > rijen)
                QCOMPARE(t.scores[i], 50.0);
        }
    }

    // What is not a score file, or is out of reach, fails at once with the true reason: a pipe
    // or a device never holds the game up, however much it could give. The score file walks its
    // links itself, yet it says of each kind of file what every other data file says of it.
    void openen_data()
    {
        QTest::addColumn<QString>("soort");
        QTest::addColumn<QString>("reden");
        QTest::newRow("missing") << "ontbreekt" << "het bestand bestaat niet";
        QTest::newRow("its folder missing") << "geenMap" << "het bestand bestaat niet";
        QTest::newRow("a named pipe") << "fifo" << "het is geen gewoon bestand, maar een pijp (fifo)";
        QTest::newRow("a link to /dev/zero") << "nul" << "het is geen gewoon bestand, maar een apparaat";
        QTest::newRow("a socket") << "socket" << "het is geen gewoon bestand, maar een socket";
        QTest::newRow("a folder") << "map" << "het is geen gewoon bestand, maar een map";
        QTest::newRow("a link to itself") << "kring" << "de koppelingen naar het bestand lopen in een kring";
        QTest::newRow("two links in a circle") << "kring2" << "de koppelingen naar het bestand lopen in een kring";
        // Only the score file counts the links it follows: a long chain is no circle.
        QTest::newRow("a chain of 9 links") << "keten" << "het is een keten van meer dan 8 koppelingen";
    }
    void openen()
    {
        QFETCH(QString, soort);
        QFETCH(QString, reden);
        QTemporaryDir map;
        QString pad = map.filePath(QStringLiteral("scores1.dat"));
        if (soort == u"geenMap")
            pad = map.filePath(QStringLiteral("weg/scores1.dat"));
        else if (soort == u"kring2") {
            MaakKoppeling(pad, QStringLiteral("ander"));
            MaakKoppeling(map.filePath(QStringLiteral("ander")), QStringLiteral("scores1.dat"));
        } else if (soort == u"keten") {
            SchrijfBestand(map.filePath(QStringLiteral("9")), "\"Els\",14,2\r\n");
            MaakKoppeling(pad, QStringLiteral("0"));
            for (int i = 0; i < 9; ++i)
                MaakKoppeling(map.filePath(QString::number(i)), QString::number(i + 1));
        } else
            QVERIFY(MaakNietGewoon(soort, pad));
        // No waiting at all: none of these is a lock that another game will give up.
        const TopTien::Bestand bestand(pad, 0);
        QVERIFY(!bestand.Open());
        QCOMPARE(bestand.fout().bestand, pad);
        QCOMPARE(bestand.fout().reden, reden);
        if (soort != u"keten") {
            DataBestand ander;
            QVERIFY(!ander.Open(pad));
            QCOMPARE(ander.Reden(), reden);
        }
    }

    // A symbolic link where the score file should be is followed only when root placed it (the
    // package links the program folder to the shared file) or when the player himself did (he
    // can only hurt himself). Another player's link is never followed: it could aim this
    // player's save at his homework.
    void koppeling_data()
    {
        QTest::addColumn<uint>("eigenaar");
        QTest::addColumn<bool>("anderSpeelt");
        QTest::addColumn<bool>("gevolgd");
        QTest::newRow("root's link") << 0u << true << true;
        QTest::newRow("the player's own link") << uint(kAnder) << true << true;
        QTest::newRow("another player's link") << uint(kAnder) << false << false;
        QTest::newRow("another player's link, relative") << uint(kAnder + 1) << true << false;
    }
    void koppeling()
    {
        QFETCH(uint, eigenaar);
        QFETCH(bool, anderSpeelt);
        QFETCH(bool, gevolgd);
        if (!AlsRoot())
            QSKIP("only root can make links in other users' names");
        QTemporaryDir map;
        QVERIFY(QFile::setPermissions(map.path(), QFileDevice::Permissions(0x7777)));
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        const QString doel = map.filePath(QStringLiteral("huiswerk.txt"));
        SchrijfBytes(doel, kLeeg);
        QVERIFY(QFile::setPermissions(doel, QFileDevice::Permissions(0x6666)));
        const bool relatief = QTest::currentDataTag() == QByteArray("another player's link, relative");
        QCOMPARE(::symlink(relatief ? "huiswerk.txt" : QFile::encodeName(doel).constData(), QFile::encodeName(pad).constData()), 0);
        QCOMPARE(::lchown(QFile::encodeName(pad).constData(), eigenaar, eigenaar), 0);

        const Speler s = Speel(Als(anderSpeelt) + QStringList{"voegin", pad, "Els", "7", "1", "1", "1"});
        QCOMPARE(s.status, gevolgd ? 0 : 2);
        if (gevolgd) {
            QCOMPARE(LeesBytes(doel), "\"Els\",7,1\r\n" + QByteArray(R"("",0,0)" "\r\n").repeated(9));
            QVERIFY(QFileInfo(pad).isSymLink()); // the save went to the target, the link stays
        } else {
            QVERIFY2(s.fouten.contains("een koppeling die een andere gebruiker heeft gemaakt"), s.fouten.constData());
            QCOMPARE(LeesBytes(doel), kLeeg);
        }
    }

    // Where only the file and not its folder may be written, the game rewrites it in place: no
    // lock file and no new file are needed, and none is left.
    void alleenBestandSchrijfbaar()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        const ino_t inode = Inode(pad);
        AlleenBestandSchrijfbaar(map.path(), pad);
        if (!AlsRoot()) {
            TopTien::Bestand bestand(pad);
            QCOMPARE(bestand.wijze(), TopTien::Bestand::Wijze::Overschrijven);
        }
        const Speler s = Speel(Als(true) + QStringList{"voegin", pad, "Els", "1", "1", "12", "3"});
        QVERIFY2(s.status == 0, s.fouten.constData());
        QByteArray verwacht;
        for (int score = 12; score > 2; --score)
            verwacht += QStringLiteral("\"Els\",%1,1\r\n").arg(score).toLatin1();
        QCOMPARE(LeesBytes(pad), verwacht);
        QCOMPARE(Inode(pad), inode);
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});
        QVERIFY(QFile::setPermissions(map.path(), QFileDevice::Permissions(0x7777)));
    }

    // A save that the disk refuses (here: the file may not grow, as on a full disk) keeps the
    // old bytes exactly, leaves nothing beside them and reports the failure, whether the game
    // makes a new file or rewrites the old one.
    void volleSchijf_data()
    {
        QTest::addColumn<bool>("alleenBestand");
        QTest::newRow("a new file beside the old one") << false;
        QTest::newRow("the old file rewritten in place") << true;
    }
    void volleSchijf()
    {
        QFETCH(bool, alleenBestand);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        QByteArray oud;
        for (int score = 20; score > 10; --score)
            oud += QStringLiteral("\"Piet\",%1,2\r\n").arg(score).toLatin1();
        SchrijfBytes(pad, oud);
        if (alleenBestand)
            AlleenBestandSchrijfbaar(map.path(), pad);
        const Speler s = Speel(Als(alleenBestand) + QStringList{"vol", pad, "Anneke-Marieke", "30"});
        QVERIFY(QFile::setPermissions(map.path(), QFileDevice::Permissions(0x7777)));
        QCOMPARE(s.status, 3);
        QVERIFY2(s.fouten.contains("het bestand kan niet geschreven worden (het bestand mag niet groter worden)"),
                 s.fouten.constData());
        QCOMPARE(LeesBytes(pad), oud);
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});

        // The same save with room enough goes through, so the refusal above was the disk's.
        const Speler gewoon = Speel(Als(alleenBestand) + QStringList{"voegin", pad, "Anneke-Marieke", "30", "1", "1", "1"});
        QCOMPARE(gewoon.status, 0);
        QVERIFY(LeesBytes(pad).startsWith("\"Anneke-Marieke\",30,1\r\n\"Piet\",20,2\r\n"));
    }

    // The same on a real file system that is full: a small tmpfs, filled to the last page.
    // A new file beside the old one finds no room and goes; the old bytes stay. The old file
    // rewritten in place needs no more room than its own last page has, so that save still
    // goes through on the full disk.
    void volleSchijfEcht_data()
    {
        QTest::addColumn<bool>("alleenBestand");
        QTest::addColumn<bool>("bewaard");
        QTest::newRow("a new file beside the old one") << false << false;
        QTest::newRow("the old file rewritten in place") << true << true;
    }
    void volleSchijfEcht()
    {
        QFETCH(bool, alleenBestand);
        QFETCH(bool, bewaard);
        QTemporaryDir koppel;
        const QByteArray punt = QFile::encodeName(koppel.path());
        if (::mount("tmpfs", punt.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
            QSKIP("mounting a small tmpfs needs root");
        struct Ontkoppel {
            QByteArray punt;
            ~Ontkoppel() { ::umount2(punt.constData(), MNT_DETACH); }
        } ontkoppel{punt};
        const QString map = koppel.filePath(QStringLiteral("Data"));
        QVERIFY(QDir().mkdir(map));
        const QString pad = map + QStringLiteral("/scores1.dat");
        QByteArray oud;
        for (int score = 20; score > 10; --score)
            oud += QStringLiteral("\"Piet\",%1,2\r\n").arg(score).toLatin1();
        SchrijfBytes(pad, oud);
        {
            QFile vuller(koppel.filePath(QStringLiteral("vol")));
            QVERIFY(vuller.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray blok(4096, 'x');
            while (vuller.write(blok) == blok.size()) {
            }
        }
        if (alleenBestand)
            AlleenBestandSchrijfbaar(map, pad);
        const Speler s = Speel(Als(alleenBestand) + QStringList{"voegin", pad, "Anneke-Marieke", "30", "1", "1", "1"});
        QVERIFY(QFile::setPermissions(map, QFileDevice::Permissions(0x7777)));
        if (bewaard) {
            QVERIFY2(s.status == 0, s.fouten.constData());
            QVERIFY(LeesBytes(pad).startsWith("\"Anneke-Marieke\",30,1\r\n\"Piet\",20,2\r\n"));
        } else {
            QCOMPARE(s.status, 2);
            QVERIFY2(s.fouten.contains("het bestand kan niet geschreven worden (de schijf is vol)"), s.fouten.constData());
            QCOMPARE(LeesBytes(pad), oud);
        }
        QCOMPARE(Inhoud(map), QStringList{"scores1.dat"});
    }

    // The new file's name is fixed, so a game killed between writing and renaming leaves at
    // most that one file, and the next save clears it away; a link planted under that name is
    // removed, never written through.
    void restjeOpgeruimd()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        const QString rest = map.filePath(QStringLiteral(".scores1.dat.nieuw"));
        const QString huiswerk = map.filePath(QStringLiteral("huiswerk.txt"));
        SchrijfBytes(pad, kLeeg);
        SchrijfBytes(huiswerk, "mijn huiswerk\n");
        QVERIFY(QFile::link(huiswerk, rest));
        Tafel t;
        t.namen[1] = QStringLiteral("Els");
        t.scores[1] = 3;
        QVERIFY(!BewaarPad(pad, t.tabel()));
        QCOMPARE(Inhoud(map.path()), (QStringList{"huiswerk.txt", "scores1.dat"}));
        QCOMPARE(LeesBytes(huiswerk), QByteArray("mijn huiswerk\n"));
        QVERIFY(LeesBytes(pad).startsWith("\"Els\",3,0\r\n"));
    }

    // A lock that another game holds makes us wait, then fail naming the score file. The lock of a game that ended in any way, also a killed one of another user, is
    // gone at once: the kernel holds it, not a file.
    void slot_data()
    {
        QTest::addColumn<QString>("houder");
        QTest::addColumn<bool>("vast");
        QTest::newRow("held by a living game") << "levend" << false;
        QTest::newRow("left by a killed game") << "gedood" << true;
        QTest::newRow("left by a killed game of another user") << "gedoodAnder" << true;
    }
    void slot()
    {
        QFETCH(QString, houder);
        QFETCH(bool, vast);
        QTemporaryDir map;
        QVERIFY(QFile::setPermissions(map.path(), QFileDevice::Permissions(0x7777)));
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        QVERIFY(QFile::setPermissions(pad, QFileDevice::Permissions(0x6666)));
        std::optional<TopTien::Bestand> levend;
        if (houder == u"levend") {
            levend.emplace(pad);
            QVERIFY(levend->Open());
        } else {
            QProcess hulp;
            hulp.start(QStringLiteral(SCOREHULP), Als(houder == u"gedoodAnder") + QStringList{"houd", pad});
            QVERIFY(hulp.waitForReadyRead(10000));
            QCOMPARE(hulp.readLine().trimmed(), QByteArray("vast"));
            // While it lives, nobody else gets in.
            QVERIFY(!TopTien::Bestand(pad, 50).Open());
            hulp.kill();
            QVERIFY(hulp.waitForFinished(10000));
        }

        // The lock of a game that ended is there at the first try, without any wait; a living
        // game's lock is waited for, then reported as busy, naming the file.
        const TopTien::Bestand bestand(pad, vast ? 0 : 250);
        QCOMPARE(bestand.Open(), vast);
        if (!vast) {
            QCOMPARE(bestand.fout().bestand, pad);
            QCOMPARE(bestand.fout().kern.soort, TopTienKern::Fout::Soort::Bezet);
            QVERIFY(bestand.fout().reden.startsWith(QStringLiteral("een ander spel houdt de scores nog vast")));
        }
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});
    }

    // A game waiting for the lock while the holder renames a new file over the old one must not
    // go on with the old file, or its entry would go into a file nobody reads any more.
    void vervangenTerwijlGewacht()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        Tafel t;
        std::optional<TopTien::Bestand> eerste(std::in_place, pad);
        QVERIFY(eerste->Open());
        QCOMPARE(eerste->wijze(), TopTien::Bestand::Wijze::Vervangen);
        QProcess ander;
        ander.setProcessChannelMode(QProcess::ForwardedChannels);
        ander.start(QStringLiteral(SCOREHULP), {"voegin", pad, "B", "5", "1", "1", "1"});
        QVERIFY(ander.waitForStarted(10000));
        QThread::msleep(300); // the other game now waits for the lock on the old file
        QVERIFY(!TopTien::Laad(*eerste, t.tabel()));
        TopTien::VoegIn(t.tabel(), QStringLiteral("A"), 9, 1);
        QVERIFY(!TopTien::Bewaar(*eerste, t.tabel()));
        QVERIFY(!TopTien::Laad(*eerste, t.tabel()));
        QThread::msleep(100);
        QCOMPARE(ander.state(), QProcess::Running); // the lock on the new file keeps it out
        eerste.reset();
        QVERIFY(ander.waitForFinished(10000));
        QCOMPARE(ander.exitCode(), 0);
        QCOMPARE(LeesBytes(pad), "\"A\",9,1\r\n\"B\",5,1\r\n" + QByteArray(R"("",0,0)" "\r\n").repeated(8));
    }

    // Two players on one computer, each entering 100 scores through full cycles at the same time:
    // no entry may be lost, so the file ends with the ten highest of all 200; with a new file
    // for every save and with the file rewritten in place.
    void tweeSpelers_data()
    {
        QTest::addColumn<bool>("alleenBestand");
        QTest::newRow("a new file for every save") << false;
        QTest::newRow("rewritten in place") << true;
    }
    void tweeSpelers()
    {
        QFETCH(bool, alleenBestand);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        if (alleenBestand)
            AlleenBestandSchrijfbaar(map.path(), pad);
        QProcess a, b;
        a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A enters 1, 3, ..., 199 and B 2, 4, ..., 200, each in a shuffled order.
        a.start(QStringLiteral(SCOREHULP), Als(alleenBestand) + QStringList{"voegin", pad, "A", "1", "2", "100", "7"});
        b.start(QStringLiteral(SCOREHULP), QStringList{"voegin", pad, "B", "2", "2", "100", "11"});
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QVERIFY(QFile::setPermissions(map.path(), QFileDevice::Permissions(0x7777)));
        QCOMPARE(a.exitStatus(), QProcess::NormalExit);
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitStatus(), QProcess::NormalExit);
        QCOMPARE(b.exitCode(), 0);

        QByteArray verwacht;
        for (int score = 200; score > 190; --score)
            verwacht += QStringLiteral("\"%1\",%2,1\r\n").arg(score % 2 ? QStringLiteral("A") : QStringLiteral("B")).arg(score).toLatin1();
        QCOMPARE(LeesBytes(pad), verwacht);
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});
    }

    // A player's program killed at random moments while it reads, enters and writes, again and
    // again: the file always reads as ten records, as some cycle wrote them. Half the kills fall
    // early, amid start-up and the first cycle; the other half amid the cycles that follow.
    void gedoodTijdensSchrijven_data()
    {
        QTest::addColumn<bool>("alleenBestand");
        QTest::newRow("a new file for every save") << false;
        QTest::newRow("rewritten in place") << true;
    }
    void gedoodTijdensSchrijven()
    {
        QFETCH(bool, alleenBestand);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        if (alleenBestand)
            AlleenBestandSchrijfbaar(map.path(), pad);
        QRandomGenerator toeval(20240611);
        for (int keer = 1; keer <= 100; ++keer) {
            const bool laat = keer % 2 == 0;
            QProcess hulp;
            hulp.start(QStringLiteral(SCOREHULP), Als(alleenBestand) + QStringList{QStringLiteral("schrijf"), pad});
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
            // As a cycle writes it, so no half-written record either: rewritten in place, a
            // shorter table may leave text of the old one behind its ten records.
            Tafel t;
            QVERIFY(!TopTien::Laad(pad, t.tabel()));
            const QByteArray tien = TopTien::Bestandsinhoud(t.tabel());
            if (alleenBestand)
                QVERIFY(bytes.startsWith(tien));
            else
                QCOMPARE(bytes, tien);
        }
        QVERIFY(QFile::setPermissions(map.path(), QFileDevice::Permissions(0x7777)));
        QVERIFY(Inhoud(map.path()).size() <= 2); // at most the new file of the last kill
    }
};

QTEST_GUILESS_MAIN(TstTopTien)
#include "tst_toptien.moc"
