/*
 * Gives the music calls empty bodies, so calling them changes nothing.
 */
#include "sound/Muziek.h"

void StartMuziek() {}
void WisselMuziek() {}
void SpeelKeuze() {}
