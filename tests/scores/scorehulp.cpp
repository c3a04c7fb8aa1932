// A second player, for the tests that need one in another process:
//   scorehulp voegin PAD NAAM EERSTE STAP AANTAL ZAAD   enters AANTAL scores EERSTE, EERSTE+STAP, ...
//                                                        in an order shuffled by ZAAD, one full
//                                                        locked cycle each
//   scorehulp schrijf PAD                                prints "klaar", then runs cycles until killed,
//                                                        printing "rond" after each
//   scorehulp houd PAD                                   takes the lock, prints "vast", waits to be killed
#include "scores/TopTien.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

QString namen[TopTien::kRijen + 1];
double scores[TopTien::kRijen + 1] = {};
double niveaus[TopTien::kRijen + 1] = {};
const TopTien::Tabel tabel{namen, scores, niveaus};

int Mislukt(const TopTien::Fout& fout)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(fout.bestand), qPrintable(fout.reden));
    return 2;
}

// What the main screen does after a judged answer.
int Ronde(const QString& pad, const QString& naam, double score)
{
    const TopTien::Slot slot(pad);
    if (!slot.Vast())
        return Mislukt(slot.fout());
    if (const auto fout = TopTien::Laad(pad, tabel))
        return Mislukt(fout);
    TopTien::VoegIn(tabel, naam, score, 1);
    if (const auto fout = TopTien::Bewaar(pad, tabel))
        return Mislukt(fout);
    if (const auto fout = TopTien::Laad(pad, tabel))
        return Mislukt(fout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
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
        const TopTien::Slot slot(a[2]);
        if (!slot.Vast())
            return Mislukt(slot.fout());
        std::puts("vast");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    std::fprintf(stderr, "gebruik: scorehulp voegin|schrijf|houd PAD ...\n");
    return 1;
}
