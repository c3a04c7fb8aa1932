#include "screens/X11Scherm.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <cstring>
#include <memory>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace X11Scherm {

namespace {

template <class T>
using Antwoord = std::unique_ptr<T, decltype(&free)>;

template <class T>
Antwoord<T> Neem(T* antwoord)
{
    return Antwoord<T>(antwoord, &free);
}

xcb_atom_t Atoom(xcb_connection_t* c, const char* naam)
{
    const auto a = Neem(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(naam)), naam), nullptr));
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The bytes of a property of a window, at most `lengte` 32-bit units of it.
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

// The primary monitor, as Qt takes it: the output that RandR calls primary, else the whole screen.
QRect Monitor(xcb_connection_t* c, xcb_screen_t* s)
{
    const QRect heel(0, 0, s->width_in_pixels, s->height_in_pixels);
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return heel;
    const auto primair = Neem(xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, s->root), nullptr));
    if (!primair || primair->output == XCB_NONE)
        return heel;
    const auto uitgang = Neem(xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, primair->output, XCB_CURRENT_TIME), nullptr));
    if (!uitgang || uitgang->crtc == XCB_NONE)
        return heel;
    const auto crtc = Neem(xcb_randr_get_crtc_info_reply(c, xcb_randr_get_crtc_info(c, uitgang->crtc, XCB_CURRENT_TIME), nullptr));
    if (!crtc || crtc->width == 0 || crtc->height == 0)
        return heel;
    return QRect(crtc->x, crtc->y, crtc->width, crtc->height);
}

// The desktop's own scale: Xft.dpi in the server's resources, over 96.
double DesktopSchaal(xcb_connection_t* c, xcb_screen_t* s)
{
    const QByteArray bronnen = Eigenschap(c, s->root, Atoom(c, "RESOURCE_MANAGER"), XCB_ATOM_STRING, 16384);
    for (const QByteArray& regel : bronnen.split('\n')) {
        if (!regel.startsWith("Xft.dpi:"))
            continue;
        bool ok = false;
        const double dpi = regel.mid(8).trimmed().toDouble(&ok);
        if (ok && dpi >= 48 && dpi <= 960)
            return dpi / 96.0;
    }
    return 1.0;
}

} // namespace

std::optional<QSize> Beschikbaar()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    int nummer = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &nummer);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> verbinding(c, &xcb_disconnect);
    if (xcb_connection_has_error(c))
        return std::nullopt;
    xcb_screen_t* s = Scherm(c, nummer);
    if (!s)
        return std::nullopt;
    QRect vrij = Monitor(c, s);
    // The work area leaves out the panels; the first of its rectangles is the current desktop's.
    const QByteArray werk = Eigenschap(c, s->root, Atoom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4);
    if (werk.size() == 16) {
        const auto* w = reinterpret_cast<const uint32_t*>(werk.constData());
        const QRect gebied = QRect(int(w[0]), int(w[1]), int(w[2]), int(w[3])) & vrij;
        if (!gebied.isEmpty())
            vrij = gebied;
    }
    const double schaal = DesktopSchaal(c, s);
    return QSize(int(vrij.width() / schaal), int(vrij.height() / schaal));
}

bool Bereikbaar()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool goed = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return goed;
}

bool ZonderVensterbeheer()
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

} // namespace X11Scherm
