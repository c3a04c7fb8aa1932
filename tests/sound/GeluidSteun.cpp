/*
 * Makes small MIDI and WAV sounds in memory and measures what the mixer puts out, so that sound
 * tests can check timing and level without ears. Opname names the file for SDL's disk audio
 * driver, so it has to be constructed before the audio opens. Begin then hooks Luister into the
 * mixer, which counts frames and onsets on the audio thread while the test waits on them. Einde
 * closes the audio and reads the whole file back; the final figures exist only after that. Live
 * and final onsets both come from InzetZoeker, so the two follow the same rule.
 */
#include "GeluidSteun.h"

#include "geluid/Audio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a MIDI variable-length number: seven bits a byte, highest group first, the top bit set on
// all but the last byte. The groups come out lowest first, so they are collected and then written
// backwards: 200 gives 0x48 and 0x81, stored as 81 48. Zero still takes one byte.
void Vlq(QByteArray& uit, quint32 waarde)
{
    char bytes[5];
    int n = 0;
    bytes[n++] = char(waarde & 0x7F);
    while (waarde >>= 7)
        bytes[n++] = char(0x80 | (waarde & 0x7F));
    while (n)
        uit.append(bytes[--n]);
}

void Be32(QByteArray& uit, quint32 waarde)
{
    char b[4];
    qToBigEndian(waarde, b);
    uit.append(b, 4);
}

} // namespace

// The strokes must be in order of time and at least 50 ms apart, and eindMs may not lie before the
// end of the last one: times are stored as unsigned differences, and a negative one would become
// an enormous wait. Strokes at 0 and 500 with the end at 1000 give the steps 0, 50, 450, 50 and
// 450.
QByteArray MaakMidi(const QList<Slag>& slagen, int eindMs)
{
    constexpr int kNoot = 72;
    constexpr int kDuur = 50;
    QByteArray spoor;
    Vlq(spoor, 0);
    spoor.append("\xFF\x51\x03\x0F\x42\x40", 6); // a quarter note lasts a second: 1 tick = 1 ms
    Vlq(spoor, 0);
    spoor.append("\xC0\x73", 2); // wood block: a short, dry stroke
    int nu = 0;
    for (const Slag& s : slagen) {
        Vlq(spoor, quint32(s.ms - nu));
        spoor.append(char(0x90)).append(char(kNoot)).append(char(s.sterkte));
        Vlq(spoor, kDuur);
        spoor.append(char(0x80)).append(char(kNoot)).append(char(0));
        nu = s.ms + kDuur;
    }
    Vlq(spoor, quint32(eindMs - nu));
    // The length is passed because the event contains a zero byte, at which a plain string would
    // stop.
    spoor.append("\xFF\x2F\x00", 3);

    QByteArray midi("MThd");
    Be32(midi, 6);
    midi.append("\x00\x00\x00\x01\x03\xE8", 6); // format 0, one track, 1000 ticks a quarter
    midi.append("MTrk");
    // The header states the track's size in bytes, so the track has to be complete before this
    // point.
    Be32(midi, quint32(spoor.size()));
    return midi + spoor;
}

// ---- Onsets ---------------------------------------------------------------------------------

InzetZoeker::InzetZoeker(int frequentie, int kanalen) : kanalen_(kanalen), vensterFrames_(frequentie / 100) {}

// The peak and the fill of the current window survive between calls, so the size of the pieces
// does not affect the result. A window is 10 ms, 441 frames at 44100 Hz; an unfinished one at the
// end is not judged.
void InzetZoeker::Voeg(const qint16* samples, qint64 frames)
{
    for (qint64 f = 0; f < frames; ++f) {
        for (int k = 0; k < kanalen_; ++k)
            piek_ = std::max(piek_, std::abs(int(samples[f * kanalen_ + k])));
        if (++inVenster_ == vensterFrames_)
            SluitVenster();
    }
}

void InzetZoeker::SluitVenster()
{
    // A stroke rises at least threefold within 20 ms over a clear floor; its level is the
    // highest of its first two windows.
    const int vloer = std::max(vorige_[0], 100);
    // The window right after an onset may still raise its level, since a stroke can begin late in
    // its first window.
    if (venster_ - laatsteInzetVenster_ == 1 && !inzetten.isEmpty())
        inzetten.last().piek = std::max(inzetten.last().piek, piek_);
    // The comparison is with the window two back: after 200 there, 600 is an onset and 599 is not.
    // At least six windows must separate two onsets, so the ringing of one stroke is not counted
    // twice. The position is the start of the window, exact to 10 ms.
    if (piek_ >= 300 && piek_ >= 3 * vloer && venster_ - laatsteInzetVenster_ > 5) {
        inzetten.append({venster_ * vensterFrames_, piek_});
        laatsteInzetVenster_ = venster_;
    }
    vorige_[0] = vorige_[1];
    vorige_[1] = piek_;
    piek_ = 0;
    inVenster_ = 0;
    ++venster_;
}

// ---- Recording ------------------------------------------------------------------------------

Opname::Opname(Tempo tempo)
{
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(BestandPad()));
    // Without a delay of its own the driver waits a buffer's time after every buffer.
    if (tempo == Tempo::Vrij)
        qputenv("SDL_DISKAUDIODELAY", "0");
    else
        qunsetenv("SDL_DISKAUDIODELAY");
}

// The mixer holds a bare pointer to this object, so it must be unhooked before the object goes.
Opname::~Opname()
{
    if (luistert_)
        Mix_SetPostMix(nullptr, nullptr);
}

bool Opname::Begin()
{
    if (!Audio::Open())
        return false;
    const Audio::Formaat f = Audio::HuidigFormaat();
    // Luister takes four bytes as one frame, which is true only for 16-bit stereo.
    if (f.formaat != AUDIO_S16SYS || f.kanalen != 2)
        return false;
    Mix_SetPostMix(&Opname::Luister, this);
    luistert_ = true;
    return true;
}

void Opname::Luister(void* zelf, unsigned char* stroom, int lengte)
{
    auto* o = static_cast<Opname*>(zelf);
    const auto* s = reinterpret_cast<const qint16*>(stroom);
    const qint64 n = lengte / 4;
    qint64 geluid = 0;
    const qint64 begin = o->frames_;
    for (qint64 f = 0; f < n; ++f) {
        if (s[2 * f] != 0 || s[2 * f + 1] != 0) {
            if (o->eersteGeluidLive_ < 0)
                o->eersteGeluidLive_ = begin + f;
            ++geluid;
        }
    }
    // The mixer lock is ours while it calls us, so the channel starts with the next buffer.
    if (o->klaar_ && o->eersteGeluidLive_ >= 0 && begin + n >= o->eersteGeluidLive_ + o->klaarNa_) {
        // With the first sound at frame 1000, a wait of 4410 and buffers of 1024 frames, this
        // happens in the buffer that ends at 6144, the first end past 5410, and effectBegin_
        // becomes 6144. There is one attempt: klaar_ is cleared even when no channel could play
        // it.
        if (Mix_PlayChannel(o->klaarKanaal_, o->klaar_, 0) >= 0)
            o->effectBegin_ = begin + n;
        o->klaar_ = nullptr;
    }
    {
        // Inzetten() reads the same list from the test's thread, and an append may move its
        // storage.
        std::lock_guard slot(o->slot_);
        o->live_.Voeg(s, n);
    }
    o->nietStil_ += geluid;
    o->frames_ += n;
}

void Opname::ZetKlaar(Mix_Chunk* klank, int kanaal, qint64 naEersteGeluid)
{
    klaar_ = klank;
    klaarKanaal_ = kanaal;
    klaarNa_ = naEersteGeluid;
}

int Opname::Inzetten() const
{
    std::lock_guard slot(slot_);
    return int(live_.inzetten.size());
}

// The condition is tried before the clock, so one that already holds succeeds even with ms at 0.
bool Opname::WachtTot(const std::function<bool()>& voorwaarde, int ms)
{
    QElapsedTimer klok;
    klok.start();
    while (!voorwaarde()) {
        if (klok.elapsed() > ms)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Time is counted in frames mixed, not by the clock: half a second is 22050 frames, however fast
// the driver runs. It needs Begin first, since Luister is what advances frames_.
bool Opname::WachtAudio(double seconden)
{
    const qint64 doel = frames_ + qint64(seconden * 44100);
    return WachtTot([&] { return frames_ >= doel; });
}

void Opname::Einde()
{
    if (luistert_) {
        Mix_SetPostMix(nullptr, nullptr);
        luistert_ = false;
    }
    // The format is asked for before closing, and the file is read after it, when the driver has
    // finished writing.
    const Audio::Formaat f = Audio::HuidigFormaat();
    Audio::Sluit();
    frequentie = f.frequentie;
    kanalen = f.kanalen;

    QFile bestand(BestandPad());
    if (!bestand.open(QIODevice::ReadOnly))
        return; // the output was never opened: nothing was heard
    if (f.formaat != AUDIO_S16SYS || f.kanalen != 2)
        qFatal("the output was opened as %x with %d channels", f.formaat, f.kanalen);

    InzetZoeker zoeker(f.frequentie, f.kanalen);
    // Ten seconds from the first sound are kept as samples; the figures cover the whole recording.
    const qint64 bewaar = qint64(f.frequentie) * 10;
    QVector<qint16> blok(256 * 1024);
    for (;;) {
        const qint64 gelezen = bestand.read(reinterpret_cast<char*>(blok.data()), blok.size() * 2);
        // A read error gives -1, which divides to 0 and ends the loop just as the end of the file
        // does.
        const qint64 n = gelezen / 4;
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const qint16 l = blok[2 * i], r = blok[2 * i + 1];
            const qint64 frame = frames + i;
            if (l != 0 || r != 0) {
                ++nietStil;
                if (eersteGeluid < 0)
                    eersteGeluid = frame;
                laatsteGeluid = frame;
            }
            // Before the first sound this is -1, so leading silence falls outside a stretch that
            // starts at 0 or later.
            const qint64 naEerste = eersteGeluid >= 0 ? frame - eersteGeluid : -1;
            const bool inStuk = naEerste >= stukVan_ && naEerste < stukVan_ + stukLengte_;
            for (const qint16 s : {l, r}) {
                if (inStuk)
                    stukKwadraten_ += double(s) * double(s);
                const int grootte = std::abs(int(s));
                if (grootte >= 32767)
                    ++volleSchaal;
                somKwadraten += double(s) * double(s);
                if (grootte > piek) {
                    piek = grootte;
                    piekFrame = frame;
                }
            }
            if (eersteGeluid >= 0 && frame - eersteGeluid < bewaar)
                vanafEersteGeluid << l << r;
        }
        zoeker.Voeg(blok.constData(), n);
        frames += n;
    }
    inzetten = zoeker.inzetten;
}

// The average runs from the first to the last sounding frame: silence around the sound is left
// out, pauses within it count. The factor two is for the two samples in a frame.
double Opname::RmsDbfs() const
{
    const qint64 klinkend = laatsteGeluid - eersteGeluid + 1;
    return eersteGeluid >= 0 ? Dbfs(std::sqrt(somKwadraten / double(2 * klinkend))) : Dbfs(0);
}

// Divides by the full length asked for, so if the recording ends earlier the rest counts as
// silence.
double Opname::StukRmsDbfs() const
{
    return stukLengte_ > 0 ? Dbfs(std::sqrt(stukKwadraten_ / double(2 * stukLengte_))) : Dbfs(0);
}

// 32768 is 0 dB and half of that about -6.02. Zero has no logarithm, so silence gets -200.
double Dbfs(double niveau)
{
    return niveau > 0 ? 20.0 * std::log10(niveau / 32768.0) : -200.0;
}

// ---- Files ----------------------------------------------------------------------------------

QVector<qint16> WavSamples(const QByteArray& wav)
{
    QVector<qint16> samples;
    // Skips the RIFF header; from there each chunk is a four-byte name, a four-byte length and its
    // body.
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const quint32 lengte = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        if (wav.mid(pos, 4) == "data") {
            // The stated length is cut to the bytes really present, and an odd last byte is
            // dropped.
            const qsizetype n = std::min<qsizetype>(lengte, wav.size() - pos - 8) / 2;
            for (qsizetype i = 0; i < n; ++i)
                samples << qFromLittleEndian<qint16>(wav.constData() + pos + 8 + 2 * i);
            break;
        }
        // Chunk bodies are padded to an even size: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + lengte + (lengte & 1);
    }
    return samples;
}

bool MaakVijandig(Vijandig soort, const QString& pad)
{
    switch (soort) {
    case Vijandig::Fifo:
        // Opening a pipe to read waits until someone writes to it. mkfifo fails if the path
        // already exists.
        return ::mkfifo(QFile::encodeName(pad).constData(), 0644) == 0;
    case Vijandig::Rommel: {
        QByteArray rommel(4096, '\0');
        // A fixed pattern, starting 13, 151, so every run gets the same garbage.
        for (int i = 0; i < rommel.size(); ++i)
            rommel[i] = char((i * 7919 + 13) % 251);
        QFile f(pad);
        return f.open(QIODevice::WriteOnly) && f.write(rommel) == rommel.size();
    }
    }
    return false;
}

// To be called from a test's _data function, as it adds to the table being filled there.
void VijandigeRijen()
{
    QTest::addColumn<Vijandig>("soort");
    // Every kind of file that the shared reader turns away gives it the same failure
    // (tst_databestand tries them all); the pipe stands for them here, as the one that could
    // hold the game up.
    QTest::newRow("a named pipe") << Vijandig::Fifo;
    QTest::newRow("garbage") << Vijandig::Rommel;
}

QByteArray MaakWav(const QVector<qint16>& samples)
{
    auto le32 = [](QByteArray& uit, quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        uit.append(b, 4);
    };
    auto le16 = [](QByteArray& uit, quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        uit.append(b, 2);
    };
    const quint32 data = quint32(samples.size()) * 2;
    QByteArray wav("RIFF");
    // The RIFF length leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data header make 36. Three samples give 42 in a file of 50 bytes.
    le32(wav, 36 + data);
    wav.append("WAVEfmt ");
    le32(wav, 16);
    le16(wav, 1); // PCM
    le16(wav, 1); // mono
    le32(wav, 44100);
    le32(wav, 44100 * 2);
    le16(wav, 2);
    le16(wav, 16);
    wav.append("data");
    le32(wav, data);
    for (const qint16 s : samples)
        le16(wav, quint16(s));
    return wav;
}

QVector<qint16> Sinus(double hertz, int ms, int sterkte)
{
    const int n = 44100 * ms / 1000;
    const int rand = 44100 * 5 / 1000;
    QVector<qint16> samples(n);
    for (int i = 0; i < n; ++i) {
        // The tone swells over the first 220 samples and fades over the last 220, so it starts and
        // stops without a click; sample 110 is at half strength. Tones shorter than 10 ms never
        // reach full strength.
        const double omhulling = std::min({1.0, double(i) / rand, double(n - 1 - i) / rand});
        samples[i] = qint16(std::lround(sterkte * omhulling * std::sin(2 * M_PI * hertz * i / 44100.0)));
    }
    return samples;
}

void SchrijfDeuntje(const QString& huidigeMap, const QString& naam, const QByteArray& inhoud)
{
    // An existing folder is fine; if it cannot be made, opening the file below fails and stops the
    // run.
    QDir(huidigeMap).mkpath(QStringLiteral("Geluid"));
    QFile f(QDir(huidigeMap).filePath(QStringLiteral("Geluid/") + naam));
    if (!f.open(QIODevice::WriteOnly) || f.write(inhoud) != inhoud.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
}
