#pragma once
// What the sound tests share: tiny MIDI tunes written on the spot, and a recording of what the
// mixer sends to SDL's disk driver, with the note onsets found in it.
#include "KernSteun.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <atomic>
#include <functional>
#include <mutex>

struct Mix_Chunk;

// One stroke of a wood block: loud strokes mark where a fixture tune begins.
struct Slag {
    int ms;
    int sterkte; // MIDI velocity
};
constexpr int kLuid = 127;
constexpr int kZacht = 40;

// A standard MIDI file (one track, one tick a millisecond) playing the strokes on a wood block;
// the track ends at eindMs.
QByteArray MaakMidi(const QList<Slag>& slagen, int eindMs);

// A note onset: the first 10 ms window of a sudden rise in level, and the highest level of the
// stroke. With the music at the game's level a loud stroke peaks near 9600, a soft one near 1000.
struct Inzet {
    qint64 frame;
    int piek;
    bool Luid() const { return piek >= 4000; }
};

// Finds onsets in 16-bit interleaved samples fed in pieces of any size.
class InzetZoeker {
public:
    explicit InzetZoeker(int frequentie = 44100, int kanalen = 2);
    void Voeg(const qint16* samples, qint64 frames);
    QList<Inzet> inzetten;

private:
    int kanalen_;
    int vensterFrames_;
    int inVenster_ = 0;
    int piek_ = 0;
    qint64 venster_ = 0;
    int vorige_[2] = {0, 0};
    qint64 laatsteInzetVenster_ = -1000;
    void SluitVenster();
};

// Records the output of one test. The constructor points SDL's disk driver into a temporary
// folder (SDL_AUDIODRIVER=disk comes from the test's environment), so it must come before the
// first use of the output. Begin() opens the output and listens along while the test waits;
// Einde() closes the output and reads the file the driver wrote.
//
// By default the driver writes as fast as the mixer can mix, so a tune of a minute is heard in
// seconds. Paced like a device, it sleeps a buffer's time after each buffer, as a sound card
// takes them: only then does a sound that is cut off early leave its cut in the output, since
// an unpaced driver has mixed all of it before the cut comes.
enum class Tempo { Vrij, AlsApparaat };

class Opname {
public:
    explicit Opname(Tempo tempo = Tempo::Vrij);
    ~Opname();

    bool Begin();
    qint64 Frames() const { return frames_; }
    qint64 NietStilleFrames() const { return nietStil_; }
    int Inzetten() const;
    // Waits (without running the event loop) until the condition holds; false after `ms`.
    static bool WachtTot(const std::function<bool()>& voorwaarde, int ms = 20000);
    // Waits until the mixer has produced `seconden` more audio.
    bool WachtAudio(double seconden);

    void Einde();

    QString BestandPad() const { return map_.filePath(QStringLiteral("uit.raw")); }

    // From the file, after Einde().
    int frequentie = 0;
    int kanalen = 0;
    qint64 frames = 0;
    qint64 nietStil = 0;          // frames with a sample other than 0
    qint64 eersteGeluid = -1;     // first frame with a sample other than 0
    qint64 laatsteGeluid = -1;
    int piek = 0;                 // the largest sample, either channel, as a magnitude
    qint64 piekFrame = -1;
    qint64 volleSchaal = 0;       // samples at full scale (32767 or -32768): clipped
    double somKwadraten = 0;      // of every sample of both channels
    // Loudness from the first to the last sounding frame, as RMS in dB below full scale.
    double RmsDbfs() const;
    // Loudness of `lengte` frames from `naEersteGeluid` frames after the first sounding one;
    // set the stretch before Einde().
    void MeetStuk(qint64 naEersteGeluid, qint64 lengte) { stukVan_ = naEersteGeluid, stukLengte_ = lengte; }
    double StukRmsDbfs() const;

    // Starts `klank` on `kanaal` from the audio thread, in the first buffer that begins at
    // least `naEersteGeluid` frames after the first sounding frame of the output: a sound laid
    // on a chosen moment of a tune, to the buffer, however fast the output runs. Call before
    // Begin(); EffectNaEersteGeluid() then tells where it started.
    void ZetKlaar(Mix_Chunk* klank, int kanaal, qint64 naEersteGeluid);
    qint64 NaEersteGeluid() const { return eersteGeluidLive_ < 0 ? -1 : frames_ - eersteGeluidLive_; }
    qint64 EffectNaEersteGeluid() const { return effectBegin_ < 0 ? -1 : effectBegin_ - eersteGeluidLive_; }
    QVector<qint16> vanafEersteGeluid; // up to 10 s of samples from eersteGeluid on
    QList<Inzet> inzetten;

private:
    static void Luister(void* zelf, unsigned char* stroom, int lengte);
    QTemporaryDir map_;
    bool luistert_ = false;
    std::atomic<qint64> frames_{0};
    std::atomic<qint64> nietStil_{0};
    qint64 stukVan_ = 0;
    qint64 stukLengte_ = 0;
    double stukKwadraten_ = 0;
    std::atomic<qint64> eersteGeluidLive_{-1};
    std::atomic<qint64> effectBegin_{-1};
    Mix_Chunk* klaar_ = nullptr;
    int klaarKanaal_ = 0;
    qint64 klaarNa_ = 0;
    mutable std::mutex slot_;
    InzetZoeker live_;
};

// A level in dB below full scale (32768): 0 dBFS is the largest sample a 16-bit output holds.
double Dbfs(double niveau);

// The 16-bit mono samples of a WAV image, and a WAV image of such samples at 44100 Hz.
QByteArray MaakWav(const QVector<qint16>& samples);
// A sine tone of `ms` milliseconds, rising and falling over its first and last 5 ms.
QVector<qint16> Sinus(double hertz, int ms, int sterkte);
QVector<qint16> WavSamples(const QByteArray& wav);

// Files that are no sound, put where a sound or tune is looked for.
enum class Vijandig {
    Fifo,   // a named pipe without a writer: opening it plainly waits for ever
    Rommel, // 4 KiB of bytes that are no sound
};
Q_DECLARE_METATYPE(Vijandig)

// Makes the hostile file at `pad` (its folder must exist). False when it could not be made.
bool MaakVijandig(Vijandig soort, const QString& pad);
// The column "soort" and a row for every kind of hostile file, for a test's _data() function.
void VijandigeRijen();

// Writes a tune into Geluid/ of the working folder.
void SchrijfDeuntje(const QString& huidigeMap, const QString& naam, const QByteArray& inhoud);
