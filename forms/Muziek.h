#pragma once
// The background music, played by the player of the hidden music screen.

// Starts the start-up tune.
void StartMuziek();
// Switches the music off when it plays and on when it is stopped.
void WisselMuziek();
// Plays the chosen tune 20 times in a row.
void SpeelKeuze();
