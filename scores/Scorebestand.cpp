#include "scores/Scorebestand.h"

#include "app/Grenzen.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TopTien {

namespace {

// A chain of links longer than this is no score file the game was set up with.
constexpr int kKoppelingen = 8;

// The name the new file gets for the moment between being written and being renamed; a game
// killed right then leaves it behind, and the next save clears it away under the lock.
QByteArray TijdelijkeNaam(const QByteArray& naam)
{
    return '.' + naam + ".nieuw";
}

void Sluit(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool SchrijfAlles(int fd, const char* data, qsizetype n, off_t plaats)
{
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, data, static_cast<size_t>(n), plaats);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = EIO;
            return false;
        }
        data += w;
        n -= w;
        plaats += w;
    }
    return true;
}

bool ZelfdeBestand(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Sets `soort` (F_WRLCK, F_RDLCK or F_UNLCK) on the whole file without waiting: a lock of the
// open file description where the kernel has them, so that a second handle in this process can
// never quietly drop the lock; the classic per-process lock elsewhere. 0, or the errno.
int ZetSlot(int fd, short soort)
{
    struct flock slot {};
    slot.l_type = soort;
    slot.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &slot) == 0)
        return 0;
    if (errno == EINVAL) {
        slot = {};
        slot.l_type = soort;
        slot.l_whence = SEEK_SET;
        if (::fcntl(fd, F_SETLK, &slot) == 0)
            return 0;
    }
    return errno;
}

// A write lock on a file the game may write, a read lock on one it may only read.
int ProbeerSlot(int fd, bool schrijven)
{
    return ZetSlot(fd, schrijven ? F_WRLCK : F_RDLCK);
}

// Another game holds the lock; anything else is a failure that waiting does not mend.
bool Bezet(int fout)
{
    return fout == EAGAIN || fout == EACCES;
}

// Pauses between tries for a lock, short at first, until the deadline has passed.
class Wachten {
public:
    explicit Wachten(int ms) : tijd_(ms) {}
    // False once the time is up; otherwise sleeps a while first.
    bool Nog()
    {
        if (tijd_.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(pauzeMs_, tijd_.remainingTime())));
        pauzeMs_ = std::min(pauzeMs_ * 2, 50);
        return true;
    }
    bool Voorbij() const { return tijd_.hasExpired(); }

private:
    QDeadlineTimer tijd_;
    int pauzeMs_ = 2;
};

// Takes the lock on `fd`, trying again while another game holds it and there is time. 0, or the
// errno of the last try.
int WachtOpSlot(int fd, bool schrijven, Wachten& wachten)
{
    for (;;) {
        const int e = ProbeerSlot(fd, schrijven);
        if (e == 0 || !Bezet(e) || !wachten.Nog())
            return e;
    }
}

struct Geopend {
    int fd = -1;
    int map = -1;
    QByteArray naam;
    bool schrijfbaar = false;
    QString reden;
};

// Opens the file at `pad` for reading and, where the rights allow, writing; see the header for
// which links are followed.
Geopend OpenVeilig(const QString& pad)
{
    Geopend g;
    QByteArray rest = QFile::encodeName(pad);
    int map = -1;
    for (int stap = 0; stap <= kKoppelingen; ++stap) {
        const qsizetype schuine = rest.lastIndexOf('/');
        QByteArray mapdeel = schuine < 0 ? QByteArray(".") : rest.left(schuine);
        if (schuine == 0)
            mapdeel = "/";
        const QByteArray naam = schuine < 0 ? rest : rest.mid(schuine + 1);
        const int nieuweMap = rest.startsWith('/') || map < 0
                                  ? ::open(mapdeel.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                  : ::openat(map, mapdeel.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int mapFout = errno;
        Sluit(map);
        if (nieuweMap < 0) {
            g.reden = mapFout == ENOENT ? QStringLiteral("het bestand bestaat niet") : Reden(mapFout);
            return g;
        }
        map = nieuweMap;

        // A device is not even opened: opening some has effects of its own. What turns up in
        // its place between this look and the open is caught by the look at the open file.
        struct stat voor {};
        if (::fstatat(map, naam.constData(), &voor, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(voor.st_mode) &&
            !S_ISLNK(voor.st_mode)) {
            Sluit(map);
            g.reden = S_ISDIR(voor.st_mode) ? Reden(EISDIR) : QStringLiteral("het is geen gewoon bestand");
            return g;
        }

        constexpr int kVlaggen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        int fd = ::openat(map, naam.constData(), O_RDWR | kVlaggen);
        bool schrijfbaar = fd >= 0;
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
            fd = ::openat(map, naam.constData(), O_RDONLY | kVlaggen);
        if (fd < 0 && errno == ELOOP) {
            // A symbolic link, or a file the kernel refuses to follow to: judge the link itself.
            const int koppeling = ::openat(map, naam.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            struct stat ks {};
            if (koppeling < 0 || ::fstat(koppeling, &ks) != 0 || !S_ISLNK(ks.st_mode)) {
                const int e = koppeling < 0 ? errno : ELOOP;
                Sluit(map);
                if (koppeling >= 0)
                    ::close(koppeling);
                g.reden = Reden(e);
                return g;
            }
            if (ks.st_uid != 0 && ks.st_uid != ::geteuid()) {
                ::close(koppeling);
                Sluit(map);
                g.reden = QStringLiteral("het is een koppeling die een andere gebruiker heeft gemaakt, en die volgt het spel niet");
                return g;
            }
            char doel[PATH_MAX];
            const ssize_t n = ::readlinkat(koppeling, "", doel, sizeof doel);
            ::close(koppeling);
            if (n <= 0 || n >= static_cast<ssize_t>(sizeof doel)) {
                Sluit(map);
                g.reden = Reden(n < 0 ? errno : ENAMETOOLONG);
                return g;
            }
            rest = QByteArray(doel, n);
            continue; // a relative target is found from the folder of the link
        }
        if (fd < 0) {
            const int e = errno;
            Sluit(map);
            g.reden = e == ENOENT ? QStringLiteral("het bestand bestaat niet") : Reden(e);
            return g;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            Sluit(map);
            g.reden = QStringLiteral("het is geen gewoon bestand");
            return g;
        }
        g.fd = fd;
        g.map = map;
        g.naam = naam;
        g.schrijfbaar = schrijfbaar;
        return g;
    }
    Sluit(map);
    g.reden = QStringLiteral("het is een keten van meer dan %1 koppelingen").arg(kKoppelingen);
    return g;
}

} // namespace

QString Reden(int fout)
{
    switch (fout) {
    case ENOENT:
        return QStringLiteral("het bestand of de map bestaat niet");
    case EACCES:
    case EPERM:
        return QStringLiteral("geen toegang");
    case EROFS:
        return QStringLiteral("het bestand staat op een schijf die alleen gelezen kan worden");
    case ENOSPC:
        return QStringLiteral("de schijf is vol");
    case EDQUOT:
        return QStringLiteral("de schijfruimte van deze gebruiker is op");
    case EFBIG:
        return QStringLiteral("het bestand mag niet groter worden");
    case EIO:
        return QStringLiteral("een fout van de schijf");
    case ENOTDIR:
        return QStringLiteral("een deel van de weg ernaartoe is geen map");
    case EISDIR:
        return QStringLiteral("het is een map, geen gewoon bestand");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("het is geen gewoon bestand");
    case ELOOP:
        return QStringLiteral("de weg ernaartoe loopt in een kring van koppelingen");
    case ENAMETOOLONG:
        return QStringLiteral("de naam is te lang");
    default:
        return QString::fromLocal8Bit(std::strerror(fout));
    }
}

Bestand::Bestand(const QString& pad, int wachtMs, int gedeeld) : pad_(pad)
{
    OpenEnVergrendel(wachtMs, gedeeld);
}

Bestand::~Bestand()
{
    // Let go of the lock by hand: a handle copied from the shared one that start-up opened shares
    // its open file with that handle, which stays open for the whole game, so closing the copy
    // alone would keep every other player out.
    if (fd_ >= 0)
        ZetSlot(fd_, F_UNLCK);
    Sluit(fd_);
    Sluit(map_);
}

bool Bestand::OpenEnVergrendel(int wachtMs, int gedeeld)
{
    Wachten wachten(wachtMs);
    const auto slotFout = [&](int e) {
        return Bezet(e)
                   ? Fout{pad_, QStringLiteral("een ander spel houdt de scores nog vast (%1 seconden gewacht)").arg(wachtMs / 1000.0)}
                   : Mislukt(QStringLiteral("het slot op de scores kan niet gezet worden"), e);
    };

    // The shared file that start-up opened with the group's rights: used when the path leads to
    // it (the package's link), so that the rights stay with that one handle.
    if (gedeeld >= 0) {
        struct stat a {}, b {};
        if (::fstat(gedeeld, &a) == 0 && ::stat(QFile::encodeName(pad_).constData(), &b) == 0 && ZelfdeBestand(a, b)) {
            fd_ = ::fcntl(gedeeld, F_DUPFD_CLOEXEC, 0);
            if (fd_ < 0) {
                fout_ = Mislukt(QStringLiteral("het bestand kan niet geopend worden"), errno);
                return false;
            }
            schrijfbaar_ = (::fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDWR;
            if (const int e = WachtOpSlot(fd_, schrijfbaar_, wachten)) {
                Sluit(fd_);
                fout_ = slotFout(e);
                return false;
            }
            return true;
        }
    }

    for (;;) {
        Geopend g = OpenVeilig(pad_);
        if (g.fd < 0) {
            fout_ = {pad_, g.reden};
            return false;
        }
        const int e = ProbeerSlot(g.fd, g.schrijfbaar);
        if (e == 0) {
            // Another game may have renamed a new file over this one while we waited for it:
            // then this handle holds a file that no longer counts, and the current one is read.
            struct stat open {}, nu {};
            if (::fstat(g.fd, &open) == 0 && ::fstatat(g.map, g.naam.constData(), &nu, AT_SYMLINK_NOFOLLOW) == 0 &&
                ZelfdeBestand(open, nu)) {
                fd_ = g.fd;
                map_ = g.map;
                naam_ = g.naam;
                schrijfbaar_ = g.schrijfbaar;
                return true;
            }
            Sluit(g.fd);
            Sluit(g.map);
            if (wachten.Voorbij()) {
                fout_ = {pad_, QStringLiteral("het bestand werd steeds opnieuw vervangen terwijl het spel wachtte")};
                return false;
            }
            continue;
        }
        Sluit(g.fd);
        Sluit(g.map);
        if (!Bezet(e) || !wachten.Nog()) {
            fout_ = slotFout(e);
            return false;
        }
    }
}

Bestand::Wijze Bestand::wijze() const
{
    if (!schrijfbaar_)
        return Wijze::Niet;
    if (map_ >= 0 && ::faccessat(map_, ".", W_OK, AT_EACCESS) == 0)
        return Wijze::Vervangen;
    return Wijze::Overschrijven;
}

Fout Bestand::Mislukt(const QString& wat, int fout) const
{
    return {pad_, wat + QStringLiteral(" (") + Reden(fout) + u')'};
}

Fout Bestand::Lees(QByteArray& bytes)
{
    const QString mislukt = QStringLiteral("het bestand kan niet gelezen worden");
    if (fd_ < 0)
        return fout_ ? fout_ : Mislukt(mislukt, EBADF);
    // One byte past the cap tells a file that is too large from one that fills it.
    bytes.resize(Grenzen::kScoreBytes + 1);
    qsizetype gelezen = 0;
    while (gelezen < bytes.size()) {
        const ssize_t r = ::pread(fd_, bytes.data() + gelezen, static_cast<size_t>(bytes.size() - gelezen), gelezen);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            const int e = errno;
            bytes.clear();
            return Mislukt(mislukt, e);
        }
        if (r == 0)
            break;
        gelezen += r;
    }
    bytes.truncate(gelezen);
    if (gelezen > Grenzen::kScoreBytes) {
        bytes.clear();
        return {pad_, QStringLiteral("het bestand is groter dan %1 KB, en zo groot wordt een top 10 nooit").arg(Grenzen::kScoreBytes / 1024)};
    }
    return {};
}

Fout Bestand::Schrijf(const QByteArray& bytes)
{
    const QString mislukt = QStringLiteral("het bestand kan niet geschreven worden");
    if (fd_ < 0)
        return fout_ ? fout_ : Mislukt(mislukt, EBADF);
    switch (wijze()) {
    case Wijze::Niet:
        return Mislukt(mislukt, EACCES);
    case Wijze::Vervangen: {
        bool begonnen = false;
        const Fout fout = Vervang(bytes, begonnen);
        if (begonnen)
            return fout;
        // No new file could be made beside the old one: the file itself may still be written.
        break;
    }
    case Wijze::Overschrijven:
        break;
    }
    return Overschrijf(bytes);
}

Fout Bestand::Vervang(const QByteArray& bytes, bool& begonnen)
{
    const QString mislukt = QStringLiteral("het bestand kan niet geschreven worden");
    struct stat oud {};
    if (::fstat(fd_, &oud) != 0)
        return Mislukt(mislukt, errno);
    const QByteArray tijdelijk = TijdelijkeNaam(naam_);

    // Left by a game that was killed a moment before its rename; the lock is ours, so no other
    // game is writing it. unlinkat removes a link planted under that name, never its target.
    if (::unlinkat(map_, tijdelijk.constData(), 0) != 0 && errno != ENOENT)
        return {};
    const int nieuw = ::openat(map_, tijdelijk.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (nieuw < 0)
        return {};
    begonnen = true;

    const auto opruimen = [&](int fout) {
        ::close(nieuw);
        ::unlinkat(map_, tijdelijk.constData(), 0);
        return Mislukt(mislukt, fout);
    };
    if (!SchrijfAlles(nieuw, bytes.constData(), bytes.size(), 0))
        return opruimen(errno);
    // The rights and, where the player may give it, the group of the old file, so that the
    // other players can go on writing it.
    if (::fchmod(nieuw, oud.st_mode & 0777) != 0)
        return opruimen(errno);
    if (oud.st_gid != ::getegid()) {
        [[maybe_unused]] const int genegeerd = ::fchown(nieuw, static_cast<uid_t>(-1), oud.st_gid);
    }
    if (::fsync(nieuw) != 0)
        return opruimen(errno);
    if (::renameat(map_, tijdelijk.constData(), map_, naam_.constData()) != 0)
        return opruimen(errno);
    ::fsync(map_); // the rename itself on the disk; a failure here loses nothing already read

    // The old handle and its lock hold a file that no longer counts; a game waiting for it sees
    // that and opens the new one. The rest of this cycle reads what it wrote, under a lock of
    // the new file, which another game may have taken the instant it appeared.
    Sluit(fd_);
    fd_ = nieuw;
    Wachten wachten(kWachtMs);
    if (const int e = WachtOpSlot(fd_, true, wachten)) {
        fout_ = Mislukt(QStringLiteral("het slot op de scores kan niet gezet worden"), e);
        Sluit(fd_);
    }
    return {}; // the new file is in place; only a later read could fail
}

Fout Bestand::Overschrijf(const QByteArray& bytes)
{
    const QString mislukt = QStringLiteral("het bestand kan niet geschreven worden");
    QByteArray oud;
    if (const Fout fout = Lees(oud))
        return fout;
    const off_t nieuwLang = bytes.size();
    const off_t oudLang = oud.size();
    const auto herstel = [&](int fout) {
        SchrijfAlles(fd_, oud.constData(), oud.size(), 0);
        [[maybe_unused]] const int t = ::ftruncate(fd_, oudLang);
        ::fdatasync(fd_);
        return Mislukt(mislukt, fout);
    };

    if (nieuwLang > oudLang) {
        // Claim the room first, beyond the end, so that a full disk is found before a single
        // old byte changes. Not every file system can; then the new end is written first, and
        // a game killed right after leaves the ten old records with text behind them, which
        // the reader passes over.
        if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, oudLang, nieuwLang - oudLang) != 0 && errno != EOPNOTSUPP &&
            errno != ENOSYS)
            return Mislukt(mislukt, errno);
        if (!SchrijfAlles(fd_, bytes.constData() + oudLang, nieuwLang - oudLang, oudLang)) {
            const int e = errno;
            [[maybe_unused]] const int t = ::ftruncate(fd_, oudLang);
            return Mislukt(mislukt, e);
        }
    }
    if (!SchrijfAlles(fd_, bytes.constData(), std::min(nieuwLang, oudLang), 0))
        return herstel(errno);
    if (nieuwLang < oudLang && ::ftruncate(fd_, nieuwLang) != 0)
        return herstel(errno);
    if (::fdatasync(fd_) != 0)
        return herstel(errno);
    return {};
}

Fout Laad(Bestand& bestand, const Tabel& t)
{
    QByteArray bytes;
    if (const Fout fout = bestand.Lees(bytes))
        return fout;
    return ZetInTabel(bestand.pad(), bytes, t);
}

Fout Bewaar(Bestand& bestand, const Tabel& t)
{
    return bestand.Schrijf(Bestandsinhoud(t));
}

Fout Laad(const QString& pad, const Tabel& t, int wachtMs, int gedeeld)
{
    Bestand bestand(pad, wachtMs, gedeeld);
    if (!bestand.Open())
        return bestand.fout();
    return Laad(bestand, t);
}

} // namespace TopTien
