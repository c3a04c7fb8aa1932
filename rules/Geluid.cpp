#include "rules/Geluid.h"

#include "base/Algemeen.h"
#include "base/DataBestand.h"
#include "base/Grenzen.h"

namespace {

QByteArray ZonderRandSpaties(const QByteArray& tekst)
{
    qsizetype begin = 0;
    qsizetype eind = tekst.size();
    while (begin < eind && tekst.at(begin) == ' ')
        ++begin;
    while (eind > begin && tekst.at(eind - 1) == ' ')
        --eind;
    return tekst.mid(begin, eind - begin);
}

} // namespace

QByteArray LaadGeluid(const QString& programmaMap, const QString& naam)
{
    // A sound that cannot be read is simply not heard: no failure leaves this function.
    try {
        // Only a regular file, and no more of it than any sound could need.
        DataBestand bestand;
        QByteArray inhoud;
        if (!bestand.LeesHeel(Pad(programmaMap, QStringLiteral("Geluid"), naam), Grenzen::kGeluidBytes, QString(), inhoud))
            return {};
        return ZonderRandSpaties(inhoud);
    } catch (...) {
        return {};
    }
}
