// The sound comes back after the sound server went away: a real PulseAudio server with a null
// sink, whose monitor parec records, is killed in the middle of the sounds and started again.
// While it is away the game stays silent and never waits; once it is back, the next answer sound
// is heard, and music that was on plays again by itself.
#include "GeluidSteun.h"
#include "geluid/Audio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <set>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kDrempel = 2000; // a sample above this on the monitor is our sound
constexpr int kFrameBytes = 4; // s16le, two channels

// How long one test function, with its init and cleanup, may take before the test gives up on
// itself: a few times what it takes on a busy machine, and far below ctest's limit.
constexpr auto kPerFunctie = std::chrono::seconds(90);

// The servers and recorders of this test are its own: they end with it, however it ends. Each
// runs in a process group of its own, which the test kills whole; and the kernel kills each one
// when the test process dies, also by a SIGKILL that leaves no code of ours to run.
void EigenGroep(QProcess& p)
{
    const pid_t ouder = ::getpid();
    p.setChildProcessModifier([ouder] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have died between the fork and the line above.
        if (::getppid() != ouder)
            ::_exit(127);
    });
}

// Ends a test that hangs (a wait without a bound inside a library, a thread that will not join)
// after kPerFunctie, with its process groups, instead of leaving it to ctest's timeout; and has
// the groups killed when the test process is killed.
class Waakhond {
public:
    static Waakhond& Een()
    {
        // Never destroyed: it keeps watch through the end of the process too, where the sound
        // output is closed.
        static Waakhond* w = new Waakhond;
        return *w;
    }
    void Zet(const char* waar)
    {
        std::lock_guard slot(m_);
        waar_ = waar;
        tot_ = std::chrono::steady_clock::now() + kPerFunctie;
        cv_.notify_all();
    }
    void Volg(pid_t groep)
    {
        std::lock_guard slot(m_);
        groepen_.insert(groep);
        Meld(groep);
    }
    void Vergeet(pid_t groep)
    {
        std::lock_guard slot(m_);
        groepen_.erase(groep);
        Meld(-groep);
    }

private:
    Waakhond()
    {
        // A test killed outright runs no code of its own any more, and the kernel's parent-death
        // signal reaches only its own children. So a watcher, forked now, learns the groups
        // through a pipe and kills them once the pipe closes, which it does when the test is
        // gone, however it went.
        int pijp[2];
        if (::pipe2(pijp, O_CLOEXEC) == 0) {
            const pid_t wachter = ::fork();
            if (wachter == 0)
                Nablijver(pijp[0], pijp[1]);
            ::close(pijp[0]);
            if (wachter > 0)
                schrijf_ = pijp[1];
            else
                ::close(pijp[1]);
        }
        std::thread([this] { Waak(); }).detach();
    }
    // In the forked watcher: only calls that are safe after a fork of a process with threads.
    [[noreturn]] static void Nablijver(int lees, int schrijf)
    {
        ::close(schrijf);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != lees)
                ::close(fd);
        pid_t groepen[256] = {};
        int n = 0;
        for (;;) {
            pid_t g = 0;
            const ssize_t r = ::read(lees, &g, sizeof g);
            if (r < 0 && errno == EINTR)
                continue;
            if (r != sizeof g)
                break;
            if (g > 0 && n < 256)
                groepen[n++] = g;
            for (int i = 0; g < 0 && i < n; ++i)
                if (groepen[i] == -g)
                    groepen[i] = 0; // ended by the test: its number may come back for another
        }
        for (int i = 0; i < n; ++i)
            if (groepen[i] > 0)
                ::kill(-groepen[i], SIGKILL);
        ::_exit(0);
    }
    void Meld(pid_t g)
    {
        if (schrijf_ >= 0 && ::write(schrijf_, &g, sizeof g) != sizeof g)
            std::fprintf(stderr, "tst_herstart: the watcher of the processes did not hear of %d\n", int(g));
    }
    void Waak()
    {
        std::unique_lock slot(m_);
        for (;;) {
            const auto tot = tot_;
            if (cv_.wait_until(slot, tot, [&] { return tot_ != tot; }))
                continue;
            std::fprintf(stderr, "tst_herstart: %s has not ended after %lld s; the test ends here\n", waar_,
                         static_cast<long long>(kPerFunctie.count()));
            for (const pid_t groep : groepen_)
                ::kill(-groep, SIGKILL);
            std::fflush(stderr);
            ::_exit(3);
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::set<pid_t> groepen_;
    const char* waar_ = "the start";
    std::chrono::steady_clock::time_point tot_ = std::chrono::steady_clock::now() + kPerFunctie;
    int schrijf_ = -1;
};

// A child of the test in its own group, watched by the watchdog while it runs.
class Kind {
public:
    Kind() { EigenGroep(proces_); }
    ~Kind() { Dood(); }
    QProcess& Proces() { return proces_; }

    bool Start(const QString& programma, const QStringList& argumenten)
    {
        proces_.start(programma, argumenten);
        if (!proces_.waitForStarted(10000))
            return false;
        groep_ = static_cast<pid_t>(proces_.processId());
        Waakhond::Een().Volg(groep_);
        return true;
    }
    bool Loopt() const { return proces_.state() == QProcess::Running; }
    // Waits until it ends by itself; false after `ms`.
    bool WachtEinde(int ms) { return proces_.state() == QProcess::NotRunning || proces_.waitForFinished(ms); }

    // Kills the whole group outright, as a crash would, and waits until the child is gone.
    void Dood()
    {
        if (groep_ > 0) {
            ::kill(-groep_, SIGKILL);
            Waakhond::Een().Vergeet(groep_);
            groep_ = 0;
        }
        if (proces_.state() != QProcess::NotRunning)
            proces_.waitForFinished(10000);
    }

private:
    QProcess proces_;
    pid_t groep_ = 0;
};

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
// same as root and as a user, without a session bus. Each start logs into a file of its own,
// shown when a test fails.
class Server {
public:
    explicit Server(const QString& map) : map_(map)
    {
        QDir().mkpath(map_ + QStringLiteral("/thuis"));
        QDir().mkpath(map_ + QStringLiteral("/run"));
        QFile::setPermissions(map_ + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Socket() const { return map_ + QStringLiteral("/native"); }
    QString Adres() const { return QStringLiteral("unix:") + Socket(); }
    QString Log() const { return map_ + QStringLiteral("/log%1.txt").arg(starts_); }

    // Starts it and waits until it takes connections.
    bool Start()
    {
        proces_ = std::make_unique<Kind>();
        QProcess& p = proces_->Proces();
        QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
        omgeving.insert(QStringLiteral("HOME"), map_ + QStringLiteral("/thuis"));
        omgeving.insert(QStringLiteral("XDG_RUNTIME_DIR"), map_ + QStringLiteral("/run"));
        omgeving.insert(QStringLiteral("XDG_CONFIG_HOME"), map_ + QStringLiteral("/thuis/.config"));
        omgeving.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        omgeving.remove(QStringLiteral("PULSE_SERVER"));
        p.setProcessEnvironment(omgeving);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        ++starts_;
        QFile::remove(Log());
        if (!proces_->Start(QStringLiteral("pulseaudio"),
                            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                             QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                             QStringLiteral("--log-level=info"), QStringLiteral("--log-target=file:") + Log(),
                             QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                             QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=proef rate=44100 channels=2"),
                             QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + Socket()}))
            return false;
        // The socket comes after the sink: once it answers, the sink is there.
        return Opname::WachtTot([&] { return proces_->Loopt() && NeemtAan(Socket()); });
    }

    // Kills it outright, as a crash would, and waits until it is gone.
    void Dood() { proces_.reset(); }

    // What the server of the last start wrote into its log.
    QByteArray LogTekst() const
    {
        QFile f(Log());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no log)");
    }

private:
    QString map_;
    int starts_ = 0;
    std::unique_ptr<Kind> proces_;
};

// parec on the sink's monitor, writing raw samples into a file that the test reads while the
// game's own thread is busy playing.
class Monitor {
public:
    Monitor(const QString& adres, const QString& bestand) : bestand_(bestand)
    {
        QProcess& p = proces_.Proces();
        p.setStandardOutputFile(bestand_);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gestart_ = proces_.Start(QStringLiteral("parec"),
                                 {QStringLiteral("--server=") + adres, QStringLiteral("--device=proef.monitor"), QStringLiteral("--raw"),
                                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                                  QStringLiteral("--latency-msec=20")});
    }
    bool Loopt() const { return gestart_ && proces_.Loopt(); }
    // parec ends by itself when its server dies.
    bool WachtEinde() { return proces_.WachtEinde(10000); }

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
    Kind proces_;
    bool gestart_ = false;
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
    bool ServerWeg()
    {
        server_->Dood();
        return monitor_->WachtEinde();
    }

    bool ServerTerug() { return server_->Start() && NieuweOpname(); }

private slots:
    void initTestCase()
    {
        Waakhond::Een().Zet("initTestCase");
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
        Waakhond::Een().Zet(QTest::currentTestFunction());
        QVERIFY(server_->Start());
        QVERIFY(NieuweOpname());
        QVERIFY(Audio::Open());
        QCOMPARE(Audio::HuidigFormaat().stuurprogramma, QStringLiteral("pulseaudio"));
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            qWarning("the log of the last sound server:\n%s", server_->LogTekst().constData());
        Audio::Sluit();
        monitor_.reset();
        server_->Dood();
    }

    void cleanupTestCase()
    {
        // What is left is closing the sound at the end of the process.
        Waakhond::Een().Zet("the end of the test");
        monitor_.reset();
        server_.reset();
    }

    // Answer sounds: heard before, returned at once while the server is away, heard again
    // after it is back.
    void effectNaHerstart()
    {
        const QByteArray geluid = LangGeluid();
        Audio::SpeelEffect(geluid);
        QVERIFY(Opname::WachtTot([&] { return monitor_->Piek() > kDrempel; }, 10000));

        QVERIFY(ServerWeg());
        // The output notices the connection go, and the answer sounds go on into nothing
        // instead of waiting for the server. (How long an answer sound then takes is measured in
        // bench/, not asserted here.)
        QVERIFY2(Opname::WachtTot([&] {
            Audio::SpeelEffect(geluid);
            return Audio::HuidigFormaat().stuurprogramma == QStringLiteral("dummy");
        }, 30000), "the output did not notice that the server went away");
        for (int i = 0; i < 3; ++i)
            Audio::SpeelEffect(geluid);

        QVERIFY(ServerTerug());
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
        qInfo("heard after %d answers", gespeeld);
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

        QVERIFY(ServerWeg());
        // The game's thread never waits on the lost output: asking the player stays instant.
        qint64 langst = 0;
        bool gestoptTussendoor = false;
        const auto Vraag = [&] {
            int toestand = MuziekSpeler::kGestopt;
            langst = qMax(langst, Duur([&] { toestand = speler.Toestand(); }));
            gestoptTussendoor = gestoptTussendoor || toestand == MuziekSpeler::kGestopt;
            return toestand;
        };
        // The output notices the loss and, with no server to go to, goes on on the silent
        // driver: the music now waits for the sound to come back, and counts as playing.
        QVERIFY2(Opname::WachtTot([&] {
            Vraag();
            return Audio::HuidigFormaat().stuurprogramma == QStringLiteral("dummy");
        }), "the output did not notice that the server went away: SDL still has the device as playing");
        QCOMPARE(Vraag(), MuziekSpeler::kSpeelt);

        QVERIFY(ServerTerug());
        QVERIFY(Opname::WachtTot([&] {
            Vraag();
            return monitor_->Piek() > kDrempel;
        }, 30000));
        QVERIFY2(!gestoptTussendoor, "the music counted as stopped before it came back");
        // Asking the player never waits for the server (a wait for ever would end this test by
        // its watchdog); how long it took is told, not judged.
        qInfo("asking the player took at most %lld ms", static_cast<long long>(langst));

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
