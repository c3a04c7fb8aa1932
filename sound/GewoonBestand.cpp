/*
 * Reads regular files through a descriptor with a byte budget. The constructor opens and checks
 * the file, Lees spends the budget, and LeesGewoonBestand calls Lees block by block until a short
 * one marks the end. A refused file leaves fd_ at -1, which Lees reports as a read error.
 */
#include "sound/GewoonBestand.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

GewoonBestand::GewoonBestand(const QString& pad, qint64 maxBytes)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    const int fd = ::open(QFile::encodeName(pad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    // Checking the open descriptor instead of the path ensures that the file checked is the file
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    over_ = maxBytes;
}

GewoonBestand::~GewoonBestand()
{
    if (fd_ >= 0)
        ::close(fd_);
}

qint64 GewoonBestand::Lees(char* doel, qint64 n)
{
    if (fd_ < 0 || over_ < 0)
        return -1;
    qint64 gelezen = 0;
    while (gelezen < n) {
        // One byte past the cap is enough to know the file is too long.
        const qint64 vraag = qMin(n - gelezen, over_ + 1);
        const ssize_t r = ::read(fd_, doel + gelezen, size_t(vraag));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        // With a budget of 10 already spent, over_ is 0 and one byte is asked for: getting none
        // means the end, getting one means too long. The -1 makes later calls fail too.
        if (r > over_) {
            over_ = -1;
            return -1;
        }
        over_ -= r;
        gelezen += r;
    }
    return gelezen;
}

std::optional<QByteArray> LeesGewoonBestand(const QString& pad, qint64 maxBytes)
{
    GewoonBestand bestand(pad, maxBytes);
    if (!bestand.IsOpen())
        return std::nullopt;
    QByteArray inhoud;
    constexpr qint64 kBlok = 64 * 1024;
    for (;;) {
        const qsizetype voor = inhoud.size();
        inhoud.resize(voor + kBlok);
        const qint64 r = bestand.Lees(inhoud.data() + voor, kBlok);
        if (r < 0)
            return std::nullopt;
        inhoud.resize(voor + r);
        // A full block may still be the last: a file of exactly 65536 bytes takes a second round,
        // which reads 0.
        if (r < kBlok)
            return inhoud;
    }
}
