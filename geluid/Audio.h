#pragma once
// Our one door to the sound hardware: a single mixed output for the effects and the music,
// opened on first use so that the program starts fast. When no sound device can be opened the
// output runs on SDL's silent dummy driver, so the game goes on without ever knowing. When the
// sound server goes away and comes back (a crash, a restart of the desktop's sound), the output
// is opened afresh: by the next answer sound, or within seconds by itself while music is on.
#include <QByteArray>
#include <QObject>
#include <QString>

#include "geluid/Klankbank.h"

namespace Audio {

// Opens the output if it is not open yet. False only when not even the silent driver works;
// everything that plays then stays silent.
bool Open();
bool IsOpen();

// Stops every sound, closes the output and forgets every loaded tune; the next use opens it
// afresh. Runs by itself when the application object goes away.
void Sluit();

// How the output was opened; zeros and an empty driver name while it is closed.
struct Formaat {
    int frequentie = 0;
    quint16 formaat = 0; // an SDL_AudioFormat
    int kanalen = 0;
    int bufferFrames = 0;
    QString stuurprogramma;
};
Formaat HuidigFormaat();

// Plays a WAV image held in memory on the user-interface thread and returns when its last
// sample has left for the speaker. An image that cannot be played is silent, and so is every
// sound while no device plays: it then returns at once.
void SpeelEffect(const QByteArray& wav);

// The presets a tune can select, read as its player reads it; the SoundFont each tune is given
// holds only those (Klankbank.h).
Klankbank::Keuze KlankKeuze(const QByteArray& midi);

} // namespace Audio

// A background player of MIDI tunes: it plays one file a number of times in a row while the
// program goes on. Play and stop return at once; the tune is prepared on a worker thread.
class MuziekSpeler : public QObject {
    Q_OBJECT
public:
    static constexpr int kGestopt = 0;
    static constexpr int kSpeelt = 2;

    explicit MuziekSpeler(QObject* ouder = nullptr);
    ~MuziekSpeler() override;

    // The file that the next play plays: a full path.
    void ZetBestand(const QString& pad);
    // How many times in a row each later play plays the file.
    void ZetAantalKeer(int keer);
    // kSpeelt from play until the last time through has ended, kGestopt otherwise. A tune that
    // is missing or is no MIDI file is never played, so the player stays stopped. A tune that
    // was playing when the sound server went away counts as playing until it is stopped; it
    // starts again from its beginning, as many times as it was asked for, when sound is back.
    int Toestand() const;
    // Plays the file from its beginning, in place of whatever this player was playing.
    void Speel();
    void Stop();

private:
    QString bestand_;
    int aantalKeer_ = 1;
};
