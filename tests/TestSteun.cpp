/*
 * Gives screen tests a controlled world: dialogs that answer from queues, temporary folders, and a
 * check of how a button is painted. An Omgeving points the program's global seams at its own
 * members, so it must outlive the screens and score writers that use them. Its destructor
 * therefore waits for the writer and unloads the screens before it clears the seams. The dialogs
 * record each question before they answer it, so a test can look back at what was asked.
 */
#include "TestSteun.h"

#include "rules/Toeval.h"
#include "topscores/TopTienOpslag.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>


Toolkit::Antwoord OpgenomenDialogen::Bericht(const QString& tekst, const QString& titel, Toolkit::Icoon icoon,
                                             Toolkit::Knoppen knoppen)
{
    // The record is made before the callback runs, and the queue is looked at after it. A callback
    // can thus inspect the box and still add the answer that this same box will get.
    berichten.append({tekst, titel, icoon, knoppen});
    if (bijBericht)
        bijBericht(berichten.last());
    if (!antwoorden.isEmpty())
        return antwoorden.takeFirst();
    return knoppen == Toolkit::Knoppen::JaNee ? Toolkit::Antwoord::Ja : Toolkit::Antwoord::OK;
}

QString OpgenomenDialogen::Invoer(const QString& prompt, const QString& titel)
{
    prompts << titel + QStringLiteral("|") + prompt;
    // This runs before the queue is read, so it can supply the input for this very prompt.
    if (bijInvoer)
        bijInvoer();
    return invoer.isEmpty() ? QString() : invoer.takeFirst();
}

QStringList OpgenomenDialogen::Titels() const
{
    QStringList t;
    for (const auto& b : berichten)
        t << b.titel;
    return t;
}

namespace {
void SchrijfPlaatje(const QString& pad, QColor kleur)
{
    QImage beeld(24, 16, QImage::Format_RGB32);
    beeld.fill(kleur);
    beeld.save(pad, "JPG");
}
}

Omgeving::Omgeving()
{
    QDir p(programma.path());
    p.mkpath(QStringLiteral("Beeld"));
    p.mkpath(QStringLiteral("Data"));
    p.mkpath(QStringLiteral("Geluid"));
    for (int k = 1; k <= 7; ++k)
        SchrijfPlaatje(p.filePath(QStringLiteral("Beeld/kasteel%1.jpg").arg(k)), QColor(40 * k, 80, 120));
    for (int n = 1; n <= 13; ++n)
        SchrijfPlaatje(p.filePath(QStringLiteral("Beeld/aquarel%1.jpg").arg(n)), QColor(120, 15 * n, 80));
    QDir(huidig.path()).mkpath(QStringLiteral("Data"));
    QDir(huidig.path()).mkpath(QStringLiteral("Geluid"));

    // The old folder must be noted before the switch, as the destructor goes back to it.
    vorigeMap_ = QDir::currentPath();
    QDir::setCurrent(huidig.path());

    // The seams keep a pointer to dialogen and lambdas that capture this object, which is why the
    // destructor replaces them with empty ones.
    Toolkit::Seams s;
    s.dialogen = &dialogen;
    s.programmaMap = programma.path();
    s.einde = [this](int status) { eindes << status; };
    s.link = [this](const QUrl& url) { links << url; };
    Toolkit::ZetSeams(s);
    Toeval::ZetBron(&random);
    // The program folder's own top 10, through the writer a program folder holds.
    const QString scores = p.filePath(QStringLiteral("Data/scores1.dat"));
    // The writer has to be set before BeginOpnieuw, so that the fresh start works with this test's
    // score file and not with an earlier one.
    TopTienOpslag::schrijver = TopTienOpslag::Schrijver{QStringLiteral(SCHRIJVER), {scores}, scores, false};
    TopTienOpslag::Get().BeginOpnieuw();
}

Omgeving::~Omgeving()
{
    // A writer still at work reports to this test's seams, not to the next test's.
    if (!QTest::qWaitFor([] { return !TopTienOpslag::Get().Bezig(); }, 30000))
        qFatal("a score writer of this test never ended");
    TopTienOpslag::schrijver.reset();
    // Unloading only schedules the deletion of screens. RuimOp carries it out here, while the
    // dialogs and folders they may use still exist.
    Scherm::OntlaadAlles();
    RuimOp();
    // The temporary folders are removed after this body, when the members are destroyed, so the
    // process must have left them by then.
    QDir::setCurrent(vorigeMap_);
    Toolkit::ZetSeams({});
}

void Omgeving::SchrijfLijst(int lengte, const QStringList& regels) const
{
    // The path is spelled out from the temporary folder, so the list lands there even if a test
    // changed the current folder. A length of 4 gives Data/woorden4letters.txt.
    QFile f(QDir(huidig.path()).filePath(QStringLiteral("Data/woorden%1letters.txt").arg(lengte)));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write word list");
    for (const QString& r : regels)
        f.write(r.toUtf8() + "\r\n");
}

void Omgeving::SchrijfLijst(int lengte, int n, const std::function<QString(int)>& woord) const
{
    QStringList regels;
    // Numbering starts at 1: with n = 3 the callback gets 1, 2 and 3.
    for (int i = 1; i <= n; ++i)
        regels << woord(i);
    SchrijfLijst(lengte, regels);
}

void Omgeving::KopieerData(const QString& relatief) const
{
    const QString bron = QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data/") + relatief;
    const QString doel = QDir(programma.path()).filePath(relatief);
    // QFile::copy never overwrites, so an earlier copy has to go first.
    QFile::remove(doel);
    if (!QFile::copy(bron, doel))
        qFatal("cannot copy %s", qPrintable(bron));
}

void RuimOp()
{
    // Deletions asked for with deleteLater normally wait for the event loop. Sending those events
    // by hand makes them happen before this returns, for all objects of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
// The pixels of the band `binnen` wide just inside the edge of `beeld`, `rand` from its border.
QList<QRgb> Ring(const QImage& beeld, int rand, int binnen)
{
    QList<QRgb> uit;
    const int w = beeld.width(), h = beeld.height();
    for (int y = rand; y < h - rand; ++y)
        for (int x = rand; x < w - rand; ++x) {
            // For a width of 20 with rand 2 and binnen 2, x runs from 2 to 17 and the side bands
            // are columns 2, 3, 16 and 17. Rows work the same way.
            const bool inRing = x < rand + binnen || x >= w - rand - binnen || y < rand + binnen || y >= h - rand - binnen;
            if (inRing)
                uit << beeld.pixel(x, y);
        }
    return uit;
}
}

// A failed QVERIFY returns from this function only. The calling test runs on unless it checks for
// the failure itself.
void ToetsKleurKnop(QPushButton* knop, QRgb kleur)
{
    QWidget* venster = knop->window();
    // A widget shows only when all its ancestors do, so the whole chain up to the window is made
    // visible.
    for (QWidget* w = knop; w; w = w->parentWidget())
        w->setVisible(true);
    venster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(venster));
    // The first picture must be free of the focus frame, as the ring below has to be pure face
    // colour.
    knop->clearFocus();
    const QImage los = knop->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is in device pixels, so logical widths are multiplied by d: on a screen at scale
    // 2, the two-pixel edge takes 4.
    const int d = qRound(los.devicePixelRatio());
    // Pixels of an RGB32 picture read back with full alpha, so the expected colour needs it too or
    // no comparison would match.
    const QRgb vlak = kleur | 0xFF000000u;
    // The default button has a black frame of its own around the edge.
    const int buiten = knop->isDefault() ? d : 0;

    // Between the raised edge (two pixels) and the place of the focus frame: only the face colour.
    const QList<QRgb> ring = Ring(los, 2 * d + buiten, 2 * d);
    QVERIFY(!ring.isEmpty());
    for (QRgb p : ring)
        QVERIFY2(p == vlak, qPrintable(QStringLiteral("%1: face #%2 instead of #%3")
                                           .arg(knop->objectName())
                                           .arg(p & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                           .arg(kleur, 6, 16, QLatin1Char('0'))));
    // Most of the inside is face too: the caption covers only part of it.
    int gelijk = 0, alle = 0;
    for (int y = 4 * d; y < los.height() - 4 * d; ++y)
        for (int x = 4 * d; x < los.width() - 4 * d; ++x, ++alle)
            gelijk += los.pixel(x, y) == vlak;
    QVERIFY2(gelijk * 2 > alle, qPrintable(QStringLiteral("%1 of %2").arg(gelijk).arg(alle)));

    // A raised edge: lighter at the top left, clearly darker at the bottom right.
    const int mx = los.width() / 2, my = los.height() / 2;
    // The middle of each side is sampled, away from the corners where light and dark edges meet.
    QVERIFY(qGray(los.pixel(mx, los.height() - 1 - buiten)) < qGray(vlak) - 60);
    QVERIFY(qGray(los.pixel(los.width() - 1 - buiten, my)) < qGray(vlak) - 60);
    // The top edge must be at least as light as the face, but 240 is enough for a nearly white
    // one: a face of grey 250 accepts an edge of 240.
    QVERIFY(qGray(los.pixel(mx, buiten)) >= qMin(qGray(vlak), 0xF0));

    // With the focus, a frame shows inside the edge where the face was.
    knop->setFocus();
    QVERIFY(knop->hasFocus());
    const QImage focus = knop->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int veranderd = 0;
    // The band starts where the plain one did but is twice as wide. More than 10 pixels must
    // differ, so a few stray ones do not pass for a frame.
    for (QRgb p : Ring(focus, 2 * d + buiten, 4 * d))
        veranderd += p != vlak;
    QVERIFY2(veranderd > 10, qPrintable(QStringLiteral("%1: no focus frame").arg(knop->objectName())));
    knop->clearFocus();
}
