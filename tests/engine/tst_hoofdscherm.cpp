// The main screen's layout, panels and title marquee.
#include "TestSteun.h"
#include "forms/frmHutsel.h"
#include "toolkit/Opmaak.h"

#include <cmath>

#include <QCheckBox>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {
constexpr unsigned kGeen = 0xFFFFFFFFu;

QColor Voor(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w))
        return w->palette().color(QPalette::Text);
    if (qobject_cast<QPushButton*>(w))
        return w->palette().color(QPalette::ButtonText);
    return w->palette().color(QPalette::WindowText);
}
QColor Achter(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w))
        return w->palette().color(QPalette::Base);
    if (qobject_cast<QPushButton*>(w))
        return w->palette().color(QPalette::Button);
    // The colour the widget's background is really filled with.
    return w->palette().color(w->backgroundRole());
}
}

class TstHoofdscherm : public QObject {
    Q_OBJECT
private slots:
    // Place and size in twips (within its frame where it has one), colours, font, first visibility.
    void opmaak_data()
    {
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QRect>("plaats");
        QTest::addColumn<unsigned>("voor");
        QTest::addColumn<unsigned>("achter");
        QTest::addColumn<qreal>("punten");
        QTest::addColumn<bool>("vet");
        QTest::addColumn<bool>("onderlijnd");
        QTest::addColumn<bool>("zichtbaar");
        QTest::addColumn<QString>("tekst");
        auto rij = [](const char* naam, int l, int t, int b, int h, unsigned voor, unsigned achter, qreal pt, bool vet,
                      bool onder, bool zichtbaar, const char* tekst) {
            QTest::newRow(naam) << QString::fromLatin1(naam) << QRect(l, t, b, h) << voor << achter << pt << vet << onder
                                << zichtbaar << QString::fromUtf8(tekst);
        };
        rij("img01", 0, 0, 12015, 8415, kGeen, kGeen, 0, false, false, true, "");
        rij("lblOpdracht", 240, 120, 6765, 360, 0x000080, kGeen, 15.75, true, true, false, "De letters van het woordje staan door elkaar.");
        rij("cmdStarten", 5040, 120, 1575, 735, kGeen, 0xFFFF00, 18, true, false, true, "Starten");
        rij("lblWoord", 1440, 600, 1245, 480, 0xC00000, kGeen, 20.25, true, false, true, "woord");
        rij("lblOpdracht2", 240, 1200, 5835, 360, 0x000080, kGeen, 15.75, true, true, false, "Tik het juiste woordje in het gele vakje.");
        rij("txtAntwoord", 960, 1800, 2175, 585, 0x000080, 0xFFFFC0, 18, true, false, true, "mmmmmm");
        rij("img02", 4200, 1680, 7695, 5655, kGeen, kGeen, 0, false, false, true, "");
        rij("cmdControleer", 1320, 2520, 1455, 735, kGeen, 0xFFFF00, 18, true, false, true, "Juist ?");
        rij("cmdOpnieuw", 1080, 2520, 1935, 735, kGeen, 0x00FF00, 18, true, false, false, "Nog eens");
        rij("lbl1", 1440, 6240, 1935, 375, 0x0000FF, kGeen, 15.75, true, false, false, "Je punten :");
        rij("lblScore", 3360, 6000, 615, 615, 0xC00000, kGeen, 27.75, true, false, false, "0");
        rij("lbl2", 1440, 6840, 1815, 375, 0x0000FF, kGeen, 15.75, true, false, false, "Oefening :");
        rij("lblMaxScore", 3360, 6600, 735, 615, 0xC00000, kGeen, 27.75, true, false, false, "0");
        rij("imgControle", 600, 6360, 735, 735, kGeen, kGeen, 0, false, false, true, "");
        rij("shp1", 240, 7440, 4455, 855, kGeen, 0xFFFFC0, 0, false, false, true, "");
        const char* iconen[] = {"imgInfo", "imgMuziek", "imgMuziek2", "imgHelp", "imgInstellen", "imgSluiten"};
        for (int i = 0; i < 6; ++i)
            rij(iconen[i], 360 + 720 * i, 7560, 630, 630, kGeen, kGeen, 0, false, false, true, "");
        rij("fraInstellen2", 1800, 3240, 2895, 1815, 0x0000C0, 0xFFFFC0, 14.25, false, false, false, "woorden met ");
        rij("opt1", 120, 360, 2535, 390, 0xC00000, 0xFFFFC0, 15.75, true, false, true, "4 letters");
        rij("opt2", 120, 840, 2295, 390, 0xC00000, 0xFFFFC0, 15.75, true, false, true, "5 letters");
        rij("opt3", 120, 1320, 2295, 390, 0xC00000, 0xFFFFC0, 15.75, true, false, true, "6 letters");
        rij("fraInstellen3", 1800, 5040, 2895, 855, 0x0000C0, 0xFFFFC0, 14.25, false, false, false, "aantal oefeningen ? ");
        rij("opt7", 120, 360, 735, 390, 0xC00000, 0xFFFFC0, 15.75, true, false, true, "10");
        rij("opt8", 1080, 360, 855, 390, 0xC00000, 0xFFFFC0, 15.75, true, false, true, "20");
        rij("opt9", 2040, 360, 735, 390, 0xC00000, 0xFFFFC0, 15.75, true, false, true, "30");
        rij("fraInstellen", 1800, 5880, 2895, 1455, 0x0000C0, 0xFFFFC0, 14.25, false, false, false, "geluiden ?");
        rij("chkGeluid", 120, 480, 1575, 255, 0xC00000, 0xFFFFC0, 15.75, true, false, true, "aan / uit");
        rij("cmdInstellen", 960, 840, 1095, 495, kGeen, 0x00FF00, 15.75, false, false, true, "Sluiten");
        rij("fraMuziek", 240, 3840, 2295, 3495, 0x000080, 0xFFFFC0, 12, true, false, false, " Kies de muziek :");
        const struct { int boven, breedte; const char* tekst; } muziek[7] = {
            {360, 1935, "even dansen ?"}, {720, 1815, "Iers deuntje 1"}, {1080, 1935, "kleine symfonie"},
            {1440, 1815, "Iers deuntje 2"}, {1800, 1815, "piano-muziek"}, {2520, 1815, "Iers deuntje 3"},
            {2160, 1815, "regendansje"}};
        for (int i = 0; i < 7; ++i) {
            const QByteArray naam = QStringLiteral("optMuziek(%1)").arg(i).toLatin1();
            // In the system's text colour, which is black.
            rij(naam.constData(), 120, muziek[i].boven, muziek[i].breedte, 345, 0x000000, 0xFFFFC0, 12, false, false, true, muziek[i].tekst);
        }
        rij("cmdMuziekKeuze", 720, 3000, 855, 375, kGeen, kGeen, 0, false, false, true, "O.K.");
        rij("imgGoed", 1440, 8880, 480, 480, kGeen, kGeen, 0, false, false, false, "");
        rij("imgFout", 840, 8880, 480, 480, kGeen, kGeen, 0, false, false, false, "");
    }
    void opmaak()
    {
        QFETCH(QString, naam);
        QFETCH(QRect, plaats);
        QFETCH(unsigned, voor);
        QFETCH(unsigned, achter);
        QFETCH(qreal, punten);
        QFETCH(bool, vet);
        QFETCH(bool, onderlijnd);
        QFETCH(bool, zichtbaar);
        QFETCH(QString, tekst);
        Omgeving o;
        // Built but not loaded: the layout as it is created, before the load procedure hides things.
        frmHutsel f;
        auto* w = f.findChild<QWidget*>(naam);
        QVERIFY2(w, qPrintable(naam));
        QCOMPARE(w->geometry(), Toolkit::TwRect(plaats.x(), plaats.y(), plaats.width(), plaats.height()));
        if (voor != kGeen)
            QCOMPARE(Voor(w), QColor::fromRgb(voor));
        if (achter != kGeen)
            QCOMPARE(Achter(w), QColor::fromRgb(achter));
        if (punten > 0) {
            QCOMPARE(w->font().pointSizeF(), punten);
            QCOMPARE(w->font().bold(), vet);
            QCOMPARE(w->font().underline(), onderlijnd);
            // The tune options alone are in MS Sans Serif, which is Nimbus Sans here.
            const bool muziek = naam.startsWith(QLatin1String("optMuziek"));
            // (Qt names the maker when a family comes from more than one: "Nimbus Sans [urw]".)
            const QString familie = QFontInfo(w->font()).family();
            QVERIFY2(familie.startsWith(muziek ? QStringLiteral("Nimbus Sans") : QStringLiteral("Liberation Sans")), qPrintable(familie));
        }
        QCOMPARE(!w->isHidden(), zichtbaar);
        QString gezien;
        if (auto* l = qobject_cast<QLabel*>(w))
            gezien = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            gezien = b->text();
        else if (auto* t = qobject_cast<QLineEdit*>(w))
            gezien = t->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            gezien = g->title();
        QCOMPARE(gezien, tekst);
        QVERIFY(w->isEnabled());
    }

    // Every coloured button of the main screen paints its face in its own colour, flat.
    void kleurKnoppen_data()
    {
        QTest::addColumn<QString>("naam");
        QTest::addColumn<unsigned>("kleur");
        QTest::newRow("cmdStarten") << "cmdStarten" << 0xFFFF00u;
        QTest::newRow("cmdControleer") << "cmdControleer" << 0xFFFF00u;
        QTest::newRow("cmdOpnieuw") << "cmdOpnieuw" << 0x00FF00u;
        QTest::newRow("cmdInstellen") << "cmdInstellen" << 0x00FF00u;
    }
    void kleurKnoppen()
    {
        QFETCH(QString, naam);
        QFETCH(unsigned, kleur);
        Omgeving o;
        // Built but not loaded: every button enabled, as it is laid out.
        frmHutsel f;
        auto* knop = f.findChild<QPushButton*>(naam);
        QVERIFY(knop);
        ToetsKleurKnop(knop, kleur);
    }

    void venster()
    {
        Omgeving o;
        frmHutsel f;
        QCOMPARE(f.windowTitle(), QStringLiteral("- "));
        QCOMPARE(f.size(), QSize(19080 / 15, 12990 / 15));
        QCOMPARE(f.palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        const Qt::WindowFlags v = f.windowFlags();
        QVERIFY(!(v & Qt::WindowSystemMenuHint));
        QVERIFY(!(v & Qt::WindowCloseButtonHint));
        QVERIFY(!(v & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(v & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.tmrTitel->interval(), 600);
        QVERIFY(f.tmrTitel->isActive());
        QCOMPARE(f.optMuziek[0]->property("tag").toString(), QStringLiteral("5"));
        QCOMPARE(f.optMuziek[6]->property("tag").toString(), QStringLiteral("6"));
        QCOMPARE(f.optMuziek[5]->property("tag").toString(), QStringLiteral("3"));
        for (auto* o : f.optMuziek)
            QVERIFY(!o->isChecked());
        QCOMPARE(f.imgInfo->toolTip(), QStringLiteral("Over DORVEX"));
        QCOMPARE(f.imgSluiten->accessibleName(), QStringLiteral("AFSLUITEN"));
        QVERIFY(!f.imgGoed->pixmap().isNull());
        QCOMPARE(f.imgGoed->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
        QCOMPARE(f.imgHelp->pixmap().deviceIndependentSize().toSize(), QSize(42, 42));
    }

    // Opened maximised, with its own client area as the size to restore to: that is the size the
    // window has when it is maximised, which a window manager keeps (the end-to-end test restores
    // it under one). The size of the screen there would come back when the window is restored.
    void hersteldeGrootte()
    {
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QVERIFY(f.isMaximized());
        QCOMPARE(f.normalGeometry().size(), QSize(Toolkit::Tw(19080), Toolkit::Tw(12990)));
    }

    void marquee_data()
    {
        QTest::addColumn<int>("tikken");
        QTest::addColumn<QString>("titel");
        const QString s29(29, u' '), s30(30, u' ');
        QTest::newRow("1") << 1 << s29 + "Hutsel ";
        QTest::newRow("30") << 30 << "Hutsel" + s30;
        QTest::newRow("31") << 31 << "utsel" + s30 + "H";
        QTest::newRow("36") << 36 << s30 + "Hutsel";
        QTest::newRow("37") << 37 << s29 + "Hutsel ";
    }
    void marquee()
    {
        QFETCH(int, tikken);
        QFETCH(QString, titel);
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        QCOMPARE(f.windowTitle(), QStringLiteral("- "));
        for (int i = 0; i < tikken; ++i)
            f.TitelTik();
        QCOMPARE(f.windowTitle(), titel);
    }

    // Starting over in mid-cycle resets the text; the caption waits for the next tick.
    void marqueeNaHerstart()
    {
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        for (int i = 0; i < 12; ++i)
            f.TitelTik();
        const QString voor = f.windowTitle();
        f.Laden();
        QCOMPARE(f.windowTitle(), voor);
        f.TitelTik();
        QCOMPARE(f.windowTitle(), QString(29, u' ') + QStringLiteral("Hutsel "));
    }

    void optiegroepen()
    {
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.imgInstellen, Qt::LeftButton);
        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        QTest::mouseClick(f.opt2, Qt::LeftButton);
        QVERIFY(f.opt2->isChecked() && !f.opt1->isChecked() && !f.opt3->isChecked());
        QVERIFY(f.opt7->isChecked());
        QTest::mouseClick(f.opt8, Qt::LeftButton);
        QVERIFY(f.opt8->isChecked() && !f.opt7->isChecked() && f.opt2->isChecked());
        QTest::mouseClick(f.optMuziek[3], Qt::LeftButton);
        QVERIFY(f.optMuziek[3]->isChecked());
        QVERIFY(f.opt2->isChecked() && f.opt8->isChecked());
        QTest::mouseClick(f.optMuziek[6], Qt::LeftButton);
        QVERIFY(f.optMuziek[6]->isChecked() && !f.optMuziek[3]->isChecked());
    }

    // Where both panels are open, the music panel lies in front; the toolbar lies on its strip.
    void stapeling()
    {
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        // The start picture covers the score labels.
        f.lbl1->setVisible(true);
        QCOMPARE(f.childAt(f.lbl1->geometry().center()), f.img01);
        QTest::mouseClick(f.imgInstellen, Qt::LeftButton);
        QTest::mouseClick(f.imgMuziek2, Qt::LeftButton);
        QVERIFY(!f.imgMuziek2->isEnabled());
        const QPoint overlap = Toolkit::TwRect(2400, 4700, 0, 0).topLeft();
        QWidget* boven = f.childAt(overlap);
        QVERIFY(boven);
        QVERIFY(boven == f.fraMuziek || f.fraMuziek->isAncestorOf(boven));
        QCOMPARE(f.childAt(f.imgHelp->geometry().center()), f.imgHelp);
        // Buttons lie in front of pictures: "Starten" over the start picture.
        QCOMPARE(f.childAt(f.cmdStarten->geometry().center()), f.cmdStarten);
    }

    void groeitMetTekst()
    {
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        const int links = f.lblWoord->x();
        Opmaak::ZetCaption(f.lblWoord, QStringLiteral("wwwwwwwwwwww"));
        QCOMPARE(f.lblWoord->x(), links);
        QVERIFY(f.lblWoord->width() > Toolkit::Tw(1245));
    }

    // Our pictures on the screen are as sharp as the screen: on a scaled screen the toolbar icons
    // and the marks show their pictures drawn at twice the size, pixel for pixel, not the small
    // ones blown up; and the castles and watercolours we ship hold twice the pixels of their places.
    void scherpeBeelden_data()
    {
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("beeld");
        const char* iconen[][2] = {{"imgInfo", "info"}, {"imgMuziek", "muziek"}, {"imgMuziek2", "muziekkeuze"},
                                   {"imgHelp", "help"}, {"imgInstellen", "instellen"}, {"imgSluiten", "sluiten"},
                                   {"imgGoed", "goed"}, {"imgFout", "fout"}};
        for (const auto& i : iconen)
            QTest::newRow(i[0]) << QString::fromLatin1(i[0]) << QString::fromLatin1(i[1]);
    }
    void scherpeBeelden()
    {
        QFETCH(QString, naam);
        QFETCH(QString, beeld);
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        auto* w = f.findChild<QLabel*>(naam);
        QVERIFY(w);
        const QRect vak(w->pos(), w->pixmap().deviceIndependentSize().toSize());
        w->setVisible(true);
        const QImage samen = f.grab(vak).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const bool fijn = samen.devicePixelRatio() > 1;
        const QImage bestand(QStringLiteral(":/beeld/%1%2.png").arg(beeld, fijn ? QStringLiteral("@2x") : QString()));
        QCOMPARE(samen.size(), bestand.size());
        // The picture drawn over what lies behind it, as the screen would show it.
        w->setVisible(false);
        QImage achter = f.grab(vak).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        w->setVisible(true);
        {
            QPainter p(&achter);
            p.drawImage(QRect(QPoint(0, 0), vak.size()), bestand);
        }
        double verschil = 0;
        for (int y = 0; y < samen.height(); ++y)
            for (int x = 0; x < samen.width(); ++x) {
                const QRgb a = samen.pixel(x, y), b = achter.pixel(x, y);
                verschil += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        verschil /= 3.0 * samen.width() * samen.height();
        QVERIFY2(verschil < 1.0, qPrintable(QStringLiteral("%1 per channel").arg(verschil)));
    }

    void scherpeGroteBeelden_data()
    {
        QTest::addColumn<QString>("bestand");
        QTest::addColumn<QSize>("plaats");
        for (int k = 1; k <= 7; ++k)
            QTest::newRow(qPrintable(QStringLiteral("kasteel%1").arg(k))) << QStringLiteral("kasteel%1.jpg").arg(k)
                                                                           << QSize(Toolkit::Tw(12015), Toolkit::Tw(8415));
        for (int n = 1; n <= 13; ++n)
            QTest::newRow(qPrintable(QStringLiteral("aquarel%1").arg(n))) << QStringLiteral("aquarel%1.jpg").arg(n)
                                                                           << QSize(Toolkit::Tw(7695), Toolkit::Tw(5655));
    }
    void scherpeGroteBeelden()
    {
        QFETCH(QString, bestand);
        QFETCH(QSize, plaats);
        const QSize maat = QImageReader(QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data/Beeld/") + bestand).size();
        QVERIFY2(maat.width() >= 2 * plaats.width() && maat.height() >= 2 * plaats.height(),
                 qPrintable(QStringLiteral("%1 x %2 for a place of %3 x %4").arg(maat.width()).arg(maat.height()).arg(plaats.width()).arg(plaats.height())));
    }

    // What the pupil sees once an exercise is up, read from the painted pixels: the watercolour of
    // the exercise over its whole place, the yellow answer box and the red scrambled word.
    void oefeningGeschilderd()
    {
        Omgeving o;
        o.SchrijfLijst(4, 377, [](int i) { return QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0')); });
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        const QImage beeld = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal d = beeld.devicePixelRatio();
        auto kleurOp = [&](int xTw, int yTw) { return QColor(beeld.pixel(qRound(xTw / 15.0 * d), qRound(yTw / 15.0 * d))); };
        auto bijna = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
        };
        // The test pictures are flat: watercolour n is (120, 15 n, 80), and the first exercise
        // shows watercolour 2 in the place of img02 (4200, 1680, 7695 x 5655 twips).
        const QColor aquarel(120, 30, 80);
        for (const QPoint p : {QPoint(4400, 1900), QPoint(8000, 4500), QPoint(11700, 7100)})
            QVERIFY2(bijna(kleurOp(p.x(), p.y()), aquarel), qPrintable(kleurOp(p.x(), p.y()).name()));
        QCOMPARE(kleurOp(2000, 2090), QColor(0xFFFFC0)); // the middle of the answer box, still empty
        // The scrambled word in its label (1440, 600, 1245 x 480 twips): red letters.
        int rood = 0;
        for (int y = qRound(600 / 15.0 * d); y < qRound(1080 / 15.0 * d); ++y)
            for (int x = qRound(1440 / 15.0 * d); x < qRound(2685 / 15.0 * d); ++x)
                rood += bijna(QColor(beeld.pixel(x, y)), QColor(0xC00000));
        QVERIFY2(rood > 20 * d * d, qPrintable(QString::number(rood)));
    }
};

QTEST_MAIN(TstHoofdscherm)
#include "tst_hoofdscherm.moc"
