#include "TestSteun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Toolkit::Antwoord OpgenomenDialogen::Bericht(const QString& tekst, const QString& titel, Toolkit::Icoon icoon,
                                             Toolkit::Knoppen knoppen)
{
    berichten.append({tekst, titel, icoon, knoppen});
    if (bijBericht)
        bijBericht(berichten.last());
    if (!antwoorden.isEmpty())
        return antwoorden.takeFirst();
    return knoppen == Toolkit::Knoppen::JaNee ? Toolkit::Antwoord::Ja : Toolkit::Antwoord::OK;
}

QString OpgenomenDialogen::Invoer(const QString& prompt, const QString& titel)
{
    prompts << titel + QStringLiteral("|") + prompt;
    if (bijInvoer)
        bijInvoer();
    return invoer.isEmpty() ? QString() : invoer.takeFirst();
}

QStringList OpgenomenDialogen::Titels() const
{
    QStringList t;
    for (const auto& b : berichten)
        t << b.titel;
    return t;
}

namespace {
void SchrijfPlaatje(const QString& pad, QColor kleur)
{
    QImage beeld(24, 16, QImage::Format_RGB32);
    beeld.fill(kleur);
    beeld.save(pad, "JPG");
}
}

Omgeving::Omgeving()
{
    QDir p(programma.path());
    p.mkpath(QStringLiteral("Beeld"));
    p.mkpath(QStringLiteral("Data"));
    p.mkpath(QStringLiteral("Geluid"));
    for (int k = 1; k <= 7; ++k)
        SchrijfPlaatje(p.filePath(QStringLiteral("Beeld/kasteel%1.jpg").arg(k)), QColor(40 * k, 80, 120));
    for (int n = 1; n <= 13; ++n)
        SchrijfPlaatje(p.filePath(QStringLiteral("Beeld/aquarel%1.jpg").arg(n)), QColor(120, 15 * n, 80));
    QDir(huidig.path()).mkpath(QStringLiteral("Data"));
    QDir(huidig.path()).mkpath(QStringLiteral("Geluid"));

    vorigeMap_ = QDir::currentPath();
    QDir::setCurrent(huidig.path());

    Toolkit::Seams s;
    s.dialogen = &dialogen;
    s.random = &random;
    s.programmaMap = programma.path();
    s.einde = [this](int status) { eindes << status; };
    s.link = [this](const QUrl& url) { links << url; };
    Toolkit::ZetSeams(s);
}

Omgeving::~Omgeving()
{
    Scherm::OntlaadAlles();
    RuimOp();
    QDir::setCurrent(vorigeMap_);
    Toolkit::ZetSeams({});
}

void Omgeving::SchrijfLijst(int lengte, const QStringList& regels) const
{
    QFile f(QDir(huidig.path()).filePath(QStringLiteral("Data/woorden%1letters.txt").arg(lengte)));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write word list");
    for (const QString& r : regels)
        f.write(r.toUtf8() + "\r\n");
}

void Omgeving::SchrijfLijst(int lengte, int n, const std::function<QString(int)>& woord) const
{
    QStringList regels;
    for (int i = 1; i <= n; ++i)
        regels << woord(i);
    SchrijfLijst(lengte, regels);
}

void Omgeving::KopieerData(const QString& relatief) const
{
    const QString bron = QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data/") + relatief;
    const QString doel = QDir(programma.path()).filePath(relatief);
    QFile::remove(doel);
    if (!QFile::copy(bron, doel))
        qFatal("cannot copy %s", qPrintable(bron));
}

void RuimOp()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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

void MaakIjlBestand(const QString& pad, qint64 bytes)
{
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.resize(bytes))
        qFatal("cannot make the sparse file %s", qPrintable(pad));
}

void MaakSocket(const QString& pad)
{
    QFile::remove(pad);
    const QByteArray naam = QFile::encodeName(pad);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    if (naam.size() >= qsizetype(sizeof adres.sun_path))
        qFatal("socket path too long: %s", naam.constData());
    std::memcpy(adres.sun_path, naam.constData(), static_cast<size_t>(naam.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0 || ::listen(s, 1) != 0)
        qFatal("cannot make the socket %s", naam.constData());
}

void SchrijfBestand(const QString& pad, const QByteArray& inhoud)
{
    QFile::remove(pad);
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhoud) != inhoud.size())
        qFatal("cannot write %s", qPrintable(pad));
}

qint64 GelezenDoorProces()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/io");
    for (const QByteArray& regel : io.readAll().split('\n'))
        if (regel.startsWith("rchar:"))
            return regel.mid(6).trimmed().toLongLong();
    qFatal("no rchar in /proc/self/io");
}
