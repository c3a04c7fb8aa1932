/*
 * Chooses the Qt platform plugin and passes it on through QT_QPA_PLATFORM. KiesEnZet gathers the
 * facts and hands them to Kies, which reaches the system only through the functions in Feiten, so
 * it can also be given made-up facts. Kies walks an ordered list of candidates and returns the
 * first that works, or the reasons why none did. Only after a successful choice is the old value
 * remembered and replaced; HerstelOmgeving later puts it back through the same StartVariabele.
 */
#include "app/Weergave.h"

#include "app/WaylandScherm.h"
#include "app/X11Scherm.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <QtGlobal>

namespace Weergave {

namespace {

StartVariabele& Platform()
{
    // One object for the whole process: KiesEnZet stores the old value in it and HerstelOmgeving
    // must find it there.
    static StartVariabele v("QT_QPA_PLATFORM");
    return v;
}

QString Naam(const QByteArray& tekst)
{
    return QString::fromLocal8Bit(tekst);
}

// The folders Qt looks in for platform plugins: its own, those of QT_PLUGIN_PATH, and the one
// QT_QPA_PLATFORM_PLUGIN_PATH adds.
QStringList PluginMappen()
{
    QStringList mappen;
    const QString pad = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!pad.isEmpty())
        mappen << pad;
    // These name plugin roots, so "/platforms" is added; the folder of QT_QPA_PLATFORM_PLUGIN_PATH
    // is used as it stands. Skipping empty parts keeps "/platforms" at the root of the file system
    // out of the list.
    for (const QString& m : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        mappen << m + QStringLiteral("/platforms");
    mappen << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return mappen;
}

} // namespace

// A plugin says in its metadata which platform names it serves; reading them loads no library.
bool PluginInMappen(const QByteArray& platform, const QStringList& mappen)
{
    const QString gezocht = QString::fromLatin1(platform).toLower();
    for (const QString& map : mappen) {
        const QDir d(map);
        for (const QString& bestand : d.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            // A file without Qt metadata gives an empty object, and so an empty list of keys: it
            // is passed over without an error. A folder that does not exist likewise lists no
            // files.
            const QJsonObject meta = QPluginLoader(d.filePath(bestand)).metaData().value(QStringLiteral("MetaData")).toObject();
            for (const QJsonValue& sleutel : meta.value(QStringLiteral("Keys")).toArray())
                if (sleutel.toString().toLower() == gezocht)
                    return true;
        }
    }
    return false;
}

namespace {

// Whether the session's list of desktops ("ubuntu:GNOME", "GNOME-Classic:GNOME") names GNOME.
bool IsGnome(const QByteArray& bureaublad)
{
    // Whole names are compared: "ubuntu:GNOME" matches on its second part, while "GNOME-Classic"
    // alone does not match.
    for (const QByteArray& naam : bureaublad.split(':'))
        if (naam.trimmed().compare("GNOME", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool PluginAanwezig(const QByteArray& platform)
{
    return PluginInMappen(platform, PluginMappen());
}

} // namespace

Keuze Kies(const Feiten& f)
{
    QList<QByteArray> kandidaten;
    // A list given in QT_QPA_PLATFORM keeps its own order; the rule for GNOME below applies only
    // without one.
    if (!f.qpaPlatform.isEmpty())
        kandidaten = f.qpaPlatform.split(';');
    else if (!f.waylandDisplay.isEmpty() || f.sessieSoort == "wayland")
        // GNOME's compositor (mutter 43 and 48 alike) places a dialog that Qt draws natively at the
        // top of the screen or in its corner, and gives it the keyboard only by chance; through
        // XWayland it centres and focuses dialogs as any X window manager does.
        kandidaten = IsGnome(f.bureaublad) && !f.x11Display.isEmpty() ? QList<QByteArray>{"xcb", "wayland"}
                                                                      : QList<QByteArray>{"wayland", "xcb"};
    else
        kandidaten = {"xcb"};

    // Gathers one reason for each named candidate that fails. They are shown only if all fail:
    // when the Wayland plugin is missing but xcb works, xcb is returned and the reason is dropped.
    QStringList redenen;
    for (const QByteArray& kandidaat : kandidaten) {
        // "wayland:opties" and the like: the plugin's name comes before the colon.
        const QByteArray platform = kandidaat.split(':').front().trimmed();
        // An empty place in the list, as in "wayland;;xcb", is no candidate and adds no reason.
        if (platform.isEmpty())
            continue;
        if (!f.pluginAanwezig(platform)) {
            if (platform.startsWith("wayland"))
                redenen << QStringLiteral("De Wayland-plugin \"%1\" van Qt is niet geïnstalleerd (Debian-pakket qt6-wayland), dus Hutsel kan niet tekenen op het Wayland-scherm%2.")
                               .arg(Naam(platform),
                                    f.waylandDisplay.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(Naam(f.waylandDisplay)));
            else if (platform == "xcb")
                redenen << QStringLiteral("De X11-plugin \"xcb\" van Qt is niet geïnstalleerd (Debian-pakket libqt6gui6).");
            else
                redenen << QStringLiteral("Qt heeft hier geen platform-plugin \"%1\" (QT_QPA_PLATFORM).").arg(Naam(platform));
            continue;
        }
        // Also takes names such as "wayland-egl". A platform that is neither Wayland nor xcb, such
        // as "offscreen", needs only its plugin, as no display is asked for it.
        if (platform.startsWith("wayland")) {
            if (!f.waylandBereikbaar()) {
                // Without WAYLAND_DISPLAY the message names "wayland-0", the name libwayland
                // itself falls back on.
                redenen << QStringLiteral("Hutsel kan het Wayland-scherm \"%1\" niet bereiken: daar antwoordt geen compositor, of deze gebruiker mag het niet gebruiken.")
                               .arg(f.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : Naam(f.waylandDisplay));
                continue;
            }
        } else if (platform == "xcb") {
            // Tested before the server is asked, so that a missing DISPLAY gets its own message.
            if (f.x11Display.isEmpty()) {
                redenen << QStringLiteral("Er is geen X-scherm genoemd (DISPLAY is niet gezet).");
                continue;
            }
            if (!f.x11Bereikbaar()) {
                redenen << QStringLiteral("Hutsel kan het X-scherm \"%1\" niet bereiken: daar antwoordt geen X-server, of deze gebruiker mag het niet gebruiken.")
                               .arg(Naam(f.x11Display));
                continue;
            }
        }
        // Returns the whole candidate, not just the plugin name, so that options after the colon
        // still reach Qt.
        return {kandidaat, {}};
    }

    // Its platform stays empty, which is how KiesEnZet knows that nothing was found.
    Keuze geen;
    // Nothing named at all: a console, a service, a build machine.
    if (f.qpaPlatform.isEmpty() && f.waylandDisplay.isEmpty() && f.x11Display.isEmpty() && f.sessieSoort != "wayland")
        geen.melding = QStringLiteral("Hutsel heeft een scherm nodig. Zonder scherm start je het op een virtueel scherm:\n"
                                      "  xvfb-run -a -s '-screen 0 1600x1000x24' ./hutsel\n");
    else
        geen.melding = QStringLiteral("Hutsel kan geen venster openen:\n  ") + redenen.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    return geen;
}

Feiten EchteFeiten()
{
    Feiten f;
    // Trimmed, so that a value of only spaces counts as not set in Kies.
    f.qpaPlatform = qgetenv("QT_QPA_PLATFORM").trimmed();
    f.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    f.sessieSoort = qgetenv("XDG_SESSION_TYPE");
    f.x11Display = qgetenv("DISPLAY");
    // The three functions are stored here, not called; plugins and displays are looked at only
    // when Kies asks.
    f.pluginAanwezig = &PluginAanwezig;
    f.waylandBereikbaar = &WaylandScherm::Bereikbaar;
    f.x11Bereikbaar = &X11Scherm::Bereikbaar;
    f.bureaublad = qgetenv("XDG_CURRENT_DESKTOP");
    return f;
}

Keuze KiesEnZet()
{
    const Keuze k = Kies(EchteFeiten());
    // Leaves before Onthoud, so a later HerstelOmgeving has nothing to put back.
    if (k.platform.isEmpty())
        return k;
    // Must come before Zet, or our own choice would be remembered as the value we were given.
    Platform().Onthoud();
    Platform().Zet(k.platform);
    return k;
}

void HerstelOmgeving()
{
    Platform().Herstel();
}

void StartVariabele::Onthoud()
{
    onthouden_ = true;
    // qgetenv gives an empty value both for an unset variable and for one set to nothing; this
    // flag keeps the two apart for Herstel.
    gezet_ = qEnvironmentVariableIsSet(naam_);
    waarde_ = qgetenv(naam_);
}

void StartVariabele::Zet(const QByteArray& waarde)
{
    qputenv(naam_, waarde);
}

void StartVariabele::Herstel()
{
    // Without this test, gezet_ would still be false and a variable we never touched would be
    // removed.
    if (!onthouden_)
        return;
    if (gezet_)
        qputenv(naam_, waarde_);
    else
        qunsetenv(naam_);
}

} // namespace Weergave
