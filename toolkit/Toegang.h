#pragma once
// What assistive technology (a screen reader, a magnifier) learns from our screens beyond what
// Qt tells of its own controls: the toolbar icons as buttons, labels tied to the numbers they
// name, and spoken messages.
#include <QString>
#include <QtGlobal>
#include <functional>

class KlikKnop;
class QLabel;
class QWidget;

namespace Toegang {

// Registers, once, how assistive technology sees a KlikKnop: a push button with a press action.
void KnopToegangAan();

// Ties a label to the control or number it names: assistive technology then reads the label as
// the name of `veld` (labelled-by) and `veld` as what the label is for (label-for).
void Koppel(QLabel* label, QWidget* veld);

// Whether this Qt can have a screen reader say a message of our own (an announcement) at once.
constexpr bool KanAankondigen() { return QT_VERSION >= QT_VERSION_CHECK(6, 8, 0); }

// Has a screen reader say `tekst` for `bron`, where this Qt can (see KanAankondigen); elsewhere
// nothing happens, and what changed must reach the reader another way (a focused control's
// description, which it reads with the control).
void Meld(QWidget* bron, const QString& tekst);

// Tells assistive technology that the switch `knop` (see KlikKnop::ZetWissel) changed state.
void WisselGewijzigd(KlikKnop* knop);

// Runs `wat` without telling assistive technology of what it changes: for a change that means
// nothing to the pupil and that a screen reader would take for something else.
void Stil(const std::function<void()>& wat);

// A word spelled for the ear: "o, b, o, m"; a blank is said as "spatie".
QString Spel(const QString& woord);

} // namespace Toegang

