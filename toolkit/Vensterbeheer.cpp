#include "toolkit/Vensterbeheer.h"

#include "toolkit/X11.h"

#include <QGuiApplication>

namespace Vensterbeheer {

using namespace X11;

bool Ontbreekt()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    xcb_screen_t* s = Scherm(c, 0);
    if (!s)
        return false;
    // A window manager that keeps to the desktop conventions names a window of its own on the
    // root, and that window names itself again, so that a name left behind by a window manager
    // that has died does not count.
    const xcb_atom_t controle = Atoom(c, "_NET_SUPPORTING_WM_CHECK");
    const QByteArray wortel = Eigenschap(c, s->root, controle, XCB_ATOM_WINDOW, 1);
    if (wortel.size() != 4)
        return true;
    const xcb_window_t beheer = *reinterpret_cast<const xcb_window_t*>(wortel.constData());
    return Eigenschap(c, beheer, controle, XCB_ATOM_WINDOW, 1) != wortel;
}

} // namespace Vensterbeheer
