#pragma once
// Whether anyone but us will maximise a window: asked of the display Qt draws on.

namespace Vensterbeheer {

// True when the program runs on an X server on which no window manager runs.
bool Ontbreekt();

} // namespace Vensterbeheer
