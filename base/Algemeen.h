#pragma once
// Things every part of the game shares: the player's name and how our text files are read.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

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

// A character that no pupil can read or type: a control character other than the tab, a format
// character, half of a surrogate pair, a private or unassigned code, or the mark of bytes that
// were no text. The one judgement of "not text" for every file of the game.
bool IsGeenTekst(char32_t c);
// The number of the first character of `tekst` that is no text, counted from 0 (a pair of
// surrogates is one character), or -1 when it is all text; `teken` gets that character.
qsizetype EersteGeenTekst(QStringView tekst, char32_t* teken = nullptr);
// A character as the messages name it: "U+000B", "U+1F600".
QString TekenCode(char32_t c);
// The reason that a message gives for a character that is no text: "er staat een teken in dat
// geen tekst is (U+000B)".
QString GeenTekstReden(char32_t c);

// Splits text into lines at CR LF, a lone LF or a lone CR; the line ends are not part of the
// lines. Text that ends in a line end has no empty last line.
QStringList SplitsRegels(const QString& tekst);

// Joins folder and names with "/".
QString Pad(const QString& map, const QString& sub, const QString& naam);
