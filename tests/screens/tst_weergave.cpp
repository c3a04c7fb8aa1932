// Which display the game draws on, decided before Qt starts: Qt's own order, but passing over a
// platform whose plugin is missing or whose display does not answer, and a message that says
// which of the two it was when nothing is left.
#include "app/Weergave.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

// kies() gives Weergave::Kies an invented environment and invented answers, so no row depends on
// the machine's own display. pluginInMappen() does use real files: it copies plugins of the
// installed Qt into temporary folders and searches those.
class TstWeergave : public QObject {
    Q_OBJECT
private slots:
    void kies_data()
    {
        QTest::addColumn<QByteArray>("qpa");       // QT_QPA_PLATFORM
        QTest::addColumn<QByteArray>("wayland");   // WAYLAND_DISPLAY
        QTest::addColumn<QByteArray>("sessie");    // XDG_SESSION_TYPE
        QTest::addColumn<QByteArray>("x11");       // DISPLAY
        QTest::addColumn<QByteArrayList>("plugins");
        QTest::addColumn<bool>("compositor");      // the Wayland display answers
        QTest::addColumn<bool>("xserver");         // the X display answers
        QTest::addColumn<QByteArray>("platform");  // chosen; empty: none
        QTest::addColumn<QStringList>("melding");  // pieces of the message when none
        QTest::addColumn<QByteArray>("bureau");    // XDG_CURRENT_DESKTOP

        // Offscreen is in both lists on purpose: it is installed, yet may be chosen only when the
        // player asks for it.
        const QByteArrayList alle{"xcb", "wayland", "offscreen"};
        const QByteArrayList zonderWayland{"xcb", "offscreen"};
        const QStringList geen;
        QTest::newRow("X alone") << QByteArray() << QByteArray() << QByteArray("x11") << QByteArray(":0") << alle << false
                                 << true << QByteArray("xcb") << geen << QByteArray();
        QTest::newRow("Wayland before X") << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0")
                                          << alle << true << true << QByteArray("wayland") << geen << QByteArray();
        // The session type alone is enough to try Wayland, even though WAYLAND_DISPLAY is empty.
        QTest::newRow("Wayland session, display not named") << QByteArray() << QByteArray() << QByteArray("wayland") << QByteArray()
                                                             << alle << true << false << QByteArray("wayland") << geen << QByteArray();
        // The compositor would answer, but there is no plugin to draw on it, so the choice moves
        // on to X.
        QTest::newRow("no plugin: XWayland") << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0")
                                             << zonderWayland << true << true << QByteArray("xcb") << geen << QByteArray();
        // The reverse of the row before: the plugin is there and the display is silent.
        // WAYLAND_DISPLAY counts here without a session type.
        QTest::newRow("compositor gone: X") << QByteArray() << QByteArray("wayland-9") << QByteArray() << QByteArray(":0") << alle
                                            << false << true << QByteArray("xcb") << geen << QByteArray();
        // Wayland is available and would win by the normal order; QT_QPA_PLATFORM goes before that
        // order.
        QTest::newRow("player's choice") << QByteArray("xcb") << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0")
                                         << alle << true << true << QByteArray("xcb") << geen << QByteArray();
        // Entries are separated by semicolons and the first usable one wins. Its options after the
        // colon must come back with it, while the plugin is looked up by the bare name "wayland".
        QTest::newRow("player's list with options") << QByteArray("wayland:nodecorations;xcb") << QByteArray("wayland-0")
                                                    << QByteArray() << QByteArray(":0") << alle << true << true
                                                    << QByteArray("wayland:nodecorations") << geen << QByteArray();
        QTest::newRow("offscreen as asked") << QByteArray("offscreen") << QByteArray() << QByteArray() << QByteArray() << alle
                                            << false << false << QByteArray("offscreen") << geen << QByteArray();
        // With neither display named there is nothing to report as broken, so the message is the
        // advice about a virtual screen. The offscreen plugin is present but is not taken
        // silently.
        QTest::newRow("nothing named")
            << QByteArray() << QByteArray() << QByteArray("tty") << QByteArray() << alle << false << false << QByteArray()
            << QStringList{"Hutsel heeft een scherm nodig. Zonder scherm start je het op een virtueel scherm:\n  xvfb-run -a -s '-screen 0 1600x1000x24' ./hutsel\n"} << QByteArray();
        // Each piece must occur in the message: it has to explain the failure of both Wayland and
        // X, not only of the last one tried.
        QTest::newRow("no plugin, no X")
            << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray() << zonderWayland << true << false
            << QByteArray()
            << QStringList{"Hutsel kan geen venster openen:\n",
                           "De Wayland-plugin \"wayland\" van Qt is niet geïnstalleerd (Debian-pakket qt6-wayland), dus Hutsel kan niet tekenen op het Wayland-scherm \"wayland-0\".",
                           "Er is geen X-scherm genoemd (DISPLAY is niet gezet)."} << QByteArray();
        // Both plugins are there and both displays are silent, so the message names each display
        // by its value.
        QTest::newRow("no compositor, no X server")
            << QByteArray() << QByteArray("wayland-9") << QByteArray() << QByteArray(":99") << alle << false << false << QByteArray()
            << QStringList{"Hutsel kan het Wayland-scherm \"wayland-9\"", "Hutsel kan het X-scherm \":99\""} << QByteArray();
        // The X server answers here, so the message must blame the plugin and not the display.
        QTest::newRow("no X plugin")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray(":0") << QByteArrayList{"offscreen"} << false << true
            << QByteArray() << QStringList{"De X11-plugin \"xcb\" van Qt is niet geïnstalleerd"} << QByteArray();
        // GNOME's Wayland: XWayland first when a display is named, Wayland when there is none or
        // it does not answer; the player's own choice still wins.
        QTest::newRow("GNOME: XWayland first") << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0")
                                                 << alle << true << true << QByteArray("xcb") << geen << QByteArray("GNOME");
        // XDG_CURRENT_DESKTOP is a list separated by colons, and one entry equal to GNOME is
        // enough. The GNOMEISH row further down guards the other side: a name that merely begins
        // that way must not count.
        QTest::newRow("Ubuntu's GNOME") << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":1")
                                        << alle << true << true << QByteArray("xcb") << geen << QByteArray("ubuntu:GNOME");
        QTest::newRow("GNOME without XWayland") << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray()
                                                << alle << true << false << QByteArray("wayland") << geen << QByteArray("GNOME");
        // DISPLAY is named but its server does not answer, so putting X first must not end the
        // search: Wayland is still tried.
        QTest::newRow("GNOME, XWayland gone") << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0")
                                              << alle << true << false << QByteArray("wayland") << geen << QByteArray("GNOME");
        QTest::newRow("GNOME, player's choice") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray("wayland")
                                                << QByteArray(":0") << alle << true << true << QByteArray("wayland") << geen
                                                << QByteArray("GNOME");
        QTest::newRow("another desktop named like it") << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland")
                                                       << QByteArray(":0") << alle << true << true << QByteArray("wayland") << geen
                                                       << QByteArray("GNOMEISH:sway");
        // The X display would work, but a choice that cannot be met is reported and not replaced
        // by another platform.
        QTest::newRow("unknown platform asked")
            << QByteArray("nietbestaand") << QByteArray() << QByteArray() << QByteArray(":0") << alle << false << true
            << QByteArray() << QStringList{"Qt heeft hier geen platform-plugin \"nietbestaand\" (QT_QPA_PLATFORM)."} << QByteArray();
    }
    void kies()
    {
        QFETCH(QByteArray, qpa);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, sessie);
        QFETCH(QByteArray, x11);
        QFETCH(QByteArrayList, plugins);
        QFETCH(bool, compositor);
        QFETCH(bool, xserver);
        QFETCH(QByteArray, platform);
        QFETCH(QStringList, melding);
        QFETCH(QByteArray, bureau);

        // Keeps every question Kies asks, in order. The question marks keep the two display checks
        // apart from plugin names, which land in the same list.
        QByteArrayList gevraagd;
        // The values go in by position, and four of them in a row have the same type: swapping two
        // would compile and test the wrong variable. The lambdas refer to the locals of this
        // function, so f must not outlive it.
        Weergave::Feiten f{qpa, wayland, sessie, x11,
                           [&](const QByteArray& p) { gevraagd << p; return plugins.contains(p); },
                           [&] { gevraagd << "wayland?"; return compositor; },
                           [&] { gevraagd << "x11?"; return xserver; }, bureau};
        const Weergave::Keuze k = Weergave::Kies(f);
        QCOMPARE(k.platform, platform);
        if (platform.isEmpty()) {
            // Only pieces are looked for, so the rest of the message may change freely; the whole
            // text is printed when one is absent.
            for (const QString& stuk : melding)
                QVERIFY2(k.melding.contains(stuk), qPrintable(k.melding));
        } else {
            // A usable platform must come without a message, even if others were passed over on
            // the way to it.
            QVERIFY(k.melding.isEmpty());
        }
        // A display is asked only when its plugin is there to draw on it.
        if (gevraagd.contains("wayland?"))
            QVERIFY(plugins.contains("wayland"));
    }

    // A platform plugin is known by its metadata, not by its file's name.
    // Each row lays out folders of copied plugins ("naam=plugin", "naam=" for a file that is no
    // plugin at all) and asks for one platform.
    void pluginInMappen_data()
    {
        // Each inner list is one folder, and the folders are searched in this order.
        QTest::addColumn<QList<QStringList>>("mappen");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("aanwezig");
        QTest::newRow("named after it") << QList<QStringList>{{"libqoffscreen.so=offscreen", "libqxcb.so=xcb"}} << QByteArray("xcb") << true;
        QTest::newRow("named otherwise") << QList<QStringList>{{"libqoffscreen.so=offscreen", "libeigen.so=xcb"}} << QByteArray("xcb") << true;
        // The platform's name is matched without regard to case.
        QTest::newRow("capitals") << QList<QStringList>{{"libqxcb.so=xcb"}} << QByteArray("XCB") << true;
        // Two decoys: a real plugin for another platform under xcb's file name, and a file with
        // xcb in its name that is no plugin. Going by names would wrongly find it.
        QTest::newRow("its name on something else") << QList<QStringList>{{"libqxcb.so=offscreen", "libqxcb-extra.so="}} << QByteArray("xcb") << false;
        QTest::newRow("the other plugin's name") << QList<QStringList>{{"libqxcb.so=offscreen"}} << QByteArray("offscreen") << true;
        // The unreadable file in the first folder must not end the search, nor must the other
        // plugin that comes earlier in the second.
        QTest::newRow("in the second folder") << QList<QStringList>{{"libqxcb.so="}, {"libqa.so=offscreen", "libqb.so=xcb"}} << QByteArray("xcb") << true;
        QTest::newRow("nowhere") << QList<QStringList>{{"libqa.so=offscreen"}, {}} << QByteArray("xcb") << false;
    }
    void pluginInMappen()
    {
        QFETCH(QList<QStringList>, mappen);
        QFETCH(QByteArray, platform);
        QFETCH(bool, aanwezig);
        // The rows need libqoffscreen.so and libqxcb.so in this folder of the installed Qt;
        // without them the copy below fails the test.
        const QString qt = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QStringList paden;
        for (qsizetype i = 0; i < mappen.size(); ++i) {
            // Folders are named after their index, "0" and "1". An empty list still gets its
            // folder, so "nowhere" also searches one without files.
            const QString map = tmp.filePath(QString::number(i));
            QVERIFY(QDir().mkpath(map));
            paden << map;
            for (const QString& regel : mappen[i]) {
                // The part before the first equals sign is the file to make, the part after it the
                // plugin to copy: "libeigen.so=xcb" becomes a copy of libqxcb.so called
                // libeigen.so.
                const QString naam = regel.section(QLatin1Char('='), 0, 0);
                const QString bron = regel.section(QLatin1Char('='), 1);
                if (bron.isEmpty()) {
                    // The file object closes at the end of this block, so the text is on disk
                    // before the search starts.
                    QFile f(map + QLatin1Char('/') + naam);
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    f.write("geen plugin\n");
                } else {
                    // The copy keeps the plugin's metadata under a name of our choosing, which is
                    // what sets the two ways of recognising it apart.
                    QVERIFY2(QFile::copy(qt + QStringLiteral("libq%1.so").arg(bron), map + QLatin1Char('/') + naam), qPrintable(qt + bron));
                }
            }
        }
        QCOMPARE(Weergave::PluginInMappen(platform, paden), aanwezig);
    }
};

// Without a GUI application Qt loads no platform plugin at the start, so the test also runs where
// there is no display.
QTEST_GUILESS_MAIN(TstWeergave)
#include "tst_weergave.moc"
