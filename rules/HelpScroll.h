#pragma once
// The rules of the scrolling help text, apart from the window that draws it: where a line
// stands, which colour it takes at that height, when a pass is over, the bands of the gradient
// behind it and how the help file is read.
#include "base/Grenzen.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Line i (from 1) of the text, with the text's top at `bovenkant`, for a font of `punten`
// points: the lines lie punten + 6 pixels apart. Kept in single precision, as the drawing
// position of the work buffer is.
float RegelY(qint32 i, qint32 bovenkant, double punten);

// The colour (#RRGGBB) of a line whose top is at y: white low in the picture, fading through
// blue as it rises, black near the top.
quint32 RegelKleur(float y);

// Whether drawing line i at y ends the pass: the last line has gone far enough past the top.
bool RondeVoorbij(float y, qint32 i, qint16 aantalRegels);

// One band of the gradient, in the picture's own unit: it fills the rows from y - 1 to y + 5.
struct VerloopBand {
    qint16 y;
    int blauw;
};
// The bands for a picture `hoogte` units high: blue at the top to black at the bottom, a band
// every 5 units. Empty for a picture without height.
QList<VerloopBand> VerloopBanden(qint16 hoogte);

// The help file read into lines: a regular file of at most Grenzen::kHelpBytes, at most
// Grenzen::kHelpRegels lines of at most Grenzen::kHelpRegelTekens characters, and text throughout.
struct GelezenHelp {
    bool ok = false;
    QStringList regels; // without their line ends
    QString reden;      // why it could not be used
};
GelezenHelp LeesHelpTekst(const QString& pad);
