/*
 * Draws an order of letter positions and builds a scrambled word from such an order.
 */
#include "rules/Schudden.h"

#include "rules/modRandomGetallen.h"

QStringList MaakVolgorde(modRandomGetallen& getallen, int lengte)
{
    QStringList lijst;
    getallen.InitGetallen(0, lengte - 1);
    for (int i = 0; i < lengte; ++i)
        lijst << QString::number(getallen.VolgendGetal());
    return lijst;
}

Geschud SchudWoord(const QString& woord, const QStringList& volgorde, int lengte)
{
    Geschud g;
    for (int k = 0; k < lengte; ++k)
        g.letters << woord.mid(k, 1);
    // The word boom with order 2, 0, 3, 1 becomes obmo; a position outside the letters adds
    // nothing.
    for (int k = 0; k < lengte && k < volgorde.size(); ++k) {
        const int p = volgorde[k].toInt();
        if (p >= 0 && p < g.letters.size())
            g.woord += g.letters[p];
    }
    return g;
}
