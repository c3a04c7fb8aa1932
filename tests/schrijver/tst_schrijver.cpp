// The score writer as the game runs it: what it refuses, that it judges a file as the core's
// reader does, and that it keeps the file whole when it is busy, killed, short of room or in a
// shared folder with the sticky bit.
#include "KernSteun.h"
#include "kern/KernBestand.h"
#include "rules/TopTien.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kLeeg = QByteArray(R"("",0,0)" "\r\n").repeated(10);

QByteArray LeesBytes(const QString& pad)
{
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void SchrijfBytes(const QString& pad, const QByteArray& bytes)
{
    QFile f(pad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList Inhoud(const QString& map)
{
    return QDir(map).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct Uitkomst {
    int status = -1;
    QByteArray uit;
    QByteArray fout;
};

// Runs the writer on `pad` with a verb and a request; `voorbereiding` runs in the child before
// the writer starts (rights, limits).
Uitkomst Schrijver(const QString& pad, const QString& werkwoord, const QByteArray& verzoek = {},
                   std::function<void()> voorbereiding = {}, const QString& programma = QStringLiteral(SCHRIJVER))
{
    QProcess p;
    if (voorbereiding)
        p.setChildProcessModifier(voorbereiding);
    p.start(programma, {pad, werkwoord});
    p.write(verzoek);
    p.closeWriteChannel();
    Uitkomst u;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return u;
    u.status = p.exitCode();
    u.uit = p.readAllStandardOutput();
    u.fout = p.readAllStandardError();
    return u;
}

// A copy of the writer that every user may run: the build tree may lie in root's own folder,
// which another user cannot enter.
QString SchrijverVoorIedereen()
{
    static QTemporaryDir map;
    static const QString pad = [] {
        const QString doel = map.filePath(QStringLiteral("hutsel-scores-proef"));
        if (!map.isValid() || !QFile::copy(QStringLiteral(SCHRIJVER), doel) ||
            ::chmod(QFile::encodeName(map.path()).constData(), 0755) != 0 ||
            ::chmod(QFile::encodeName(doel).constData(), 0755) != 0)
            return QString();
        return doel;
    }();
    return pad;
}

// Plays as another user of the computer: only root can.
std::function<void()> Als(uid_t uid, gid_t gid)
{
    return [uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(99);
    };
}

} // namespace

class TstSchrijver : public QObject {
    Q_OBJECT
private slots:
    // Only what the game can send gets in: each field the game could not have produced is
    // refused with its reason, and the file is not touched.
    void verzoek_data()
    {
        QTest::addColumn<QByteArray>("verzoek");
        QTest::addColumn<QByteArray>("reden"); // empty: accepted
        QTest::newRow("a plain request") << QByteArray("Els\n14\n2\n") << QByteArray();
        QTest::newRow("the highest score of a series") << QByteArray("Els\n90\n3\n") << QByteArray();
        QTest::newRow("no points yet") << QByteArray("Els\n0\n1\n") << QByteArray();
        QTest::newRow("a name of double quotes alone, as stored") << QByteArray("\n3\n1\n") << QByteArray();
        QTest::newRow("100 letters outside the basic plane")
            << QByteArray("\xF0\x9F\x98\x80").repeated(100) + "\n3\n1\n" << QByteArray();
        QTest::newRow("101 letters") << QByteArray(101, 'a') + "\n3\n1\n" << QByteArray("verzoek=naam");
        QTest::newRow("a double quote") << QByteArray("E\"ls\n3\n1\n") << QByteArray("verzoek=naam");
        QTest::newRow("a tab") << QByteArray("E\tls\n3\n1\n") << QByteArray("verzoek=naam");
        QTest::newRow("a C1 control") << QByteArray("E\xC2\x85ls\n3\n1\n") << QByteArray("verzoek=naam");
        QTest::newRow("not UTF-8") << QByteArray("Zo\xEB\n3\n1\n") << QByteArray("verzoek=naam");
        QTest::newRow("a sign") << QByteArray("Els\n+3\n1\n") << QByteArray("verzoek=score");
        QTest::newRow("negative") << QByteArray("Els\n-3\n1\n") << QByteArray("verzoek=score");
        QTest::newRow("a leading zero") << QByteArray("Els\n03\n1\n") << QByteArray("verzoek=score");
        QTest::newRow("a fraction") << QByteArray("Els\n1.5\n1\n") << QByteArray("verzoek=score");
        QTest::newRow("more than 30 right answers") << QByteArray("Els\n31\n1\n") << QByteArray("verzoek=score");
        QTest::newRow("not a multiple of the level") << QByteArray("Els\n5\n2\n") << QByteArray("verzoek=score");
        QTest::newRow("no score") << QByteArray("Els\n\n1\n") << QByteArray("verzoek=score");
        QTest::newRow("level 0") << QByteArray("Els\n0\n0\n") << QByteArray("verzoek=niveau");
        QTest::newRow("level 4") << QByteArray("Els\n4\n4\n") << QByteArray("verzoek=niveau");
        QTest::newRow("level with a point") << QByteArray("Els\n3\n1.0\n") << QByteArray("verzoek=niveau");
        QTest::newRow("CR LF line ends") << QByteArray("Els\r\n3\r\n1\r\n") << QByteArray("verzoek=naam");
        QTest::newRow("two lines") << QByteArray("Els\n3\n") << QByteArray("verzoek=lengte");
        QTest::newRow("a fourth line") << QByteArray("Els\n3\n1\nmeer\n") << QByteArray("verzoek=lengte");
        QTest::newRow("the last line end missing") << QByteArray("Els\n3\n1") << QByteArray("verzoek=lengte");
        QTest::newRow("more than 512 bytes") << QByteArray("Els\n3\n1\n") + QByteArray(600, '\n') << QByteArray("verzoek=lengte");
    }
    void verzoek()
    {
        QFETCH(QByteArray, verzoek);
        QFETCH(QByteArray, reden);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        const Uitkomst u = Schrijver(pad, QStringLiteral("bewaar"), verzoek);
        if (reden.isEmpty()) {
            QVERIFY2(u.status == 0, u.fout.constData());
            QCOMPARE(u.uit, LeesBytes(pad));
            const TopTienKern::Gelezen g = LeesScores(u.uit);
            QVERIFY(!g.fout);
            QCOMPARE(g.records.size(), 10u);
        } else {
            QCOMPARE(u.status, 2);
            QCOMPARE(u.fout, reden + '\n');
            QVERIFY(u.uit.isEmpty());
            QCOMPARE(LeesBytes(pad), kLeeg);
        }
    }

    void werkwoord_data()
    {
        QTest::addColumn<QString>("werkwoord");
        QTest::newRow("unknown") << "schrijf";
        QTest::newRow("empty") << "";
    }
    void werkwoord()
    {
        QFETCH(QString, werkwoord);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        const Uitkomst u = Schrijver(pad, werkwoord);
        QCOMPARE(u.status, 2);
        QCOMPARE(u.fout, QByteArray("verzoek=werkwoord\n"));
    }

    // The package's writer takes no path from its caller: a path where the verb goes is refused,
    // whatever file it names.
    void geenPadVanBuiten()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        const Uitkomst u = Schrijver(pad, QStringLiteral("bewaar"), "Els\n3\n1\n", {}, QStringLiteral(MET_GROEP));
        QCOMPARE(u.status, 2);
        QCOMPARE(LeesBytes(pad), kLeeg);
    }

    // The writer judges every file as the core's reader does in this process: the same records,
    // or the same reason to refuse it, in the same words for the player.
    void oordeel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray els = "\"Els\",14,2\r\n";
        QTest::newRow("as the game writes it") << els + kLeeg.mid(8);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a byte order mark") << "\xEF\xBB\xBF" + els;
        QTest::newRow("Windows-1252 letters") << QByteArray("\"Zo\xEB \x80\x9F\",3,1\r\n");
        QTest::newRow("a byte Windows-1252 leaves unassigned") << QByteArray("\"A\x81\",3,1\r\n");
        QTest::newRow("a control character") << els + QByteArray("\"B\x1b\",2,2\r\n");
        QTest::newRow("a NUL byte") << QByteArray("\"A\",1,1\r\n\"B\0\",2,2\r\n", 19);
        QTest::newRow("after a letter outside the basic plane") << QByteArray("\"\xF0\x9F\x98\x80\x01\",1,1\r\n");
        QTest::newRow("a record cut short") << els + "\"Jan\",12\r\n";
        QTest::newRow("a name of 101 letters") << '"' + QByteArray(101, 'a') + "\",14,2\r\n";
        QTest::newRow("a name of 100 letters") << '"' + QByteArray(100, 'a') + "\",14,2\r\n";
        QTest::newRow("a number too large") << QByteArray("\"A\",1e999,1\r\n");
        QTest::newRow("fractions and blanks") << QByteArray("  \"A\" , 2.50 ,\t1e0\r\n\r\nB,3,x\n");
        QTest::newRow("eleven records") << els.repeated(11);
        QTest::newRow("lone CR line ends") << QByteArray("\"A\",1,1\r\"B\",2,2\r");
        QTest::newRow("larger than 16 KB") << els.repeated(2000);
    }
    void oordeel()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, bytes);

        TopTienKern::Gelezen hier;
        {
            TopTienKern::Bestand bestand(pad.toStdString());
            QVERIFY(bestand.Open());
            hier.fout = TopTienKern::Laad(bestand, hier);
        } // its lock goes

        const Uitkomst lees = Schrijver(pad, QStringLiteral("lees"));
        const Uitkomst controleer = Schrijver(pad, QStringLiteral("controleer"));
        if (!hier.fout) {
            QVERIFY2(lees.status == 0, lees.fout.constData());
            QCOMPARE(lees.uit, RecordBytes(hier.records));
            QCOMPARE(controleer.status, 0);
        } else {
            QCOMPARE(lees.status, 4);
            QCOMPARE(controleer.status, 4);
            QCOMPARE(QString::fromUtf8(lees.fout.trimmed()), QString::fromStdString(hier.fout.Regel()));
            QCOMPARE(TopTien::Woorden(TopTienKern::Fout::UitRegel(lees.fout.trimmed().toStdString())), TopTien::Woorden(hier.fout));
        }
    }

    // Another game holding the lock: the writer gives up within about two seconds, says so, and
    // the file is as it was.
    void bezet()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        const TopTienKern::Bestand ander(pad.toStdString());
        QVERIFY(ander.Open());
        const Uitkomst u = Schrijver(pad, QStringLiteral("bewaar"), "Els\n3\n1\n");
        QCOMPARE(u.status, 3);
        QCOMPARE(u.fout, QByteArray("bezet\n"));
        QCOMPARE(LeesBytes(pad), kLeeg);
    }

    // A save the disk refuses (the file may not grow, as on a full disk) keeps the old bytes and
    // nothing beside them, and tells the error number.
    void volleSchijf()
    {
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        QByteArray oud;
        for (int score = 20; score > 10; --score)
            oud += QStringLiteral("\"Piet\",%1,2\r\n").arg(score).toLatin1();
        SchrijfBytes(pad, oud);
        const auto grootte = static_cast<rlim_t>(oud.size());
        const Uitkomst u = Schrijver(pad, QStringLiteral("bewaar"), "Anneke-Marieke\n30\n1\n", [grootte] {
            std::signal(SIGXFSZ, SIG_DFL); // as any caller leaves it: the writer must see to it itself
            const rlimit grens{grootte, grootte};
            ::setrlimit(RLIMIT_FSIZE, &grens);
        });
        QCOMPARE(u.status, 5);
        QCOMPARE(u.fout, QByteArray("errno=27 bij=schrijven\n"));
        QCOMPARE(LeesBytes(pad), oud);
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});
    }

    // A folder that the players' group may write, with the sticky bit, and a file that another
    // player made when he saved: the writer may not rename over that file, so it rewrites it in
    // place, and leaves nothing beside it.
    void plakkerigeMap()
    {
        if (::geteuid() != 0)
            QSKIP("two players with one group need root to set up");
        constexpr gid_t kGroep = 60;
        constexpr uid_t kEerste = 65534, kTweede = 65533;
        QTemporaryDir map;
        const QByteArray m = QFile::encodeName(map.path());
        QCOMPARE(::chown(m.constData(), 0, kGroep), 0);
        QCOMPARE(::chmod(m.constData(), 03775), 0);
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        const QByteArray p = QFile::encodeName(pad);
        QCOMPARE(::chown(p.constData(), kEerste, kGroep), 0);
        QCOMPARE(::chmod(p.constData(), 0660), 0);
        struct stat voor {};
        QCOMPARE(::stat(p.constData(), &voor), 0);

        QVERIFY(!SchrijverVoorIedereen().isEmpty());
        const Uitkomst u = Schrijver(pad, QStringLiteral("bewaar"), "Els\n3\n1\n", Als(kTweede, kGroep),
                                     SchrijverVoorIedereen());
        QVERIFY2(u.status == 0, u.fout.constData());
        QVERIFY(LeesBytes(pad).startsWith("\"Els\",3,1\r\n"));
        struct stat na {};
        QCOMPARE(::stat(p.constData(), &na), 0);
        QCOMPARE(na.st_ino, voor.st_ino);
        QCOMPARE(na.st_uid, kEerste);
        QCOMPARE(Inhoud(map.path()), QStringList{"scores1.dat"});
    }

    // The writer killed at random moments amid its save, again and again: the file always reads
    // as ten records as some save wrote them; with a new file renamed into place and rewritten in
    // place (a folder the player may not write).
    void gedood_data()
    {
        QTest::addColumn<bool>("alleenBestand");
        QTest::newRow("a new file for every save") << false;
        QTest::newRow("rewritten in place") << true;
    }
    void gedood()
    {
        QFETCH(bool, alleenBestand);
        if (alleenBestand && ::geteuid() != 0)
            QSKIP("root may write any folder; another user is needed, and only root can be one");
        QTemporaryDir map;
        const QString pad = map.filePath(QStringLiteral("scores1.dat"));
        SchrijfBytes(pad, kLeeg);
        if (alleenBestand) {
            QVERIFY(QFile::setPermissions(pad, QFileDevice::Permissions(0x6666)));
            QVERIFY(QFile::setPermissions(map.path(), QFileDevice::Permissions(0x5555)));
        }
        // Kills spread over the time a whole save takes here (its fsync dominates).
        QElapsedTimer duur;
        duur.start();
        const QString programma = alleenBestand ? SchrijverVoorIedereen() : QStringLiteral(SCHRIJVER);
        QVERIFY(!programma.isEmpty());
        const Uitkomst heel = Schrijver(pad, QStringLiteral("bewaar"), "speler 0\n1\n1\n",
                                        alleenBestand ? Als(65534, 65534) : std::function<void()>{}, programma);
        QVERIFY2(heel.status == 0, heel.fout.constData());
        const auto spanneUs = std::max<qint64>(duur.nsecsElapsed() / 1000 * 3 / 2, 1000);
        QRandomGenerator toeval(20240611);
        int bewaard = 0;
        for (int keer = 1; keer <= 100; ++keer) {
            QProcess p;
            if (alleenBestand)
                p.setChildProcessModifier(Als(65534, 65534));
            p.start(programma, {pad, QStringLiteral("bewaar")});
            QVERIFY(p.waitForStarted(10000));
            p.write(QStringLiteral("speler %1\n%2\n1\n").arg(keer).arg(keer % 30 + 1).toUtf8());
            QVERIFY(p.waitForBytesWritten(10000));
            p.closeWriteChannel();
            QThread::usleep(static_cast<unsigned long>(toeval.bounded(spanneUs)));
            p.kill();
            QVERIFY(p.waitForFinished(10000));
            bewaard += p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;

            const QByteArray bytes = LeesBytes(pad);
            const TopTienKern::Gelezen g = LeesScores(bytes);
            QVERIFY2(!g.fout, qPrintable(QStringLiteral("kill %1: %2").arg(keer).arg(QString::fromStdString(g.fout.Regel()))));
            QCOMPARE(g.records.size(), 10u);
            const QByteArray tien = RecordBytes(g.records);
            if (alleenBestand)
                QVERIFY(bytes.startsWith(tien));
            else
                QCOMPARE(bytes, tien);
        }
        qInfo("%d of 100 saves ended before their kill (kills within %lld us)", bewaard, static_cast<long long>(spanneUs));
        QVERIFY(QFile::setPermissions(map.path(), QFileDevice::Permissions(0x7777)));
        QVERIFY(Inhoud(map.path()).size() <= 2); // at most the new file of the last kill
    }

    // Installed as the package installs it: set-group-id games, the file root:games 0660 in a
    // folder only root may write. A player gets his score in through the writer, and nothing
    // of his environment reaches it; by hand he cannot even open the file.
    void metGroep()
    {
        if (::geteuid() != 0)
            QSKIP("giving a program a group and playing as another user need root");
        constexpr gid_t kSpelgroep = 60; // "games" in Debian's base-passwd
        constexpr uid_t kSpeler = 65534;
        const QString pad = QStringLiteral(GROEP_SCORES);
        const QString map = QFileInfo(pad).path();
        QDir(map).removeRecursively();
        QVERIFY(QDir().mkpath(map));
        QVERIFY(QFile::setPermissions(map, QFileDevice::Permissions(0x7755)));
        SchrijfBytes(pad, kLeeg);
        const QByteArray p = QFile::encodeName(pad);
        QCOMPARE(::chown(p.constData(), 0, kSpelgroep), 0);
        QCOMPARE(::chmod(p.constData(), 0660), 0);
        QTemporaryDir programma;
        QVERIFY(QFile::setPermissions(programma.path(), QFileDevice::Permissions(0x7755)));
        const QString schrijver = programma.filePath(QStringLiteral("hutsel-scores"));
        QVERIFY(QFile::copy(QStringLiteral(MET_GROEP), schrijver));
        const QByteArray s = QFile::encodeName(schrijver);
        QCOMPARE(::chown(s.constData(), 0, kSpelgroep), 0);
        QCOMPARE(::chmod(s.constData(), 02755), 0);

        QProcess speler;
        speler.setChildProcessModifier(Als(kSpeler, kSpeler));
        // A library the player names, and a converter of his own: the writer reads neither.
        QProcessEnvironment omgeving;
        omgeving.insert(QStringLiteral("GCONV_PATH"), programma.path());
        omgeving.insert(QStringLiteral("HOME"), programma.path());
        speler.setProcessEnvironment(omgeving);
        speler.start(schrijver, {QStringLiteral("bewaar")});
        speler.write("Els\n3\n1\n");
        speler.closeWriteChannel();
        QVERIFY(speler.waitForFinished(10000));
        QVERIFY2(speler.exitCode() == 0, speler.readAllStandardError().constData());
        QCOMPARE(LeesBytes(pad), "\"Els\",3,1\r\n" + kLeeg.mid(8));
        QCOMPARE(speler.readAllStandardOutput(), LeesBytes(pad));
        struct stat st {};
        QCOMPARE(::stat(p.constData(), &st), 0);
        QCOMPARE(st.st_uid, 0u);
        QCOMPARE(st.st_gid, kSpelgroep);
        QCOMPARE(st.st_mode & 07777, 0660u);

        // By hand, the same player cannot open it.
        QProcess hand;
        hand.setChildProcessModifier(Als(kSpeler, kSpeler));
        hand.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo x >> '%1'").arg(pad)});
        QVERIFY(hand.waitForFinished(10000));
        QVERIFY(hand.exitCode() != 0);
        QCOMPARE(LeesBytes(pad), "\"Els\",3,1\r\n" + kLeeg.mid(8));
        QDir(map).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TstSchrijver)
#include "tst_schrijver.moc"
