#pragma once
// The top 10 as the screens hold it: three parallel arrays of QString and double, filled from the
// records the score writer prints; the line the scores list shows for a row; and the failures in
// words for the player. The rules themselves (the reader, the records' bytes, entering a score)
// are the plain core in kern/, which the score writer is built on.
#include "kern/TopTienKern.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace TopTien {

inline constexpr int kRijen = TopTienKern::kRijen;

// Rows 1 to 10, best first; row 0 is never used. The main screen and the scores screen each keep
// their own.
using Namen = QString[kRijen + 1];
using Getallen = double[kRijen + 1];

// The one place where a failure of the score file, or one that the score writer reports, is put
// into Dutch words; a system error number gets the words every data file gets (SysteemReden).
QString Woorden(const TopTienKern::Fout& fout);

// A number as the file and the scores list write it: digits only for a whole number, a point
// before a fraction.
QString GetalTekst(double waarde);

// The name as a record can hold it: without double quotes (nothing is escaped), without
// control characters (a line end would split the record), and no longer than the reader takes.
QString OpslagNaam(const QString& naam);

// Puts records into rows 1 upward; rows they do not reach keep their values.
void ZetInRijen(const std::vector<TopTienKern::Record>& records, Namen& namen, Getallen& scores, Getallen& niveaus);

// The line of a row in the scores list: "3. " (row 10: "10."), the name filled to 25 characters,
// two spaces, the score, four spaces, the level.
QString Regel(int rij, const QString& naam, double score, double niveau);
QStringList Regels(const Namen& namen, const Getallen& scores, const Getallen& niveaus);

} // namespace TopTien
