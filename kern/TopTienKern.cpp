/*
 * Turns the text of a score file into records and back, and ranks a new record in the table,
 * without touching the file itself. Text is decoded to code points, checked for control
 * characters, cut into fields and turned into names and numbers; on the way out each name is
 * cleaned again and each number printed so that the reader here takes it back. Rows of the table
 * count from 1 to kRijen. Failures travel as a Fout, which can be written as one line, read back
 * from that line, or mapped to an exit code. Number conversion in both directions shares one C
 * locale object.
 */
#include "kern/TopTienKern.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace TopTienKern {

namespace {

bool IsBlanco(char32_t c)
{
    return c == U' ' || c == U'\t';
}

bool IsRegeleinde(char32_t c)
{
    return c == U'\r' || c == U'\n';
}

bool IsCijfer(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The control characters of Unicode (category Cc): C0, DEL and C1.
bool IsStuurteken(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

locale_t CLocale()
{
    // Made once, at the first call, and kept until the program ends, so callers must not free it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// Decodes text already known to be valid UTF-8.
std::u32string Codepunten(std::string_view s)
{
    std::u32string uit;
    uit.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte alone decides the length, which holds only because the text was validated
        // before; a stray continuation byte would be taken for the lead of two. For example 0xC3
        // 0xA9 gives n = 2, then 0x03 << 6 | 0x29 = U+00E9.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        uit += c;
        i += static_cast<std::size_t>(n);
    }
    return uit;
}

// The reverse of Codepunten: the size of the code point picks one to four bytes, six bits in each
// byte after the lead. U+20AC becomes 0xE2 0x82 0xAC. Surrogates are not checked here; the input
// comes from validated text.
void VoegUtf8Toe(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8(std::u32string_view t)
{
    std::string s;
    s.reserve(t.size());
    for (const char32_t c : t)
        VoegUtf8Toe(s, c);
    return s;
}

// Walks through the text of a score file field by field.
class Lezer {
public:
    // Only a view is kept, and the fields handed out are views into the same text, so that text
    // must outlive both.
    explicit Lezer(std::u32string_view tekst) : t_(tekst) {}

    bool Einde() const { return p_ >= t_.size(); }

    void SlaLegeRegelsOver()
    {
        while (!Einde() && (IsBlanco(t_[p_]) || IsRegeleinde(t_[p_])))
            ++p_;
    }

    // Reads one field and the comma or line end behind it; false when the text ends first.
    bool Veld(std::u32string_view& waarde)
    {
        // Only blanks are skipped, not line ends, so a line that stops after a comma yields an
        // empty field, which later counts as 0. If the text itself stops after that comma, the
        // field is missing and the result is false.
        while (!Einde() && IsBlanco(t_[p_]))
            ++p_;
        if (Einde())
            return false;
        if (t_[p_] == U'"') {
            // A quoted value runs to the next quote, commas and line ends included, and there is
            // no escape for a quote inside it. Without a closing quote it takes the rest of the
            // text.
            const std::size_t begin = ++p_;
            while (!Einde() && t_[p_] != U'"')
                ++p_;
            waarde = t_.substr(begin, p_ - begin);
            if (!Einde())
                ++p_;
            // Anything between the closing quote and the separator is no part of the value.
            while (!Einde() && t_[p_] != U',' && !IsRegeleinde(t_[p_]))
                ++p_;
        } else {
            const std::size_t begin = p_;
            while (!Einde() && t_[p_] != U',' && !IsRegeleinde(t_[p_]))
                ++p_;
            std::size_t eind = p_;
            while (eind > begin && IsBlanco(t_[eind - 1]))
                --eind;
            waarde = t_.substr(begin, eind - begin);
        }
        // A comma and a line end separate fields alike, with CR LF taken as one, so records are
        // counted by three fields and not by lines. Without the CR LF step the LF would read as an
        // extra empty field.
        if (!Einde()) {
            const bool cr = t_[p_] == U'\r';
            ++p_;
            if (cr && !Einde() && t_[p_] == U'\n')
                ++p_;
        }
        return true;
    }

private:
    std::u32string_view t_;
    std::size_t p_ = 0;
};

// Reads the longest number at the front and ignores what follows: "12abc" gives 12, "-.5" gives
// -0.5, and text without a number gives 0. The characters are copied one by one, so strtod_l never
// sees the words for infinity or the hexadecimal forms it would also accept.
double LeidendGetal(std::u32string_view tekst)
{
    const std::size_t n = tekst.size();
    std::size_t p = 0;
    while (p < n && IsBlanco(tekst[p]))
        ++p;
    std::string getal;
    if (p < n && (tekst[p] == U'+' || tekst[p] == U'-'))
        getal += static_cast<char>(tekst[p++]);
    bool cijfer = false;
    while (p < n && IsCijfer(tekst[p])) {
        getal += static_cast<char>(tekst[p++]);
        cijfer = true;
    }
    if (p < n && tekst[p] == U'.') {
        getal += '.';
        ++p;
        while (p < n && IsCijfer(tekst[p])) {
            getal += static_cast<char>(tekst[p++]);
            cijfer = true;
        }
    }
    if (!cijfer)
        return 0;
    if (p < n && (tekst[p] == U'e' || tekst[p] == U'E')) {
        // Looks ahead with a second index, because an exponent counts only when a digit follows:
        // "2e+" stays 2, while "2e+3" becomes 2000.
        std::size_t q = p + 1;
        std::string exponent = "e";
        if (q < n && (tekst[q] == U'+' || tekst[q] == U'-'))
            exponent += static_cast<char>(tekst[q++]);
        if (q < n && IsCijfer(tekst[q])) {
            while (q < n && IsCijfer(tekst[q]))
                exponent += static_cast<char>(tekst[q++]);
            getal += exponent;
        }
    }
    // The C locale, whatever the desktop's language: a point is the decimal separator. Overflow
    // gives an infinity, underflow 0.
    return strtod_l(getal.c_str(), nullptr, CLocale());
}

} // namespace

// The kinds where the file itself is refused, for its content, size or type. UitgangVan asks this
// first, so its own switch leaves them out; a new kind counts as false until it is listed here.
bool Fout::DoorLezer() const
{
    switch (soort) {
    case Soort::Stuurteken:
    case Soort::Onvolledig:
    case Soort::Naam:
    case Soort::Getal:
    case Soort::TeGroot:
    case Soort::Map:
    case Soort::GeenGewoon:
        return true;
    default:
        return false;
    }
}

bool operator==(const Fout& x, const Fout& y)
{
    return x.soort == y.soort && x.a == y.a && x.b == y.b;
}

Uitgang UitgangVan(const Fout& fout)
{
    if (fout.DoorLezer())
        return Uitgang::BestandGeweigerd;
    switch (fout.soort) {
    case Fout::Soort::Geen:
        return Uitgang::Gedaan;
    case Fout::Soort::Bezet:
        return Uitgang::Bezet;
    case Fout::Soort::Verzoek:
        return Uitgang::VerzoekGeweigerd;
    case Fout::Soort::Systeem:
        // For a system error b holds the action that failed: only a failed write means the score
        // was not saved, while opening, reading and locking count as not open.
        return fout.b == Fout::Schrijven ? Uitgang::BewarenMislukt : Uitgang::NietOpen;
    default:
        return Uitgang::NietOpen;
    }
}

namespace {

// The position of a word is its code in a Fout, so the order must follow the constants. UitRegel
// looks the words up again with the counts 4 and 5 given by hand, which must grow along with these
// lists.
constexpr const char* kHandelingen[] = {"openen", "lezen", "schrijven", "slot"};
constexpr const char* kVerzoekdelen[] = {"naam", "score", "niveau", "lengte", "werkwoord"};

// On success the prefix and the number are taken off the front of s, so calls can be chained and
// an empty s shows that nothing trails. A number that does not fit a long is refused.
bool LeesGetal(std::string_view& s, std::string_view voor, long& waarde, int grondtal = 10)
{
    if (s.substr(0, voor.size()) != voor)
        return false;
    s.remove_prefix(voor.size());
    const auto [eind, fout] = std::from_chars(s.data(), s.data() + s.size(), waarde, grondtal);
    if (fout != std::errc{} || eind == s.data())
        return false;
    s.remove_prefix(static_cast<std::size_t>(eind - s.data()));
    return true;
}

// The word must fill all that is left of s, so this can only be the last step of a line; `waarde`
// gets its index in the list.
bool LeesWoord(std::string_view& s, std::string_view voor, const char* const* woorden, int aantal, long& waarde)
{
    if (s.substr(0, voor.size()) != voor)
        return false;
    for (int i = 0; i < aantal; ++i)
        if (s.substr(voor.size()) == woorden[i]) {
            waarde = i;
            s = {};
            return true;
        }
    return false;
}

} // namespace

// Must stay in step with UitRegel, which parses these exact words.
std::string Fout::Regel() const
{
    const std::string x = std::to_string(a);
    switch (soort) {
    case Soort::Geen:
        return "";
    case Soort::Stuurteken:
        return "stuurteken teken=" + x + " code=" + CodeTekst(static_cast<char32_t>(b));
    case Soort::Onvolledig:
        return "onvolledig score=" + x;
    case Soort::Naam:
        return "naam score=" + x;
    case Soort::Getal:
        return "getal score=" + x;
    case Soort::TeGroot:
        return "groot bytes=" + x;
    case Soort::Map:
        return "soort=map";
    case Soort::GeenGewoon:
        return "soort=anders modus=" + x;
    case Soort::VreemdeKoppeling:
        return "koppeling=vreemd";
    case Soort::Keten:
        return "koppeling=keten lengte=" + x;
    case Soort::Vervangen:
        return "vervangen";
    case Soort::Bezet:
        return "bezet";
    case Soort::Systeem:
        // A code outside the list falls back to the first word instead of reading past the array.
        return "errno=" + x + " bij=" + kHandelingen[b >= 0 && b <= Slot ? b : 0];
    case Soort::Verzoek:
        return std::string("verzoek=") + kVerzoekdelen[a >= 0 && a <= VerzoekWerkwoord ? a : 0];
    }
    return "";
}

Fout Fout::UitRegel(std::string_view s)
{
    Fout f;
    long a = 0, b = 0;
    // The code is hexadecimal, as CodeTekst writes it: "stuurteken teken=5 code=U+0007" gives a =
    // 5 and b = 7.
    if (LeesGetal(s, "stuurteken teken=", a) && LeesGetal(s, " code=U+", b, 16) && s.empty())
        return {Soort::Stuurteken, a, b};
    if (LeesGetal(s, "onvolledig score=", a) && s.empty())
        return {Soort::Onvolledig, a};
    if (LeesGetal(s, "naam score=", a) && s.empty())
        return {Soort::Naam, a};
    if (LeesGetal(s, "getal score=", a) && s.empty())
        return {Soort::Getal, a};
    if (LeesGetal(s, "groot bytes=", a) && s.empty())
        return {Soort::TeGroot, a};
    if (LeesGetal(s, "soort=anders modus=", a) && s.empty())
        return {Soort::GeenGewoon, a};
    if (LeesGetal(s, "koppeling=keten lengte=", a) && s.empty())
        return {Soort::Keten, a};
    if (LeesGetal(s, "errno=", a) && LeesWoord(s, " bij=", kHandelingen, 4, b))
        return {Soort::Systeem, a, b};
    if (LeesWoord(s, "verzoek=", kVerzoekdelen, 5, a))
        return {Soort::Verzoek, a};
    if (s == "soort=map")
        return {Soort::Map};
    // Regel puts a mode behind these words; the bare form is accepted too.
    if (s == "soort=anders")
        return {Soort::GeenGewoon};
    if (s == "koppeling=vreemd")
        return {Soort::VreemdeKoppeling};
    if (s == "vervangen")
        return {Soort::Vervangen};
    if (s == "bezet")
        return {Soort::Bezet};
    return f;
}

std::string CodeTekst(char32_t c)
{
    // Room for "U+", the eight hex digits a 32-bit value can need, and the closing null.
    char tekst[16];
    std::snprintf(tekst, sizeof tekst, "U+%04X", static_cast<unsigned>(c));
    return tekst;
}

bool IsGeldigeUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        char32_t c = 0, minimum = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values past
        // U+10FFFF, so they are refused at once.
        if (b >= 0xC2 && b <= 0xDF) {
            n = 2, c = b & 0x1F, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3, c = b & 0x0F, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4, c = b & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(n) > s.size())
            return false;
        for (int k = 1; k < n; ++k) {
            const auto v = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((v & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (v & 0x3F);
        }
        // Catches what the lead byte cannot show: 0xE0 0x80 0xAF decodes to 0x2F, below the
        // minimum 0x800 for three bytes, and 0xED 0xA0 0x80 to the surrogate U+D800.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

// Expects valid UTF-8, since Codepunten does not check it. On a failure the records read before it
// stay in the result, so look at `fout` first.
Gelezen LeesRecords(std::string_view utf8)
{
    Gelezen g;
    const std::u32string tekst = Codepunten(utf8);
    // The whole text is checked before any record is read, so a control character behind the last
    // row refuses the file too. The position reported counts characters from 1, not bytes.
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char32_t c = tekst[i];
        if (IsStuurteken(c) && c != U'\t' && !IsRegeleinde(c)) {
            g.fout = {Fout::Soort::Stuurteken, static_cast<long>(i + 1), static_cast<long>(c)};
            return g;
        }
    }
    Lezer lezer(tekst);
    // Text behind the last row of the table is left unread.
    while (g.records.size() < kRijen) {
        lezer.SlaLegeRegelsOver();
        if (lezer.Einde())
            break;
        const long nr = static_cast<long>(g.records.size()) + 1;
        std::u32string_view naam, score, niveau;
        // This cannot fail: the skip above stopped at a character that is neither blank nor line
        // end.
        lezer.Veld(naam);
        if (!lezer.Veld(score) || !lezer.Veld(niveau)) {
            g.fout = {Fout::Soort::Onvolledig, nr};
            return g;
        }
        // Counted in code points. A longer name refuses the file here, whereas OpslagNaam would
        // cut it.
        if (naam.size() > kNaamTekens) {
            g.fout = {Fout::Soort::Naam, nr};
            return g;
        }
        Record r{Utf8(naam), LeidendGetal(score), LeidendGetal(niveau)};
        // An overflow such as "1e999" arrives as infinity and is refused, so it never enters the
        // ranking.
        if (!std::isfinite(r.score) || !std::isfinite(r.niveau)) {
            g.fout = {Fout::Soort::Getal, nr};
            return g;
        }
        g.records.push_back(std::move(r));
    }
    return g;
}

// Invalid UTF-8 is treated as empty text and so gives 0.
double LeidendGetal(std::string_view tekst)
{
    return LeidendGetal(Codepunten(IsGeldigeUtf8(tekst) ? tekst : std::string_view{}));
}

std::string GetalTekst(double waarde)
{
    if (waarde == 0)
        return "0"; // also -0
    // The bound keeps the cast within long long. From 1e15 on the text becomes "1e+15", which
    // LeidendGetal reads back.
    if (std::isfinite(waarde) && waarde == std::trunc(waarde) && std::fabs(waarde) < 1e15)
        return std::to_string(static_cast<long long>(waarde));
    // printf in the C locale, whatever locale the program runs in: a point before a fraction.
    // (The C++ library's own conversion would pull in the maths library for its rounding mode.)
    const locale_t vorige = uselocale(CLocale());
    char tekst[64];
    std::snprintf(tekst, sizeof tekst, "%.15g", waarde);
    // uselocale works on the calling thread alone, and the earlier locale has to return before
    // this function does.
    uselocale(vorige);
    return tekst;
}

// Applying this twice gives the same as once, which ControleerVerzoek relies on. The cut is made
// on code points, before encoding, so no character is split. Invalid UTF-8 gives an empty name.
std::string OpslagNaam(std::string_view utf8)
{
    std::u32string schoon;
    for (const char32_t c : Codepunten(IsGeldigeUtf8(utf8) ? utf8 : std::string_view{})) {
        if (c == U'"' || IsStuurteken(c))
            continue;
        schoon += c;
    }
    if (schoon.size() > kNaamTekens)
        schoon.resize(kNaamTekens);
    return Utf8(schoon);
}

// The name is cleaned here as well, because a quote inside it would end the field early when read
// back.
std::string RecordBytes(const Record& r)
{
    return '"' + OpslagNaam(r.naam) + "\"," + GetalTekst(r.score) + ',' + GetalTekst(r.niveau) + "\r\n";
}

std::string Bestandsinhoud(const Tabel& t)
{
    std::string bytes;
    for (int rij = 1; rij <= kRijen; ++rij)
        bytes += RecordBytes(t[rij]);
    return bytes;
}

int VoegIn(Tabel& t, const Record& nieuw)
{
    // A score equal to the last row does not get in, and the negated form turns away a NaN too. It
    // also bounds the search below: the last row is lower than the new score, so r stops at kRijen
    // at the latest.
    if (!(nieuw.score > t[kRijen].score))
        return 0;
    int r = 1;
    // Equal scores keep the older record above: with 50, 40, 30, 10 in a table of four, a new 40
    // lands in row 3 and the 10 drops out.
    while (!(t[r].score < nieuw.score))
        ++r;
    // From the bottom up, since going down would copy row r over all the rows below it.
    for (int i = kRijen; i > r; --i)
        t[i] = t[i - 1];
    t[r] = nieuw;
    return r;
}

void ZetInTabel(const std::vector<Record>& records, Tabel& t)
{
    // Record 0 goes to row 1, in file order without sorting; rows beyond the records keep what
    // they held.
    for (std::size_t i = 0; i < records.size() && i < kRijen; ++i)
        t[i + 1] = records[i];
}

namespace {

// Digits only, no sign, no leading zero, at most a few digits: the whole numbers the game writes.
bool HeelGetal(std::string_view s, int& waarde)
{
    if (s.empty() || s.size() > 4 || (s.size() > 1 && s[0] == '0'))
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    const auto [eind, fout] = std::from_chars(s.data(), s.data() + s.size(), waarde);
    return fout == std::errc{} && eind == s.data() + s.size();
}

} // namespace

Fout ControleerVerzoek(std::string_view naam, std::string_view score, std::string_view niveau)
{
    // The name must already be in its stored form, so a quote, a control character or too great a
    // length is refused rather than repaired. An empty name passes.
    if (!IsGeldigeUtf8(naam) || OpslagNaam(naam) != naam)
        return {Fout::Soort::Verzoek, Fout::VerzoekNaam};
    int n = 0;
    // Checked before the score, because n is its factor and divisor; n of at least 1 keeps the
    // remainder below from dividing by zero.
    if (!HeelGetal(niveau, n) || n < 1 || n > kMaxNiveau)
        return {Fout::Soort::Verzoek, Fout::VerzoekNiveau};
    int s = 0;
    // The score must be a multiple of the level, up to kMaxOefeningen times it: at level 3 a score
    // of 13 is refused, and 0 is accepted.
    if (!HeelGetal(score, s) || s > kMaxOefeningen * n || s % n != 0)
        return {Fout::Soort::Verzoek, Fout::VerzoekScore};
    return {};
}

} // namespace TopTienKern
