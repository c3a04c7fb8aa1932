#pragma once
// The rules of the top 10 that the game and the score writer share, on the C++ standard library
// alone: reading records from text, what a record may hold, entering a score, the bytes of a
// record and the numbers in them. Text is UTF-8 throughout. The game wraps this with QString; the
// set-group-id writer, which may load no library that the environment can steer, uses it bare.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TopTienKern {

inline constexpr int kRijen = 10;
// The game stores at most this many characters of a name, so a longer name in the file was not
// written by the game.
inline constexpr std::size_t kNaamTekens = 100;
// Ten records take a few hundred bytes; a file this large is no top 10.
inline constexpr std::size_t kScoreBytes = 16 * 1024;
// A series has at most 30 exercises, and a right answer earns as many points as its level.
inline constexpr int kMaxOefeningen = 30;
inline constexpr int kMaxNiveau = 3;

struct Record {
    std::string naam;
    double score = 0;
    double niveau = 0;
};

// Rows 1 to 10, best first; row 0 is never used. A row never filled has an empty name and 0, 0.
using Tabel = std::array<Record, kRijen + 1>;

// Why the score file or a request cannot be used. The writer prints it as one machine-readable
// line and the game reads that line back, so the player's words for it live only in the game.
struct Fout {
    enum class Soort {
        Geen,
        // The reader refuses the text.
        Stuurteken,   // a: which character (from 1), b: its code point
        Onvolledig,   // a: the record
        Naam,         // a: the record whose name is longer than the game stores
        Getal,        // a: the record with a number too large
        // The file itself.
        TeGroot,      // a: the cap in bytes
        Map,          // a folder in its place
        GeenGewoon,   // a pipe, a device, a socket; a: its type (the S_IFMT bits of st_mode), 0 unknown
        VreemdeKoppeling,
        Keten,        // a: the longest chain followed
        Vervangen,    // replaced again and again while this one waited
        Bezet,        // another game holds the lock
        Systeem,      // a: errno, b: Handeling
        Verzoek,      // the writer's request: a: which Verzoekdeel
    };
    enum Handeling { Openen, Lezen, Schrijven, Slot };
    enum Verzoekdeel { VerzoekNaam, VerzoekScore, VerzoekNiveau, VerzoekLengte, VerzoekWerkwoord };

    Soort soort = Soort::Geen;
    long a = 0;
    long b = 0;

    explicit operator bool() const { return soort != Soort::Geen; }
    bool DoorLezer() const; // the reader refuses the file: broken, not text, too large, no file
    static Fout Errno(int fout, Handeling bij) { return {Soort::Systeem, fout, bij}; }

    // "stuurteken teken=3 code=U+0001", "errno=28 bij=schrijven", "bezet", ...; and back (an
    // unknown line gives Soort::Geen).
    std::string Regel() const;
    static Fout UitRegel(std::string_view regel);
};
bool operator==(const Fout& x, const Fout& y);

// The score writer's exit statuses, which the game reads back. On any status but Gedaan the
// writer's standard error holds the failure's Regel().
enum class Uitgang : int {
    Gedaan = 0,
    VerzoekGeweigerd = 2, // a field the game cannot produce, an unknown verb, too long an input
    Bezet = 3,            // another game held the lock for kWachtMs
    BestandGeweigerd = 4, // the reader refuses the file: broken, not text, too large, no file
    BewarenMislukt = 5,   // the save failed; the old bytes are kept
    NietOpen = 6,         // the file cannot be opened or read
};
// The status the writer ends with for a failure.
Uitgang UitgangVan(const Fout& fout);

// A code point as "U+XXXX" (at least four hexadecimal digits, capitals).
std::string CodeTekst(char32_t c);

// Whether the bytes are valid UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
bool IsGeldigeUtf8(std::string_view bytes);

struct Gelezen {
    std::vector<Record> records; // at most kRijen; the rest of a longer file is ignored
    Fout fout;
};

// Reads records from UTF-8 text: fields separated by a comma or a line end, three to a record
// (name, score, level); a field that starts with a double quote runs to the next one; blanks in
// front of a field are skipped; blank lines between records are passed over. A record that ends
// before its three fields, a control character other than a tab or a line end, and a name longer
// than the game ever stores make the file broken: such a file was not written by the game.
Gelezen LeesRecords(std::string_view utf8);

// The leading number of a text: blanks skipped, an optional sign, digits with an optional point
// and fraction, an optional exponent; 0 when the text does not start with a number. Too large a
// number gives an infinity. A point whatever the locale.
double LeidendGetal(std::string_view tekst);

// Digits only for a whole number, a point before a fraction; whatever the locale.
std::string GetalTekst(double waarde);

// The name as a record can hold it: without double quotes (nothing is escaped), without control
// characters (a line end would split the record), and no longer than the reader takes.
std::string OpslagNaam(std::string_view utf8);

// One record as stored, CR LF included, and the records of a whole table.
std::string RecordBytes(const Record& r);
std::string Bestandsinhoud(const Tabel& t);

// Enters a score if it beats row 10 (equal is not enough), below the rows with an equal score;
// the rows below move down and the old row 10 drops out. Returns the row, or 0.
int VoegIn(Tabel& t, const Record& nieuw);

// Puts records into rows 1 upward; rows they do not reach keep their values.
void ZetInTabel(const std::vector<Record>& records, Tabel& t);

// Whether a name, score and level could come from the game: the name as OpslagNaam leaves it
// (empty too: a name of double quotes alone is stored so), the score a whole number that a series at
// that level can reach, the level one the game has. The texts are as the writer's request holds
// them: digits only, no sign, no leading zero.
Fout ControleerVerzoek(std::string_view naam, std::string_view score, std::string_view niveau);

} // namespace TopTienKern
