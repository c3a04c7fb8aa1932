#pragma once
// Which display the game draws on, chosen before Qt starts, the way Qt itself would choose but
// passing over a platform whose plugin is missing or whose display cannot be reached. The scale is
// asked of the display chosen here, and Qt is told to draw on that same one.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace Weergave {

// What the choice depends on. The questions are asked only when the choice needs their answer.
struct Feiten {
    QByteArray qpaPlatform;     // QT_QPA_PLATFORM: the player's or the desktop's own choice
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    QByteArray sessieSoort;     // XDG_SESSION_TYPE
    QByteArray x11Display;      // DISPLAY
    std::function<bool(const QByteArray& platform)> pluginAanwezig;
    std::function<bool()> waylandBereikbaar;
    std::function<bool()> x11Bereikbaar;
    QByteArray bureaublad;      // XDG_CURRENT_DESKTOP: the desktops the session names, with ':'
};

struct Keuze {
    QByteArray platform;  // what Qt is to load ("xcb", "wayland", "offscreen"...); empty: none works
    QString melding;      // when none works: why, for the player, one or more lines
};

// Qt's own order: QT_QPA_PLATFORM's list as given; else Wayland before X when a Wayland display or
// session is named, else X. On GNOME's Wayland, X (XWayland) goes first where a display is named:
// there a dialog drawn natively opens in a corner, without the keyboard. The first platform that
// has its plugin and reaches its display wins.
Keuze Kies(const Feiten& feiten);

// Whether one of these folders holds a Qt platform plugin that serves `platform`, by its metadata.
bool PluginInMappen(const QByteArray& platform, const QStringList& mappen);

// The facts of this process: its environment, Qt's plugin folders and the displays themselves.
Feiten EchteFeiten();

// Chooses for this process and tells Qt through QT_QPA_PLATFORM. Returns the choice; with an empty
// platform nothing was changed.
Keuze KiesEnZet();

// Puts QT_QPA_PLATFORM back as it was once Qt has read it, for the programs we start.
void HerstelOmgeving();

// A variable of our environment that we set only for Qt to read as it starts, and put back once it
// has, so that the programs we start (a mail program, a browser) see what we were given.
class StartVariabele {
public:
    explicit StartVariabele(const char* naam) : naam_(naam) {}
    // Remembers the value we were given, before we set our own.
    void Onthoud();
    bool WasGezet() const { return gezet_; }
    const QByteArray& Waarde() const { return waarde_; }
    void Zet(const QByteArray& waarde);
    // Back as remembered; nothing happens when nothing was remembered.
    void Herstel();

private:
    const char* naam_;
    bool onthouden_ = false;
    bool gezet_ = false;
    QByteArray waarde_;
};

} // namespace Weergave
