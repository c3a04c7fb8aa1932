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
    // Shows the number of the chosen tune as text. Nothing reads it back: Deuntje() is the choice.
    QLineEdit* txtMuziek;

    // The tune chosen in the music panel, by its number in the tune table; 7 until another is
    // chosen. The choice lives as long as this screen, as its player does.
    int Deuntje() const { return Deuntje_; }
    // Takes the choice for the next "O.K."; the music plays on unchanged.
    void KiesDeuntje(int nummer);

protected:
    void Laden() override;
    void BijOntladen() override;

private:
    int Deuntje_ = 7;
};

// The background music, played by the player of the hidden music screen.
// Starts the start-up tune.
void StartMuziek();
// Switches the music off when it plays and on when it is stopped.
void WisselMuziek();
// Whether the music plays now.
bool MuziekSpeelt();
// Plays the chosen tune 20 times in a row.
void SpeelKeuze();
