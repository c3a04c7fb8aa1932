#pragma once
// Things every part of the game shares: the player's name and how our text files are read.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The player's name as typed at start-up; empty until then.
extern QString SpelerNaam;

// The name shown and stored when the player gave none.
inline const QString kStandaardNaam = QStringLiteral("vriendje");

// The program title, used in captions, messages and the title marquee.
inline const QString kProgrammaTitel = QStringLiteral("Hutsel");

// Text files are UTF-8; a file that is not valid UTF-8 is taken as Windows-1252, the code page
// older copies of our data were written in.
QString DecodeerTekst(const QByteArray& bytes);
bool IsGeldigeUtf8(const QByteArray& bytes);
QString DecodeerWindows1252(const QByteArray& bytes);

// Splits text into lines at CR LF, a lone LF or a lone CR; the line ends are not part of the
// lines. Text that ends in a line end has no empty last line.
QStringList SplitsRegels(const QString& tekst);

// Joins folder and names with "/".
QString Pad(const QString& map, const QString& sub, const QString& naam);
