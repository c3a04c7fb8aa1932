#pragma once
// What a Wayland compositor says about its outputs, asked before Qt starts, for the one choice
// that depends on it: how large to draw the game when Qt will draw on Wayland.
#include <QSize>
#include <optional>

namespace WaylandScherm {

// True when the compositor that WAYLAND_DISPLAY (or WAYLAND_SOCKET) names takes a connection.
bool Bereikbaar();

// The size of the output Qt takes as its primary screen (the first the compositor announces), in
// the logical pixels Qt counts there: the compositor's own scale taken out. Wayland tells no
// client where panels lie, so this is the whole output. Nothing when there is no compositor.
std::optional<QSize> Beschikbaar();

} // namespace WaylandScherm
