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
// Built for the package (HUTSEL_GEDEELDE_SCORES), the file is fixed when the program is built and
// nothing the caller says can point it elsewhere; the package makes that build set-group-id. Built
// for a program folder (the build's Hutsel/, cmake --install, a copied folder), it runs with the
// player's own rights alone and takes the file's path as its first argument, before the verb: the
// game gives it the folder's own Data/scores1.dat. That build is never given a group.
//
// Exit status: TopTienKern::Uitgang (0 done, 2 request refused, 3 busy, 4 the reader refuses the
// file, 5 the save failed with the old bytes kept, 6 the file cannot be opened or read). On any
// other status than 0, stderr holds one line that says why in terms a program reads
// (TopTienKern::Fout::Regel: "verzoek=naam", "bezet", "stuurteken teken=3 code=U+0001",
// "errno=28 bij=schrijven", ...). The game puts that into words for the player.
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
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace TopTienKern;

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

int Stop(const Fout& fout)
{
    Schrijf(2, fout.Regel() + '\n');
    return static_cast<int>(UitgangVan(fout));
}

int Druk(const Tabel& tabel, int rijen)
{
    std::string uit;
    for (int rij = 1; rij <= rijen; ++rij)
        uit += RecordBytes(tabel[rij]);
    Schrijf(1, uit);
    return static_cast<int>(Uitgang::Gedaan);
}

int Lees(const std::string& pad, bool controleer)
{
    Bestand bestand(pad);
    if (!bestand.Open())
        return Stop(bestand.fout());
    Gelezen gelezen;
    if (const Fout fout = Laad(bestand, gelezen))
        return Stop(fout);
    if (controleer)
        return static_cast<int>(Uitgang::Gedaan);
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
        return Stop({Fout::Soort::Verzoek, Fout::VerzoekLengte});
    verzoek.resize(n);
    std::string_view velden[3];
    if (!Ontleed(verzoek, velden))
        return Stop({Fout::Soort::Verzoek, Fout::VerzoekLengte});
    if (const Fout fout = ControleerVerzoek(velden[0], velden[1], velden[2]))
        return Stop(fout);

    const Record nieuw{std::string(velden[0]), LeidendGetal(velden[1]), LeidendGetal(velden[2])};
    Bestand bestand(pad);
    Tabel tabel{};
    if (const Fout fout = Ronde(bestand, nieuw, tabel))
        return Stop(fout);
    return Druk(tabel, kRijen);
}

// Nothing inherited reaches the work: no handle but the standard three (which must exist, or a
// file opened later could take the number of one), no variable, no file-creation mask.
void MaakSchoon()
{
    ::close_range(3, ~0U, 0);
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDWR) != fd)
            std::_Exit(static_cast<int>(Uitgang::NietOpen));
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
#ifdef HUTSEL_GEDEELDE_SCORES
    const std::string pad = HUTSEL_GEDEELDE_SCORES;
#else
    if (argc < 2)
        return Stop({Fout::Soort::Verzoek, Fout::VerzoekWerkwoord});
    const std::string pad = argv[1];
    --argc;
    ++argv;
#endif
    const std::string_view werkwoord = argc == 2 ? argv[1] : "";
    if (werkwoord == "lees")
        return Lees(pad, false);
    if (werkwoord == "controleer")
        return Lees(pad, true);
    if (werkwoord == "bewaar")
        return Bewaar(pad);
    return Stop({Fout::Soort::Verzoek, Fout::VerzoekWerkwoord});
}
