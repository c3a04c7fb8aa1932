// Takes the README's screenshots from the real screens with the shipped data: the main screen
// during an exercise, the same with the music panel open, and the help screen in mid-scroll.
// Run through tools/schermafdrukken.sh, which builds it and starts it on a virtual display.
//
//   schermafdrukken UITMAP     (working folder: the build's program folder)
#include "app/Toepassing.h"
#include "engine/frmHutsel.h"
#include "screens/Toolkit.h"
#include "screens/frmHelp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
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
    QApplication app(argc, argv);
    InitToepassing(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: schermafdrukken UITMAP\n");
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
    QTest::keyClicks(f.txtAntwoord, f.txtWoord->text().left(2));
    LaatZien();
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
