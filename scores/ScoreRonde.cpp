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
    slot_ = std::make_unique<TopTien::Slot>(Pad(), wachtMs);
    if (!slot_->Vast())
        Meld(slot_->fout());
}

ScoreRonde::~ScoreRonde()
{
    huidige_ = vorige_;
}

bool ScoreRonde::Verder()
{
    return !huidige_ || !huidige_->mislukt_;
}

void ScoreRonde::Meld(const TopTien::Fout& fout)
{
    if (huidige_)
        huidige_->mislukt_ = true;
    Toolkit::DataFout(fout.bestand, fout.reden);
}

QString ScoreRonde::Pad()
{
    return ::Pad(Toolkit::ProgrammaMap(), QStringLiteral("Data"), QStringLiteral("scores1.dat"));
}
