#include "scores/ScoreRonde.h"

#include "app/Algemeen.h"
#include "screens/Toolkit.h"

ScoreRonde::ScoreRonde() : vorige_(huidige_)
{
    huidige_ = this;
    if (vorige_) {
        mislukt_ = vorige_->mislukt_;
        return;
    }
    bestand_ = std::make_unique<TopTien::Bestand>(Pad(), wachtMs, gedeeldeScores);
    if (!bestand_->Open())
        Meld(bestand_->fout());
}

ScoreRonde::~ScoreRonde()
{
    huidige_ = vorige_;
}

bool ScoreRonde::Verder()
{
    return !huidige_ || !huidige_->mislukt_;
}

TopTien::Bestand& ScoreRonde::Bestand()
{
    ScoreRonde* r = huidige_;
    while (!r->bestand_)
        r = r->vorige_;
    return *r->bestand_;
}

void ScoreRonde::Meld(const TopTien::Fout& fout)
{
    // The whole chain: a step that runs in a cycle of its own inside the main cycle stops both.
    for (ScoreRonde* r = huidige_; r; r = r->vorige_)
        r->mislukt_ = true;
    Toolkit::DataFout(fout.bestand, fout.reden);
}

QString ScoreRonde::Pad()
{
    return ::Pad(Toolkit::ProgrammaMap(), QStringLiteral("Data"), QStringLiteral("scores1.dat"));
}
