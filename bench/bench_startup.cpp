// Start-up time of the game against a bare Qt window. Both programs are started in turn, N times
// each, on one virtual X display of our own, and timed from the moment they are started until
// their first window is mapped, and until that window shows its final picture. Then the resident
// memory of the game with its main screen open and the music playing.
//
//   bench_startup [-n RUNS] [HUTSEL BARE_WINDOW]
//
// Nothing in the programs is changed for this: everything is seen from outside, through the X
// server. The game runs in its own program folder (its tunes are there) with SDL's disk audio
// driver, so the music plays without a sound card.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double Nu()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

[[noreturn]] void Stop(const std::string& waarom)
{
    std::fprintf(stderr, "bench_startup: %s\n", waarom.c_str());
    std::exit(1);
}

// Windows of the programs come and go while we look at them; their errors are expected.
int NegeerFout(Display*, XErrorEvent*)
{
    return 0;
}

struct Xvfb {
    pid_t pid = 0;
    std::string display;
};

Xvfb StartXvfb()
{
    int buis[2];
    if (pipe(buis) != 0)
        Stop("no pipe");
    const std::string fd = std::to_string(buis[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-br"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_addclose(&acties, buis[0]);
    posix_spawn_file_actions_addopen(&acties, 2, "/dev/null", O_WRONLY, 0);
    Xvfb x;
    if (posix_spawnp(&x.pid, "Xvfb", &acties, nullptr, argv.data(), environ) != 0)
        Stop("cannot start Xvfb (Debian: xvfb)");
    posix_spawn_file_actions_destroy(&acties);
    close(buis[1]);
    std::string nummer;
    char c;
    pollfd p{buis[0], POLLIN, 0};
    while (poll(&p, 1, 15000) > 0 && read(buis[0], &c, 1) == 1 && c != '\n')
        nummer += c;
    close(buis[0]);
    if (nummer.empty())
        Stop("Xvfb did not tell its display");
    x.display = ":" + nummer;
    return x;
}

struct Omgeving {
    std::string display;
    std::vector<std::string> extra;
};

pid_t Start(const std::string& programma, const std::string& map, const Omgeving& o)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(s);
    }
    env.push_back("DISPLAY=" + o.display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.insert(env.end(), o.extra.begin(), o.extra.end());
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string pad = programma;
    char* argv[] = {pad.data(), nullptr};

    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_addchdir_np(&acties, map.c_str());
    posix_spawn_file_actions_addopen(&acties, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acties, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int fout = posix_spawn(&pid, programma.c_str(), &acties, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&acties);
    if (fout != 0)
        Stop("cannot start " + programma + ": " + std::strerror(fout));
    return pid;
}

void Beeindig(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long PidVan(Display* d, Window w)
{
    static const Atom pidAtoom = XInternAtom(d, "_NET_WM_PID", False);
    Atom soort;
    int formaat;
    unsigned long n, rest;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtoom, 0, 1, False, XA_CARDINAL, &soort, &formaat, &n, &rest, &data) == Success &&
        data && n == 1 && formaat == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

std::string NaamVan(Display* d, Window w)
{
    XTextProperty tekst{};
    std::string naam;
    static const Atom netNaam = XInternAtom(d, "_NET_WM_NAME", False);
    if (XGetTextProperty(d, w, &tekst, netNaam) && tekst.value) {
        naam.assign(reinterpret_cast<char*>(tekst.value), tekst.nitems);
        XFree(tekst.value);
    }
    return naam;
}

// The program's own window: the mapped window itself, or, under a window manager, inside the
// frame that was mapped.
Window ZoekVenster(Display* d, Window w, pid_t pid, int diepte)
{
    if (PidVan(d, w) == pid)
        return w;
    if (diepte == 0)
        return 0;
    Window wortel, ouder, *kinderen = nullptr;
    unsigned int n = 0;
    Window gevonden = 0;
    if (XQueryTree(d, w, &wortel, &ouder, &kinderen, &n)) {
        for (unsigned int i = 0; i < n && !gevonden; ++i)
            gevonden = ZoekVenster(d, kinderen[i], pid, diepte - 1);
        if (kinderen)
            XFree(kinderen);
    }
    return gevonden;
}

// Waits for the next window of `pid` that is mapped and passes `past`; 0 after `ms`.
template <class Past>
Window WachtOpVenster(Display* d, pid_t pid, double ms, Past past)
{
    const double einde = Nu() + ms;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    while (Nu() < einde) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != MapNotify)
                continue;
            if (Window w = ZoekVenster(d, e.xmap.window, pid, 2); w && past(w))
                return w;
        }
        poll(&p, 1, 5);
    }
    return 0;
}

unsigned long Pixel(Display* d, Window w, int x, int y, bool* ok)
{
    XImage* beeld = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    *ok = beeld != nullptr;
    if (!beeld)
        return 0;
    const unsigned long p = XGetPixel(beeld, 0, 0);
    XDestroyImage(beeld);
    return p;
}

long Kibibytes(pid_t pid, const char* veld)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string regel;
    while (std::getline(f, regel))
        if (regel.rfind(veld, 0) == 0)
            return std::strtol(regel.c_str() + std::strlen(veld), nullptr, 10);
    return -1;
}

int Bibliotheken(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> namen;
    std::string regel;
    while (std::getline(f, regel)) {
        const auto p = regel.find('/');
        if (p != std::string::npos && regel.find(".so", p) != std::string::npos)
            namen.insert(regel.substr(p));
    }
    return static_cast<int>(namen.size());
}

struct Meting {
    double gemapt = 0;   // ms from start to the window mapped
    double getekend = 0; // ms from start to the window showing its final picture
    long rss = 0;        // KiB, right then
    int bibliotheken = 0;
};

// One start: until the first window is mapped, then the window's centre is sampled for a second;
// it counts as drawn from the first sample that already shows the colour it ends with.
Meting MeetStart(Display* d, const std::string& programma, const std::string& map, const Omgeving& o)
{
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    const double begin = Nu();
    const pid_t pid = Start(programma, map, o);
    const Window w = WachtOpVenster(d, pid, 15000, [](Window) { return true; });
    if (!w) {
        Beeindig(pid);
        Stop("no window from " + programma);
    }
    Meting m;
    m.gemapt = Nu() - begin;
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    std::vector<std::pair<double, unsigned long>> monsters;
    const double tot = Nu() + 1000;
    while (Nu() < tot) {
        bool ok = false;
        const unsigned long p = Pixel(d, w, a.width / 2, a.height / 2, &ok);
        if (ok)
            monsters.emplace_back(Nu() - begin, p);
        usleep(300);
    }
    m.getekend = m.gemapt;
    if (!monsters.empty()) {
        const unsigned long eind = monsters.back().second;
        for (auto it = monsters.rbegin(); it != monsters.rend() && it->second == eind; ++it)
            m.getekend = it->first;
    }
    m.rss = Kibibytes(pid, "VmRSS:");
    m.bibliotheken = Bibliotheken(pid);
    Beeindig(pid);
    return m;
}

double Mediaan(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Reeks {
    std::vector<double> gemapt, getekend, rss;
    int bibliotheken = 0;
    void Voeg(const Meting& m)
    {
        gemapt.push_back(m.gemapt);
        getekend.push_back(m.getekend);
        rss.push_back(static_cast<double>(m.rss) / 1024.0);
        bibliotheken = m.bibliotheken;
    }
};

long long Grootte(const std::string& pad)
{
    struct stat s{};
    return stat(pad.c_str(), &s) == 0 ? static_cast<long long>(s.st_size) : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    int runs = 15;
    std::vector<std::string> paden;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-n" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            paden.push_back(a);
    }
#if defined(HUTSEL_EXE) && defined(BARE_EXE)
    if (paden.empty())
        paden = {HUTSEL_EXE, BARE_EXE};
#endif
    if (paden.size() != 2)
        Stop("usage: bench_startup [-n RUNS] HUTSEL BARE_WINDOW");
    const std::string hutsel = std::filesystem::absolute(paden[0]);
    const std::string kaal = std::filesystem::absolute(paden[1]);
    const std::string programmaMap = std::filesystem::path(hutsel).parent_path();

    char sjabloon[] = "/tmp/hutsel-bench-XXXXXX";
    const char* tmp = mkdtemp(sjabloon);
    if (!tmp)
        Stop("no temporary folder");
    const std::string audio = std::string(tmp) + "/muziek.raw";

    const Xvfb x = StartXvfb();
    Display* d = nullptr;
    for (int poging = 0; poging < 200 && !d; ++poging) {
        d = XOpenDisplay(x.display.c_str());
        if (!d)
            usleep(20000);
    }
    if (!d)
        Stop("cannot open " + x.display);
    XSetErrorHandler(NegeerFout);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    Omgeving o{x.display, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio, "XDG_RUNTIME_DIR=" + std::string(tmp)}};
    // The game scales itself to the screen (1.5 on this one), which the bare window does not:
    // like is compared with like at scale 1, and the scaled start is reported beside it.
    Omgeving eenOpEen = o;
    eenOpEen.extra.push_back("HUTSEL_SCHAAL=1");

    // One start of each first, unmeasured, so that both find their files in the page cache.
    MeetStart(d, kaal, tmp, o);
    MeetStart(d, hutsel, programmaMap, eenOpEen);
    MeetStart(d, hutsel, programmaMap, o);
    Reeks rk, rh, rg;
    for (int i = 0; i < runs; ++i) {
        rk.Voeg(MeetStart(d, kaal, tmp, o));
        rh.Voeg(MeetStart(d, hutsel, programmaMap, eenOpEen));
        rg.Voeg(MeetStart(d, hutsel, programmaMap, o));
    }

    // The game on: intro, music, main screen and the name prompt over it.
    std::remove(audio.c_str());
    const pid_t pid = Start(hutsel, programmaMap, o);
    const Window vraag = WachtOpVenster(d, pid, 20000, [d](Window w) { return NaamVan(d, w) == "JE NAAM IS ..."; });
    if (!vraag) {
        Beeindig(pid);
        Stop("the game never asked the name");
    }
    usleep(2000000);
    const long long voor = Grootte(audio);
    usleep(500000);
    const bool muziek = Grootte(audio) > voor && voor >= 0;
    const long rssSpel = Kibibytes(pid, "VmRSS:");
    const long hwmSpel = Kibibytes(pid, "VmHWM:");
    const int bibSpel = Bibliotheken(pid);
    Beeindig(pid);

    XCloseDisplay(d);
    kill(x.pid, SIGTERM);
    waitpid(x.pid, nullptr, 0);
    std::filesystem::remove_all(tmp);

    const double mk = Mediaan(rk.getekend), mh = Mediaan(rh.getekend);
    std::printf("Start-up, %d runs each, medians (min) in ms, Xvfb %s without a window manager:\n", runs, x.display.c_str());
    std::printf("  %-22s %8s %16s %12s %6s\n", "", "mapped", "drawn", "RSS MiB", "libs");
    std::printf("  %-22s %8.1f %8.1f (%5.1f) %12.1f %6d\n", "bare Qt window", Mediaan(rk.gemapt), mk,
                *std::min_element(rk.getekend.begin(), rk.getekend.end()), Mediaan(rk.rss), rk.bibliotheken);
    std::printf("  %-22s %8.1f %8.1f (%5.1f) %12.1f %6d\n", "hutsel intro", Mediaan(rh.gemapt), mh,
                *std::min_element(rh.getekend.begin(), rh.getekend.end()), Mediaan(rh.rss), rh.bibliotheken);
    std::printf("  %-22s %8.1f %8.1f (%5.1f) %12.1f %6d\n", "hutsel intro, scaled", Mediaan(rg.gemapt),
                Mediaan(rg.getekend), *std::min_element(rg.getekend.begin(), rg.getekend.end()), Mediaan(rg.rss),
                rg.bibliotheken);
    std::printf("  ratio hutsel / bare (drawn): %.2f (aim: at most 1.30)\n", mh / mk);
    std::printf("Main screen open, music %s: RSS %.1f MiB (peak %.1f MiB), %d shared libraries\n",
                muziek ? "playing" : "NOT playing", rssSpel / 1024.0, hwmSpel / 1024.0, bibSpel);
    return 0;
}
