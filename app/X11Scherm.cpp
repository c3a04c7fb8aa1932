#include "app/X11Scherm.h"

#include "toolkit/X11.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <xcb/randr.h>

namespace X11Scherm {

namespace {

using namespace X11;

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

// One connection for every question asked before Qt starts, held until Qt has made its own. An X
// server resets itself when its last client leaves and takes no connection meanwhile, so on a
// server that nobody else uses (no window manager, a kiosk) letting ours go first could lock Qt out.
xcb_connection_t* vast = nullptr;
int vastNummer = 0;

xcb_connection_t* Verbinding(int& nummer)
{
    if (!vast && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        vast = xcb_connect(nullptr, &vastNummer);
        if (xcb_connection_has_error(vast)) {
            xcb_disconnect(vast);
            vast = nullptr;
        }
    }
    nummer = vastNummer;
    return vast;
}

} // namespace

std::optional<QSize> Beschikbaar()
{
    int nummer = 0;
    xcb_connection_t* c = Verbinding(nummer);
    if (!c)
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
    int nummer = 0;
    return Verbinding(nummer) != nullptr;
}

void LaatLos()
{
    if (vast)
        xcb_disconnect(vast);
    vast = nullptr;
}

} // namespace X11Scherm
