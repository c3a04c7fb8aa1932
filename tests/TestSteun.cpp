#include "TestSteun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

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
