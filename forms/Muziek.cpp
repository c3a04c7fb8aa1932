#include "forms/Muziek.h"

#include "base/Algemeen.h"
#include "forms/frmMuziek.h"
#include "toolkit/Audio.h"
#include "toolkit/Toolkit.h"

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
