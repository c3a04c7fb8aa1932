// The top-10 table and its file without a screen: entering a score, the top-10 line, the bytes of
// the file, the reader, and the file as the score writer reaches, locks and writes it, also under
// two players at once. (The writer killed amid its saves: tst_schrijver.)
#include "KernSteun.h"
#include "base/DataBestand.h"
#include "kern/KernBestand.h"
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

using TopTienKern::Tabel;

std::string Std(const QString& s)
{
    return s.toStdString();
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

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
TopTienKern::Fout BewaarPad(const QString& pad, const Tabel& t)
{
    TopTienKern::Bestand bestand(Std(pad), 250);
    if (!bestand.Open())
        return bestand.fout();
    return bestand.Schrijf(TopTienKern::Bestandsinhoud(t));
}

// One locked read into the rows the file holds; the other rows keep their values.
TopTienKern::Fout LaadPad(const QString& pad, Tabel& t)
{
    TopTienKern::Bestand bestand(Std(pad));
    if (!bestand.Open())
        return bestand.fout();
    TopTienKern::Gelezen g;
    if (const TopTienKern::Fout fout = TopTienKern::Laad(bestand, g))
        return fout;
    TopTienKern::ZetInTabel(g.records, t);
    return {};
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
    QString fouten; // the failure in the player's words
};
Speler Speel(const QStringList& argumenten, int ms = 60000)
{
    QProcess hulp;
    hulp.start(QStringLiteral(SCOREHULP), argumenten);
    Speler s;
    if (!hulp.waitForFinished(ms) || hulp.exitStatus() != QProcess::NormalExit)
        return s;
    s.status = hulp.exitCode();
    // "PAD: REGEL"
    const QByteArray regel = hulp.readAllStandardError().trimmed();
    s.fouten = TopTien::Woorden(TopTienKern::Fout::UitRegel(regel.mid(regel.lastIndexOf(": ") + 2).toStdString()));
    return s;
}

QString Rij(const TopTienKern::Record& r)
{
    return Q(r.naam) + u'|' + TopTien::GetalTekst(r.score) + u'|' + TopTien::GetalTekst(r.niveau);
}

QStringList Rijen(const std::vector<TopTienKern::Record>& records)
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
        Tabel t{};
        for (int i = 1; i <= 10; ++i)
            t[i] = {"r" + std::to_string(i), voor[i - 1], static_cast<double>(i)};
        QCOMPARE(TopTienKern::VoegIn(t, {"nieuw", nieuw, 3}), rij);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(t[i].score, na[i - 1]);
            QCOMPARE(Q(t[i].naam), namen[i - 1]);
            // The level travels with its row.
            QCOMPARE(t[i].niveau, namen[i - 1] == u"nieuw" ? 3.0 : namen[i - 1].mid(1).toDouble());
        }
    }

    // From ten rows of 0, ten right answers at level 1, each running total offered in turn.
    void tienGoedeAntwoorden()
    {
        Tabel t{};
        for (int punten = 1; punten <= 10; ++punten)
            QCOMPARE(TopTienKern::VoegIn(t, {"Els", static_cast<double>(punten), 1}), 1);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(t[i].score, 11.0 - i);
            QCOMPARE(t[i].naam, std::string("Els"));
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
        QCOMPARE(TopTienKern::LeidendGetal(Std(tekst)), getal);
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
        Tabel t{};
        t[1] = {"Els", 14, 2};
        t[2] = {"Zoë", 12, 3};
        t[3] = {"Jan \"de\" Vries, jr.", 9, 1};
        t[4] = {"A\tB\rC\nD\x7f" "E\u0085F", 2.5, 1};
        t[5] = {Std(QString(99, u'x') + QStringLiteral("\U0001F600\U0001F600")), 1, 1};
        t[6] = {Std(QString(100, u'x') + QStringLiteral("\U0001F600")), 1, 1};
        const QByteArray verwacht = QByteArray("\"Els\",14,2\r\n"
                                               "\"Zo\xC3\xAB\",12,3\r\n"
                                               "\"Jan de Vries, jr.\",9,1\r\n"
                                               "\"ABCDEF\",2.5,1\r\n\"") +
                                    QByteArray(99, 'x') + "\xF0\x9F\x98\x80\",1,1\r\n\"" + QByteArray(100, 'x') + "\",1,1\r\n" +
                                    QByteArray(R"("",0,0)" "\r\n").repeated(4);
        QCOMPARE(QByteArray::fromStdString(TopTienKern::Bestandsinhoud(t)), verwacht);

        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        QVERIFY(!BewaarPad(pad, t));
        QCOMPARE(LeesBytes(pad), verwacht);
        // Only the score file is left in the folder: no temporary file stays behind.
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});

        // Read back, the names are what the file could hold.
        Tabel terug{};
        QVERIFY(!LaadPad(pad, terug));
        QCOMPARE(Q(terug[2].naam), QStringLiteral("Zoë"));
        QCOMPARE(Q(terug[3].naam), QStringLiteral("Jan de Vries, jr."));
        QCOMPARE(Q(terug[4].naam), QStringLiteral("ABCDEF"));
        QCOMPARE(terug[4].score, 2.5);
        QCOMPARE(Q(terug[5].naam), QString(99, u'x') + QStringLiteral("\U0001F600"));
        QCOMPARE(Q(terug[6].naam), QString(100, u'x'));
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
        QVERIFY(!BewaarPad(pad, Tabel{}));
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
        const TopTienKern::Gelezen g = LeesScores(bytes);
        const QString woorden = TopTien::Woorden(g.fout);
        if (reden.isEmpty())
            QVERIFY2(!g.fout, qPrintable(woorden));
        else
            QVERIFY2(woorden.startsWith(reden), qPrintable(woorden));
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
        Tabel t{};
        for (int i = 1; i <= 10; ++i)
            t[i] = {"oud", 50, 2};
        const TopTienKern::Fout fout = LaadPad(pad, t);
        QCOMPARE(TopTien::Woorden(fout).section(u':', 0, 0).section(u',', 0, 0), reden);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(t[i].naam == "oud", i > rijen);
            if (i > rijen)
                QCOMPARE(t[i].score, 50.0);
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
        const TopTienKern::Bestand bestand(Std(pad), 0);
        QVERIFY(!bestand.Open());
        QCOMPARE(TopTien::Woorden(bestand.fout()), reden);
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
            QVERIFY2(s.fouten.contains("een koppeling die een andere gebruiker heeft gemaakt"), qPrintable(s.fouten));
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
            TopTienKern::Bestand bestand(Std(pad));
            QCOMPARE(bestand.wijze(), TopTienKern::Bestand::Wijze::Overschrijven);
        }
        const Speler s = Speel(Als(true) + QStringList{"voegin", pad, "Els", "1", "1", "12", "3"});
        QVERIFY2(s.status == 0, qPrintable(s.fouten));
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
                 qPrintable(s.fouten));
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
            QVERIFY2(s.status == 0, qPrintable(s.fouten));
            QVERIFY(LeesBytes(pad).startsWith("\"Anneke-Marieke\",30,1\r\n\"Piet\",20,2\r\n"));
        } else {
            QCOMPARE(s.status, 2);
            QVERIFY2(s.fouten.contains("het bestand kan niet geschreven worden (de schijf is vol)"), qPrintable(s.fouten));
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
        Tabel t{};
        t[1] = {"Els", 3, 0};
        QVERIFY(!BewaarPad(pad, t));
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
        std::optional<TopTienKern::Bestand> levend;
        if (houder == u"levend") {
            levend.emplace(Std(pad));
            QVERIFY(levend->Open());
        } else {
            QProcess hulp;
            hulp.start(QStringLiteral(SCOREHULP), Als(houder == u"gedoodAnder") + QStringList{"houd", pad});
            QVERIFY(hulp.waitForReadyRead(10000));
            QCOMPARE(hulp.readLine().trimmed(), QByteArray("vast"));
            // While it lives, nobody else gets in.
            QVERIFY(!TopTienKern::Bestand(Std(pad), 50).Open());
            hulp.kill();
            QVERIFY(hulp.waitForFinished(10000));
        }

        // The lock of a game that ended is there at the first try, without any wait; a living
        // game's lock is waited for, then reported as busy, naming the file.
        const TopTienKern::Bestand bestand(Std(pad), vast ? 0 : 250);
        QCOMPARE(bestand.Open(), vast);
        if (!vast) {
            QCOMPARE(bestand.fout().soort, TopTienKern::Fout::Soort::Bezet);
            QVERIFY(TopTien::Woorden(bestand.fout()).startsWith(QStringLiteral("een ander spel houdt de scores nog vast")));
        }
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});
    }

    // A game waiting for the lock while the holder renames a new file over the old one must not
    // go on with the old file, or its entry would go into a file nobody reads any more. Both
    // games run here, one step at a time: the waiting game has the old file open when the holder
    // saves, and gets the old file's lock the moment the holder lets go of it.
    void vervangenTerwijlGewacht()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        static std::optional<TopTienKern::Bestand> houder;
        static int openingen;
        houder.emplace(Std(pad));
        QVERIFY(houder->Open());
        QCOMPARE(houder->wijze(), TopTienKern::Bestand::Wijze::Vervangen);
        openingen = 0;
        TopTienKern::Bestand::naOpenen = [] {
            if (++openingen == 1) {
                // The waiting game holds the old file: now the holder saves, renaming a new file
                // over it, and lets go of the old file's lock (it keeps the new one's).
                Tabel t{};
                TopTienKern::Gelezen g;
                if (!TopTienKern::Laad(*houder, g)) {
                    TopTienKern::ZetInTabel(g.records, t);
                    TopTienKern::VoegIn(t, {"A", 9, 1});
                    houder->Schrijf(TopTienKern::Bestandsinhoud(t));
                }
            } else if (openingen == 3) {
                houder.reset(); // the holder's cycle ends
            }
        };
        const ino_t oud = Inode(pad);
        TopTienKern::Tabel tabel{};
        TopTienKern::Bestand wachter(Std(pad), 60000);
        TopTienKern::Bestand::naOpenen = nullptr;
        houder.reset();
        QVERIFY(Inode(pad) != oud);
        QVERIFY(wachter.Open());
        QVERIFY(!TopTienKern::Ronde(wachter, {"B", 5, 1}, tabel));
        QCOMPARE(LeesBytes(pad), "\"A\",9,1\r\n\"B\",5,1\r\n" + QByteArray(R"("",0,0)" "\r\n").repeated(8));
        // Opened: the old file; the new one, while its lock was held; the new one, free.
        QCOMPARE(openingen, 3);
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
};

QTEST_GUILESS_MAIN(TstTopTien)
#include "tst_toptien.moc"
