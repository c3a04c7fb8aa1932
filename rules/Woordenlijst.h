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
// Nothing past that line is looked at. The word must be one a pupil can answer: no longer than
// `woordLengte`, the length of the list's words (the letters beyond it would never be shown),
// and nothing in it that is not text. Otherwise the list is broken at that line.
GelezenWoord LeesWoord(const QString& lijstPad, qint32 regelNr, int woordLengte);
