#pragma once
// What the X server says before Qt starts: whether it answers, and the screen, for how large to
// draw the game.
#include <QSize>
#include <optional>

namespace X11Scherm {

// The part of the primary monitor that windows may use (without the desktop's panels), in the
// logical pixels Qt will count there: device pixels divided by the desktop's own scale (Xft.dpi
// over 96). Asked of the server that DISPLAY names, before Qt starts; nothing when there is none.
std::optional<QSize> Beschikbaar();

// True when the X server that DISPLAY names takes a connection.
bool Bereikbaar();

// The connection of the questions above is held until this is called, once Qt has connected.
void LaatLos();

} // namespace X11Scherm
