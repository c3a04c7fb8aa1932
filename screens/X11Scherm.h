#pragma once
// What the X server says about the screen, for two choices that depend on it: how large to draw
// the game, and whether anyone but us will maximise a window.
#include <QSize>
#include <optional>

namespace X11Scherm {

// The part of the primary monitor that windows may use (without the desktop's panels), in the
// logical pixels Qt will count there: device pixels divided by the desktop's own scale (Xft.dpi
// over 96). Asked of the server that DISPLAY names, before Qt starts; nothing when there is none.
std::optional<QSize> Beschikbaar();

// True when the X server that DISPLAY names takes a connection.
bool Bereikbaar();

// True when the program runs on an X server on which no window manager runs.
bool ZonderVensterbeheer();

} // namespace X11Scherm
