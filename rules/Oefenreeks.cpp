/*
 * Keeps the state of one series: Begin resets the counters, NieuwWoord sets the word and its
 * scramble, and Beoordeel judges an answer against that word.
 */
#include "rules/Oefenreeks.h"

#include "rules/Schudden.h"

#include <algorithm>

void Oefenreeks::Begin(qint16 niveau, qint16 aantalOef)
{
    Niveau_ = niveau;
    AantalOef_ = aantalOef;
    Punten_ = 0;
    OefeningNr_ = 0;
}

bool Oefenreeks::NieuwWoord(const QStringList& volgorde, const QString& woord)
{
    // Emptied first, so a shorter word leaves nothing of a longer one in the last boxes.
    for (int k = 0; k < kVakken; ++k) {
        txtGetal_[k].clear();
        txtLetter_[k].clear();
    }
    const int lengte = static_cast<int>(std::min<qsizetype>(volgorde.size(), kVakken));
    lstGetallen_ = volgorde;
    for (int k = 0; k < lengte; ++k)
        txtGetal_[k] = volgorde.at(k);
    Woord_ = woord;

    const Geschud geschud = SchudWoord(Woord_, lstGetallen_.first(lengte), lengte);
    for (int k = 0; k < lengte; ++k)
        txtLetter_[k] = geschud.letters.at(k);
    GeschudWoord_ = geschud.woord;
    return MoetOpnieuw();
}

bool Oefenreeks::Beoordeel(const QString& antwoord)
{
    ++OefeningNr_;
    const bool juist = antwoord == Woord_;
    // At level 3 a right answer adds 3; a wrong one costs no points but still counts as judged.
    if (juist)
        Punten_ = static_cast<qint16>(Punten_ + Niveau_);
    return juist;
}
