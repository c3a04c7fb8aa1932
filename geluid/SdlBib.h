#pragma once
// The SDL and SDL_mixer functions the sound output uses, taken from the libraries at the first
// use of the output rather than linked into the program. SDL_mixer brings FluidSynth and some
// forty libraries more; loading them at start-up would cost more time than the whole intro
// screen does, and the first sound is only needed seconds later.
#include <SDL.h>
#include <SDL_mixer.h>

#define HUTSEL_SDL_FUNCTIES(X) \
    X(SDL_InitSubSystem)       \
    X(SDL_QuitSubSystem)       \
    X(SDL_SetHint)             \
    X(SDL_ResetHint)           \
    X(SDL_SetHintWithPriority) \
    X(SDL_GetCurrentAudioDriver) \
    X(SDL_GetAudioDeviceStatus) \
    X(SDL_RWFromConstMem)

#define HUTSEL_MIX_FUNCTIES(X) \
    X(Mix_Init)                \
    X(Mix_Quit)                \
    X(Mix_SetSoundFonts)       \
    X(Mix_OpenAudio)           \
    X(Mix_CloseAudio)          \
    X(Mix_QuerySpec)           \
    X(Mix_ReserveChannels)     \
    X(Mix_ChannelFinished)     \
    X(Mix_HaltChannel)         \
    X(Mix_LoadWAV_RW)          \
    X(Mix_PlayChannel)         \
    X(Mix_FreeChunk)           \
    X(Mix_LoadMUSType_RW)      \
    X(Mix_PlayMusic)           \
    X(Mix_VolumeMusic)         \
    X(Mix_HaltMusic)           \
    X(Mix_FreeMusic)           \
    X(Mix_PlayingMusic)

struct SdlBib {
#define HUTSEL_VELD(f) decltype(&::f) f = nullptr;
    HUTSEL_SDL_FUNCTIES(HUTSEL_VELD)
    HUTSEL_MIX_FUNCTIES(HUTSEL_VELD)
#undef HUTSEL_VELD
};

// The functions, loaded on the first call; null when a library or a function is missing, and
// then for good: the game goes on in silence.
const SdlBib* LaadSdl();
