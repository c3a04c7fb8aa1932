#pragma once
// The order of the letter positions of one word, and the word scrambled by that order.
#include <QString>
#include <QStringList>

class modRandomGetallen;

// Draws the order for a word of `lengte` letters: `lengte` decimal numbers, a permutation of
// 0 .. lengte - 1, in the order drawn.
QStringList MaakVolgorde(modRandomGetallen& getallen, int lengte);

struct Geschud {
    QStringList letters; // letter k + 1 of the word, empty past its end
    QString woord;       // place k holds letter volgorde[k] + 1
};

// Works on characters, not bytes: "ë" is one letter.
Geschud SchudWoord(const QString& woord, const QStringList& volgorde, int lengte);
