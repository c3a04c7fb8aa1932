#include "forms/frmIntro.h"

#include "base/Algemeen.h"
#include "forms/frmHutsel.h"
#include "forms/frmMuziek.h"
#include "toolkit/Opmaak.h"
#include "toolkit/Teksten.h"

#include <QFrame>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <qdrawutil.h>

using namespace Opmaak;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr unsigned kGrijs = 0xE0E0E0;
constexpr unsigned kRood = 0xFF0000;
constexpr unsigned kBlauw = 0x0000FF;

QString DankTekst()
{
    return QStringLiteral("Met dank aan : ") + SplitsRegels(IngebouwdeTekst(QStringLiteral("dank.txt"))).join(QLatin1Char(' '));
}

// Everything stands in the frame; places are measured from its corner.
QList<Besturing> Tabel()
{
    QList<Besturing> r;
    r << Besturing{.naam = "FrameIntro", .soort = Soort::Paneel, .links = 240, .boven = 120, .breedte = 5880, .hoogte = 4770, .achter = kGrijs};
    r << Besturing{.naam = "imgLogo", .soort = Soort::Plaatje, .links = 120, .boven = 240, .breedte = 3255, .hoogte = 2175, .stijl = Uitgerekt, .ouder = "FrameIntro"};
    r << Besturing{.naam = "Label1", .soort = Soort::Label, .tekst = kProgrammaTitel, .links = 3480, .boven = 240, .breedte = 2280, .hoogte = 1605, .voor = kRood, .punten = 32.25, .stijl = Vet | Gecentreerd, .ouder = "FrameIntro"};
    r << Besturing{.naam = "lblVersion", .soort = Soort::AutoLabel, .tekst = QStringLiteral("Versie 1.0"), .links = 3960, .boven = 2160, .breedte = 1125, .hoogte = 285, .voor = kBlauw, .punten = 12, .stijl = Vet | Gecentreerd, .ouder = "FrameIntro"};
    r << Besturing{.naam = "lblIntro2", .soort = Soort::Label, .tekst = QStringLiteral(" DEZE SOFTWARE IS \"FREEWARE\" (GRATIS)."), .links = 720, .boven = 3000, .breedte = 4455, .hoogte = 255, .voor = kBlauw, .achter = kGrijs, .punten = 9.75, .stijl = Vet, .ouder = "FrameIntro"};
    r << Besturing{.naam = "lblIntro3", .soort = Soort::Label, .tekst = QStringLiteral("KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP \"INFO DORVEX\" VOOR MEER UITLEG."), .links = 480, .boven = 3480, .breedte = 5055, .hoogte = 615, .voor = kBlauw, .achter = kGrijs, .punten = 9.75, .stijl = Vet | Gecentreerd | Afbreken, .ouder = "FrameIntro"};
    r << Besturing{.naam = "lblDank", .soort = Soort::Label, .tekst = DankTekst(), .links = 840, .boven = 4200, .breedte = 4215, .hoogte = 375, .voor = kRood, .achter = kGrijs, .punten = 9.75, .stijl = Vet, .ouder = "FrameIntro"};
    return r;
}

} // namespace

// A fixed border without a title bar, kept out of the task bar: the window kind of a splash
// screen, which also leaves the main screen free to come up in front of it.
frmIntro::frmIntro() : GedeeldScherm<frmIntro>(Qt::SplashScreen | Qt::FramelessWindowHint)
{
    ZetAchtergrondKleur();
    resize(Toolkit::Tw(6300), Toolkit::Tw(5055));
    setFixedSize(size());
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    for (const Besturing& b : Tabel())
        Bouw(this, b);
    FrameIntro = Vind<QFrame>(this, "FrameIntro");
    // A frame without a caption: an etched line around a ground of the screen's own grey.
    FrameIntro->setFrameStyle(QFrame::Box | QFrame::Sunken);
    imgLogo = Vind<KlikLabel>(this, "imgLogo");
    Label1 = Vind<KlikLabel>(this, "Label1");
    lblVersion = Vind<KlikLabel>(this, "lblVersion");
    lblIntro2 = Vind<KlikLabel>(this, "lblIntro2");
    lblIntro3 = Vind<KlikLabel>(this, "lblIntro3");
    lblDank = Vind<KlikLabel>(this, "lblDank");
    imgLogo->setPixmap(Toolkit::Beeld(QStringLiteral("logo")));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    // A coarse timer may fire up to 5 % early; these seconds are counted.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmIntro::Timer1_Timer);
    Timer1->start();
}

void frmIntro::paintEvent(QPaintEvent* e)
{
    Scherm::paintEvent(e);
    QPainter p(this);
    qDrawWinPanel(&p, rect(), palette(), false);
}

void frmIntro::Timer1_Timer()
{
    // The name prompt below waits in an event loop of its own, for as long as the player likes;
    // the action must not start again from there, whatever the toolkit does with a timer whose
    // handler has not returned yet.
    Timer1->stop();

    frmMuziek::Get();
    StartMuziek();
    WisselMuziek();
    WisselMuziek();

    frmHutsel::Get().Toon();

    const QString naam = Toolkit::InputBox(QStringLiteral("Vul even je naam in. (maximum 15 tekens a.u.b.)") + kCrLf + kCrLf +
                                               QStringLiteral("Gebruik in dit scherm even de knop 'HELP'") + kCrLf +
                                               QStringLiteral("voor iets meer uitleg bij dit programma."),
                                           QStringLiteral("JE NAAM IS ..."));
    // Taken exactly as typed: the 15 characters are advice, and blanks are a name too.
    SpelerNaam = naam.isEmpty() ? kStandaardNaam : naam;

    frmIntro::Ontlaad();
}
