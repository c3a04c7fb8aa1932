#include "base/DataBestand.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines are read a block at a time, and a block is what the reader may take past the line it
// needs. The blocks grow with what was read so far: a line near the start costs one small read,
// while passing over a thousand lines does not cost a thousand system calls. So no more than
// twice what was needed (and at least one small block) is ever read.
constexpr qsizetype kKleinsteBlok = 4096;
constexpr qsizetype kGrootsteBlok = 64 * 1024;
// LeesHoogstens grows its result in steps of at most this much.
constexpr qsizetype kStap = 64 * 1024;

QString LeesFout(int fout)
{
    return QStringLiteral("het bestand kan niet gelezen worden (%1)").arg(SysteemReden(fout));
}

} // namespace

DataBestand::~DataBestand()
{
    Sluit();
}

void DataBestand::Sluit()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool DataBestand::Mislukt(const QString& reden)
{
    reden_ = reden;
    return false;
}

QString SysteemReden(int fout)
{
    switch (fout) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("het bestand bestaat niet");
    case EACCES:
    case EPERM:
        return QStringLiteral("geen toegang tot het bestand");
    case EISDIR:
        return GeenGewoonBestand(S_IFDIR);
    case ENXIO:
    case ENODEV:
        return GeenGewoonBestand(0);
    case ELOOP:
        return QStringLiteral("de koppelingen naar het bestand lopen in een kring");
    case ENAMETOOLONG:
        return QStringLiteral("de naam van het bestand is te lang");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("er zijn te veel bestanden tegelijk open");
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
    default:
        return QString::fromLocal8Bit(std::strerror(fout));
    }
}

QString GeenGewoonBestand(unsigned soort)
{
    QString wat;
    if (S_ISDIR(soort))
        wat = QStringLiteral("een map");
    else if (S_ISFIFO(soort))
        wat = QStringLiteral("een pijp (fifo)");
    else if (S_ISCHR(soort) || S_ISBLK(soort))
        wat = QStringLiteral("een apparaat");
    else if (S_ISSOCK(soort))
        wat = QStringLiteral("een socket");
    if (wat.isEmpty())
        return QStringLiteral("het is geen gewoon bestand");
    return QStringLiteral("het is geen gewoon bestand, maar ") + wat;
}

QString DataBestand::GrootteTekst(qint64 bytes)
{
    constexpr qint64 kKB = 1024;
    constexpr qint64 kMB = 1024 * kKB;
    if (bytes >= kMB && bytes % kMB == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMB);
    if (bytes >= kKB && bytes % kKB == 0)
        return QStringLiteral("%1 KB").arg(bytes / kKB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

bool DataBestand::Open(const QString& pad)
{
    Sluit();
    reden_.clear();
    grootte_ = gelezen_ = regelNr_ = 0;
    blok_.clear();
    positie_ = 0;
    einde_ = fout_ = false;

    const QByteArray naam = QFile::encodeName(pad);
    struct stat info {};
    // Look before opening: opening a device can already set it going (a tape rewinds, a
    // watchdog starts counting), and a folder or pipe needs no open to be turned away.
    if (::stat(naam.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return Mislukt(GeenGewoonBestand(info.st_mode));

    // Without O_NONBLOCK, opening a pipe that no one writes to waits for ever; the file may have
    // become one since the look above.
    int fd;
    do
        fd = ::open(naam.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int fout = errno;
        // A socket cannot be opened at all; say what it is rather than what open() says.
        if (::stat(naam.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            return Mislukt(GeenGewoonBestand(info.st_mode));
        return Mislukt(SysteemReden(fout));
    }

    // What was really opened is what counts.
    if (::fstat(fd, &info) != 0) {
        const int fout = errno;
        ::close(fd);
        return Mislukt(LeesFout(fout));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Mislukt(GeenGewoonBestand(info.st_mode));
    }
    fd_ = fd;
    grootte_ = info.st_size;
    return true;
}

bool DataBestand::LeesHoogstens(qsizetype max, const QString& waarom, QByteArray& uit)
{
    uit.clear();
    if (!IsOpen())
        return Mislukt(reden_.isEmpty() ? QStringLiteral("het bestand is niet geopend") : reden_);
    if (fout_)
        return false;
    auto teGroot = [&] {
        uit.clear();
        return Mislukt(QStringLiteral("het bestand is groter dan %1 (%2)").arg(GrootteTekst(max), waarom));
    };
    // The size the file gives is only a first answer (a file in /proc says 0, a file may grow
    // while it is read); the count of bytes read below is what holds.
    if (gelezen_ == 0 && grootte_ > max)
        return teGroot();

    uit = blok_.mid(positie_);
    blok_.clear();
    positie_ = 0;
    if (uit.size() > max)
        return teGroot();
    uit.reserve(std::min<qint64>(std::max<qint64>(grootte_ - gelezen_, 0), max) + uit.size() + 1);
    while (!einde_) {
        // One byte more than the cap tells a file of exactly the cap from a larger one.
        const qsizetype stuk = std::min(kStap, max + 1 - uit.size());
        const qsizetype oud = uit.size();
        uit.resize(oud + stuk);
        ssize_t n;
        do
            n = ::read(fd_, uit.data() + oud, static_cast<size_t>(stuk));
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            const int fout = errno;
            fout_ = true;
            uit.clear();
            return Mislukt(LeesFout(fout));
        }
        uit.resize(oud + n);
        gelezen_ += n;
        if (n == 0)
            einde_ = true;
        else if (uit.size() > max)
            return teGroot();
    }
    // The last step reserved room for a whole step more; a sound or a tune is kept as long as it
    // plays, and would keep that room with it.
    uit.squeeze();
    return true;
}

bool DataBestand::LeesHeel(const QString& pad, qsizetype max, const QString& waarom, QByteArray& uit)
{
    const bool gelukt = Open(pad) && LeesHoogstens(max, waarom, uit);
    Sluit();
    return gelukt;
}

bool DataBestand::Vul()
{
    if (!IsOpen() || einde_ || fout_)
        return false;
    const qsizetype grootte = std::clamp<qsizetype>(gelezen_, kKleinsteBlok, kGrootsteBlok);
    blok_.resize(grootte);
    positie_ = 0;
    ssize_t n;
    do
        n = ::read(fd_, blok_.data(), static_cast<size_t>(grootte));
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int fout = errno;
        blok_.clear();
        fout_ = true;
        Mislukt(LeesFout(fout));
        return false;
    }
    blok_.resize(n);
    gelezen_ += n;
    if (n == 0)
        einde_ = true;
    return n > 0;
}

DataBestand::Regel DataBestand::VolgendeRegel(qsizetype maxBytes, const QString& waarom, QByteArray* regel)
{
    if (regel)
        regel->clear();
    if (!IsOpen() || fout_)
        return Regel::Fout;
    auto teLang = [&] {
        if (regel)
            regel->clear();
        fout_ = true;
        Mislukt(QStringLiteral("regel %1 is langer dan %2 (%3)").arg(regelNr_ + 1).arg(GrootteTekst(maxBytes), waarom));
        return Regel::Fout;
    };
    // A carriage return right before the line feed ends the line with it; until the line feed
    // comes, the line may hold one byte more than the cap.
    qsizetype lengte = 0;
    bool iets = false;
    bool crAchteraan = false;
    for (;;) {
        if (positie_ >= blok_.size() && !Vul()) {
            if (fout_)
                return Regel::Fout;
            if (!iets)
                return Regel::Einde;
            break; // the last line, without a line end
        }
        iets = true;
        const char* begin = blok_.constData() + positie_;
        const qsizetype rest = blok_.size() - positie_;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(rest)));
        const qsizetype stuk = lf ? lf - begin : rest;
        if (lengte + stuk > maxBytes + 1)
            return teLang();
        if (stuk > 0) {
            if (regel)
                regel->append(begin, stuk);
            lengte += stuk;
            crAchteraan = begin[stuk - 1] == '\r';
        }
        positie_ += stuk;
        if (lf) {
            ++positie_;
            break;
        }
    }
    if (crAchteraan) {
        --lengte;
        if (regel)
            regel->chop(1);
    }
    if (lengte > maxBytes)
        return teLang();
    ++regelNr_;
    return Regel::Gelezen;
}

DataBestand::Regel DataBestand::LeesRegel(qsizetype maxBytes, const QString& waarom, QByteArray& regel)
{
    return VolgendeRegel(maxBytes, waarom, &regel);
}

DataBestand::Regel DataBestand::SlaRegelOver(qsizetype maxBytes, const QString& waarom)
{
    return VolgendeRegel(maxBytes, waarom, nullptr);
}
