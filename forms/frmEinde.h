#pragma once
// The farewell screen: thanks the player by name and ends the program three and a half seconds
// after it has come up.
#include "toolkit/Toolkit.h"

class QTimer;

class frmEinde : public GedeeldScherm<frmEinde> {
    Q_OBJECT
public:
    frmEinde();

    QTimer* Timer1;
    KlikLabel* imgEinde;
    KlikLabel* Label2;
    KlikLabel* lblNaam;
    KlikLabel* Label1;

    // Ends the program (Timer1).
    void Timer1_Timer();

protected:
    void Laden() override;
    void SluitVerzoek() override;
};
