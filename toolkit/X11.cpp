/*
 * Turns atom names, window properties and screen numbers into plain values; a failed or mismatched
 * answer becomes XCB_ATOM_NONE, empty bytes or null, so that Atoom's result can go straight into
 * Eigenschap.
 */
#include "toolkit/X11.h"

#include <cstring>

namespace X11 {

xcb_atom_t Atoom(xcb_connection_t* c, const char* naam)
{
    // The 1 asks for existing atoms only, so an unknown name creates nothing on the server.
    const auto a = Neem(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(naam)), naam), nullptr));
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray Eigenschap(xcb_connection_t* c, xcb_window_t venster, xcb_atom_t naam, xcb_atom_t soort, uint32_t lengte)
{
    if (naam == XCB_ATOM_NONE)
        return {};
    const auto e = Neem(xcb_get_property_reply(c, xcb_get_property(c, 0, venster, naam, soort, 0, lengte), nullptr));
    if (!e || e->type != soort)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(e.get())), xcb_get_property_value_length(e.get()));
}

xcb_screen_t* Scherm(xcb_connection_t* c, int nummer)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0 && i < nummer; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data : nullptr;
}

} // namespace X11
