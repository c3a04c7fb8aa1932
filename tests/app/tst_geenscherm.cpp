// The real program without a display it can open: status 1 and a message that says why: advice on
// how to run it when no display is named, which display does not answer, or which platform plugin
// is missing.
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstGeenScherm : public QObject {
    Q_OBJECT
private slots:
    void geenScherm_data()
    {
        QTest::addColumn<QString>("variabele"); // empty: none set
        QTest::addColumn<QString>("waarde");
        QTest::addColumn<QString>("melding");
        // A display number that no X server on this machine has taken.
        int n = 4711;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        const QString x = QStringLiteral(":%1").arg(n);
        QTest::newRow("none named") << QString() << QString()
                                    << QStringLiteral("Hutsel heeft een scherm nodig. Zonder scherm start je het op een virtueel scherm:\n"
                                                      "  xvfb-run -a -s '-screen 0 1600x1000x24' ./hutsel\n");
        QTest::newRow("X not there") << "DISPLAY" << x
                                     << QStringLiteral("Hutsel kan geen venster openen:\n  Hutsel kan het X-scherm \"%1\"").arg(x);
        QTest::newRow("X nonsense") << "DISPLAY" << "onzin"
                                    << QStringLiteral("Hutsel kan geen venster openen:\n  Hutsel kan het X-scherm \"onzin\"");
        // Without Qt's Wayland plugin the game cannot even try the compositor, and says so.
        const bool waylandPlugin = QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so");
        QTest::newRow("Wayland not there")
            << "WAYLAND_DISPLAY" << "hutsel-geen-wayland"
            << (waylandPlugin ? QStringLiteral("Hutsel kan het Wayland-scherm \"hutsel-geen-wayland\"")
                              : QStringLiteral("De Wayland-plugin \"wayland\" van Qt is niet geïnstalleerd (Debian-pakket qt6-wayland)"));
        QTest::newRow("no such plugin") << "QT_QPA_PLATFORM" << "nietbestaand"
                                        << QStringLiteral("Qt heeft hier geen platform-plugin \"nietbestaand\" (QT_QPA_PLATFORM).");
    }
    void geenScherm()
    {
        QFETCH(QString, variabele);
        QFETCH(QString, waarde);
        QFETCH(QString, melding);
        QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* naam : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(naam));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        if (!variabele.isEmpty())
            env.insert(variabele, waarde);
        QProcess hutsel;
        hutsel.setProcessEnvironment(env);
        hutsel.start(QString::fromLocal8Bit(qgetenv("HUTSEL_DIR")) + QStringLiteral("/hutsel"), {});
        QVERIFY(hutsel.waitForStarted());
        if (!hutsel.waitForFinished(10000)) {
            hutsel.kill();
            QFAIL("the program neither started nor ended");
        }
        const QString fouten = QString::fromLocal8Bit(hutsel.readAllStandardError());
        QCOMPARE(hutsel.exitStatus(), QProcess::NormalExit); // not an abort
        QCOMPARE(hutsel.exitCode(), 1);
        QVERIFY2(fouten.contains(melding), qPrintable(fouten));
        // Qt's own words for the failure would only confuse: reinstalling is no remedy.
        QVERIFY2(!fouten.contains(QStringLiteral("Reinstalling")), qPrintable(fouten));
    }
};

QTEST_GUILESS_MAIN(TstGeenScherm)
#include "tst_geenscherm.moc"
