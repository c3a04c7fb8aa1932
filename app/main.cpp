#include "app/Opdrachtregel.h"
#include "app/Schaal.h"
#include "app/Toepassing.h"
#include "app/Weergave.h"
#include "app/X11Scherm.h"
#include "forms/frmIntro.h"

#include <QApplication>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

QByteArray gekozen;

// What Qt would say about a platform it cannot start (that reinstalling the application may help)
// only confuses; the display was chosen and reached before, so say which one failed after all.
void MeldMislukt()
{
    std::fprintf(stderr, "Hutsel kan geen venster openen: Qt kon zijn platform \"%s\" niet starten (QT_QPA_PLATFORM).\n",
                 gekozen.constData());
}

// While the application starts, a platform that fails after all ends in a fatal message of Qt's,
// after which Qt aborts. Say instead which display failed, and end with status 1. Qt's warnings on
// the way there only repeat the failure; they are shown when the start goes on after all.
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
        MeldMislukt();
        std::_Exit(1);
    }
    uitgesteld.append({soort, tekst, context.file, context.function, context.category, context.line});
}

} // namespace

int main(int argc, char* argv[])
{
    // The help and the version need no display.
    const Opdrachtregel::Opties opties = Opdrachtregel::Lees(argc, argv);
    if (opties.wat != Opdrachtregel::Opties::Wat::Spelen) {
        const bool fout = opties.wat == Opdrachtregel::Opties::Wat::Fout;
        std::fputs(qPrintable(opties.tekst), fout ? stderr : stdout);
        return fout ? 2 : 0;
    }

    // Big buffers (a decoded picture, a tune's samples) come from the system and go back to it
    // when freed. Left to itself, glibc raises this threshold to the largest buffer freed so far,
    // and the next pictures then stay behind in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // One heap for every thread. The music's worker, SDL's mixer and Qt's helpers would each get
    // a heap of their own, with its own free memory kept aside; none of them allocates often
    // enough to wait on another.
    mallopt(M_ARENA_MAX, 1);

    // The display Qt will draw on, chosen before the scale is asked of it. A platform plugin that
    // is missing and a display that does not answer are told apart, for the one who installs.
    const Weergave::Keuze weergave = Weergave::KiesEnZet();
    if (weergave.platform.isEmpty()) {
        std::fputs(qPrintable(weergave.melding), stderr);
        return 1;
    }
    gekozen = weergave.platform;
    Schaal::Kies(opties.schaal);
    vorigeMelder = qInstallMessageHandler(&BijStart);
    QApplication app(argc, argv);
    X11Scherm::LaatLos();
    qInstallMessageHandler(vorigeMelder);
    for (const Melding& m : uitgesteld)
        vorigeMelder(m.soort, QMessageLogContext(m.bestand.constData(), m.regel, m.functie.constData(), m.categorie.constData()), m.tekst);
    uitgesteld.clear();

    InitToepassing(app);
    // The intro is where every run starts; it leads on to the game itself.
    frmIntro::Get().Toon();
    return app.exec();
}
