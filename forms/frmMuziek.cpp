#include "forms/frmMuziek.h"

#include "base/Algemeen.h"
#include "geluid/Audio.h"

#include <QLineEdit>

frmMuziek::frmMuziek()
{
    setWindowTitle(QStringLiteral("MUZIEK"));
    // Only a holder for the player: even a stray show() must not put a window on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    MediaPlayer1 = new MuziekSpeler(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    txtMuziek = new QLineEdit(QString::number(Deuntje_), this);
    txtMuziek->setObjectName(QStringLiteral("txtMuziek"));
}

void frmMuziek::KiesDeuntje(int nummer)
{
    Deuntje_ = nummer;
    txtMuziek->setText(QString::number(Deuntje_));
}

void frmMuziek::Laden()
{
    // The routines reach this screen through its shared instance, which is already set while
    // it loads.
    StartMuziek();
    WisselMuziek();
    WisselMuziek();
}

void frmMuziek::BijOntladen()
{
    if (MediaPlayer1->Toestand() == MuziekSpeler::kSpeelt)
        MediaPlayer1->Stop();
}

namespace {

// Tune number to file; the option buttons of the music panel carry the numbers 1 to 7, and 8
// is the start-up tune.
constexpr const char* kDeuntjes[] = {
    nullptr,           "wilucome.mid", "ballet.mid",      "highreel.mid", "furelise2.mid",
    "duits.mid",       "singingrain.mid", "pipeswed.mid", "cooleys.mid",
};
constexpr int kStartDeuntje = 8;
constexpr int kAantalKeerKeuze = 20;

// The tunes are looked for under the current folder, not beside the program.
QString DeuntjePad(int nummer)
{
    return Pad(Toolkit::HuidigeMap(), QStringLiteral("Geluid"), QString::fromLatin1(kDeuntjes[nummer]));
}

MuziekSpeler& Speler()
{
    return *frmMuziek::Get().MediaPlayer1;
}

} // namespace

void StartMuziek()
{
    MuziekSpeler& speler = Speler();
    speler.ZetBestand(DeuntjePad(kStartDeuntje));
    speler.Speel();
}

bool MuziekSpeelt()
{
    return Speler().Toestand() == MuziekSpeler::kSpeelt;
}

void WisselMuziek()
{
    MuziekSpeler& speler = Speler();
    if (speler.Toestand() == MuziekSpeler::kSpeelt) {
        speler.Stop();
        return;
    }
    if (speler.Toestand() == MuziekSpeler::kGestopt)
        speler.Speel();
}

void SpeelKeuze()
{
    frmMuziek& scherm = frmMuziek::Get();
    MuziekSpeler& speler = *scherm.MediaPlayer1;
    speler.Stop();
    // A number that is no tune leaves the file as it was.
    const int keuze = scherm.Deuntje();
    if (keuze >= 1 && keuze <= kStartDeuntje)
        speler.ZetBestand(DeuntjePad(keuze));
    speler.ZetAantalKeer(kAantalKeerKeuze);
    speler.Speel();
}
