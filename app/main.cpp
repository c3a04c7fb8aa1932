#include "app/GedeeldeScores.h"
#include "app/Schaal.h"
#include "app/Toepassing.h"
#include "app/frmIntro.h"
#include "scores/ScoreRonde.h"

#include <QApplication>
#include <QList>
#include <cstdio>
#include <cstdlib>

namespace {

void MeldGeenScherm()
{
    std::fprintf(stderr,
                 "Hutsel needs a display. Without one, run it on a virtual display:\n"
                 "  xvfb-run -a -s '-screen 0 1600x1000x24' ./hutsel\n");
}

// While the application starts, a display that is named but cannot be opened (DISPLAY=:99, or
// nonsense) ends in a fatal message of Qt's, after which Qt aborts. Say instead what to do, as
// when no display is named at all, and end with status 1. Qt's warnings on the way there only
// repeat the failure; they are shown when the start goes on after all.
QtMessageHandler vorigeMelder = nullptr;
struct Melding {
    QtMsgType soort;
    QString tekst;
    QByteArray bestand, functie, categorie;
    int regel;
};
QList<Melding> uitgesteld;

void BijStart(QtMsgType soort, const QMessageLogContext& context, const QString& tekst)
{
    if (soort == QtFatalMsg) {
        MeldGeenScherm();
        std::_Exit(1);
    }
    uitgesteld.append({soort, tekst, context.file, context.function, context.category, context.line});
}

} // namespace

int main(int argc, char* argv[])
{
    // First of all, before anything reads the environment or loads a library.
    ScoreRonde::gedeeldeScores = OpenGedeeldeScoresEnLaatGroepLos();

    const bool heeftScherm = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
    if (!heeftScherm) {
        MeldGeenScherm();
        return 1;
    }
    if (!Schaal::Kies(argc, argv))
        return 2;
    vorigeMelder = qInstallMessageHandler(&BijStart);
    QApplication app(argc, argv);
    qInstallMessageHandler(vorigeMelder);
    for (const Melding& m : uitgesteld)
        vorigeMelder(m.soort, QMessageLogContext(m.bestand.constData(), m.regel, m.functie.constData(), m.categorie.constData()), m.tekst);
    uitgesteld.clear();

    InitToepassing(app);
    // The intro is where every run starts; it leads on to the game itself.
    frmIntro::Get().Toon();
    return app.exec();
}
