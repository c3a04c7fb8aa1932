#pragma once
// A few plain questions to an X server over xcb, shared by the scale chosen before Qt starts and
// the window manager check inside Qt.
#include <QByteArray>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace X11 {

// A reply of xcb, freed when it goes.
template <class T>
using Antwoord = std::unique_ptr<T, decltype(&free)>;

template <class T>
Antwoord<T> Neem(T* antwoord)
{
    return Antwoord<T>(antwoord, &free);
}

// The atom of a name the server already knows; XCB_ATOM_NONE when it does not.
xcb_atom_t Atoom(xcb_connection_t* c, const char* naam);

// The bytes of a property of a window, at most `lengte` 32-bit units of it.
QByteArray Eigenschap(xcb_connection_t* c, xcb_window_t venster, xcb_atom_t naam, xcb_atom_t soort, uint32_t lengte);

// The screen with this number, or null.
xcb_screen_t* Scherm(xcb_connection_t* c, int nummer);

} // namespace X11
