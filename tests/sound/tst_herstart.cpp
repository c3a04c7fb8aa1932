// The sound comes back after the sound server went away: a real PulseAudio server with a null
// sink, whose monitor parec records, is killed in the middle of the sounds and started again.
// While it is away the game stays silent and never waits; once it is back, the next answer sound
// is heard, and music that was on plays again by itself.
#include "GeluidSteun.h"
#include "toolkit/Audio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <functional>

namespace {

constexpr int kDrempel = 2000; // a sample above this on the monitor is our sound
constexpr int kFrameBytes = 4; // s16le, two channels

// True when a server listens on the Unix socket at `pad`.
bool NeemtAan(const QString& pad)
{
    const QByteArray naam = QFile::encodeName(pad);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    if (size_t(naam.size()) >= sizeof adres.sun_path)
        return false;
    std::memcpy(adres.sun_path, naam.constData(), size_t(naam.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    const bool ja = ::connect(s, reinterpret_cast<const sockaddr*>(&adres), sizeof adres) == 0;
    ::close(s);
    return ja;
}

// A PulseAudio server of our own, in a folder of the test: a null sink "proef" and a socket
// that any client may use. -n loads nothing of the system's configuration, so it runs the
// same as root and as a user, without a session bus.
class Server {
public:
    explicit Server(const QString& map) : map_(map)
    {
        QDir().mkpath(map_ + QStringLiteral("/thuis"));
        QDir().mkpath(map_ + QStringLiteral("/run"));
        QFile::setPermissions(map_ + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~Server() { Dood(); }

    QString Socket() const { return map_ + QStringLiteral("/native"); }
    QString Adres() const { return QStringLiteral("unix:") + Socket(); }

    // Starts it and waits until it takes connections.
    bool Start()
    {
        QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
        omgeving.insert(QStringLiteral("HOME"), map_ + QStringLiteral("/thuis"));
        omgeving.insert(QStringLiteral("XDG_RUNTIME_DIR"), map_ + QStringLiteral("/run"));
        omgeving.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        proces_.setProcessEnvironment(omgeving);
        proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proces_.setStandardOutputFile(QProcess::nullDevice());
        proces_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                       QStringLiteral("--log-level=error"), QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                       QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=proef rate=44100 channels=2"),
                       QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + Socket()});
        if (!proces_.waitForStarted(10000))
            return false;
        // The socket comes after the sink: once it answers, the sink is there.
        return Opname::WachtTot([&] {
            if (proces_.state() != QProcess::Running)
                return false;
            return NeemtAan(Socket());
        });
    }

    // Kills it outright, as a crash would, and waits until it is gone.
    void Dood()
    {
        if (proces_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(proces_.processId()), SIGKILL);
        proces_.waitForFinished(10000);
    }

private:
    QString map_;
    QProcess proces_;
};

// parec on the sink's monitor, writing raw samples into a file that the test reads while the
// game's own thread is busy playing.
class Monitor {
public:
    Monitor(const QString& adres, const QString& bestand) : bestand_(bestand)
    {
        proces_.setStandardOutputFile(bestand_);
        proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proces_.start(QStringLiteral("parec"),
                      {QStringLiteral("--server=") + adres, QStringLiteral("--device=proef.monitor"), QStringLiteral("--raw"),
                       QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                       QStringLiteral("--latency-msec=20")});
    }
    ~Monitor()
    {
        if (proces_.state() != QProcess::NotRunning) {
            proces_.kill();
            proces_.waitForFinished(10000);
        }
    }
    bool Loopt() { return proces_.waitForStarted(10000) && proces_.state() == QProcess::Running; }
    // parec ends by itself when its server dies.
    bool WachtEinde() { return proces_.waitForFinished(10000); }

    qint64 Frames() const { return QFileInfo(bestand_).size() / kFrameBytes; }
    // The largest sample from frame `van` on.
    int Piek(qint64 van = 0) const
    {
        QFile f(bestand_);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(van * kFrameBytes))
            return 0;
        const QByteArray d = f.readAll();
        const auto* s = reinterpret_cast<const qint16*>(d.constData());
        int piek = 0;
        for (qsizetype i = 0; i < d.size() / 2; ++i)
            piek = qMax(piek, qAbs(int(s[i])));
        return piek;
    }

private:
    QString bestand_;
    QProcess proces_;
};

// Three seconds of a tone: played, it keeps the game waiting that long.
QByteArray LangGeluid()
{
    return MaakWav(Sinus(440, 3000, 8000));
}

// A loud stroke every 0.2 s for 20 s.
QByteArray LangDeuntje()
{
    QList<Slag> slagen;
    for (int ms = 0; ms < 20000; ms += 200)
        slagen.append({ms, kLuid});
    return MaakMidi(slagen, 20000);
}

// Milliseconds that `doe` took.
qint64 Duur(const std::function<void()>& doe)
{
    QElapsedTimer klok;
    klok.start();
    doe();
    return klok.elapsed();
}

} // namespace

class TstHerstart : public QObject {
    Q_OBJECT

    QTemporaryDir map_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<Monitor> monitor_;
    int opnames_ = 0;

    // A fresh recording of the monitor, from now on.
    bool NieuweOpname()
    {
        monitor_.reset();
        monitor_ = std::make_unique<Monitor>(server_->Adres(), map_.filePath(QStringLiteral("opname%1.raw").arg(++opnames_)));
        return monitor_->Loopt();
    }

    // Kills the server; the recording ends with it.
    void ServerWeg()
    {
        server_->Dood();
        QVERIFY(monitor_->WachtEinde());
    }

    void ServerTerug()
    {
        QVERIFY(server_->Start());
        QVERIFY(NieuweOpname());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty(), "pulseaudio is not installed");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty(), "parec is not installed");
        QVERIFY(map_.isValid());
        server_ = std::make_unique<Server>(map_.filePath(QStringLiteral("server")));
        // The game's SDL talks to our server and to nothing else.
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        qputenv("PULSE_SERVER", server_->Adres().toUtf8());
    }

    void init()
    {
        QVERIFY(server_->Start());
        QVERIFY(NieuweOpname());
        QVERIFY(Audio::Open());
        QCOMPARE(Audio::HuidigFormaat().stuurprogramma, QStringLiteral("pulseaudio"));
    }

    void cleanup()
    {
        Audio::Sluit();
        monitor_.reset();
        server_->Dood();
    }

    // Answer sounds: heard before, returned at once while the server is away, heard again
    // after it is back.
    void effectNaHerstart()
    {
        const QByteArray geluid = LangGeluid();
        Audio::SpeelEffect(geluid);
        QVERIFY(Opname::WachtTot([&] { return monitor_->Piek() > kDrempel; }, 10000));

        ServerWeg();
        // SDL sees the connection go within moments; from then on every answer sound returns
        // at once instead of playing its three seconds into nothing.
        QVERIFY(Opname::WachtTot([&] { return Duur([&] { Audio::SpeelEffect(geluid); }) < 1000; }, 30000));
        for (int i = 0; i < 3; ++i) {
            const qint64 ms = Duur([&] { Audio::SpeelEffect(geluid); });
            QVERIFY2(ms < 1000, qPrintable(QStringLiteral("an answer sound with the server away took %1 ms").arg(ms)));
        }

        ServerTerug();
        // Nothing plays by itself on the new server.
        QVERIFY(Opname::WachtTot([&] { return monitor_->Frames() >= 44100 / 2; }));
        QCOMPARE(monitor_->Piek(), 0);

        // The next answer sound opens the output afresh. One that comes within the pause after
        // the last try while the server was away is still silent, so the pupil's next answers
        // are played until one is heard.
        int gespeeld = 0;
        QVERIFY(Opname::WachtTot([&] {
            ++gespeeld;
            Audio::SpeelEffect(geluid);
            return monitor_->Piek() > kDrempel;
        }, 30000));
        QVERIFY2(gespeeld <= 2, qPrintable(QStringLiteral("heard only after %1 answers").arg(gespeeld)));
        QCOMPARE(Audio::HuidigFormaat().stuurprogramma, QStringLiteral("pulseaudio"));
    }

    // Music that was on when the server went away counts as playing while it is away, and
    // plays again by itself once the server is back, without any other sound to bring it.
    void muziekNaHerstart()
    {
        const QString pad = map_.filePath(QStringLiteral("lang.mid"));
        {
            QFile f(pad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(LangDeuntje());
        }
        MuziekSpeler speler;
        speler.ZetBestand(pad);
        speler.ZetAantalKeer(20);
        speler.Speel();
        QVERIFY(Opname::WachtTot([&] { return monitor_->Piek() > kDrempel; }));

        ServerWeg();
        // The game's thread never waits on the lost output: asking the player stays instant.
        qint64 langst = 0;
        const auto Vraag = [&] {
            int toestand = MuziekSpeler::kGestopt;
            langst = qMax(langst, Duur([&] { toestand = speler.Toestand(); }));
            return toestand;
        };
        QElapsedTimer weg;
        weg.start();
        QVERIFY(Opname::WachtTot([&] { return Vraag() == MuziekSpeler::kSpeelt && weg.elapsed() > 3000; }));

        ServerTerug();
        bool gestoptTussendoor = false;
        QVERIFY(Opname::WachtTot([&] {
            gestoptTussendoor = gestoptTussendoor || Vraag() == MuziekSpeler::kGestopt;
            return monitor_->Piek() > kDrempel;
        }, 30000));
        QVERIFY2(!gestoptTussendoor, "the music counted as stopped before it came back");
        QVERIFY2(langst < 300, qPrintable(QStringLiteral("asking the player took %1 ms").arg(langst)));

        // And the toggle still stops it: the recording falls silent.
        speler.Stop();
        QCOMPARE(speler.Toestand(), MuziekSpeler::kGestopt);
        const qint64 gestopt = monitor_->Frames();
        QVERIFY(Opname::WachtTot([&] {
            const qint64 nu = monitor_->Frames();
            return nu > gestopt + 44100 && monitor_->Piek(nu - 44100 / 2) == 0;
        }));
    }
};

QTEST_MAIN(TstHerstart)
#include "tst_herstart.moc"
