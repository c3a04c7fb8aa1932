#pragma once
// The part of a SoundFont that one tune can play. FluidSynth keeps every preset, instrument and
// sample of the SoundFont it is given in memory, and SDL_mixer gives it the whole SoundFont for
// every tune: some 14 MiB for the General MIDI set, where a tune of ours plays four or five
// instruments and a drum kit. Given only those presets, copied unchanged, it plays the same
// samples through the same zones, and the tune sounds the same.
#include <bitset>

class QIODevice;

namespace Klankbank {

// The presets a tune can select, by program number: on the melodic channels and on the drum
// channel. Every channel starts on program 0, so that is always in.
struct Keuze {
    Keuze()
    {
        melodisch.set(0);
        slagwerk.set(0);
    }
    std::bitset<128> melodisch;
    std::bitset<128> slagwerk;
    // False when the tune can reach presets that cannot be told from its program changes
    // (another bank, or a system exclusive message that may make a drum channel of another):
    // the whole SoundFont must then serve.
    bool zeker = true;
};

// Writes to `uit` a SoundFont with those presets of `bron` that `keuze` can select, with their
// instruments and samples and the file's information chunk unchanged. Every preset of a bank
// other than the drums' (128) comes along for a melodic program, so that FluidSynth's fallback to
// bank 0 finds what it would have found in the whole file. False when `bron` is not a SoundFont
// this can copy from faithfully (24-bit or ROM samples, loops outside the sample data, tables that
// do not hold together): `uit` is then in no state to use, and the whole SoundFont must serve.
bool SchrijfDeel(QIODevice& bron, const Keuze& keuze, QIODevice& uit);

} // namespace Klankbank
