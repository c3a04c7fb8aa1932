#pragma once
// The three word lists, one per word length, and how a word is drawn from them.
#include <QString>

class RandomBron;

// Lines drawn from per list; a list may hold more, which are never read.
int RegelsInLijst(int lengte);
// "woorden4letters.txt" and so on.
QString LijstBestand(int lengte);

struct RegelKeuze {
    qint32 RegelNr = 0; // counted from 1
    QString LijstPad;
};

// Draws a line number of the list for `lengte` letters, found in Data under `huidigeMap`.
RegelKeuze KiesRegel(RandomBron& random, int lengte, const QString& huidigeMap);

struct GelezenWoord {
    bool ok = false;
    QString woord;
    QString reden; // why no word could be read, for the message to the user
};

// Reads line `regelNr` of the list anew from its start and takes the text before its first "|".
GelezenWoord LeesWoord(const QString& lijstPad, qint32 regelNr);
