/*
 * Builds the marquee text and rotates it by one character per call.
 */
#include "rules/Titel.h"

#include "base/Algemeen.h"

QString BeginTitelTekst()
{
    return QString(30, u' ') + kProgrammaTitel;
}

QString RoteerTitel(const QString& tekst)
{
    if (tekst.isEmpty())
        return tekst;
    return tekst.mid(1) + tekst.left(1);
}
