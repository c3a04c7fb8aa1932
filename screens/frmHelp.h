#pragma once
#include "screens/Toolkit.h"

// The help window that scrolls the help text.
class frmHelp : public GedeeldScherm<frmHelp> {
    Q_OBJECT
public:
    frmHelp();
};
