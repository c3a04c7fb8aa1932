#include "app/Schaal.h"
#include "app/Toepassing.h"
#include "app/frmIntro.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const bool heeftScherm = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
    if (!heeftScherm) {
        std::fprintf(stderr,
                     "Hutsel needs a display. Without one, run it on a virtual display:\n"
                     "  xvfb-run -a -s '-screen 0 1600x1000x24' ./hutsel\n");
        return 1;
    }
    if (!Schaal::Kies(argc, argv))
        return 2;
    QApplication app(argc, argv);
    InitToepassing(app);
    // The intro is where every run starts; it leads on to the game itself.
    frmIntro::Get().Toon();
    return app.exec();
}
