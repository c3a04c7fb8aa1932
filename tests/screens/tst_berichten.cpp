// The real message boxes of the game, opened again and again as after every answer: each box
// paints its buttons as the first one did, and a closed box leaves none of its pictures behind in
// Qt's pixmap cache (which keeps one for every icon, and every box has new icons).
#include "TestSteun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

struct Knop {
    QMessageBox::StandardButton soort;
    QPixmap icoon;  // what the icon draws on the button, as Qt hands it out (and caches it)
    QImage beeld;   // the button as it is painted
};

// Opens one real box and reads its buttons while it is on screen, then closes it with Enter.
QList<Knop> OpenBox(Toolkit::Knoppen knoppen, Toolkit::Icoon icoon)
{
    QList<Knop> knoppenGezien;
    std::function<void()> kijk = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            QTimer::singleShot(0, kijk);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            knoppenGezien << Knop{box->standardButton(b), b->icon().pixmap(b->iconSize(), b->devicePixelRatio()),
                                  b->grab().toImage()};
        QTest::keyClick(box, Qt::Key_Return);
    };
    QTimer::singleShot(0, kijk);
    Toolkit::EchteDialogen().Bericht(QStringLiteral("Je hebt het WOORD JUIST ingetikt."), QStringLiteral("PRIMA !"),
                                     icoon, knoppen);
    return knoppenGezien;
}

// On X11 dialog buttons have pictures (Qt's own theme there gives them); the headless
// platform of the tests gives none, so the style here gives them as X11 does.
class MetKnopBeelden final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* optie, const QWidget* widget, QStyleHintReturn* terug) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, optie, widget, terug);
    }
};

} // namespace

class TstBerichten : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(new MetKnopBeelden); }

    void eenGeslotenBoxLaatNietsAchter_data()
    {
        QTest::addColumn<Toolkit::Knoppen>("knoppen");
        QTest::addColumn<Toolkit::Icoon>("icoon");
        QTest::addColumn<int>("aantal");
        QTest::newRow("right answer, OK") << Toolkit::Knoppen::OK << Toolkit::Icoon::Informatie << 1;
        QTest::newRow("wrong answer, OK") << Toolkit::Knoppen::OK << Toolkit::Icoon::Uitroep << 1;
        QTest::newRow("quit question, Yes and No") << Toolkit::Knoppen::JaNee << Toolkit::Icoon::Informatie << 2;
    }

    void eenGeslotenBoxLaatNietsAchter()
    {
        QFETCH(Toolkit::Knoppen, knoppen);
        QFETCH(Toolkit::Icoon, icoon);
        QFETCH(int, aantal);
        Omgeving o;

        const QList<Knop> eerste = OpenBox(knoppen, icoon);
        QCOMPARE(eerste.size(), aantal);
        for (const Knop& k : eerste) {
            QVERIFY(!k.icoon.isNull());
            // Nothing but this test holds the picture any more.
            QVERIFY(k.icoon.isDetached());
        }
        for (int keer = 0; keer < 5; ++keer) {
            const QList<Knop> later = OpenBox(knoppen, icoon);
            QCOMPARE(later.size(), aantal);
            for (const Knop& k : later) {
                const auto zelfde = std::find_if(eerste.cbegin(), eerste.cend(), [&](const Knop& e) { return e.soort == k.soort; });
                QVERIFY(zelfde != eerste.cend());
                QVERIFY(k.icoon.isDetached());
                QCOMPARE(k.beeld, zelfde->beeld);
            }
        }
    }
};

QTEST_MAIN(TstBerichten)
#include "tst_berichten.moc"
