#pragma once
// One scale for the whole game, chosen before Qt starts: the same layout in twips, drawn larger,
// so that the working area of 12015 x 8415 twips fills most of the primary screen, or as large as
// the player asks with HUTSEL_SCHAAL or --schaal.
#include <QSize>
#include <QString>
#include <optional>

namespace Schaal {

// The factor for a primary screen whose free area measures `vrij` logical pixels: the largest
// quarter step at which the working area fits it, with room left for a title bar; never below 1.
double Automatisch(QSize vrij);

// A factor as the player writes it: a number from 1 to 10, with a decimal point or comma.
std::optional<double> Lees(const QString& tekst);

// Chooses the scale and hands it to Qt through QT_SCALE_FACTOR, which Qt multiplies with any
// scale of its own: the factor of `--schaal` (Opdrachtregel) before HUTSEL_SCHAAL, before the
// automatic choice for the primary screen of the display Qt will draw on: the X server, or the
// Wayland compositor when QT_QPA_PLATFORM says so. The automatic choice stands back when Qt is
// set to another platform or told how to scale in another way. A wrong HUTSEL_SCHAAL is reported
// on stderr and passed over.
void Kies(std::optional<double> optie);

// Puts QT_SCALE_FACTOR back as it was once the application has read it, so that the programs we
// start (a mail program, a browser) are not scaled by our choice.
void HerstelOmgeving();

} // namespace Schaal
