#pragma once
#include "screens/Toolkit.h"

// The farewell screen: thanks the player and ends the program.
class frmEinde : public GedeeldScherm<frmEinde> {
    Q_OBJECT
public:
    frmEinde();
};
