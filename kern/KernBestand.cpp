#include "kern/KernBestand.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace TopTienKern {

namespace {

// A chain of links longer than this is no score file the game was set up with.
constexpr int kKoppelingen = 8;

// The name the new file gets for the moment between being written and being renamed; a program
// killed right then leaves it behind, and the next save clears it away under the lock.
std::string TijdelijkeNaam(const std::string& naam)
{
    return '.' + naam + ".nieuw";
}

void Sluit(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool SchrijfAlles(int fd, const char* data, std::size_t n, off_t plaats)
{
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, data, n, plaats);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = EIO;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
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

// A write lock on a file that may be written, a read lock on one that may only be read.
int ProbeerSlot(int fd, bool schrijven)
{
    return ZetSlot(fd, schrijven ? F_WRLCK : F_RDLCK);
}

// Another holds the lock; anything else is a failure that waiting does not mend.
bool Bezet(int fout)
{
    return fout == EAGAIN || fout == EACCES;
}

long long NuMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Pauses between tries for a lock, short at first, until the deadline has passed.
class Wachten {
public:
    explicit Wachten(int ms) : eind_(NuMs() + ms) {}
    // False once the time is up; otherwise pauses a while first.
    bool Nog()
    {
        const long long rest = eind_ - NuMs();
        if (rest <= 0)
            return false;
        const int ms = static_cast<int>(std::min<long long>(pauzeMs_, rest));
        const timespec pauze{ms / 1000, (ms % 1000) * 1000000L};
        ::nanosleep(&pauze, nullptr);
        pauzeMs_ = std::min(pauzeMs_ * 2, 50);
        return true;
    }
    bool Voorbij() const { return NuMs() >= eind_; }

private:
    long long eind_;
    int pauzeMs_ = 2;
};

// Takes the lock on `fd`, trying again while another holds it and there is time. 0, or the errno
// of the last try.
int WachtOpSlot(int fd, bool schrijven, Wachten& wachten)
{
    for (;;) {
        const int e = ProbeerSlot(fd, schrijven);
        if (e == 0 || !Bezet(e) || !wachten.Nog())
            return e;
    }
}

Fout SlotFout(int e)
{
    return Bezet(e) ? Fout{Fout::Soort::Bezet} : Fout::Errno(e, Fout::Slot);
}

struct Geopend {
    int fd = -1;
    int map = -1;
    std::string naam;
    bool schrijfbaar = false;
    Fout fout;
};

// Opens the file at `pad` for reading and, where the rights allow, writing; see the header for
// which links are followed.
Geopend OpenVeilig(const std::string& pad)
{
    Geopend g;
    std::string rest = pad;
    int map = -1;
    std::vector<std::pair<dev_t, ino_t>> gezien;
    for (int stap = 0; stap <= kKoppelingen; ++stap) {
        const std::size_t schuine = rest.rfind('/');
        std::string mapdeel = schuine == std::string::npos ? std::string(".") : rest.substr(0, schuine);
        if (schuine == 0)
            mapdeel = "/";
        const std::string naam = schuine == std::string::npos ? rest : rest.substr(schuine + 1);
        const int nieuweMap = rest.starts_with('/') || map < 0
                                  ? ::open(mapdeel.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                  : ::openat(map, mapdeel.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int mapFout = errno;
        Sluit(map);
        if (nieuweMap < 0) {
            g.fout = Fout::Errno(mapFout, Fout::Openen);
            return g;
        }
        map = nieuweMap;

        // A device is not even opened: opening some has effects of their own. What turns up in
        // its place between this look and the open is caught by the look at the open file.
        struct stat voor {};
        if (::fstatat(map, naam.c_str(), &voor, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(voor.st_mode) &&
            !S_ISLNK(voor.st_mode)) {
            Sluit(map);
            g.fout = S_ISDIR(voor.st_mode) ? Fout{Fout::Soort::Map} : Fout{Fout::Soort::GeenGewoon, long(voor.st_mode & S_IFMT)};
            return g;
        }

        constexpr int kVlaggen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        int fd = ::openat(map, naam.c_str(), O_RDWR | kVlaggen);
        bool schrijfbaar = fd >= 0;
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
            fd = ::openat(map, naam.c_str(), O_RDONLY | kVlaggen);
        if (fd < 0 && errno == ELOOP) {
            // A symbolic link, or a file the kernel refuses to follow to: judge the link itself.
            const int koppeling = ::openat(map, naam.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            struct stat ks {};
            if (koppeling < 0 || ::fstat(koppeling, &ks) != 0 || !S_ISLNK(ks.st_mode)) {
                const int e = koppeling < 0 ? errno : ELOOP;
                Sluit(map);
                if (koppeling >= 0)
                    ::close(koppeling);
                g.fout = Fout::Errno(e, Fout::Openen);
                return g;
            }
            // A link met again leads round in a circle, which no number of steps would leave.
            if (std::find(gezien.begin(), gezien.end(), std::pair(ks.st_dev, ks.st_ino)) != gezien.end()) {
                ::close(koppeling);
                Sluit(map);
                g.fout = Fout::Errno(ELOOP, Fout::Openen);
                return g;
            }
            gezien.emplace_back(ks.st_dev, ks.st_ino);
            if (ks.st_uid != 0 && ks.st_uid != ::geteuid()) {
                ::close(koppeling);
                Sluit(map);
                g.fout = {Fout::Soort::VreemdeKoppeling};
                return g;
            }
            char doel[PATH_MAX];
            const ssize_t n = ::readlinkat(koppeling, "", doel, sizeof doel);
            ::close(koppeling);
            if (n <= 0 || n >= static_cast<ssize_t>(sizeof doel)) {
                Sluit(map);
                g.fout = Fout::Errno(n < 0 ? errno : ENAMETOOLONG, Fout::Openen);
                return g;
            }
            rest.assign(doel, static_cast<std::size_t>(n));
            continue; // a relative target is found from the folder of the link
        }
        if (fd < 0) {
            const int e = errno;
            Sluit(map);
            g.fout = Fout::Errno(e, Fout::Openen);
            return g;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            Sluit(map);
            g.fout = {Fout::Soort::GeenGewoon, long(st.st_mode & S_IFMT)};
            return g;
        }
        g.fd = fd;
        g.map = map;
        g.naam = naam;
        g.schrijfbaar = schrijfbaar;
        return g;
    }
    Sluit(map);
    g.fout = {Fout::Soort::Keten, kKoppelingen};
    return g;
}

} // namespace

Bestand::Bestand(std::string pad, int wachtMs) : pad_(std::move(pad))
{
    OpenEnVergrendel(wachtMs);
}

Bestand::~Bestand()
{
    if (fd_ >= 0)
        ZetSlot(fd_, F_UNLCK);
    Sluit(fd_);
    Sluit(map_);
}

bool Bestand::OpenEnVergrendel(int wachtMs)
{
    Wachten wachten(wachtMs);
    for (;;) {
        Geopend g = OpenVeilig(pad_);
        if (g.fd < 0) {
            fout_ = g.fout;
            return false;
        }
        if (naOpenen)
            naOpenen();
        const int e = ProbeerSlot(g.fd, g.schrijfbaar);
        if (e == 0) {
            // Another game may have renamed a new file over this one while we waited for it:
            // then this handle holds a file that no longer counts, and the current one is read.
            struct stat open {}, nu {};
            if (::fstat(g.fd, &open) == 0 && ::fstatat(g.map, g.naam.c_str(), &nu, AT_SYMLINK_NOFOLLOW) == 0 &&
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
                fout_ = {Fout::Soort::Vervangen};
                return false;
            }
            continue;
        }
        Sluit(g.fd);
        Sluit(g.map);
        if (!Bezet(e) || !wachten.Nog()) {
            fout_ = SlotFout(e);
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

Fout Bestand::Lees(std::string& bytes)
{
    if (fd_ < 0)
        return fout_ ? fout_ : Fout::Errno(EBADF, Fout::Lezen);
    // One byte past the cap tells a file that is too large from one that fills it.
    bytes.assign(kScoreBytes + 1, '\0');
    std::size_t gelezen = 0;
    while (gelezen < bytes.size()) {
        const ssize_t r = ::pread(fd_, bytes.data() + gelezen, bytes.size() - gelezen, static_cast<off_t>(gelezen));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            const int e = errno;
            bytes.clear();
            return Fout::Errno(e, Fout::Lezen);
        }
        if (r == 0)
            break;
        gelezen += static_cast<std::size_t>(r);
    }
    bytes.resize(gelezen);
    if (gelezen > kScoreBytes) {
        bytes.clear();
        return {Fout::Soort::TeGroot, static_cast<long>(kScoreBytes)};
    }
    return {};
}

Fout Bestand::Schrijf(const std::string& bytes)
{
    if (fd_ < 0)
        return fout_ ? fout_ : Fout::Errno(EBADF, Fout::Schrijven);
    switch (wijze()) {
    case Wijze::Niet:
        return Fout::Errno(EACCES, Fout::Schrijven);
    case Wijze::Vervangen: {
        bool begonnen = false;
        const Fout fout = Vervang(bytes, begonnen);
        if (begonnen)
            return fout;
        // No new file could be put in place: the file itself may still be written.
        break;
    }
    case Wijze::Overschrijven:
        break;
    }
    return Overschrijf(bytes);
}

Fout Bestand::Vervang(const std::string& bytes, bool& begonnen)
{
    struct stat oud {};
    if (::fstat(fd_, &oud) != 0)
        return Fout::Errno(errno, Fout::Schrijven);
    const std::string tijdelijk = TijdelijkeNaam(naam_);

    // Left by a program that was killed a moment before its rename; the lock is ours, so nobody
    // else is writing it. unlinkat removes a link planted under that name, never its target.
    if (::unlinkat(map_, tijdelijk.c_str(), 0) != 0 && errno != ENOENT)
        return {};
    const int nieuw = ::openat(map_, tijdelijk.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (nieuw < 0)
        return {};

    const auto opruimen = [&](int fout) {
        ::close(nieuw);
        ::unlinkat(map_, tijdelijk.c_str(), 0);
        begonnen = true;
        return Fout::Errno(fout, Fout::Schrijven);
    };
    if (!SchrijfAlles(nieuw, bytes.data(), bytes.size(), 0))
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
    if (::renameat(map_, tijdelijk.c_str(), map_, naam_.c_str()) != 0) {
        const int e = errno;
        // A folder with the sticky bit lets only the owner of the old file replace it: the new
        // file goes, and the old one is rewritten in place, as the group may.
        if (e == EPERM || e == EACCES) {
            ::close(nieuw);
            ::unlinkat(map_, tijdelijk.c_str(), 0);
            return {};
        }
        return opruimen(e);
    }
    begonnen = true;
    ::fsync(map_); // the rename itself on the disk; a failure here loses nothing already read

    // The old handle and its lock hold a file that no longer counts; a game waiting for it sees
    // that and opens the new one. The rest of this cycle reads what it wrote, under a lock of
    // the new file, which another game may have taken the instant it appeared.
    Sluit(fd_);
    fd_ = nieuw;
    Wachten wachten(kWachtMs);
    if (const int e = WachtOpSlot(fd_, true, wachten)) {
        fout_ = SlotFout(e);
        Sluit(fd_);
    }
    return {}; // the new file is in place; only a later read could fail
}

Fout Bestand::Overschrijf(const std::string& bytes)
{
    std::string oud;
    if (const Fout fout = Lees(oud))
        return fout;
    const auto nieuwLang = static_cast<off_t>(bytes.size());
    const auto oudLang = static_cast<off_t>(oud.size());
    const auto herstel = [&](int fout) {
        SchrijfAlles(fd_, oud.data(), oud.size(), 0);
        [[maybe_unused]] const int t = ::ftruncate(fd_, oudLang);
        ::fdatasync(fd_);
        return Fout::Errno(fout, Fout::Schrijven);
    };

    if (nieuwLang > oudLang) {
        // Claim the room first, beyond the end, so that a full disk is found before a single
        // old byte changes. Not every file system can; then the new end is written first, and
        // a program killed right after leaves the ten old records with text behind them, which
        // the reader passes over.
        if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, oudLang, nieuwLang - oudLang) != 0 && errno != EOPNOTSUPP &&
            errno != ENOSYS)
            return Fout::Errno(errno, Fout::Schrijven);
        if (!SchrijfAlles(fd_, bytes.data() + oudLang, static_cast<std::size_t>(nieuwLang - oudLang), oudLang)) {
            const int e = errno;
            // Cut back only what was written: a file left as it was keeps its time of change
            // too, so nobody can tell a refused save from one that never came.
            struct stat st {};
            if (::fstat(fd_, &st) == 0 && st.st_size > oudLang)
                [[maybe_unused]] const int t = ::ftruncate(fd_, oudLang);
            return Fout::Errno(e, Fout::Schrijven);
        }
    }
    if (!SchrijfAlles(fd_, bytes.data(), static_cast<std::size_t>(std::min(nieuwLang, oudLang)), 0))
        return herstel(errno);
    if (nieuwLang < oudLang && ::ftruncate(fd_, nieuwLang) != 0)
        return herstel(errno);
    if (::fdatasync(fd_) != 0)
        return herstel(errno);
    return {};
}

std::string NaarUtf8(const std::string& bytes)
{
    if (IsGeldigeUtf8(bytes))
        return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    std::string uit;
    // Without the converter every byte stands for itself, and the reader judges what that gives.
    const iconv_t cd = ::iconv_open("UTF-8", "WINDOWS-1252");
    const bool omzetter = cd != reinterpret_cast<iconv_t>(-1);
    uit.resize(bytes.size() * 3 + 4);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inOver = bytes.size();
    char* out = uit.data();
    std::size_t outOver = uit.size();
    while (inOver > 0) {
        if (omzetter) {
            if (::iconv(cd, &in, &inOver, &out, &outOver) != static_cast<std::size_t>(-1))
                break;
            if (errno != EILSEQ && errno != EINVAL)
                break;
        }
        const auto b = static_cast<unsigned char>(*in);
        *out++ = static_cast<char>(0xC0 | (b >> 6));
        *out++ = static_cast<char>(0x80 | (b & 0x3F));
        outOver -= 2;
        ++in;
        --inOver;
    }
    if (omzetter)
        ::iconv_close(cd);
    uit.resize(uit.size() - outOver);
    return uit;
}

Fout Laad(Bestand& bestand, Gelezen& gelezen)
{
    std::string bytes;
    if (const Fout fout = bestand.Lees(bytes))
        return fout;
    gelezen = LeesRecords(NaarUtf8(bytes));
    return gelezen.fout;
}

Fout Ronde(Bestand& bestand, const Record& nieuw, Tabel& tabel)
{
    if (!bestand.Open())
        return bestand.fout();
    Gelezen gelezen;
    if (const Fout fout = Laad(bestand, gelezen))
        return fout;
    ZetInTabel(gelezen.records, tabel);
    VoegIn(tabel, nieuw);
    if (const Fout fout = bestand.Schrijf(Bestandsinhoud(tabel)))
        return fout;
    if (const Fout fout = Laad(bestand, gelezen))
        return fout;
    ZetInTabel(gelezen.records, tabel);
    return {};
}

} // namespace TopTienKern
