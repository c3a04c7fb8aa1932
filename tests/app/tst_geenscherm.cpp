// The real program without a display it can open: the same advice on how to run it, and status
// 1, whether no display is named, a display that is not there, or one that makes no sense.
#include <QFile>
#include <QProcess>
#include <QTest>

class TstGeenScherm : public QObject {
    Q_OBJECT
private slots:
    void geenScherm_data()
    {
        QTest::addColumn<QString>("scherm"); // empty: DISPLAY not set
        // A display number that no X server on this machine has taken.
        int n = 4711;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        QTest::newRow("none named") << QString();
        QTest::newRow("not there") << QStringLiteral(":%1").arg(n);
        QTest::newRow("nonsense") << QStringLiteral("onzin");
    }
    void geenScherm()
    {
        QFETCH(QString, scherm);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* naam : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(naam));
        if (!scherm.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), scherm);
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
        QVERIFY2(fouten.contains(QStringLiteral("Hutsel needs a display. Without one, run it on a virtual display:\n"
                                                "  xvfb-run -a -s '-screen 0 1600x1000x24' ./hutsel\n")),
                 qPrintable(fouten));
        // Qt's own words for the failure would only confuse: reinstalling is no remedy.
        QVERIFY2(!fouten.contains(QStringLiteral("Reinstalling")), qPrintable(fouten));
    }
};

QTEST_GUILESS_MAIN(TstGeenScherm)
#include "tst_geenscherm.moc"
