/*
 * Takes the sound's bytes and discards them, so nothing is heard.
 */
#include "sound/GeluidSpelen.h"

void SpeelGeluid(const QByteArray& geluid)
{
    (void)geluid;
}
