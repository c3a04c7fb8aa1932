#include "sound/Geluid.h"

QByteArray LaadGeluid(const QString& programmaMap, const QString& naam)
{
    (void)programmaMap;
    (void)naam;
    return {};
}
