#include "base/DataBestand.h"
#include "base/Grenzen.h"
#include "geluid/Audio.h"
#include "geluid/Klankbank.h"
#include "geluid/SdlBib.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Klok = std::chrono::steady_clock;

constexpr int kFrequentie = 44100;
constexpr int kKanalen = 2;
// A small buffer, so that the sound of a judged answer starts soon after the click.
constexpr int kBufferFrames = 1024;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The tunes play at half volume (FluidSynth's gain 0.6 where SDL_mixer's full volume is 1.2):
// background music under the answer sounds, whose loudest peak then still fits on top of the
// loudest peak of any tune without reaching full scale. The effects play as their files are;
// gengeluid.py sets their level.
constexpr int kMuziekVolume = MIX_MAX_VOLUME / 2;
// The effects have a channel of their own; only the user-interface thread plays on it, one
// sound at a time.
constexpr int kEffectKanaal = 0;

// When the sound server goes away (it crashed, or the desktop restarts it), SDL goes on taking
// our samples in silence. We then open the output afresh, on the worker thread so that a
// server that hangs can never freeze the game, and no more often than this: each try while the
// server is still down costs a connection and a reopen of the silent driver.
constexpr auto kPauze = std::chrono::seconds(2);
// How long an answer sound waits for a reopen it asked for, so that the first answer after the
// server is back is heard; a server that takes longer costs that one sound, not the game.
constexpr auto kWachtOpHeropenen = std::chrono::milliseconds(1500);
// How long the user-interface thread waits for the output while the worker opens it afresh.
constexpr auto kGeduld = std::chrono::milliseconds(500);

// The SDL functions; only called once Audio::Open() has found them.
const SdlBib& Sdl()
{
    return *LaadSdl();
}

struct Uitgang {
    bool open = false;
    bool onbruikbaar = false; // not even the dummy driver: stay silent until Sluit()
    bool midi = false;
    // On SDL's silent dummy driver because no device took us: the effects are skipped, and the
    // worker tries the real output again now and then.
    bool stil = false;
    SDL_AudioDeviceID apparaat = 0; // ours, to see it go; 0 when it could not be told
    // The driver to ask for again after a loss: the desktop's sound server is the one to come
    // back to, not whatever other driver happens to open while it is away.
    QByteArray gewenst;
    Audio::Formaat formaat;
};

// The states below are never destroyed: the audio thread and the tune worker may still be
// about when static objects go at process exit.
Uitgang& U()
{
    static Uitgang* u = new Uitgang;
    return *u;
}

// Opening and closing the mixer take it whole; everything else that calls into the mixer
// shares it. Taken before the motor's lock, never after it.
std::shared_timed_mutex& MixerSlot()
{
    static std::shared_timed_mutex* s = new std::shared_timed_mutex;
    return *s;
}

// With the mixer held: our device was open and SDL has since lost it.
bool Verloren()
{
    const Uitgang& u = U();
    return u.open && u.apparaat != 0 && Sdl().SDL_GetAudioDeviceStatus(u.apparaat) == SDL_AUDIO_STOPPED;
}

// With the mixer held: the output is open but makes no sound, and opening it again may help.
bool MoetHeropenen()
{
    return U().open && (U().stil || Verloren());
}

// ---- Effects -----------------------------------------------------------------------------

struct EffectWacht {
    std::mutex m;
    std::condition_variable cv;
    bool klaar = false;
};

EffectWacht& E()
{
    static EffectWacht* e = new EffectWacht;
    return *e;
}

// Runs on the audio thread (or inside a halt on ours): it only wakes the waiting player.
void SDLCALL KanaalKlaar(int kanaal)
{
    if (kanaal != kEffectKanaal)
        return;
    EffectWacht& e = E();
    {
        std::lock_guard slot(e.m);
        e.klaar = true;
    }
    e.cv.notify_all();
}

// ---- Music -------------------------------------------------------------------------------

// Loading a tune builds a FluidSynth synthesizer with its SoundFont, which takes a tenth of a
// second or more; a worker does it so that play returns at once. The same worker opens the
// output afresh after a loss.
struct Verzoek {
    quint64 nummer = 0;
    QByteArray midi;
    int keer = 1;
    const MuziekSpeler* speler = nullptr;
};

struct Motor {
    std::mutex m;
    std::condition_variable cv;
    std::thread draad;
    bool stoppen = false;
    quint64 volgnummer = 0;
    quint64 inBehandeling = 0;
    std::optional<Verzoek> verzoek;  // the play that waits for its tune
    Mix_Music* huidig = nullptr;     // the tune handed to the mixer last
    const MuziekSpeler* eigenaar = nullptr;
    std::optional<Verzoek> huidigVerzoek; // what huidig was asked for with
    // The tune that was playing when the output was lost: it plays again, from its beginning
    // and as many times as it was asked for, as soon as there is sound again.
    std::optional<Verzoek> wachtend;
    std::vector<Mix_Music*> afval;   // tunes to free, on the worker
    bool heropenen = false;          // the worker is asked to open the output afresh
    quint64 pogingen = 0;            // reopens done, for whoever waits for one
    Klok::time_point volgendePoging{};
};

Motor& M()
{
    static Motor* m = new Motor;
    return *m;
}

void Werk();

// With the motor locked.
void StartWerker(Motor& m)
{
    if (!m.draad.joinable())
        m.draad = std::thread(Werk);
}

// With the mixer held and the motor locked.
void LegHuidigeStil(Motor& m)
{
    if (!m.huidig)
        return;
    Sdl().Mix_HaltMusic();
    m.afval.push_back(m.huidig);
    m.huidig = nullptr;
    m.eigenaar = nullptr;
    m.huidigVerzoek.reset();
}

// Asks the worker to open the output afresh, unless a try was made too short a while ago.
// The number of the try to wait for; 0 when none is due.
quint64 VraagHeropenen()
{
    Motor& m = M();
    std::lock_guard slot(m.m);
    if (!m.heropenen) {
        if (Klok::now() < m.volgendePoging)
            return 0;
        m.heropenen = true;
        StartWerker(m);
    }
    m.cv.notify_all();
    return m.pogingen + 1;
}

// The worker's check, every kPauze while music is on: without it the music would wait for
// the next answer sound to bring the output back.
bool WachtHeropenen()
{
    std::shared_lock mixer(MixerSlot(), std::defer_lock);
    return mixer.try_lock_for(kGeduld) && MoetHeropenen();
}

bool OpenMixer(const QByteArray& stuurprogramma);
void SluitMixer();

// On the worker: closes the lost output and opens it again, on the driver that was lost (or
// SDL's choice when there never was one), else on the silent driver.
void Heropen()
{
    Motor& m = M();
    {
        std::unique_lock mixer(MixerSlot());
        Uitgang& u = U();
        if (MoetHeropenen()) {
            {
                // The tune that was on moves aside at once, so that the player goes on
                // counting it as playing while the output is away.
                std::lock_guard slot(m.m);
                if (!m.wachtend && m.huidig && m.eigenaar && m.huidigVerzoek && Sdl().Mix_PlayingMusic())
                    m.wachtend = m.huidigVerzoek;
                LegHuidigeStil(m);
                for (Mix_Music* muziek : m.afval)
                    Sdl().Mix_FreeMusic(muziek);
                m.afval.clear();
            }
            const QByteArray stuur = u.gewenst;
            SluitMixer();
            if (!OpenMixer(stuur))
                u.onbruikbaar = true;
            std::lock_guard slot(m.m);
            if (!u.open) {
                m.wachtend.reset();
            } else if (m.wachtend && !u.stil) {
                if (!m.verzoek) {
                    m.verzoek = *m.wachtend;
                    m.verzoek->nummer = ++m.volgnummer;
                }
                m.wachtend.reset();
            }
        }
    }
    std::lock_guard slot(m.m);
    m.heropenen = false;
    ++m.pogingen;
    m.volgendePoging = Klok::now() + kPauze;
    m.cv.notify_all();
}

// A SoundFont of only the presets this tune can select, in a file in memory that FluidSynth opens
// by its path under /proc. The file lives until the tune is loaded: FluidSynth reads its samples at
// once and closes it.
struct Klankbankdeel {
    int fd = -1; // -1 when the whole SoundFont must serve
    QByteArray pad;
};

Klankbankdeel KlankbankVoor(const QByteArray& midi)
{
    const Klankbank::Keuze keuze = Audio::KlankKeuze(midi);
    QFile bron(QString::fromLatin1(kSoundFont));
    if (!keuze.zeker || !QFileInfo(bron).isFile() || !bron.open(QIODevice::ReadOnly))
        return {};
    const int fd = memfd_create("hutsel-klankbank", MFD_CLOEXEC);
    if (fd < 0)
        return {};
    const QByteArray pad = "/proc/self/fd/" + QByteArray::number(fd);
    QFile uit;
    bool goed = uit.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
        && Klankbank::SchrijfDeel(bron, keuze, uit) && uit.flush();
    uit.close();
    // FluidSynth shares the samples of synthesizers that load a file of the same name and time of
    // change. The name of this one comes back with the number of a later file, while the tune it
    // was made for may still play: a time of its own keeps each file's samples apart.
    static qint64 teller = 0;
    const timespec tijden[2] = {{0, UTIME_OMIT}, {++teller, 0}};
    goed = goed && futimens(fd, tijden) == 0;
    // FluidSynth would take a path it cannot open for a SoundFont without presets, and play
    // nothing.
    goed = goed && QFile(QFile::decodeName(pad)).open(QIODevice::ReadOnly);
    if (!goed) {
        ::close(fd);
        return {};
    }
    return {fd, pad};
}

void Werk()
{
    Motor& m = M();
    std::unique_lock slot(m.m);
    for (;;) {
        const auto werk = [&] {
            return m.stoppen || m.heropenen || !m.afval.empty()
                || (m.verzoek && m.verzoek->nummer != m.inBehandeling);
        };
        if (m.huidig || m.wachtend) {
            if (!m.cv.wait_for(slot, kPauze, werk)) {
                if (Klok::now() < m.volgendePoging)
                    continue;
                slot.unlock();
                const bool nodig = WachtHeropenen();
                slot.lock();
                if (!nodig)
                    continue;
                m.heropenen = true;
            }
        } else {
            m.cv.wait(slot, werk);
        }
        if (m.stoppen)
            return;
        if (m.heropenen) {
            slot.unlock();
            Heropen();
            slot.lock();
            continue;
        }
        if (!m.afval.empty()) {
            std::vector<Mix_Music*> weg;
            weg.swap(m.afval);
            slot.unlock();
            {
                std::shared_lock mixer(MixerSlot());
                for (Mix_Music* muziek : weg)
                    Sdl().Mix_FreeMusic(muziek);
            }
            // A tune's synthesizer is megabytes in many pieces; freed, glibc would keep them.
            malloc_trim(0);
            slot.lock();
            continue;
        }

        const Verzoek v = *m.verzoek;
        m.inBehandeling = v.nummer;
        slot.unlock();
        std::shared_lock mixer(MixerSlot());
        Mix_Music* nieuw = nullptr;
        if (U().open) {
            const Klankbankdeel deel = KlankbankVoor(v.midi);
            if (deel.fd >= 0)
                Sdl().Mix_SetSoundFonts(deel.pad.constData());
            // FluidSynth copies the song while loading, so the bytes need only live until then.
            SDL_RWops* rw = Sdl().SDL_RWFromConstMem(v.midi.constData(), static_cast<int>(v.midi.size()));
            nieuw = rw ? Sdl().Mix_LoadMUSType_RW(rw, MUS_MID, SDL_TRUE) : nullptr;
            if (deel.fd >= 0) {
                // FluidSynth has read what it keeps and closed the file.
                Sdl().Mix_SetSoundFonts(kSoundFont);
                ::close(deel.fd);
            }
            malloc_trim(0);
        }
        slot.lock();
        m.inBehandeling = 0;

        if (!m.verzoek || m.verzoek->nummer != v.nummer) {
            // Stopped or replaced while it loaded.
            if (nieuw)
                m.afval.push_back(nieuw);
            continue;
        }
        m.verzoek.reset();
        // SDL_mixer has one music stream: whatever played there gives way, even when the new
        // tune turns out unplayable.
        LegHuidigeStil(m);
        if (nieuw && Sdl().Mix_PlayMusic(nieuw, v.keer) == 0) {
            m.huidig = nieuw;
            m.eigenaar = v.speler;
            m.huidigVerzoek = v;
        } else if (nieuw) {
            m.afval.push_back(nieuw);
        }
    }
}

void StopVan(const MuziekSpeler* speler)
{
    Motor& m = M();
    {
        // While the worker opens the output afresh, the mixer is not ours to halt: giving up
        // the claim is enough, since the reopen then leaves the tune stopped.
        std::shared_lock mixer(MixerSlot(), std::try_to_lock);
        const bool kan = mixer.owns_lock();
        std::lock_guard slot(m.m);
        if (m.verzoek && m.verzoek->speler == speler)
            m.verzoek.reset();
        if (m.wachtend && m.wachtend->speler == speler)
            m.wachtend.reset();
        if (m.eigenaar == speler) {
            if (kan)
                LegHuidigeStil(m);
            else
                m.eigenaar = nullptr;
        }
    }
    m.cv.notify_all();
}

// FluidSynth takes nearly anything as a song and, when its player then cannot read it, plays
// silence while the mixer reports the tune as playing. So we read the file first as its player
// will: the MThd header, then as many track chunks as the header names, one after the other,
// each event by event up to its end-of-track event or the end of its length. What comes after
// the last track is never read, by us or by the player: a tune with a few bytes behind it
// plays. A chunk of another kind where a track should come is the one thing the standard lets
// a reader pass over, but this player never finds the track behind it, so neither do we.
class MidiLezer {
public:
    // With `keuze`, it also notes the presets the tune selects.
    explicit MidiLezer(const QByteArray& d, Klankbank::Keuze* keuze = nullptr)
        : d_(reinterpret_cast<const uchar*>(d.constData())), n_(d.size()), keuze_(keuze) {}

    bool Lees()
    {
        if (n_ < 14 || std::memcmp(d_, "MThd", 4) != 0)
            return false;
        const quint32 kopLengte = qFromBigEndian<quint32>(d_ + 4);
        const quint16 soort = qFromBigEndian<quint16>(d_ + 8);
        const quint16 sporen = qFromBigEndian<quint16>(d_ + 10);
        const quint16 deling = qFromBigEndian<quint16>(d_ + 12);
        // The player knows beats only, not SMPTE frames; a tune without tracks has no notes.
        if (kopLengte != 6 || soort > 2 || sporen == 0 || (deling & 0x8000))
            return false;
        pos_ = 14;
        for (int i = 0; i < sporen; ++i)
            if (!LeesSpoor())
                return false;
        return true;
    }

private:
    const uchar* d_;
    qint64 n_;
    qint64 pos_ = 0;
    Klankbank::Keuze* keuze_;
    int lopend_ = -1; // running status, carried from event to event and track to track

    // FluidSynth's default: the tenth channel of every sixteen plays the drums.
    static constexpr int kDrumKanaal = 9;

    void Noteer(int status, int eerste, int tweede)
    {
        if (!keuze_)
            return;
        const int kanaal = status & 0x0F;
        if ((status & 0xF0) == 0xC0)
            (kanaal == kDrumKanaal ? keuze_->slagwerk : keuze_->melodisch).set(size_t(eerste & 0x7F));
        // A bank select to anything but the first bank.
        if ((status & 0xF0) == 0xB0 && (eerste == 0 || eerste == 32) && tweede != 0)
            keuze_->zeker = false;
    }

    bool Byte(int& b)
    {
        if (pos_ >= n_)
            return false;
        b = d_[pos_++];
        return true;
    }

    bool Sla(qint64 n)
    {
        if (n > n_ - pos_)
            return false;
        pos_ += n;
        return true;
    }

    // At most four bytes; the last one without its high bit.
    bool Getal(qint64& waarde)
    {
        waarde = 0;
        for (int i = 0; i < 4; ++i) {
            int b = 0;
            if (!Byte(b))
                return false;
            waarde = (waarde << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }

    bool LeesSpoor()
    {
        if (pos_ + 8 > n_ || std::memcmp(d_ + pos_, "MTrk", 4) != 0)
            return false;
        const qint64 lengte = qFromBigEndian<quint32>(d_ + pos_ + 4);
        pos_ += 8;
        const qint64 eind = pos_ + lengte;
        bool einde = false;
        while (!einde && pos_ < eind)
            if (!LeesGebeurtenis(einde))
                return false;
        // The player goes on behind the track's length, even past the end of the file: only a
        // next track would then be missing.
        pos_ = qMax(pos_, eind);
        return true;
    }

    bool LeesGebeurtenis(bool& einde)
    {
        qint64 tijd = 0;
        int status = 0;
        if (!Getal(tijd) || !Byte(status))
            return false;
        if (!(status & 0x80)) {
            if (lopend_ < 0)
                return false;
            --pos_; // a data byte: the status of the event before goes on
            status = lopend_;
        }
        lopend_ = status;
        qint64 lengte = 0;
        if (status == 0xF0) { // system exclusive
            if (keuze_)
                keuze_->zeker = false;
            return Getal(lengte) && Sla(lengte);
        }
        if (status == 0xFF) { // meta event
            int soort = 0;
            if (!Byte(soort) || !Getal(lengte) || !Sla(lengte))
                return false;
            // The player refuses these with any other length.
            switch (soort) {
            case 0x2F:
                einde = true;
                return lengte == 0;
            case 0x51:
                return lengte == 3;
            case 0x54:
                return lengte == 5;
            case 0x58:
                return lengte == 4;
            case 0x59:
                return lengte == 2;
            default:
                return true;
            }
        }
        int eerste = 0;
        int tweede = 0;
        switch (status & 0xF0) {
        case 0x80:
        case 0x90:
        case 0xA0:
        case 0xB0:
        case 0xE0:
            if (!Byte(eerste) || !Byte(tweede))
                return false;
            Noteer(status, eerste, tweede);
            return true;
        case 0xC0:
        case 0xD0:
            if (!Byte(eerste))
                return false;
            Noteer(status, eerste, 0);
            return true;
        default:
            return false; // a system message the player does not know
        }
    }
};

bool IsMidi(const QByteArray& d)
{
    return MidiLezer(d).Lees();
}

// The file's bytes when it is a MIDI file; empty otherwise (missing, no regular file, larger than
// any tune, unreadable or unplayable).
QByteArray LeesMidi(const QString& pad)
{
    if (pad.isEmpty())
        return {};
    DataBestand bestand;
    QByteArray inhoud;
    if (!bestand.LeesHeel(pad, Grenzen::kMuziekBytes, QString(), inhoud))
        return {};
    return IsMidi(inhoud) ? inhoud : QByteArray();
}


// ---- The output ----------------------------------------------------------------------------

bool OpenUitgang()
{
    if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // Debian's SDL_mixer takes SDL_SOUNDFONTS from the environment only when forced to, and
    // without a SoundFont FluidSynth cannot play a note: name ours outright.
    if (QFile::exists(QString::fromLatin1(kSoundFont)))
        Sdl().Mix_SetSoundFonts(kSoundFont);
    // Without MIDI the effects still play; the music then stays silent.
    U().midi = (Sdl().Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
    if (Sdl().Mix_OpenAudio(kFrequentie, AUDIO_S16SYS, kKanalen, kBufferFrames) != 0) {
        Sdl().Mix_Quit();
        Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// SDL_mixer keeps the number of the device it opened to itself; it is the one device of this
// program that plays.
SDL_AudioDeviceID OnsApparaat()
{
    for (SDL_AudioDeviceID id = 1; id <= 64; ++id)
        if (Sdl().SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            return id;
    return 0;
}

// With the mixer held whole. An empty driver name leaves the choice to SDL (and to
// SDL_AUDIODRIVER).
bool OpenMixer(const QByteArray& stuurprogramma)
{
    Uitgang& u = U();
    // Audio only: SDL must leave Qt's signals and events alone.
    Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A dummy from an earlier opening must not stick: the device may be back.
    if (stuurprogramma.isEmpty())
        Sdl().SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    else
        Sdl().SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, stuurprogramma.constData(), SDL_HINT_OVERRIDE);
    bool stil = false;
    if (!OpenUitgang()) {
        // No device: play on into SDL's dummy driver, which takes the samples in real time and
        // makes no sound. It overrides SDL_AUDIODRIVER from the environment.
        Sdl().SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenUitgang())
            return false;
        stil = true;
    }

    int frequentie = 0;
    Uint16 formaat = 0;
    int kanalen = 0;
    Sdl().Mix_QuerySpec(&frequentie, &formaat, &kanalen);
    const char* stuur = Sdl().SDL_GetCurrentAudioDriver();
    u.formaat = {frequentie, formaat, kanalen, kBufferFrames, QString::fromUtf8(stuur ? stuur : "")};
    Sdl().Mix_VolumeMusic(kMuziekVolume);
    Sdl().Mix_ReserveChannels(kEffectKanaal + 1);
    Sdl().Mix_ChannelFinished(&KanaalKlaar);
    u.apparaat = OnsApparaat();
    u.stil = stil;
    if (!stil)
        u.gewenst = QByteArray(stuur ? stuur : "");
    u.open = true;
    return true;
}

// With the mixer held whole; the music is already off the mixer.
void SluitMixer()
{
    Uitgang& u = U();
    if (u.open) {
        Sdl().Mix_HaltChannel(-1);
        Sdl().Mix_ChannelFinished(nullptr);
        Sdl().Mix_CloseAudio();
        Sdl().Mix_Quit();
        Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    u.open = false;
    u.stil = false;
    u.apparaat = 0;
    u.formaat = {};
}

void SluitBijEinde()
{
    Audio::Sluit();
}

void RegistreerEinde()
{
    static bool gedaan = false;
    if (gedaan)
        return;
    gedaan = true;
    // The mixer's thread must be gone before the libraries are: close with the application
    // object, or at exit when there is none. A program that ends at once closes nothing, and
    // needs not to.
    if (QCoreApplication::instance())
        qAddPostRoutine(&Audio::Sluit);
    std::atexit(&SluitBijEinde);
}

} // namespace

namespace Audio {

Klankbank::Keuze KlankKeuze(const QByteArray& midi)
{
    Klankbank::Keuze keuze;
    if (!MidiLezer(midi, &keuze).Lees())
        keuze.zeker = false;
    return keuze;
}

bool Open()
{
    {
        std::shared_lock mixer(MixerSlot(), std::defer_lock);
        // Held whole by another thread only while the worker opens a lost output afresh.
        if (!mixer.try_lock_for(kGeduld))
            return true;
        if (U().open)
            return true;
        if (U().onbruikbaar)
            return false;
    }
    std::unique_lock mixer(MixerSlot(), std::defer_lock);
    if (!mixer.try_lock_for(kGeduld))
        return true;
    Uitgang& u = U();
    if (u.open)
        return true;
    if (u.onbruikbaar)
        return false;
    if (!LaadSdl() || !OpenMixer(QByteArray())) {
        u.onbruikbaar = true;
        return false;
    }
    {
        // No sooner try the real output again than the pause after a failed try.
        Motor& m = M();
        std::lock_guard slot(m.m);
        m.volgendePoging = Klok::now() + kPauze;
    }
    RegistreerEinde();
    return true;
}

bool IsOpen()
{
    std::shared_lock mixer(MixerSlot(), std::defer_lock);
    return mixer.try_lock_for(kGeduld) && U().open;
}

void Sluit()
{
    Motor& m = M();
    {
        std::lock_guard slot(m.m);
        m.stoppen = true;
    }
    m.cv.notify_all();
    if (m.draad.joinable())
        m.draad.join();

    std::unique_lock mixer(MixerSlot());
    {
        std::lock_guard slot(m.m);
        m.stoppen = false;
        m.verzoek.reset();
        m.wachtend.reset();
        m.inBehandeling = 0;
        m.heropenen = false;
        m.volgendePoging = {};
        if (U().open) {
            LegHuidigeStil(m);
            for (Mix_Music* muziek : m.afval)
                Sdl().Mix_FreeMusic(muziek);
        }
        m.afval.clear();
    }
    SluitMixer();
    U() = Uitgang{};
}

Formaat HuidigFormaat()
{
    std::shared_lock mixer(MixerSlot(), std::defer_lock);
    return mixer.try_lock_for(kGeduld) ? U().formaat : Formaat{};
}

void SpeelEffect(const QByteArray& wav)
{
    if (wav.isEmpty() || wav.size() > INT_MAX || !Open())
        return;

    bool heropenen = false;
    {
        std::shared_lock mixer(MixerSlot(), std::defer_lock);
        if (!mixer.try_lock_for(kGeduld))
            return;
        heropenen = MoetHeropenen();
    }
    if (heropenen) {
        // The answer waits a moment for the output to come back, then goes on, heard or not.
        if (const quint64 poging = VraagHeropenen()) {
            Motor& m = M();
            std::unique_lock slot(m.m);
            m.cv.wait_for(slot, kWachtOpHeropenen, [&] { return m.pogingen >= poging; });
        }
    }

    std::shared_lock mixer(MixerSlot(), std::defer_lock);
    // While no device plays, an answer sound would only cost the pupil its length in silence.
    if (!mixer.try_lock_for(kGeduld) || !U().open || U().stil || Verloren())
        return;

    SDL_RWops* rw = Sdl().SDL_RWFromConstMem(wav.constData(), static_cast<int>(wav.size()));
    if (!rw)
        return;
    Mix_Chunk* klank = Sdl().Mix_LoadWAV_RW(rw, 1);
    if (!klank)
        return;
    if (klank->alen == 0) {
        // A sound without one whole sample. SDL_mixer 2.8 has then already let go of the buffer
        // (it shrinks it to nothing with realloc) and would free it a second time, which aborts
        // the game: only the chunk itself is ours to free.
        klank->allocated = 0;
        Sdl().Mix_FreeChunk(klank);
        return;
    }

    EffectWacht& e = E();
    {
        std::lock_guard slot(e.m);
        e.klaar = false;
    }
    if (Sdl().Mix_PlayChannel(kEffectKanaal, klank, 0) < 0) {
        Sdl().Mix_FreeChunk(klank);
        return;
    }

    using namespace std::chrono;
    const Formaat& f = U().formaat;
    const qint64 frameBytes = qMax<qint64>(1, qint64(SDL_AUDIO_BITSIZE(f.formaat) / 8) * f.kanalen);
    const qint64 perSeconde = qMax<qint64>(1, frameBytes * f.frequentie);
    const auto duur = milliseconds(qint64(klank->alen) * 1000 / perSeconde);
    const auto buffer = microseconds(qint64(f.bufferFrames) * 1000000 / qMax(1, f.frequentie));
    // An output that stops taking samples must not freeze the game: give up well after the
    // sound should have ended.
    const auto uiterlijk = steady_clock::now() + duur + 4 * buffer + seconds(2);

    bool klaar = false;
    {
        std::unique_lock slot(e.m);
        klaar = e.cv.wait_until(slot, uiterlijk, [&] { return e.klaar; });
    }
    if (klaar) {
        // The channel ends when its last sample is mixed; that buffer has yet to be played.
        std::this_thread::sleep_for(buffer);
    } else {
        Sdl().Mix_HaltChannel(kEffectKanaal);
    }
    Sdl().Mix_FreeChunk(klank);
}

} // namespace Audio

// ---- The player ----------------------------------------------------------------------------

MuziekSpeler::MuziekSpeler(QObject* ouder) : QObject(ouder) {}

MuziekSpeler::~MuziekSpeler()
{
    StopVan(this);
}

void MuziekSpeler::ZetBestand(const QString& pad)
{
    bestand_ = pad;
}

void MuziekSpeler::ZetAantalKeer(int keer)
{
    aantalKeer_ = keer;
}

int MuziekSpeler::Toestand() const
{
    Motor& m = M();
    // Never waits: while the worker holds the mixer to reopen it, the tune is in `wachtend`.
    std::shared_lock mixer(MixerSlot(), std::try_to_lock);
    const bool kan = mixer.owns_lock();
    std::lock_guard slot(m.m);
    if (m.verzoek && m.verzoek->speler == this)
        return kSpeelt;
    // Music that waits for the sound to come back is on, as far as the pupil is concerned: the
    // toggle switches it off.
    if (m.wachtend && m.wachtend->speler == this)
        return kSpeelt;
    if (kan && m.huidig && m.eigenaar == this && Sdl().Mix_PlayingMusic())
        return kSpeelt;
    return kGestopt;
}

void MuziekSpeler::Speel()
{
    // SDL_mixer's FluidSynth player resumes a halted tune where it stopped, so every play
    // starts from a freshly loaded copy.
    const QByteArray midi = LeesMidi(bestand_);
    if (midi.isEmpty() || !Audio::Open()) {
        StopVan(this);
        return;
    }
    // While the worker reopens the output, the tune is handed to it all the same.
    bool midiKan = true;
    bool heropenen = false;
    {
        std::shared_lock mixer(MixerSlot(), std::defer_lock);
        if (mixer.try_lock_for(kGeduld)) {
            midiKan = U().midi;
            heropenen = MoetHeropenen();
        }
    }
    if (!midiKan) {
        StopVan(this);
        return;
    }
    if (heropenen)
        VraagHeropenen();
    Motor& m = M();
    {
        std::lock_guard slot(m.m);
        StartWerker(m);
        // A new play takes the place of a tune that waited for the sound to come back.
        m.wachtend.reset();
        // Mix_PlayMusic counts 0 as once, like 1.
        m.verzoek = Verzoek{++m.volgnummer, midi, qMax(1, aantalKeer_), this};
    }
    m.cv.notify_all();
}

void MuziekSpeler::Stop()
{
    StopVan(this);
}
