#include "geluid/SdlBib.h"

#include <dlfcn.h>

namespace {

const SdlBib* Laad()
{
    // The libraries stay loaded to the end: the mixer's thread runs in them.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    void* mix = sdl ? dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_GLOBAL) : nullptr;
    if (!mix)
        return nullptr;
    // SDL_mixer 2.8 opens FluidSynth itself at every Mix_Init and closes it at Mix_Quit. Opened a
    // second time, FluidSynth's instrument library registers its GLib types again, which GLib
    // refuses, and the next tune hangs its loader for good: a closed and reopened output (no
    // device at first, or one back again) would freeze the music. Held here, it stays loaded and
    // initialised once. Where SDL_mixer links it (Debian 12) this changes nothing; where it is
    // missing, the music is silent as before.
    dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    static SdlBib b;
    bool compleet = true;
#define HUTSEL_ZOEK(bib, f)                                             \
    b.f = reinterpret_cast<decltype(b.f)>(dlsym(bib, #f));              \
    compleet = compleet && b.f;
#define HUTSEL_ZOEK_SDL(f) HUTSEL_ZOEK(sdl, f)
#define HUTSEL_ZOEK_MIX(f) HUTSEL_ZOEK(mix, f)
    HUTSEL_SDL_FUNCTIES(HUTSEL_ZOEK_SDL)
    HUTSEL_MIX_FUNCTIES(HUTSEL_ZOEK_MIX)
#undef HUTSEL_ZOEK_MIX
#undef HUTSEL_ZOEK_SDL
#undef HUTSEL_ZOEK
    return compleet ? &b : nullptr;
}

} // namespace

const SdlBib* LaadSdl()
{
    static const SdlBib* b = Laad();
    return b;
}
