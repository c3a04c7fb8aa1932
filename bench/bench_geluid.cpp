// How long a pupil waits for the sound of a right answer: from the click on "Juist ?" (the right
// word typed, sound on) to the first sounding frame of goed.wav leaving the mixer for the output.
//
//   bench_geluid [-n RUNS]
//
// The output is SDL's disk driver with its own pacing (SDL_DISKAUDIODELAY unset): it sleeps one
// buffer period after every buffer of 1024 frames, as a sound card takes them, so a sound that
// is started has to wait for the next buffer just as it would on a real device. Writing as fast
// as it can instead would hide that wait and make the figure meaningless.
//
// Playing an effect holds the user-interface thread until the sound has ended, so the moment
// is taken on the audio thread: a post-mix listener notes, with the steady clock, when the
// mixer hands over the buffer that holds the first non-zero frame, and where in that buffer the
// frame lies. The latency is that moment minus the moment of the click, plus the frame's place
// in its buffer at the output's rate (the driver plays a buffer from its first frame on).
//
// Included: the button's mouse handling up to its clicked signal, the judging before the sound,
// reading the WAV image and converting it to the output format, starting the channel, the wait
// for the audio thread's next buffer, mixing it, and the few silent frames at the start of
// goed.wav. Not included: the operating system's way from the mouse to Qt (the click is
// synthesised), the device's own queue and converter after the hand-over (nothing on a disk
// file, some milliseconds on a sound card), and the cost of music playing along: no tune plays
// here, so that the effect's first frame can be told from silence.
//
// The main figure is for an output that is already open, as it is in the game once the music
// has started or one answer has sounded. A second, smaller figure covers the first answer of a
// game whose output is still closed (no music): the output opens inside the click. The disk
// driver opens in no time and starts on a fresh buffer at once, so that figure shows our own
// cost of opening late; a sound card takes longer to open.
#include "TestSteun.h"
#include "forms/frmHutsel.h"
#include "geluid/Audio.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace {

using Klok = std::chrono::steady_clock;

// What the audio thread saw. The user-interface thread arms it before a click and reads it once
// the click has returned; `gevonden` publishes the rest.
struct Luisteraar {
    std::atomic<bool> scherp{false};
    std::atomic<bool> gevonden{false};
    Klok::time_point overgave;   // the buffer with the first sounding frame was handed over
    int positie = 0;             // that frame's place in its buffer
    qint64 frame = 0;            // and in the whole output
    qint64 frames = 0;           // frames handed over since the output opened
    // The pace of the driver, to show that it runs like a device.
    Klok::time_point vorige;
    qint64 tussenpozen = 0;
    double somTussenpozenMs = 0;
};

Luisteraar& L()
{
    static Luisteraar l;
    return l;
}

void SDLCALL Luister(void*, Uint8* stroom, int lengte)
{
    const Klok::time_point nu = Klok::now();
    Luisteraar& l = L();
    const auto* s = reinterpret_cast<const qint16*>(stroom);
    const int n = lengte / 4; // 16-bit stereo
    if (l.scherp.load(std::memory_order_acquire) && !l.gevonden.load(std::memory_order_relaxed)) {
        for (int f = 0; f < n; ++f) {
            if (s[2 * f] != 0 || s[2 * f + 1] != 0) {
                l.overgave = nu;
                l.positie = f;
                l.frame = l.frames + f;
                l.scherp.store(false, std::memory_order_relaxed);
                l.gevonden.store(true, std::memory_order_release);
                break;
            }
        }
    }
    if (l.frames > 0) {
        l.somTussenpozenMs += std::chrono::duration<double, std::milli>(nu - l.vorige).count();
        ++l.tussenpozen;
    }
    l.vorige = nu;
    l.frames += n;
}

// After Audio::Sluit() the audio thread is gone, so a fresh output starts from here.
void Herbegin()
{
    Luisteraar& l = L();
    l.scherp = false;
    l.gevonden = false;
    l.frames = 0;
    l.tussenpozen = 0;
    l.somTussenpozenMs = 0;
}

[[noreturn]] void Fout(const char* tekst)
{
    std::fprintf(stderr, "bench_geluid: %s\n", tekst);
    std::exit(1);
}

// Puts a new exercise on the screen when the last one has been judged.
void ZorgVoorOefening(frmHutsel& f)
{
    if (f.cmdControleer->isVisible() && f.cmdControleer->isEnabled())
        return;
    if (f.cmdOpnieuw->isVisible())
        QTest::mouseClick(f.cmdOpnieuw, Qt::LeftButton);
    if (f.cmdStarten->isVisible())
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
    if (!f.cmdControleer->isVisible() || !f.cmdControleer->isEnabled())
        Fout("no exercise to judge");
}

struct Meting {
    double latentieMs;
    double wachtMs;   // click to hand-over
    int positie;
    qint64 frame;
};

// One right answer, judged with sound on, `uitstel` after the screen is ready for it.
Meting Beoordeel(frmHutsel& f, Omgeving& o, std::chrono::microseconds uitstel = {})
{
    ZorgVoorOefening(f);
    f.txtAntwoord->setText(f.txtWoord);
    o.dialogen.berichten.clear();
    std::this_thread::sleep_for(uitstel);

    Luisteraar& l = L();
    l.gevonden.store(false, std::memory_order_relaxed);
    l.scherp.store(true, std::memory_order_release);
    const Klok::time_point klik = Klok::now();
    QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
    // The click returns when the sound has ended, so its first frame was long handed over.
    if (!l.gevonden.load(std::memory_order_acquire))
        Fout("the answer made no sound");
    if (o.dialogen.berichten.isEmpty() || o.dialogen.berichten.first().titel != QStringLiteral("PRIMA !"))
        Fout("the answer was not judged right");

    const int frequentie = Audio::HuidigFormaat().frequentie;
    const double wacht = std::chrono::duration<double, std::milli>(l.overgave - klik).count();
    return {wacht + 1000.0 * l.positie / frequentie, wacht, l.positie, l.frame};
}

double Mediaan(std::vector<double> w)
{
    std::sort(w.begin(), w.end());
    const size_t m = w.size() / 2;
    return w.size() % 2 ? w[m] : (w[m - 1] + w[m]) / 2;
}

void Meld(const char* wat, const std::vector<Meting>& metingen)
{
    std::vector<double> lat, wacht, pos;
    for (const Meting& m : metingen) {
        lat.push_back(m.latentieMs);
        wacht.push_back(m.wachtMs);
        pos.push_back(m.positie);
    }
    std::printf("%s: median %.1f ms (min %.1f ms, max %.1f ms, n %zu)\n", wat, Mediaan(lat),
                *std::min_element(lat.begin(), lat.end()), *std::max_element(lat.begin(), lat.end()), lat.size());
    std::printf("  of which click to hand-over: median %.1f ms; frame in its buffer: median %.0f\n", Mediaan(wacht),
                Mediaan(pos));
}

// The post-mix listener sees the very buffers that the driver writes, except the silence SDL
// writes by itself while SDL_mixer has the new device still paused: how many such buffers come
// first depends on how long the mixer takes to open, so they are what the file holds beyond what
// the listener counted (`gehoord` frames in all). Every first sounding frame it reported must
// then be the first after silence in the file.
void ToetsBestand(const QString& pad, const std::vector<Meting>& metingen, qint64 gehoord)
{
    QFile bestand(pad);
    if (!bestand.open(QIODevice::ReadOnly))
        Fout("the disk driver wrote no file");
    const QByteArray inhoud = bestand.readAll();
    const auto* s = reinterpret_cast<const qint16*>(inhoud.constData());
    const qint64 frames = inhoud.size() / 4;
    const qint64 voorloop = frames - gehoord;
    if (voorloop < 0) {
        std::fprintf(stderr, "bench_geluid: the listener heard %lld frames, the file holds %lld\n",
                     static_cast<long long>(gehoord), static_cast<long long>(frames));
        Fout("the file does not hold what the listener saw");
    }
    auto stil = [&](qint64 fr) { return s[2 * fr] == 0 && s[2 * fr + 1] == 0; };
    for (size_t i = 0; i < metingen.size(); ++i) {
        Meting m = metingen[i];
        m.frame += voorloop;
        if (m.frame < frames && !stil(m.frame) && (m.frame == 0 || stil(m.frame - 1)))
            continue;
        // Enough to tell a late buffer from a sound that began before its click.
        std::fprintf(stderr, "bench_geluid: measurement %zu: frame %lld (place %d in its buffer) of %lld in the file", i,
                     static_cast<long long>(m.frame), m.positie, static_cast<long long>(frames));
        if (m.frame < frames)
            std::fprintf(stderr, "; there %d/%d, before it %d/%d", s[2 * m.frame], s[2 * m.frame + 1],
                         m.frame > 0 ? s[2 * m.frame - 2] : 0, m.frame > 0 ? s[2 * m.frame - 1] : 0);
        std::fprintf(stderr, "\n");
        Fout("the file does not match what the listener saw");
    }
}

} // namespace

int main(int argc, char** argv)
{
    int herhalingen = 30;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-n") == 0 && i + 1 < argc)
            herhalingen = std::max(1, std::atoi(argv[++i]));
        else
            Fout("usage: bench_geluid [-n RUNS]");
    }

    QTemporaryDir uitMap;
    const QString uit = uitMap.filePath(QStringLiteral("uit.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(uit));
    qunsetenv("SDL_DISKAUDIODELAY"); // paced like a device, see above
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HUTSEL_SRC"))
        qputenv("HUTSEL_SRC", HUTSEL_SRC_STANDAARD);

    QApplication app(argc, argv);
    Omgeving o;
    o.SchrijfLijst(4, 40, [](int i) { return QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0')); });
    o.KopieerData(QStringLiteral("Data/scores1.dat"));
    o.KopieerData(QStringLiteral("Geluid/goed.wav"));
    o.KopieerData(QStringLiteral("Geluid/fout.wav"));

    frmHutsel& f = frmHutsel::Get();
    f.Toon();
    f.chkGeluid->setChecked(true);
    f.opt9->setChecked(true); // 30 exercises a round
    ZorgVoorOefening(f);

    // An open output. The listener is there before the output opens, so that it counts the
    // very first buffer the driver writes: frames it missed would shift every place it reports.
    Mix_SetPostMix(&Luister, nullptr);
    if (!Audio::Open())
        Fout("no audio output");
    const Audio::Formaat formaat = Audio::HuidigFormaat();
    if (formaat.stuurprogramma != QStringLiteral("disk") || formaat.formaat != AUDIO_S16SYS || formaat.kanalen != 2)
        Fout("the output is not SDL's disk driver with 16-bit stereo");
    Beoordeel(f, o); // the first sound of a run also brings code and data into memory
    // Each click comes a fixed time after the end of the sound before, and so at the same point
    // of the driver's buffer period every time; a pupil's click falls anywhere in it. Delays
    // spread evenly over one period, in a shuffled order, put the clicks all over the period.
    const qint64 periodeUs = qint64(formaat.bufferFrames) * 1000000 / formaat.frequentie;
    std::vector<std::chrono::microseconds> uitstel;
    for (int i = 0; i < herhalingen; ++i)
        uitstel.emplace_back((2 * i + 1) * periodeUs / (2 * herhalingen));
    std::shuffle(uitstel.begin(), uitstel.end(), std::mt19937(20240611));
    std::vector<Meting> open;
    for (int i = 0; i < herhalingen; ++i)
        open.push_back(Beoordeel(f, o, uitstel[size_t(i)]));
    // Taking the listener away waits for the audio thread to leave it.
    Mix_SetPostMix(nullptr, nullptr);
    const double periode = L().tussenpozen ? L().somTussenpozenMs / double(L().tussenpozen) : 0.0;
    const qint64 gehoord = L().frames;
    Audio::Sluit();
    ToetsBestand(uit, open, gehoord);

    // A closed output, opened by the click itself. SDL_mixer keeps the post-mix listener across
    // closing and opening, so it hears the new output's first buffer.
    std::vector<Meting> dicht;
    const int koud = std::max(1, herhalingen / 3);
    for (int i = 0; i < koud; ++i) {
        Herbegin();
        Mix_SetPostMix(&Luister, nullptr);
        dicht.push_back(Beoordeel(f, o));
        Mix_SetPostMix(nullptr, nullptr);
        Audio::Sluit();
    }

    std::printf("output: SDL %s driver, %d Hz, %d frames a buffer (%.2f ms), one buffer handed over every %.2f ms\n",
                qPrintable(formaat.stuurprogramma), formaat.frequentie, formaat.bufferFrames,
                1000.0 * formaat.bufferFrames / formaat.frequentie, periode);
    Meld("sound latency", open);
    Meld("sound latency, output closed before the click", dicht);
    return 0;
}
