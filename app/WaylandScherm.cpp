/*
 * Opens a short connection to the Wayland compositor, either just to see that it answers or to
 * measure its first output. Measuring works through callbacks: Globaal binds the outputs and the
 * xdg-output manager into a Stand, and the listeners fill in each Uitgang. These callbacks run
 * inside wl_display_roundtrip, so Beschikbaar reads the results only after its round trips. It
 * destroys what it bound before the connection closes on return.
 */
#include "app/WaylandScherm.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <wayland-client.h>

namespace WaylandScherm {

namespace {

// One output as the compositor describes it. The logical size comes from xdg-output, which
// already takes a fractional scale into account; without it, the current mode over the integer
// scale, turned when the output is turned a quarter.
struct Uitgang {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    int modusBreedte = 0, modusHoogte = 0;
    int schaal = 1;
    bool gedraaid = false;
    // Both stay 0 when xdg-output tells nothing, which sends Beschikbaar to the mode and scale
    // instead.
    int logischBreedte = 0, logischHoogte = 0;
};

struct Stand {
    wl_registry* register_ = nullptr;
    zxdg_output_manager_v1* beheer = nullptr;
    // The listeners keep raw pointers to each Uitgang; held by unique_ptr, these stay in place
    // when the vector grows.
    std::vector<std::unique_ptr<Uitgang>> uitgangen;
};

void Geometrie(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t draai)
{
    auto* u = static_cast<Uitgang*>(data);
    // Only quarter turns swap width and height; a half turn or a plain mirroring leaves them as
    // they are.
    u->gedraaid = draai == WL_OUTPUT_TRANSFORM_90 || draai == WL_OUTPUT_TRANSFORM_270 ||
                  draai == WL_OUTPUT_TRANSFORM_FLIPPED_90 || draai == WL_OUTPUT_TRANSFORM_FLIPPED_270;
}

void Modus(void* data, wl_output*, uint32_t vlaggen, int32_t breedte, int32_t hoogte, int32_t)
{
    auto* u = static_cast<Uitgang*>(data);
    // A compositor may describe several modes; the others must not overwrite the current one.
    if (vlaggen & WL_OUTPUT_MODE_CURRENT) {
        u->modusBreedte = breedte;
        u->modusHoogte = hoogte;
    }
}

void Klaar(void*, wl_output*) {}

void Schaal(void* data, wl_output*, int32_t factor)
{
    // Beschikbaar divides by this number, so it is kept at 1 or more.
    static_cast<Uitgang*>(data)->schaal = factor > 0 ? factor : 1;
}

// The two null entries belong to events of version 4; Globaal binds version 2 at most, so they are
// not called.
const wl_output_listener kOutputLuisteraar = {Geometrie, Modus, Klaar, Schaal, nullptr, nullptr};

void LogischePlaats(void*, zxdg_output_v1*, int32_t, int32_t) {}

void LogischeGrootte(void* data, zxdg_output_v1*, int32_t breedte, int32_t hoogte)
{
    auto* u = static_cast<Uitgang*>(data);
    u->logischBreedte = breedte;
    u->logischHoogte = hoogte;
}

// The empty handlers must exist: libwayland aborts the program when an event arrives for a null
// entry.
void XdgKlaar(void*, zxdg_output_v1*) {}
void XdgNaam(void*, zxdg_output_v1*, const char*) {}
void XdgBeschrijving(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgLuisteraar = {LogischePlaats, LogischeGrootte, XdgKlaar, XdgNaam, XdgBeschrijving};

void Globaal(void* data, wl_registry* r, uint32_t naam, const char* soort, uint32_t versie)
{
    auto* stand = static_cast<Stand*>(data);
    if (std::strcmp(soort, wl_output_interface.name) == 0) {
        // Version 2 brings the scale and the end of a description.
        auto u = std::make_unique<Uitgang>();
        u->output = static_cast<wl_output*>(wl_registry_bind(r, naam, &wl_output_interface, std::min(versie, 2u)));
        wl_output_add_listener(u->output, &kOutputLuisteraar, u.get());
        stand->uitgangen.push_back(std::move(u));
    } else if (std::strcmp(soort, zxdg_output_manager_v1_interface.name) == 0) {
        stand->beheer = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(r, naam, &zxdg_output_manager_v1_interface, std::min(versie, 2u)));
    }
}

void GlobaalWeg(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegisterLuisteraar = {Globaal, GlobaalWeg};

using Verbinding = std::unique_ptr<wl_display, decltype(&wl_display_disconnect)>;

Verbinding Verbind()
{
    return Verbinding(wl_display_connect(nullptr), &wl_display_disconnect);
}

} // namespace

bool Bereikbaar()
{
    const Verbinding d = Verbind();
    // A connection alone shows only that a socket opened; the round trip shows that the compositor
    // answers.
    return d && wl_display_roundtrip(d.get()) >= 0;
}

std::optional<QSize> Beschikbaar()
{
    const Verbinding d = Verbind();
    if (!d)
        return std::nullopt;
    Stand stand;
    stand.register_ = wl_display_get_registry(d.get());
    wl_registry_add_listener(stand.register_, &kRegisterLuisteraar, &stand);
    // The first round trip announces the globals, the second the outputs' descriptions.
    bool gelukt = wl_display_roundtrip(d.get()) >= 0;
    // The manager may be announced after an output, so the xdg objects are made only when all
    // globals are known.
    if (gelukt && stand.beheer)
        for (auto& u : stand.uitgangen) {
            u->xdg = zxdg_output_manager_v1_get_xdg_output(stand.beheer, u->output);
            zxdg_output_v1_add_listener(u->xdg, &kXdgLuisteraar, u.get());
        }
    gelukt = gelukt && wl_display_roundtrip(d.get()) >= 0;

    std::optional<QSize> vrij;
    if (gelukt && !stand.uitgangen.empty()) {
        const Uitgang& u = *stand.uitgangen.front();
        if (u.logischBreedte > 0 && u.logischHoogte > 0) {
            vrij = QSize(u.logischBreedte, u.logischHoogte);
        } else if (u.modusBreedte > 0 && u.modusHoogte > 0) {
            // A 2560 x 1440 mode on an output turned a quarter, at scale 2, becomes 1440 x 2560
            // and then 720 x 1280.
            const QSize modus = u.gedraaid ? QSize(u.modusHoogte, u.modusBreedte) : QSize(u.modusBreedte, u.modusHoogte);
            vrij = modus / u.schaal;
        }
    }
    // Runs after a failed round trip as well; the proxies must go while the connection still
    // exists.
    for (auto& u : stand.uitgangen) {
        if (u->xdg)
            zxdg_output_v1_destroy(u->xdg);
        wl_output_destroy(u->output);
    }
    if (stand.beheer)
        zxdg_output_manager_v1_destroy(stand.beheer);
    wl_registry_destroy(stand.register_);
    return vrij;
}

} // namespace WaylandScherm
