#pragma once
#include <QByteArray>

// Plays a sound held in memory and returns when it has ended. The silent sound plays nothing.
void SpeelGeluid(const QByteArray& geluid);
