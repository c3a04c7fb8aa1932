// Takes the README's screenshots from the real screens with the shipped data: the main screen
// during an exercise, the same with the music panel open, and the help screen in mid-scroll;
// with --heel-scherm, the whole screen during an exercise, at the scale chosen for that screen
// (scherm-BxH.png). Run through tools/schermafdrukken.sh, which builds it and starts it on a
// virtual display.
//
//   schermafdrukken UITMAP [--heel-scherm]    (working folder: the build's program folder)
#include "app/Schaal.h"
#include "app/Toepassing.h"
#include "forms/frmHelp.h"
#include "forms/frmHutsel.h"
#include "toolkit/Toolkit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>

namespace {

// Lets the screens paint, so that a grab shows what a pupil would see.
void LaatZien(int ms = 300)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window up to a margin past its lowest and rightmost control: a maximised window is mostly
// empty background on a large screen.
bool Bewaar(QWidget* w, const QString& pad)
{
    const QRect gebied = QRect(QPoint(0, 0), w->childrenRect().bottomRight() + QPoint(12, 12)) & w->rect();
    const bool ok = w->grab(gebied).save(pad);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "written" : "cannot write", qPrintable(pad));
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // The same scale as the game would choose here (or HUTSEL_SCHAAL's).
    Schaal::Kies(std::nullopt);
    QApplication app(argc, argv);
    InitToepassing(app);
    const bool heelScherm = argc == 3 && qstrcmp(argv[2], "--heel-scherm") == 0;
    if (argc != 2 && !heelScherm) {
        std::fprintf(stderr, "usage: schermafdrukken UITMAP [--heel-scherm]\n");
        return 2;
    }
    const QDir uit(QString::fromLocal8Bit(argv[1]));
    // The pictures and the help text come from the program folder we are started in.
    Toolkit::Seams seams;
    seams.programmaMap = QDir::currentPath();
    Toolkit::ZetSeams(seams);
    bool ok = true;

    frmHutsel& f = frmHutsel::Get();
    f.Toon();
    LaatZien();
    QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
    // Halfway through typing the answer: the first two letters of the word.
    QTest::keyClicks(f.txtAntwoord, f.txtWoord.left(2));
    LaatZien();
    if (heelScherm) {
        const QPixmap scherm = f.screen()->grabWindow(0);
        const QString pad = uit.filePath(QStringLiteral("scherm-%1x%2.png").arg(scherm.width()).arg(scherm.height()));
        ok = scherm.save(pad);
        std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "written" : "cannot write", qPrintable(pad));
        Scherm::OntlaadAlles();
        return ok ? 0 : 1;
    }
    ok &= Bewaar(&f, uit.filePath(QStringLiteral("hoofdscherm.png")));

    QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
    LaatZien();
    ok &= Bewaar(&f, uit.filePath(QStringLiteral("muziekpaneel.png")));

    // The help text a little way up its window, as after about twenty seconds.
    QTest::mouseClick(f.imgHelp, Qt::LeftButton);
    frmHelp& h = frmHelp::Get();
    for (int i = 0; i < 220; ++i)
        h.tmrVeld_Timer();
    LaatZien();
    ok &= Bewaar(&h, uit.filePath(QStringLiteral("helpscherm.png")));

    Scherm::OntlaadAlles();
    return ok ? 0 : 1;
}
