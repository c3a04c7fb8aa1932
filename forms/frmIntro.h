#pragma once
// The intro screen: the maker's logo and the program's name while the game gets ready. Three
// seconds after it has come up it starts the music, shows the main screen, asks the player's
// name and closes itself.
#include "toolkit/Toolkit.h"

class QFrame;
class QTimer;

class frmIntro : public GedeeldScherm<frmIntro> {
    Q_OBJECT
public:
    frmIntro();

    QTimer* Timer1;
    QFrame* FrameIntro;
    KlikLabel* imgLogo;
    KlikLabel* Label1;
    KlikLabel* lblVersion;
    KlikLabel* lblIntro2;
    KlikLabel* lblIntro3;
    KlikLabel* lblDank;

    // The intro's action, run by Timer1.
    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent* e) override;
};
