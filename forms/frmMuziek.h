#pragma once
#include "toolkit/Toolkit.h"

class MuziekSpeler;
class QLineEdit;

// The hidden screen that holds the music player. It is loaded but never shown.
class frmMuziek : public GedeeldScherm<frmMuziek> {
    Q_OBJECT
public:
    frmMuziek();

    MuziekSpeler* MediaPlayer1;
    // The number of the chosen tune, as text.
    QLineEdit* txtMuziek;

protected:
    void Laden() override;
    void BijOntladen() override;
};
