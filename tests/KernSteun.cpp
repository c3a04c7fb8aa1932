/*
 * Makes the strange and ordinary files that tests put in place of data files, and measures and
 * converts what readers make of them. The makers first clear the path, apart from the sparse file,
 * which is truncated instead. A failure to set something up ends the whole test program through
 * qFatal, so callers have no result to check.
 */
#include "KernSteun.h"

#include "kern/KernBestand.h"

#include <QDir>
#include <QFile>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

void MaakFifo(const QString& pad)
{
    QFile::remove(pad);
    if (::mkfifo(QFile::encodeName(pad).constData(), 0644) != 0)
        qFatal("cannot make the pipe %s", qPrintable(pad));
}

void MaakKoppeling(const QString& pad, const QString& doel)
{
    QFile::remove(pad);
    if (::symlink(QFile::encodeName(doel).constData(), QFile::encodeName(pad).constData()) != 0)
        qFatal("cannot make the link %s", qPrintable(pad));
}

// Tests can pass their table's kind straight in: on false nothing at the path was touched, and the
// caller still has to make its own file.
bool MaakNietGewoon(QStringView soort, const QString& pad)
{
    if (soort == u"ontbreekt")
        QFile::remove(pad);
    else if (soort == u"map") {
        // This removes a file but not a folder. A folder already there is kept with its contents,
        // as mkpath also succeeds then.
        QFile::remove(pad);
        if (!QDir().mkpath(pad))
            qFatal("cannot make the folder %s", qPrintable(pad));
    } else if (soort == u"fifo")
        MaakFifo(pad);
    else if (soort == u"nul")
        MaakKoppeling(pad, QStringLiteral("/dev/zero"));
    else if (soort == u"socket")
        MaakSocket(pad);
    else if (soort == u"kring")
        MaakKoppeling(pad, pad);
    else
        return false;
    return true;
}

void MaakIjlBestand(const QString& pad, qint64 bytes)
{
    // Growing an empty file writes no data, so even gigabytes cost almost no disk space or time.
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.resize(bytes))
        qFatal("cannot make the sparse file %s", qPrintable(pad));
}

void MaakSocket(const QString& pad)
{
    // bind refuses a path that already exists, even one left by an earlier socket.
    QFile::remove(pad);
    const QByteArray naam = QFile::encodeName(pad);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    // The name must leave one byte free for its closing zero. That zero comes from the cleared
    // adres, as memcpy copies only the name itself.
    if (naam.size() >= qsizetype(sizeof adres.sun_path))
        qFatal("socket path too long: %s", naam.constData());
    std::memcpy(adres.sun_path, naam.constData(), static_cast<size_t>(naam.size()));
    // The descriptor is deliberately left open on success, so that the socket goes on listening
    // after the return.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0 || ::listen(s, 1) != 0)
        qFatal("cannot make the socket %s", naam.constData());
}

void SchrijfBestand(const QString& pad, const QByteArray& inhoud)
{
    // Without the removal, opening a link would write into its target, and opening a pipe would
    // wait for a reader.
    QFile::remove(pad);
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhoud) != inhoud.size())
        qFatal("cannot write %s", qPrintable(pad));
}

QByteArray GeleverdBestand(const QString& relatief)
{
    QFile f(QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data/") + relatief);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    return f.readAll();
}

qint64 GelezenDoorProces()
{
    // The counter runs from the start of the process, so the cost of one read is the difference
    // between two calls. For a line "rchar: 4096", mid(6) skips the label and leaves 4096.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/io");
    for (const QByteArray& regel : io.readAll().split('\n'))
        if (regel.startsWith("rchar:"))
            return regel.mid(6).trimmed().toLongLong();
    qFatal("no rchar in /proc/self/io");
}

TopTienKern::Gelezen LeesScores(const QByteArray& bytes)
{
    // The bytes are brought to UTF-8 first, because the record parser is handed that form.
    return TopTienKern::LeesRecords(TopTienKern::NaarUtf8(bytes.toStdString()));
}

QByteArray RecordBytes(const std::vector<TopTienKern::Record>& records)
{
    QByteArray uit;
    for (const TopTienKern::Record& r : records)
        uit += QByteArray::fromStdString(TopTienKern::RecordBytes(r));
    return uit;
}
