// The main screen's operations on the top-10 table. They run as one cycle after every judged
// answer, inside a ScoreRonde that holds the score file open and locked; a step after a failure
// does nothing.
#include "engine/frmHutsel.h"

#include "app/Algemeen.h"
#include "scores/ScoreRonde.h"
#include "scores/Scorebestand.h"
#include "scores/frmScores1.h"

#include <QListWidget>

namespace {
TopTien::Tabel TabelVan(frmHutsel& f)
{
    return {f.TopNamen, f.TopScores, f.TopNiveaus};
}
}

void frmHutsel::LaadScores()
{
    const ScoreRonde ronde; // the cycle under way, or one of its own
    if (!ScoreRonde::Verder())
        return;
    // The first use loads the scores screen hidden; its own load reads the file once.
    QListWidget* lijst = frmScores1::Get().lstScores;
    if (!ScoreRonde::Verder())
        return;
    lijst->clear();
    if (const TopTien::Fout fout = TopTien::Laad(ScoreRonde::Bestand(), TabelVan(*this))) {
        ScoreRonde::Meld(fout);
        return;
    }
    lijst->addItems(TopTien::Regels(TabelVan(*this)));
}

void frmHutsel::VoegScoreIn()
{
    if (!ScoreRonde::Verder())
        return;
    if (SpelerNaam.isEmpty())
        SpelerNaam = kStandaardNaam;
    TopTien::VoegIn(TabelVan(*this), SpelerNaam, TopTien::LeidendGetal(lblScore->text()), Niveau);
}

void frmHutsel::BewaarScores()
{
    const ScoreRonde ronde;
    if (!ScoreRonde::Verder())
        return;
    if (const TopTien::Fout fout = TopTien::Bewaar(ScoreRonde::Bestand(), TabelVan(*this)))
        ScoreRonde::Meld(fout);
}
