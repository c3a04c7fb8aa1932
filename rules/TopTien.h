#pragma once
// The top-10 table as the screens hold it: three parallel arrays of QString and double, the line
// the scores list shows for a row, and the failures in words for the player. The rules themselves
// (the reader, the records' bytes, entering a score) are the plain core in kern/, which the
// score writer shares; this wraps them with Qt's text types. Failures are returned, never shown:
// the screens report them.
#include "kern/TopTienKern.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace TopTien {

inline constexpr int kRijen = TopTienKern::kRijen;

// Three parallel arrays of rows 1 to 10, best first; row 0 is never used. The main screen and
// the scores screen each keep their own.
struct Tabel {
    QString (&namen)[kRijen + 1];
    double (&scores)[kRijen + 1];
    double (&niveaus)[kRijen + 1];
};

struct Record {
    QString naam;
    double score = 0;
    double niveau = 0;
};

// A failure of the score file: which file, why in words for the player, and why as the core
// tells it (so that a busy file is told from a broken one).
struct Fout {
    QString bestand;
    QString reden;
    TopTienKern::Fout kern;
    explicit operator bool() const { return !reden.isEmpty(); }
};

// The one place where a failure of the score file, or one that the score writer reports, is put
// into Dutch words; a system error number gets the words every data file gets (SysteemReden).
QString Woorden(const TopTienKern::Fout& fout);

// What the reader made of a file: at most kRijen records (the rest of a longer file is ignored),
// or the reason the file is broken.
struct Gelezen {
    QList<Record> records;
    QString reden;
    TopTienKern::Fout kern;
    bool ok() const { return reden.isEmpty(); }
};

// Reads records: fields separated by a comma or a line end, three to a record (name, score,
// level); a field that starts with a double quote runs to the next one; blanks in front of a
// field are skipped; blank lines between records are passed over. A record that ends before its
// three fields, a control character other than a tab or a line end, and a name longer than the
// game ever stores make the file broken: such a file was not written by the game.
Gelezen LeesRecords(QStringView tekst);
// The same, from the bytes of a file: UTF-8, or Windows-1252 for a file that is not valid UTF-8.
Gelezen LeesBestandsinhoud(const QByteArray& bytes);
// The bytes of a file as UTF-8 text for the core's reader, decoded as the game decodes every
// text file.
std::string Utf8Tekst(const std::string& bytes);

// The leading number of a text, as the score caption and the number fields are read: blanks
// skipped, an optional sign, digits with an optional point and fraction, an optional exponent;
// 0 when the text does not start with a number. Too large a number gives an infinity.
double LeidendGetal(QStringView tekst);

// A number as the file and the scores list write it: digits only for a whole number, a point
// before a fraction.
QString GetalTekst(double waarde);

// The name as a record can hold it: without double quotes (nothing is escaped), without
// control characters (a line end would split the record), and no longer than the reader takes.
QString OpslagNaam(const QString& naam);

// One record as stored, CR LF included, and the ten records of a whole file, in UTF-8.
QByteArray RecordBytes(const QString& naam, double score, double niveau);
QByteArray Bestandsinhoud(const Tabel& t);

// The line of a row in the scores list: "3. " (row 10: "10."), the name filled to 25 characters,
// two spaces, the score, four spaces, the level.
QString Regel(int rij, const QString& naam, double score, double niveau);
QStringList Regels(const Tabel& t);

// The table between the screens' arrays and the core's rows.
TopTienKern::Tabel NaarKern(const Tabel& t);
void UitKern(const TopTienKern::Tabel& kern, const Tabel& t);

// Enters a score if it beats row 10 (equal is not enough), below the rows with an equal score;
// the rows below move down and the old row 10 drops out. Returns the row, or 0.
int VoegIn(const Tabel& t, const QString& naam, double score, double niveau);

// Puts the records of a score file's bytes into rows 1 upward; rows the file does not reach keep
// their values. On a broken file the table is left as it was and the failure names `pad`.
Fout ZetInTabel(const QString& pad, const QByteArray& bytes, const Tabel& t);

} // namespace TopTien
