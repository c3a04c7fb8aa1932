#include "app/Toepassing.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

void InitToepassing(QApplication& app)
{
    // Coloured buttons must show their colour whatever the desktop theme; Fusion paints the
    // palette's button colour.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // "Ja", "Nee", "OK" and "Annuleren" on the standard buttons, whatever the system language.
    auto* vertaling = new QTranslator(&app);
    if (vertaling->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(vertaling);

    // Screens come and go (the intro unloads itself); the farewell screen ends the program.
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(QIcon(QStringLiteral(":/beeld/icon-256.png")));
}
