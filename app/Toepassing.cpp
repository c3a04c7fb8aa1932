#include "app/Toepassing.h"

#include "app/Schaal.h"
#include "app/Weergave.h"

#include <QApplication>
#include <QIcon>
#include <QPixmapCache>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

namespace {
constexpr int kIcoonNaMs = 1000;
}

void InitToepassing(QApplication& app)
{
    // Qt has read the scale we chose; the programs we start choose their own.
    Schaal::HerstelOmgeving();
    Weergave::HerstelOmgeving();

    // Coloured buttons must show their colour whatever the desktop theme; Fusion paints the
    // palette's button colour.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // "Ja", "Nee", "OK" and "Annuleren" on the standard buttons, whatever the system language.
    auto* vertaling = new QTranslator(&app);
    if (vertaling->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(vertaling);

    // Screens come and go (the intro unloads itself); the farewell screen ends the program.
    app.setQuitOnLastWindowClosed(false);

    // The program icon in every size we draw, so that neither a task bar nor a window list has to
    // shrink the big one. Making the icon makes Qt look through its icon plugins, decode six
    // pictures and hand them all to the window system, which took a third of the time to the
    // intro's first picture; so it comes once the intro is up (a frameless picture that no task
    // bar shows an icon for), well before the main screen. Screens take it over when it comes.
    QTimer::singleShot(kIcoonNaMs, &app, [&app] {
        QIcon icoon;
        for (int px : {16, 32, 48, 64, 128, 256})
            icoon.addFile(QStringLiteral(":/beeld/icon-%1.png").arg(px), QSize(px, px));
        app.setWindowIcon(icoon);
        // At a scale other than 1 the windows took the icon at scaled sizes, which Qt's pixmap
        // cache would go on holding; the window system has them now, and a new window draws
        // them again.
        QPixmapCache::clear();
    });
}
