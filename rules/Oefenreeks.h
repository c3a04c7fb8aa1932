#pragma once
// One series of exercises as the game keeps it: the level, the points, the answers judged, the
// word with its scrambled form and the order it was scrambled by. The main screen shows this and
// reads nothing back from what it shows. The draws themselves (the order, the line of the word
// list) are made elsewhere; a series only takes their results.
#include <QString>
#include <QStringList>

class Oefenreeks {
public:
    // Six boxes for the letters and the order: the longest words have six letters.
    static constexpr int kVakken = 6;

    // A new series: `niveau` 1, 2 or 3 (words of 4, 5 or 6 letters, and the points a right answer
    // earns), `aantalOef` 10, 20 or 30 exercises. No answer judged yet, no points. The word of an
    // exercise under way is left as it is: the screen hides it until the next one is drawn.
    void Begin(qint16 niveau, qint16 aantalOef);

    // The next exercise: the order drawn for it (as many numbers as the word has letters, each a
    // letter position from 0, as MaakVolgorde hands them out) and the word drawn for it. The
    // letters are scrambled by that order. True when the scramble equals the word, which the
    // pupil must never see: then the order and the word are drawn again.
    bool NieuwWoord(const QStringList& volgorde, const QString& woord);
    // The scramble equals the word.
    bool MoetOpnieuw() const { return GeschudWoord_ == Woord_; }

    // Judges the pupil's answer: one more answer judged, and a right one earns the level in
    // points. Right only when it is the word exactly: case counts, spaces count, nothing trimmed.
    bool Beoordeel(const QString& antwoord);
    // The last exercise of the series has been judged.
    bool Klaar() const { return OefeningNr_ == AantalOef_; }

    const qint16& Niveau() const { return Niveau_; }
    const qint16& Punten() const { return Punten_; }
    const qint16& OefeningNr() const { return OefeningNr_; }
    const qint16& AantalOef() const { return AantalOef_; }
    const QString& Woord() const { return Woord_; }
    const QString& GeschudWoord() const { return GeschudWoord_; }
    // The order as drawn, in decimal; txtGetal(k) is the position of the letter at place k.
    const QStringList& lstGetallen() const { return lstGetallen_; }
    const QString& txtGetal(int k) const { return txtGetal_[k]; }
    // Letter k + 1 of the word; empty past its end.
    const QString& txtLetter(int k) const { return txtLetter_[k]; }

private:
    qint16 Niveau_ = 0;
    qint16 Punten_ = 0;
    qint16 OefeningNr_ = 0;
    qint16 AantalOef_ = 10;
    QString Woord_;
    QString GeschudWoord_;
    QStringList lstGetallen_;
    QString txtGetal_[kVakken];
    QString txtLetter_[kVakken];
};
