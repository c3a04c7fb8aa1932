// The start and exercise pictures on the main screen: each shipped picture, stretched over its
// control at the scale this run draws at, shows exactly the pixels that a label stretching the
// whole decoded picture by itself shows, also when the control showed another picture before.
#include "TestSteun.h"
#include "toolkit/Opmaak.h"
#include "toolkit/Toolkit.h"

#include <QLabel>
#include <QTest>

using Opmaak::Besturing;
using Opmaak::Soort;

class TestPlaatjes : public QObject {
    Q_OBJECT
private slots:
    void zoalsHetLabelZelfRekt_data()
    {
        QTest::addColumn<QString>("bestand");
        QTest::addColumn<QRect>("plaats"); // twips, as img01 and img02 are laid out
        const QRect start(0, 0, 12015, 8415), oefening(4200, 1680, 7695, 5655);
        for (int i = 1; i <= 7; ++i)
            QTest::addRow("kasteel%d", i) << QStringLiteral("kasteel%1.jpg").arg(i) << start;
        for (int i = 1; i <= 13; ++i)
            QTest::addRow("aquarel%d", i) << QStringLiteral("aquarel%1.jpg").arg(i) << oefening;
    }

    void zoalsHetLabelZelfRekt()
    {
        QFETCH(QString, bestand);
        QFETCH(QRect, plaats);
        const QString pad = QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/data/Beeld/") + bestand;
        QWidget scherm;
        scherm.resize(Toolkit::Tw(plaats.right() + 15), Toolkit::Tw(plaats.bottom() + 15));
        const Besturing rij{.naam = "img", .soort = Soort::Plaatje, .links = plaats.x(), .boven = plaats.y(),
                            .breedte = plaats.width(), .hoogte = plaats.height(),
                            .stijl = Opmaak::Uitgerekt | Opmaak::Rand};
        auto* zelf = qobject_cast<QLabel*>(Opmaak::Bouw(&scherm, rij));
        auto* geladen = qobject_cast<QLabel*>(Opmaak::Bouw(&scherm, rij));
        QVERIFY(zelf && geladen);

        // The same label takes the next picture as it took the first: the exercise pictures all
        // come into one control.
        const QString volgende = pad.left(pad.lastIndexOf(u'/') + 1)
            + (bestand == QLatin1String("kasteel1.jpg") ? QStringLiteral("kasteel2.jpg") : QStringLiteral("kasteel1.jpg"));
        for (const QString& p : {pad, volgende}) {
            QString reden;
            const QImage heel = Toolkit::LeesPlaatje(p, &reden);
            QVERIFY2(!heel.isNull(), qPrintable(reden));
            zelf->setPixmap(QPixmap::fromImage(heel));
            QVERIFY(Toolkit::LaadPlaatje(geladen, p));

            const QImage verwacht = zelf->grab().toImage();
            const QImage getoond = geladen->grab().toImage();
            QCOMPARE(getoond.size(), verwacht.size());
            QCOMPARE(getoond.devicePixelRatio(), scherm.devicePixelRatio());
            int anders = 0;
            for (int y = 0; y < verwacht.height(); ++y)
                for (int x = 0; x < verwacht.width(); ++x)
                    anders += getoond.pixel(x, y) != verwacht.pixel(x, y);
            QVERIFY2(anders == 0, qPrintable(QStringLiteral("%1: %2 of %3 x %4 pixels differ at scale %5")
                                                 .arg(p.section(u'/', -1)).arg(anders).arg(verwacht.width())
                                                 .arg(verwacht.height()).arg(scherm.devicePixelRatio())));
        }
    }
};

QTEST_MAIN(TestPlaatjes)
#include "tst_plaatjes.moc"
