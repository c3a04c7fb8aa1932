#include "app/Schaal.h"

#include "app/WaylandScherm.h"
#include "app/Weergave.h"
#include "app/X11Scherm.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Schaal {

namespace {

// The working area in logical pixels (12015 x 8415 twips), and the room a window manager's title
// bar takes above the client area of the maximised main screen.
constexpr double kWerkBreedte = 801;
constexpr double kWerkHoogte = 561;
constexpr double kTitelbalk = 32;
constexpr double kGrootste = 10;

Weergave::StartVariabele& Factor()
{
    static Weergave::StartVariabele v("QT_SCALE_FACTOR");
    return v;
}

// The automatic choice asks the display Qt will draw on: the X server, or the Wayland compositor.
// QT_QPA_PLATFORM names it by now (the start chose it); unset, Qt draws on X. It stands back when
// Qt draws elsewhere, or when the desktop scales Qt in a way we cannot foresee before Qt starts.
std::optional<QSize> VrijGebied()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (const char* naam : {"QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI"})
        if (!qEnvironmentVariableIsEmpty(naam))
            return std::nullopt;
    if (qgetenv("QT_ENABLE_HIGHDPI_SCALING") == "0")
        return std::nullopt;
    if (platform.isEmpty() || platform.startsWith("xcb"))
        return X11Scherm::Beschikbaar();
    if (platform.startsWith("wayland"))
        return WaylandScherm::Beschikbaar();
    return std::nullopt;
}

} // namespace

double Automatisch(QSize vrij)
{
    const double hoogte = (vrij.height() - kTitelbalk) / kWerkHoogte;
    const double breedte = vrij.width() / kWerkBreedte;
    const double stap = std::floor(std::min(hoogte, breedte) * 4) / 4;
    return std::clamp(stap, 1.0, kGrootste);
}

std::optional<double> Lees(const QString& tekst)
{
    QString getal = tekst.trimmed();
    getal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double f = getal.toDouble(&ok);
    if (!ok || !std::isfinite(f) || f < 1 || f > kGrootste)
        return std::nullopt;
    return f;
}

void Kies(std::optional<double> optie)
{
    std::optional<double> factor = optie;
    if (!factor && qEnvironmentVariableIsSet("HUTSEL_SCHAAL")) {
        const QString waarde = qEnvironmentVariable("HUTSEL_SCHAAL");
        factor = Lees(waarde);
        if (!factor)
            std::fprintf(stderr, "hutsel: HUTSEL_SCHAAL=\"%s\" is geen getal van 1 tot en met 10; de schaal wordt naar het scherm gekozen\n",
                         qPrintable(waarde));
    }

    // Qt multiplies its own scale factor into the screen's; a factor the desktop set is kept.
    Factor().Onthoud();
    bool leesbaar = false;
    const double bestaand = Factor().WasGezet() ? Factor().Waarde().toDouble(&leesbaar) : 1.0;
    const double basis = leesbaar && bestaand > 0 ? bestaand : 1.0;

    if (!factor) {
        if (const std::optional<QSize> vrij = VrijGebied())
            factor = Automatisch(QSize(int(vrij->width() / basis), int(vrij->height() / basis)));
    }
    if (factor && *factor != 1.0)
        Factor().Zet(QByteArray::number(basis * *factor, 'g', 6));
}

void HerstelOmgeving()
{
    Factor().Herstel();
}

} // namespace Schaal
