#include "forms/frmEinde.h"

#include "base/Algemeen.h"
#include "toolkit/Opmaak.h"
#include "toolkit/Wmf.h"

#include <QTimer>

using namespace Opmaak;

namespace {

constexpr unsigned kDonkerblauw = 0x0000C0;

const QList<Besturing>& Tabel()
{
    static const QList<Besturing> t = [] {
        QList<Besturing> r;
        r << Besturing{.naam = "imgEinde", .soort = Soort::Plaatje, .links = 3240, .boven = 480, .breedte = 5655, .hoogte = 4695, .stijl = Uitgerekt};
        r << Besturing{.naam = "Label2", .soort = Soort::Label, .tekst = QStringLiteral("Bedankt,"), .links = 3960, .boven = 5760, .breedte = 1815, .hoogte = 495, .voor = kDonkerblauw, .punten = 20.25, .stijl = Vet};
        r << Besturing{.naam = "lblNaam", .soort = Soort::AutoLabel, .tekst = kStandaardNaam, .links = 5880, .boven = 5760, .breedte = 1590, .hoogte = 480, .voor = 0xFF0000, .punten = 20.25, .stijl = Vet | Gecentreerd};
        // The runs of blanks put each sentence on a line of its own in the narrow label.
        r << Besturing{.naam = "Label1", .soort = Soort::Label,
                       .tekst = QStringLiteral("Vond je het de moeite waard ?") + QString(18, QLatin1Char(' ')) + QStringLiteral("Fijn zo !") +
                                QString(16, QLatin1Char(' ')) + QStringLiteral("Bedankt voor je moeite en ...") +
                                QString(10, QLatin1Char(' ')) + QStringLiteral("tot een volgende keer !"),
                       .links = 3960, .boven = 6360, .breedte = 4815, .hoogte = 1455, .voor = kDonkerblauw, .punten = 15.75, .stijl = Vet | Afbreken | BlancoRegels};
        return r;
    }();
    return t;
}

} // namespace

frmEinde::frmEinde() : GedeeldScherm<frmEinde>(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ZetAchtergrondKleur();
    ZetClientGrootte(15630, 10905);
    maximaal_ = true;

    for (const Besturing& b : Tabel())
        Bouw(this, b);
    imgEinde = Vind<KlikLabel>(this, "imgEinde");
    Label2 = Vind<KlikLabel>(this, "Label2");
    lblNaam = Vind<KlikLabel>(this, "lblNaam");
    Label1 = Vind<KlikLabel>(this, "Label1");

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3500);
    // A coarse timer may fire up to 5 % early; these seconds are counted.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmEinde::Timer1_Timer);
}

void frmEinde::Laden()
{
    setWindowTitle(QStringLiteral("  ") + kProgrammaTitel + QStringLiteral("."));
    ZetCaption(lblNaam, SpelerNaam.isEmpty() ? kStandaardNaam : SpelerNaam);
    if (!Wmf::LaadMetafile(imgEinde, Pad(Toolkit::ProgrammaMap(), QStringLiteral("Beeld"), QStringLiteral("hond.wmf"))))
        return;
    // The three and a half seconds count from the load, not from the moment the screen shows.
    Timer1->start();
}

void frmEinde::Timer1_Timer()
{
    Timer1->stop();
    Toolkit::BeeindigProgramma(0);
}

void frmEinde::SluitVerzoek()
{
    // Closing the last screen can only mean the end: the music screen would play on unseen.
    Toolkit::BeeindigProgramma(0);
}
