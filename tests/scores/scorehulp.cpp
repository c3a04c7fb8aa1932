// A second player, for the tests that need one in another process, on the core's score file as the
// score writer uses it:
//   scorehulp [--als UID] voegin PAD NAAM EERSTE STAP AANTAL ZAAD [WACHTMS]
//                            enters AANTAL scores EERSTE, EERSTE+STAP, ... in an order shuffled
//                            by ZAAD, one full locked cycle each, each waiting at most WACHTMS
//                            (as the writer: kWachtMs) for another's lock
//   scorehulp [--als UID] houd PAD      opens and locks the file, prints "vast", waits to be killed
//   scorehulp [--als UID] vol PAD NAAM SCORE
//                            one cycle entering NAAM with SCORE while the file may not grow
//                            (as on a full disk); prints the failure and exits 3 when the save fails
//   --als UID               plays as that user (and its own group), as another account on the
//                            computer would; only root can do that
#include "kern/KernBestand.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace TopTienKern;

int Mislukt(const std::string& pad, const Fout& fout, int status = 2)
{
    std::fprintf(stderr, "%s: %s\n", pad.c_str(), fout.Regel().c_str());
    return status;
}

// What the writer does for a judged answer, in its own process: the one score cycle.
int Cyclus(const std::string& pad, const std::string& naam, double score, int statusBijBewaren = 2, int wachtMs = kWachtMs)
{
    Bestand bestand(pad, wachtMs);
    Tabel tabel{};
    if (const Fout fout = Ronde(bestand, {naam, score, 1}, tabel))
        return Mislukt(pad, fout, fout.soort == Fout::Soort::Systeem && fout.b == Fout::Schrijven ? statusBijBewaren : 2);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> a(argv, argv + argc);
    if (a.size() > 2 && a[1] == "--als") {
        const auto uid = static_cast<uid_t>(std::stoul(a[2]));
        if (setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) {
            std::perror("scorehulp --als");
            return 4;
        }
        a.erase(a.begin() + 1, a.begin() + 3);
    }
    if ((a.size() == 8 || a.size() == 9) && a[1] == "voegin") {
        const int wachtMs = a.size() == 9 ? std::stoi(a[8]) : kWachtMs;
        std::vector<double> reeks;
        for (int k = 0; k < std::stoi(a[6]); ++k)
            reeks.push_back(std::stod(a[4]) + k * std::stod(a[5]));
        std::shuffle(reeks.begin(), reeks.end(), std::mt19937(static_cast<unsigned>(std::stoul(a[7]))));
        for (const double score : reeks)
            if (const int status = Cyclus(a[2], a[3], score, 2, wachtMs))
                return status;
        return 0;
    }
    if (a.size() == 3 && a[1] == "houd") {
        const Bestand bestand(a[2]);
        if (!bestand.Open())
            return Mislukt(a[2], bestand.fout());
        std::puts("vast");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (a.size() == 5 && a[1] == "vol") {
        // The kernel refuses to let a file grow past this size, with EFBIG, as a full disk
        // refuses with ENOSPC: the same write path fails at the same place.
        std::signal(SIGXFSZ, SIG_IGN);
        struct stat st {};
        if (::stat(a[2].c_str(), &st) != 0) {
            std::perror("stat");
            return 4;
        }
        const rlimit grens{static_cast<rlim_t>(st.st_size), static_cast<rlim_t>(st.st_size)};
        if (setrlimit(RLIMIT_FSIZE, &grens) != 0) {
            std::perror("setrlimit");
            return 4;
        }
        return Cyclus(a[2], a[3], std::stod(a[4]), 3);
    }
    std::fprintf(stderr, "gebruik: scorehulp [--als UID] voegin|houd|vol PAD ...\n");
    return 1;
}
