// The installed game's start: set-group-id, it opens the shared score file with the group's
// rights and gives the group up at once, for good, keeping only its handle on that one file.
// Run as root, which can give the helper the group and play as another user.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr gid_t kSpelgroep = 60; // "games" in Debian's base-passwd
constexpr uid_t kSpeler = 65534;

QString hulp; // a copy of the helper where every user can reach it

QStringList Uitvoer(QStringList argumenten)
{
    argumenten << hulp;
    QProcess p;
    p.start(QStringLiteral("setpriv"), argumenten);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {QString::fromLocal8Bit(p.readAllStandardError())};
    return QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

class TstGroep : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("only root can make a program set-group-id and play as another user");
        const QString pad = QStringLiteral(HUTSEL_GEDEELDE_SCORES);
        const QString map = QFileInfo(pad).path();
        QDir(map).removeRecursively();
        QVERIFY(QDir().mkpath(map));
        QCOMPARE(::chmod(QFile::encodeName(map).constData(), 0755), 0);
        hulp = map + QStringLiteral("/groephulp");
        QVERIFY(QFile::copy(QStringLiteral(GROEPHULP), hulp));
        QFile f(pad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\"\",0,0\r\n").repeated(10));
        f.close();
        QCOMPARE(::chown(QFile::encodeName(pad).constData(), 0, kSpelgroep), 0);
        QCOMPARE(::chmod(QFile::encodeName(pad).constData(), 0660), 0);
        QCOMPARE(::chown(QFile::encodeName(hulp).constData(), 0, kSpelgroep), 0);
        QCOMPARE(::chmod(QFile::encodeName(hulp).constData(), 02755), 0);
    }
    void cleanupTestCase()
    {
        if (!hulp.isEmpty())
            QDir(QFileInfo(hulp).path()).removeRecursively();
    }

    // Started by a player with the game's group: the handle stays, with the right to write, and
    // every group id is the player's own again, so the file cannot be opened anew by its path.
    void geeftGroepOp()
    {
        const QStringList uit = Uitvoer({"--reuid=65534", "--regid=65534", "--clear-groups"});
        QCOMPARE(uit, (QStringList{QStringLiteral("groep %1 %1 %1").arg(kSpeler), "handvat ja", "schrijft ja",
                                   "pad Permission denied"}));
    }

    // Without the set-group-id bit nothing is opened and nothing changes.
    void zonderGroep()
    {
        QCOMPARE(::chmod(QFile::encodeName(hulp).constData(), 0755), 0);
        const QStringList uit = Uitvoer({"--reuid=65534", "--regid=65534", "--clear-groups"});
        QCOMPARE(::chmod(QFile::encodeName(hulp).constData(), 02755), 0);
        QCOMPARE(uit, (QStringList{QStringLiteral("groep %1 %1 %1").arg(kSpeler), "handvat nee", "schrijft nee",
                                   "pad Permission denied"}));
    }

    // A link where the shared file should be is not followed with the group's rights.
    void geenKoppeling()
    {
        const QString pad = QStringLiteral(HUTSEL_GEDEELDE_SCORES);
        const QString echt = pad + QStringLiteral(".echt");
        QVERIFY(QFile::rename(pad, echt));
        QVERIFY(QFile::link(echt, pad));
        const QStringList uit = Uitvoer({"--reuid=65534", "--regid=65534", "--clear-groups"});
        QVERIFY(QFile::remove(pad));
        QVERIFY(QFile::rename(echt, pad));
        QCOMPARE(uit.value(1), QStringLiteral("handvat nee"));
        QCOMPARE(uit.value(0), QStringLiteral("groep %1 %1 %1").arg(kSpeler));
    }
};

QTEST_GUILESS_MAIN(TstGroep)
#include "tst_groep.moc"
