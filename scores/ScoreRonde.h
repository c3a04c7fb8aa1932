#pragma once
// One read-enter-write-read cycle of the score file after a judged answer, holding the file open
// and locked throughout, so that a second player on this computer cannot slip a cycle in between
// and lose a score. A failure reported during the cycle stops its remaining steps: after a
// failed read nothing may be written back (under test the program does not end at a failure).
#include "scores/Scorebestand.h"

#include <memory>

class ScoreRonde {
public:
    ScoreRonde();
    ~ScoreRonde();
    ScoreRonde(const ScoreRonde&) = delete;
    ScoreRonde& operator=(const ScoreRonde&) = delete;

    // False once the cycle under way has met a failure, or could not open or lock the file.
    static bool Verder();

    // The open score file of the cycle under way. Only inside a cycle, while Verder() holds.
    static TopTien::Bestand& Bestand();

    // Reports a failure of the score file (a message box naming it, then the program ends) and
    // stops the cycle under way.
    static void Meld(const TopTien::Fout& fout);

    // The score file under the program folder.
    static QString Pad();

    // How long a cycle waits for another player's; tests shorten it.
    inline static int wachtMs = TopTien::kWachtMs;

    // A handle on the shared score file that start-up opened with the game's group rights
    // before it gave them up, or -1.
    inline static int gedeeldeScores = -1;

private:
    std::unique_ptr<TopTien::Bestand> bestand_; // none inside a cycle already under way: it holds the file
    bool mislukt_ = false;
    ScoreRonde* vorige_ = nullptr;
    inline static ScoreRonde* huidige_ = nullptr;
};
