// The main screen's score cycle after every judged answer: read the top 10, enter the running
// score, write the table, read it back and show it in the scores list (see TopTienOpslag for
// where the table is kept and how long anything waits).
#include "engine/frmHutsel.h"

#include "app/Algemeen.h"
#include "scores/TopTienOpslag.h"
#include "scores/frmScores1.h"

#include <QPointer>

namespace {
TopTien::Tabel TabelVan(frmHutsel& f)
{
    return {f.TopNamen, f.TopScores, f.TopNiveaus};
}
}

void frmHutsel::BewaarScore()
{
    const QString naam = SpelerNaam.isEmpty() ? kStandaardNaam : SpelerNaam;
    const QPointer<frmHutsel> zelf(this);
    TopTienOpslag::Get().Ronde(naam, TopTien::LeidendGetal(lblScore->text()), Niveau,
                               TopTien::NaarKern(TabelVan(*this)), [zelf, naam](const TopTienKern::Tabel& tabel) {
                                   // The name as entered is the player's name from now on.
                                   SpelerNaam = naam;
                                   if (!zelf)
                                       return;
                                   TopTien::UitKern(tabel, TabelVan(*zelf));
                                   // The first use loads the scores screen hidden.
                                   frmScores1::Get().ToonRegels(TopTien::Regels(TabelVan(*zelf)));
                               });
}
