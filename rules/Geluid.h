#pragma once
// Sound effects are WAV images held in memory; the empty byte string is the silent sound.
#include <QByteArray>
#include <QString>

// Reads Geluid/<naam> under the program folder. Never fails outward: any failure gives the
// silent sound.
QByteArray LaadGeluid(const QString& programmaMap, const QString& naam);
