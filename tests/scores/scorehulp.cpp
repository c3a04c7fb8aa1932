// A second player, for the tests that need one in another process:
//   scorehulp [--als UID] voegin PAD NAAM EERSTE STAP AANTAL ZAAD
//                            enters AANTAL scores EERSTE, EERSTE+STAP, ... in an order shuffled
//                            by ZAAD, one full locked cycle each
//   scorehulp [--als UID] schrijf PAD   prints "klaar", then runs cycles until killed, printing
//                            "rond" after each
//   scorehulp [--als UID] houd PAD      opens and locks the file, prints "vast", waits to be killed
//   scorehulp [--als UID] vol PAD NAAM SCORE
//                            one cycle entering NAAM with SCORE while the file may not grow
//                            (as on a full disk); prints the failure and exits 3 when the save fails
//   --als UID               plays as that user (and its own group), as another account on the
//                            computer would; only root can do that
#include "rules/Scorebestand.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

QString namen[TopTien::kRijen + 1];
double scores[TopTien::kRijen + 1] = {};
double niveaus[TopTien::kRijen + 1] = {};
const TopTien::Tabel tabel{namen, scores, niveaus};

int Mislukt(const TopTien::Fout& fout, int status = 2)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(fout.bestand), qPrintable(fout.reden));
    return status;
}

// What the game does after a judged answer, in its own process: the one score cycle.
int Ronde(const QString& pad, const QString& naam, double score, int statusBijBewaren = 2)
{
    TopTien::Bestand bestand(pad);
    const TopTien::Fout fout = TopTien::Ronde(bestand, naam, score, 1, tabel);
    if (fout)
        return Mislukt(fout, fout.kern.soort == TopTienKern::Fout::Soort::Systeem && fout.kern.b == TopTienKern::Fout::Schrijven
                                 ? statusBijBewaren
                                 : 2);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string_view(argv[1]) == "--als") {
        const auto uid = static_cast<uid_t>(std::stoul(argv[2]));
        if (setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) {
            std::perror("scorehulp --als");
            return 4;
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 8 && a[1] == u"voegin") {
        std::vector<double> reeks;
        for (int k = 0; k < a[6].toInt(); ++k)
            reeks.push_back(a[4].toDouble() + k * a[5].toDouble());
        std::shuffle(reeks.begin(), reeks.end(), std::mt19937(a[7].toUInt()));
        for (const double score : reeks)
            if (const int status = Ronde(a[2], a[3], score))
                return status;
        return 0;
    }
    if (a.size() == 3 && a[1] == u"schrijf") {
        std::puts("klaar");
        std::fflush(stdout);
        for (int n = 1;; ++n) {
            if (const int status = Ronde(a[2], QStringLiteral("speler %1").arg(n), n))
                return status;
            std::puts("rond");
            std::fflush(stdout);
        }
    }
    if (a.size() == 3 && a[1] == u"houd") {
        const TopTien::Bestand bestand(a[2]);
        if (!bestand.Open())
            return Mislukt(bestand.fout());
        std::puts("vast");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    if (a.size() == 5 && a[1] == u"vol") {
        // The kernel refuses to let a file grow past this size, with EFBIG, as a full disk
        // refuses with ENOSPC: the same write path fails at the same place.
        std::signal(SIGXFSZ, SIG_IGN);
        QFile bestaand(a[2]);
        const rlimit grens{static_cast<rlim_t>(bestaand.size()), static_cast<rlim_t>(bestaand.size())};
        if (setrlimit(RLIMIT_FSIZE, &grens) != 0) {
            std::perror("setrlimit");
            return 4;
        }
        return Ronde(a[2], a[3], a[4].toDouble(), 3);
    }
    std::fprintf(stderr, "gebruik: scorehulp [--als UID] voegin|schrijf|houd|vol PAD ...\n");
    return 1;
}
