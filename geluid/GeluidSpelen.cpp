#include "geluid/GeluidSpelen.h"

#include "geluid/Audio.h"

void SpeelGeluid(const QByteArray& geluid)
{
    // The silent sound needs no output at all: a game without sound files never opens one.
    if (geluid.isEmpty())
        return;
    Audio::SpeelEffect(geluid);
}
