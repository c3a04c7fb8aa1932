#include "sound/Geluid.h"

#include "app/Algemeen.h"
#include "app/Grenzen.h"
#include "app/DataBestand.h"

namespace {

constexpr qint64 kBrokGrootte = 1024;
constexpr char kVuller = ' ';

// Every chunk is appended whole, so the last one carries filler after the file's own bytes.
// Spaces as filler disappear with the trim below. A file of an exact number of chunks ends with
// a chunk of filler alone, as only a short chunk tells that the file has ended.
QByteArray InBrokken(const QByteArray& inhoud)
{
    QByteArray resultaat;
    for (qsizetype begin = 0;; begin += kBrokGrootte) {
        QByteArray brok = inhoud.mid(begin, kBrokGrootte);
        const bool einde = brok.size() < kBrokGrootte;
        brok.append(kBrokGrootte - brok.size(), kVuller);
        resultaat.append(brok);
        if (einde)
            return resultaat;
    }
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
        DataBestand bestand;
        QByteArray inhoud;
        if (!bestand.Open(Pad(programmaMap, QStringLiteral("Geluid"), naam)) ||
            !bestand.LeesHoogstens(Grenzen::kGeluidBytes, QString(), inhoud))
            return {};
        return ZonderRandSpaties(InBrokken(inhoud));
    } catch (...) {
        return {};
    }
}
