// The one scale of the whole game: the automatic choice for a screen, the factor a player writes,
// and how the option and HUTSEL_SCHAAL reach Qt.
#include "app/Opdrachtregel.h"
#include "app/Schaal.h"

#include <QTest>
#include <vector>

// Automatisch and Lees are tried as plain functions. The kies rows follow the whole route:
// Opdrachtregel::Lees takes the option out of the arguments, Schaal::Kies puts the resulting
// factor in QT_SCALE_FACTOR, and Schaal::HerstelOmgeving puts the old value back. The environment
// is the state they share, so the order of these calls matters.
class TstSchaal : public QObject {
    Q_OBJECT
private slots:
    // Environment variables belong to the whole process and outlive a row. Rows with "-" set
    // nothing and count on both being absent, also when the tests are started from a shell that
    // has them.
    void init()
    {
        qunsetenv("HUTSEL_SCHAAL");
        qunsetenv("QT_SCALE_FACTOR");
    }

    // The expected factors go in steps of a quarter, rounded down to what fits in both directions.
    // The last two rows fix the height at factor 1: 1154 / 2 = 577. So 1040 / 577 = 1.80 gives
    // 1.75, and 2120 / 577 = 3.67 gives 3.5.
    void automatisch_data()
    {
        QTest::addColumn<QSize>("vrij");
        QTest::addColumn<double>("factor");
        QTest::newRow("1920 x 1080 with a panel") << QSize(1920, 1040) << 1.75;
        QTest::newRow("1920 x 1080, no panel") << QSize(1920, 1080) << 1.75;
        QTest::newRow("1920 x 1200") << QSize(1920, 1170) << 2.0;
        // The height alone would allow 1024 / 577 = 1.77, so 1.75; the width brings it down to
        // 1.5.
        QTest::newRow("1280 x 1024: the width decides") << QSize(1280, 1024) << 1.5;
        QTest::newRow("1366 x 768") << QSize(1366, 738) << 1.25;
        QTest::newRow("1024 x 768") << QSize(1024, 738) << 1.25;
        // 570 is less than the 577 needed at factor 1, yet the factor does not drop below 1.
        QTest::newRow("1024 x 600") << QSize(1024, 570) << 1.0;
        QTest::newRow("smaller than the game: never below 1") << QSize(800, 600) << 1.0;
        QTest::newRow("3840 x 2160 unscaled") << QSize(3840, 2120) << 3.5;
        QTest::newRow("just fits 2") << QSize(1602, 1154) << 2.0;
        QTest::newRow("a pixel short of 2") << QSize(1602, 1153) << 1.75;
    }
    void automatisch()
    {
        QFETCH(QSize, vrij);
        QFETCH(double, factor);
        QCOMPARE(Schaal::Automatisch(vrij), factor);
    }

    // The range is 1 up to and including 10. Point and comma both serve as decimal sign, and
    // blanks around the number are ignored.
    void lees_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("factor"); // 0: refused
        QTest::newRow("1") << "1" << 1.0;
        QTest::newRow("point") << "1.5" << 1.5;
        QTest::newRow("comma") << "1,5" << 1.5;
        QTest::newRow("blanks") << " 2 " << 2.0;
        QTest::newRow("10") << "10" << 10.0;
        QTest::newRow("below 1") << "0.5" << 0.0;
        QTest::newRow("0") << "0" << 0.0;
        QTest::newRow("negative") << "-2" << 0.0;
        QTest::newRow("above 10") << "11" << 0.0;
        QTest::newRow("word") << "groot" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // "nan" can be read as a floating-point number, and every comparison with it is false, so
        // a check written as "below 1 or above 10" would let it through.
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
    }
    void lees()
    {
        QFETCH(QString, tekst);
        QFETCH(double, factor);
        const std::optional<double> f = Schaal::Lees(tekst);
        // 0 can stand for "refused" because no accepted factor is below 1.
        QCOMPARE(f.value_or(0.0), factor);
    }

    // The teacher asks the program itself, in Dutch, and nothing starts.
    void hulpEnVersie_data()
    {
        QTest::addColumn<QString>("optie");
        QTest::addColumn<QString>("begin");
        QTest::newRow("--help") << "--help" << "Gebruik: hutsel [--schaal getal]\n";
        QTest::newRow("-h, before a wrong scale") << "-h" << "Gebruik: hutsel [--schaal getal]\n";
        QTest::newRow("--version") << "--version" << "Hutsel 1.0\n";
        QTest::newRow("-v") << "-v" << "Hutsel 1.0\n";
    }
    void hulpEnVersie()
    {
        QFETCH(QString, optie);
        QFETCH(QString, begin);
        // The scale 0,5 is out of range and stands before the option, so each row also shows that
        // help and version win over a wrong scale. The named arrays give argv writable memory that
        // lasts through the call.
        QByteArray naam("hutsel"), o = optie.toLocal8Bit(), s("--schaal"), g("0,5");
        char* argv[] = {naam.data(), s.data(), g.data(), o.data(), nullptr};
        int argc = 4;
        const Opdrachtregel::Opties opties = Opdrachtregel::Lees(argc, argv);
        QVERIFY(opties.wat == Opdrachtregel::Opties::Wat::Hulp || opties.wat == Opdrachtregel::Opties::Wat::Versie);
        QVERIFY2(opties.tekst.startsWith(begin), qPrintable(opties.tekst));
        // When only a text is to be shown, the arguments are left as they were.
        QCOMPARE(argc, 4);
        if (opties.wat == Opdrachtregel::Opties::Wat::Hulp) {
            for (const char* deel : {"-h, --help\n      Toont deze uitleg.", "-v, --version\n", "--schaal getal\n", "HUTSEL_SCHAAL"})
                QVERIFY2(opties.tekst.contains(QLatin1String(deel)), deel);
        }
    }

    // What reaches Qt; the tests run on the offscreen platform, where no automatic choice is made.
    void kies_data()
    {
        QTest::addColumn<QStringList>("argumenten");
        QTest::addColumn<QString>("omgeving");   // HUTSEL_SCHAAL; "-" for none
        QTest::addColumn<QString>("qt");         // QT_SCALE_FACTOR beforehand; "-" for none
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("factor");     // QT_SCALE_FACTOR afterwards; "-" for none
        QTest::addColumn<QStringList>("rest");   // what Qt gets of the arguments
        const QStringList geen;
        QTest::newRow("nothing") << geen << "-" << "-" << true << "-" << geen;
        QTest::newRow("option") << QStringList{"--schaal", "2"} << "-" << "-" << true << "2" << geen;
        // Qt reads a decimal point, so the comma must have become one in QT_SCALE_FACTOR.
        QTest::newRow("option with =") << QStringList{"--schaal=1,25", "-x"} << "-" << "-" << true << "1.25" << QStringList{"-x"};
        QTest::newRow("option among others") << QStringList{"-a", "--schaal", "1.5", "-b"} << "-" << "-" << true << "1.5"
                                             << QStringList{"-a", "-b"};
        QTest::newRow("Qt's options stay for Qt") << QStringList{"-platform", "offscreen", "--schaal=2", "-reverse"} << "-"
                                                  << "-" << true << "2" << QStringList{"-platform", "offscreen", "-reverse"};
        // Only the first option is taken out; the second stays among the arguments for Qt.
        QTest::newRow("the first option counts") << QStringList{"--schaal", "2", "--schaal", "3"} << "-" << "-" << true << "2"
                                                 << QStringList{"--schaal", "3"};
        QTest::newRow("environment") << geen << "1.5" << "-" << true << "1.5" << geen;
        QTest::newRow("option before environment") << QStringList{"--schaal", "3"} << "1.5" << "-" << true << "3" << geen;
        // Factor 1 leaves QT_SCALE_FACTOR unset instead of writing "1" in it.
        QTest::newRow("1 is off") << geen << "1" << "-" << true << "-" << geen;
        // The factors are multiplied: 1.5 x 2 = 3.
        QTest::newRow("on top of Qt's own") << geen << "1.5" << "2" << true << "3" << geen;
        QTest::newRow("1 keeps Qt's own") << geen << "1" << "2" << true << "2" << geen;
        // A wrong HUTSEL_SCHAAL is ignored, while a wrong option in the next row is an error.
        QTest::newRow("wrong environment passed over") << geen << "reuzegroot" << "-" << true << "-" << geen;
        QTest::newRow("wrong option") << QStringList{"--schaal", "0.5"} << "-" << "-" << false << "-" << QStringList{"--schaal", "0.5"};
        // The valid HUTSEL_SCHAAL of 2 does not rescue an option without its number.
        QTest::newRow("option without number") << QStringList{"--schaal"} << "2" << "-" << false << "-" << QStringList{"--schaal"};
    }
    void kies()
    {
        QFETCH(QStringList, argumenten);
        QFETCH(QString, omgeving);
        QFETCH(QString, qt);
        QFETCH(bool, ok);
        QFETCH(QString, factor);
        QFETCH(QStringList, rest);
        if (omgeving != QLatin1String("-"))
            qputenv("HUTSEL_SCHAAL", omgeving.toLocal8Bit());
        if (qt != QLatin1String("-"))
            qputenv("QT_SCALE_FACTOR", qt.toLocal8Bit());
        std::vector<QByteArray> opslag{QByteArray("hutsel")};
        for (const QString& a : argumenten)
            opslag.push_back(a.toLocal8Bit());
        // Pointers are taken only once opslag is complete, and opslag must live as long as argv.
        // data() gives each argument a buffer of its own that may be written to.
        std::vector<char*> argv;
        for (QByteArray& a : opslag)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The closing null pointer is not counted, as with the argc of main().
        int argc = int(argv.size()) - 1;

        // Changes argc and argv in place, which is why both are examined again below.
        const Opdrachtregel::Opties opties = Opdrachtregel::Lees(argc, argv.data());
        QCOMPARE(opties.wat != Opdrachtregel::Opties::Wat::Fout, ok);
        // After an error Kies is not called, so QT_SCALE_FACTOR must still hold what the row began
        // with. For an option without a number, value(1) yields an empty string and the message
        // quotes nothing.
        if (ok)
            Schaal::Kies(opties.schaal);
        else
            QCOMPARE(opties.tekst, QStringLiteral("hutsel: --schaal vraagt een getal van 1 tot en met 10 (1 is de gewone grootte), niet \"%1\"\n")
                                       .arg(argumenten.value(1)));
        QCOMPARE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR") : QStringLiteral("-"),
                 ok ? factor : (qt == QLatin1String("-") ? QStringLiteral("-") : qt));
        QStringList gezien;
        for (int i = 1; i < argc; ++i)
            gezien << QString::fromLocal8Bit(argv[i]);
        QCOMPARE(gezien, rest);
        // The null pointer has to move up with the rest: "--schaal 2" takes argc from 3 to 1, and
        // then argv[1] must be null.
        QCOMPARE(argv[argc], nullptr);

        // Once Qt has read it, the environment is as it was for the programs we start.
        Schaal::HerstelOmgeving();
        // Absent must become absent again, not empty. The error rows pass here too, so restoring
        // without an earlier Kies in that row must change nothing.
        QCOMPARE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR") : QStringLiteral("-"), qt);
    }
};

// A QCoreApplication is enough, as no window is opened.
QTEST_GUILESS_MAIN(TstSchaal)
#include "tst_schaal.moc"
