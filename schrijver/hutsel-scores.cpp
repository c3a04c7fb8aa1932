// hutsel-scores: the one program that writes the top 10 that every player of the computer shares.
// The package makes it set-group-id games; the game runs it and never opens the shared file.
//
//   hutsel-scores lees         prints the file's records, "naam",score,niveau CR LF each, in UTF-8
//   hutsel-scores bewaar       reads one request on stdin, at most 512 bytes:
//                                  NAAM LF SCORE LF NIVEAU LF        (UTF-8)
//                              checks it against what the game can send (a name as the game stores
//                              it, at most 100 characters, no double quote, no control character; a
//                              score of whole points that a series of at most 30 exercises at that
//                              level can reach; level 1, 2 or 3), then under the file's lock reads
//                              the table, enters the score, writes the table, reads it back, and
//                              prints the ten records as stored, also when the score did not enter
//   hutsel-scores controleer   reads the file: 0 when the reader accepts it, 4 when not
//
// The file is fixed when the program is built (HUTSEL_GEDEELDE_SCORES); nothing the caller says
// can point it elsewhere. The test build alone (HUTSEL_SCORES_PAD_UIT_ARGUMENT) takes the path as
// its first argument, before the verb; it is never installed.
//
// Exit status: 0 done; 2 request refused (a field the game cannot produce, an unknown verb, too
// long an input); 3 busy (another game held the lock for about 2 s); 4 the reader refuses the
// file (broken, not text, too large, not a regular file); 5 the save failed (the old bytes are
// kept); 6 the file cannot be opened or read (missing, no right). On any other status than 0,
// stderr holds one line that says why in terms a program reads: "verzoek=naam", "bezet",
// "stuurteken teken=3 code=U+0001", "onvolledig score=2", "naam score=4", "getal score=1",
// "groot bytes=16384", "soort=map", "soort=anders modus=4096" (the S_IFMT bits of the file's
// mode, here a pipe), "koppeling=vreemd",
// "koppeling=keten lengte=8", "vervangen", "errno=28 bij=schrijven" (bij: openen, lezen,
// schrijven, slot). The game puts that into words for the player.
//
// It runs with a group that the player does not have, so it trusts nothing it inherits: it
// closes every handle but the three standard ones, clears the environment before anything could
// read it, and links no library but the C library (the C++ runtime is linked in).
#include "kern/KernBestand.h"
#include "kern/TopTienKern.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#ifndef HUTSEL_GEDEELDE_SCORES
#define HUTSEL_GEDEELDE_SCORES "/var/games/hutsel/scores1.dat"
#endif

namespace {

using namespace TopTienKern;

constexpr int kGedaan = 0;
constexpr int kVerzoekGeweigerd = 2;
constexpr int kBezet = 3;
constexpr int kBestandGeweigerd = 4;
constexpr int kBewarenMislukt = 5;
constexpr int kNietOpen = 6;

// A request is a name of at most 100 characters of at most 4 bytes, two short numbers and
// three line ends.
constexpr std::size_t kVerzoekBytes = 512;

void Schrijf(int fd, std::string_view s)
{
    while (!s.empty()) {
        const ssize_t w = ::write(fd, s.data(), s.size());
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        s.remove_prefix(static_cast<std::size_t>(w));
    }
}

int Stop(int status, const Fout& fout)
{
    Schrijf(2, fout.Regel() + '\n');
    return status;
}

int StatusVan(const Fout& fout)
{
    if (fout.DoorLezer())
        return kBestandGeweigerd;
    switch (fout.soort) {
    case Fout::Soort::Bezet:
        return kBezet;
    case Fout::Soort::Verzoek:
        return kVerzoekGeweigerd;
    case Fout::Soort::Systeem:
        return fout.b == Fout::Schrijven ? kBewarenMislukt : kNietOpen;
    default:
        return kNietOpen;
    }
}

// UTF-8 as it is, without a byte order mark; otherwise Windows-1252 through the C library's own
// converter, which a set-group-id program loads only from the system's folder. The five codes
// that Windows-1252 leaves unassigned stand for themselves, as control characters, which the
// reader then refuses like any other.
std::string Decodeer(const std::string& bytes)
{
    if (IsGeldigeUtf8(bytes))
        return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    std::string uit;
    // Without the converter every byte stands for itself, and the reader judges what that gives.
    const iconv_t cd = ::iconv_open("UTF-8", "WINDOWS-1252");
    const bool omzetter = cd != reinterpret_cast<iconv_t>(-1);
    uit.resize(bytes.size() * 3 + 4);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inOver = bytes.size();
    char* out = uit.data();
    std::size_t outOver = uit.size();
    while (inOver > 0) {
        if (omzetter) {
            if (::iconv(cd, &in, &inOver, &out, &outOver) != static_cast<std::size_t>(-1))
                break;
            if (errno != EILSEQ && errno != EINVAL)
                break;
        }
        const auto b = static_cast<unsigned char>(*in);
        *out++ = static_cast<char>(0xC0 | (b >> 6));
        *out++ = static_cast<char>(0x80 | (b & 0x3F));
        outOver -= 2;
        ++in;
        --inOver;
    }
    if (omzetter)
        ::iconv_close(cd);
    uit.resize(uit.size() - outOver);
    return uit;
}

int Druk(const Tabel& tabel, int rijen)
{
    std::string uit;
    for (int rij = 1; rij <= rijen; ++rij)
        uit += RecordBytes(tabel[rij]);
    Schrijf(1, uit);
    return kGedaan;
}

int Lees(const std::string& pad, bool controleer)
{
    Bestand bestand(pad);
    if (!bestand.Open())
        return Stop(StatusVan(bestand.fout()), bestand.fout());
    Gelezen gelezen;
    if (const Fout fout = Laad(bestand, Decodeer, gelezen))
        return Stop(StatusVan(fout), fout);
    if (controleer)
        return kGedaan;
    Tabel tabel{};
    ZetInTabel(gelezen.records, tabel);
    return Druk(tabel, static_cast<int>(gelezen.records.size()));
}

// The three lines of a request, each ended by a line feed, and nothing behind them.
bool Ontleed(std::string_view verzoek, std::string_view (&velden)[3])
{
    for (std::string_view& veld : velden) {
        const std::size_t eind = verzoek.find('\n');
        if (eind == std::string_view::npos)
            return false;
        veld = verzoek.substr(0, eind);
        verzoek.remove_prefix(eind + 1);
    }
    return verzoek.empty();
}

int Bewaar(const std::string& pad)
{
    std::string verzoek(kVerzoekBytes + 1, '\0');
    std::size_t n = 0;
    while (n < verzoek.size()) {
        const ssize_t r = ::read(0, verzoek.data() + n, verzoek.size() - n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        n += static_cast<std::size_t>(r);
    }
    if (n > kVerzoekBytes)
        return Stop(kVerzoekGeweigerd, {Fout::Soort::Verzoek, Fout::VerzoekLengte});
    verzoek.resize(n);
    std::string_view velden[3];
    if (!Ontleed(verzoek, velden))
        return Stop(kVerzoekGeweigerd, {Fout::Soort::Verzoek, Fout::VerzoekLengte});
    if (const Fout fout = ControleerVerzoek(velden[0], velden[1], velden[2]))
        return Stop(kVerzoekGeweigerd, fout);

    const Record nieuw{std::string(velden[0]), LeidendGetal(velden[1]), LeidendGetal(velden[2])};
    Bestand bestand(pad);
    Tabel tabel{};
    if (const Fout fout = Ronde(bestand, Decodeer, nieuw, tabel))
        return Stop(StatusVan(fout), fout);
    return Druk(tabel, kRijen);
}

// Nothing inherited reaches the work: no handle but the standard three (which must exist, or a
// file opened later could take the number of one), no variable, no file-creation mask.
void MaakSchoon()
{
    ::close_range(3, ~0U, 0);
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDWR) != fd)
            std::_Exit(kNietOpen);
    ::clearenv();
    ::umask(007);
    // A caller that goes away while the records are printed must not end a save half-way: the
    // write then fails, and the file is written already.
    std::signal(SIGPIPE, SIG_IGN);
    // A caller may start us under a file-size limit. A write beyond it must fail and be reported,
    // with the old bytes kept, rather than kill the save midway.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

int main(int argc, char** argv)
{
    MaakSchoon();
#ifdef HUTSEL_SCORES_PAD_UIT_ARGUMENT
    if (argc < 2)
        return Stop(kVerzoekGeweigerd, {Fout::Soort::Verzoek, Fout::VerzoekWerkwoord});
    const std::string pad = argv[1];
    --argc;
    ++argv;
#else
    const std::string pad = HUTSEL_GEDEELDE_SCORES;
#endif
    const std::string_view werkwoord = argc == 2 ? argv[1] : "";
    if (werkwoord == "lees")
        return Lees(pad, false);
    if (werkwoord == "controleer")
        return Lees(pad, true);
    if (werkwoord == "bewaar")
        return Bewaar(pad);
    return Stop(kVerzoekGeweigerd, {Fout::Soort::Verzoek, Fout::VerzoekWerkwoord});
}
