// Prints where the screens that the end-to-end tests click on put their controls, so that the
// tests name a control instead of keeping its place themselves. The screens are built as the game
// builds them, and the places are read back from the widgets they made:
//
//   {"frmHutsel": {"frmHutsel": [0, 0, 19080, 12990], "cmdStarten": [5040, 120, 1575, 735], ...}, ...}
//
// Every control is given as [left, top, width, height] in twips from the corner of its screen's
// client area, inside a frame too; the screen's own entry is its client area when not maximised.
// A widget stands on whole logical pixels, 15 twips each, so the twips given are a multiple of 15,
// and the tests' rounding of them to pixels lands on the very pixel the widget has.
// Only named widgets count (not Qt's own inner parts, "qt_..."). Run it on the offscreen platform.
#include "forms/frmGebruik.h"
#include "forms/frmHutsel.h"
#include "forms/frmIntro.h"
#include "forms/frmScores1.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdlib>

namespace {

constexpr int kTwipsPerPixel = 15;

QJsonArray Twips(const QRect& r)
{
    return {r.x() * kTwipsPerPixel, r.y() * kTwipsPerPixel, r.width() * kTwipsPerPixel, r.height() * kTwipsPerPixel};
}

QJsonObject Plaatsen(const QWidget& scherm, const QString& naam)
{
    QJsonObject plaatsen;
    plaatsen.insert(naam, Twips(QRect(QPoint(0, 0), scherm.size())));
    for (const QWidget* w : scherm.findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
            continue;
        if (plaatsen.contains(n)) {
            QTextStream(stderr) << naam << ": two controls are named " << n << "\n";
            std::exit(1);
        }
        plaatsen.insert(n, Twips(QRect(w->mapTo(&scherm, QPoint(0, 0)), w->size())));
    }
    return plaatsen;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QJsonObject alles;
    // Built straight from their constructors: the controls are laid out there, and nothing of a
    // screen's loading (word lists, pictures of the program folder, music) is needed for it.
    frmHutsel hoofd;
    alles.insert(QStringLiteral("frmHutsel"), Plaatsen(hoofd, QStringLiteral("frmHutsel")));
    frmGebruik gebruik;
    alles.insert(QStringLiteral("frmGebruik"), Plaatsen(gebruik, QStringLiteral("frmGebruik")));
    frmScores1 scores;
    alles.insert(QStringLiteral("frmScores1"), Plaatsen(scores, QStringLiteral("frmScores1")));
    frmIntro intro;
    alles.insert(QStringLiteral("frmIntro"), Plaatsen(intro, QStringLiteral("frmIntro")));
    QTextStream(stdout) << QJsonDocument(alles).toJson(QJsonDocument::Indented);
    return 0;
}
