#include "sound/Geluid.h"

#include "app/Algemeen.h"
#include "app/Grenzen.h"
#include "sound/GewoonBestand.h"

#include <algorithm>

namespace {

constexpr qint64 kBrokGrootte = 1024;
constexpr char kVuller = ' ';

// Every chunk is appended whole, so the last one carries filler after the file's own bytes.
// Spaces as filler disappear with the trim below.
// Empty when reading fails, the cap of the file included.
QByteArray LeesInBrokken(GewoonBestand& bestand)
{
    QByteArray buffer(kBrokGrootte, kVuller);
    QByteArray resultaat;
    bool einde = false;
    while (!einde) {
        const qint64 gelezen = bestand.Lees(buffer.data(), kBrokGrootte);
        if (gelezen < 0)
            return {};
        // Only a short read tells us the file has ended; a file of an exact number of chunks
        // therefore ends with a chunk of filler alone.
        if (gelezen < kBrokGrootte) {
            std::fill(buffer.begin() + gelezen, buffer.end(), kVuller);
            einde = true;
        }
        resultaat.append(buffer);
    }
    return resultaat;
}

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
        GewoonBestand bestand(Pad(programmaMap, QStringLiteral("Geluid"), naam), Grenzen::kGeluidBytes);
        if (!bestand.IsOpen())
            return {};
        return ZonderRandSpaties(LeesInBrokken(bestand));
    } catch (...) {
        return {};
    }
}
