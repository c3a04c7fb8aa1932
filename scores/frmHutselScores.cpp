// The main screen's operations on the top-10 table.
#include "engine/frmHutsel.h"

void frmHutsel::LaadScores() {}
void frmHutsel::VoegScoreIn() {}
void frmHutsel::BewaarScores() {}
