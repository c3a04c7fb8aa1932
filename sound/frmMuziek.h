#pragma once
#include "screens/Toolkit.h"

class QLineEdit;

// The hidden screen that holds the music player.
class frmMuziek : public GedeeldScherm<frmMuziek> {
    Q_OBJECT
public:
    frmMuziek();
    QLineEdit* txtMuziek;
};
