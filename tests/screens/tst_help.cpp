// The help window: its layout, the scroll frame by frame, the end of a pass, a help text that
// cannot be used, and how the main screen opens and closes it.
#include "TestSteun.h"
#include "forms/frmHelp.h"
#include "forms/frmHutsel.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QPushButton>
#include <QTest>
#include <QtMath>
#include <QTimer>

namespace {

void SchrijfHelp(const Omgeving& o, const QByteArray& inhoud)
{
    QFile f(o.ProgrammaMap() + QStringLiteral("/Data/Help.txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the help text");
    f.write(inhoud);
}

QByteArray Regels(int n)
{
    QByteArray b;
    for (int i = 1; i <= n; ++i)
        b += "Regel " + QByteArray::number(i) + "\r\n";
    return b;
}

frmHelp& OpenHelp(const Omgeving& o, const QByteArray& inhoud)
{
    SchrijfHelp(o, inhoud);
    frmHelp& h = frmHelp::Get();
    h.Toon();
    return h;
}

void Tik(frmHelp& h, int keer)
{
    for (int k = 0; k < keer; ++k)
        h.tmrVeld_Timer();
}

int HelpVensters()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmHelp*>(w))
            ++n;
    return n;
}

// The pixels of a frame that differ from the bare gradient: where they lie and their most
// common colour (that of the glyphs' solid strokes).
struct Inkt {
    QRect vak;
    QRgb kleur = 0;
};
Inkt ZoekInkt(const QImage& beeld, const QImage& verloop)
{
    Inkt inkt;
    QHash<QRgb, int> tel;
    for (int y = 0; y < beeld.height(); ++y)
        for (int x = 0; x < beeld.width(); ++x) {
            const QRgb p = beeld.pixel(x, y);
            if (p == verloop.pixel(x, y))
                continue;
            inkt.vak |= QRect(x, y, 1, 1);
            ++tel[p];
        }
    int meest = 0;
    for (auto it = tel.cbegin(); it != tel.cend(); ++it)
        if (it.value() > meest) {
            meest = it.value();
            inkt.kleur = it.key();
        }
    // In the pixels of the layout: a scaled screen's picture has more of its own.
    const qreal d = beeld.devicePixelRatio();
    if (d != 1 && !inkt.vak.isEmpty())
        inkt.vak = QRect(QPoint(qFloor(inkt.vak.left() / d), qFloor(inkt.vak.top() / d)),
                         QPoint(qFloor(inkt.vak.right() / d), qFloor(inkt.vak.bottom() / d)));
    return inkt;
}

} // namespace

class TstHelp : public QObject {
    Q_OBJECT
private slots:
    void opmaak()
    {
        Omgeving o;
        frmHelp& h = OpenHelp(o, Regels(3));
        QCOMPARE(h.windowTitle(), QStringLiteral("  UITLEG  bij  Hutsel."));
        QCOMPARE(h.pos(), QPoint(200, 160));
        QCOMPARE(h.size(), QSize(561, 328));
        QCOMPARE(h.minimumSize(), h.maximumSize());
        QCOMPARE(h.windowType(), Qt::Tool);
        QVERIFY(!(h.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));
        QCOMPARE(h.palette().color(QPalette::Window), QColor(0xE0E0E0));

        const QRect beeld(0, 0, 561, 281);
        QCOMPARE(h.picEinde->geometry(), beeld);
        // The picture has a pixel for every pixel the screen shows there, also when it is scaled.
        QCOMPARE(h.picEinde->beeld.size(), (QSizeF(561, 281) * h.picEinde->devicePixelRatioF()).toSize());
        QVERIFY(h.picEinde->isVisible());
        // The work pictures are never seen; what they make is, in picEinde (regelInBeeld).
        QVERIFY(h.picBuffer->isHidden());
        QVERIFY(h.picBackBuffer->isHidden());
        QCOMPARE(h.picBuffer->font().family(), QStringLiteral("Arial"));
        QCOMPARE(h.picBuffer->font().pointSizeF(), 12.0);
        QVERIFY(h.picBuffer->font().bold());

        QCOMPARE(h.cmdEinde->text(), QStringLiteral("Sluiten"));
        QCOMPARE(h.cmdEinde->geometry(), Toolkit::TwRect(3720, 4320, 1215, 495));
        QCOMPARE(h.cmdEinde->palette().color(QPalette::Button), QColor(0x00FFFF));
        QCOMPARE(h.cmdEinde->font().pointSizeF(), 15.75);
        QVERIFY(h.cmdEinde->isHidden());

        QVERIFY(h.tmrVeld->isActive());
        QCOMPARE(h.tmrVeld->interval(), 100);
        QCOMPARE(h.AantalRegels, qint16(3));
        QCOMPARE(h.HelpRegels[3], QStringLiteral("Regel 3"));
        QCOMPARE(h.Bovenkant, 281);
    }

    void sluitenKleur()
    {
        Omgeving o;
        frmHelp& h = OpenHelp(o, Regels(3));
        ToetsKleurKnop(h.cmdEinde, 0x00FFFF);
    }

    // The help text we ship loads and every line of it fits across the picture.
    void meegeleverdeTekst()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/Help.txt"));
        frmHelp& h = frmHelp::Get();
        QVERIFY(o.dialogen.berichten.isEmpty());
        QVERIFY(h.AantalRegels > 0);
        const QFontMetrics fm(h.picBuffer->font(), &h.picBuffer->beeld);
        for (int i = 1; i <= h.AantalRegels; ++i)
            QVERIFY2(fm.horizontalAdvance(h.HelpRegels[i]) <= h.picBuffer->width(), qPrintable(h.HelpRegels[i]));
    }

    // An empty text shows only the gradient, and nothing ever ends.
    void legeTekst()
    {
        Omgeving o;
        frmHelp& h = OpenHelp(o, QByteArray());
        QCOMPARE(h.AantalRegels, qint16(0));
        Tik(h, 400);
        QVERIFY(h.tmrVeld->isActive());
        QVERIFY(h.cmdEinde->isHidden());
        const QImage& beeld = h.picEinde->beeld;
        QCOMPARE(beeld, h.picBackBuffer->beeld);

        // Blue at the top, black at the bottom, with no visible steps between rows.
        const int x = beeld.width() / 2;
        QCOMPARE(beeld.pixel(x, 0), qRgb(0, 0, 255));
        // The last bands fall within the bottom pixel row; the row shows the one its centre
        // lies in, a hair above black.
        QVERIFY(qBlue(beeld.pixel(x, beeld.height() - 1)) <= 1);
        for (int y = 1; y < beeld.height(); ++y) {
            const QRgb boven = beeld.pixel(x, y - 1), p = beeld.pixel(x, y);
            QCOMPARE(qRed(p) + qGreen(p), 0);
            QVERIFY(qBlue(p) <= qBlue(boven) && qBlue(boven) - qBlue(p) <= 2);
            QCOMPARE(beeld.pixel(0, y), p);
            QCOMPARE(beeld.pixel(beeld.width() - 1, y), p);
        }
    }

    // A line in the visible frame: its top at its y, centred, in the colour of its height.
    void regelInBeeld_data()
    {
        QTest::addColumn<int>("y");
        QTest::newRow("wit, laag in beeld") << 250;
        QTest::newRow("blauwig, halverwege") << 150;
        QTest::newRow("bijna wit") << 234;
        QTest::newRow("zwart, bovenaan") << 20;
    }
    void regelInBeeld()
    {
        QFETCH(int, y);
        Omgeving o;
        frmHelp& h = OpenHelp(o, "HHHHHHHHHHHH\r\n");
        const int hoogte = h.picBuffer->height();
        // In tick k the line stands at 18 + h - (k - 1).
        Tik(h, 19 + hoogte - y);
        QCOMPARE(h.picBuffer->CurrentY, float(y));
        const Inkt inkt = ZoekInkt(h.picEinde->beeld, h.picBackBuffer->beeld);
        QVERIFY(!inkt.vak.isEmpty());
        QVERIFY2(inkt.vak.top() >= y && inkt.vak.bottom() < y + 18, qPrintable(QString::number(inkt.vak.top())));
        QVERIFY(qAbs(inkt.vak.left() + inkt.vak.right() + 1 - h.picEinde->width()) <= 2);
        QCOMPARE(QString::number(inkt.kleur & 0xFFFFFF, 16), QString::number(RegelKleur(float(y)), 16));
    }

    // A one-line text ends its pass in tick 18 + h + 27: the window goes back to its place, the
    // text is read anew and rises from below, and "Sluiten" shows from then on.
    void eindeVanEenRonde()
    {
        Omgeving o;
        frmHelp& h = OpenHelp(o, "Welkom\r\n");
        const int hoogte = h.picBuffer->height();
        const int eindTik = 18 * 1 + hoogte + 27;
        h.move(40, 30);
        Tik(h, eindTik - 1);
        QVERIFY(h.cmdEinde->isHidden());
        QCOMPARE(h.pos(), QPoint(40, 30));
        QCOMPARE(h.Bovenkant, hoogte - (eindTik - 1));

        SchrijfHelp(o, "Welkom\r\nnog eens\r\n");
        Tik(h, 1);
        QVERIFY(h.cmdEinde->isVisible());
        QCOMPARE(h.pos(), QPoint(200, 160));
        QCOMPARE(h.AantalRegels, qint16(2));
        QCOMPARE(h.HelpRegels[2], QStringLiteral("nog eens"));
        QCOMPARE(h.Bovenkant, hoogte - 1);
        QVERIFY(h.tmrVeld->isActive());
        QCOMPARE(h.tmrVeld->interval(), 100);
        QVERIFY(o.dialogen.berichten.isEmpty());

        // The next pass, now of two lines, is one tick shorter than a first one: the tick of
        // the reload already moved the text up. "Sluiten" stays.
        h.move(10, 10);
        Tik(h, 18 * 2 + hoogte + 26 - 1);
        QVERIFY(h.cmdEinde->isVisible());
        QCOMPARE(h.pos(), QPoint(10, 10));
        Tik(h, 1);
        QCOMPARE(h.Bovenkant, hoogte - 1);
        QCOMPARE(h.pos(), QPoint(200, 160));
        QVERIFY(h.cmdEinde->isVisible());
    }

    // A help text that has gone by the end of a pass stops the scroll, in silence.
    void herladenMislukt()
    {
        Omgeving o;
        frmHelp& h = OpenHelp(o, "Welkom\r\n");
        QVERIFY(QFile::remove(o.ProgrammaMap() + QStringLiteral("/Data/Help.txt")));
        Tik(h, 18 + h.picBuffer->height() + 27);
        QVERIFY(!h.tmrVeld->isActive());
        QVERIFY(h.cmdEinde->isVisible());
        QVERIFY(o.dialogen.berichten.isEmpty());
        QVERIFY(o.eindes.isEmpty());
        QVERIFY(frmHelp::IsGeladen());
    }

    void laadFout_data()
    {
        QTest::addColumn<QByteArray>("inhoud");
        QTest::addColumn<int>("aantal"); // -1: the program ends
        QTest::newRow("ontbreekt") << QByteArray() << -1;
        QTest::newRow("3001 regels") << Regels(3001) << -1;
        QTest::newRow("3000 regels") << Regels(3000) << 3000;
    }
    void laadFout()
    {
        QFETCH(QByteArray, inhoud);
        QFETCH(int, aantal);
        Omgeving o;
        const QString pad = o.ProgrammaMap() + QStringLiteral("/Data/Help.txt");
        if (!inhoud.isEmpty())
            SchrijfHelp(o, inhoud);
        frmHelp& h = frmHelp::Get();
        if (aantal < 0) {
            QCOMPARE(o.dialogen.berichten.size(), 1);
            QVERIFY(o.dialogen.berichten[0].tekst.contains(QDir::toNativeSeparators(pad)));
            QCOMPARE(o.dialogen.berichten[0].icoon, Toolkit::Icoon::Fout);
            QCOMPARE(o.eindes, QList<int>{1});
            QVERIFY(!h.tmrVeld->isActive());
        } else {
            QVERIFY(o.dialogen.berichten.isEmpty());
            QCOMPARE(h.AantalRegels, qint16(aantal));
            QCOMPARE(h.HelpRegels[aantal], QStringLiteral("Regel %1").arg(aantal));
            QVERIFY(h.tmrVeld->isActive());
        }
    }

    // The help icon again while the window is open: the same window, the scroll goes on.
    void tweedeKlikOpHelp()
    {
        Omgeving o;
        SchrijfHelp(o, Regels(5));
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.imgHelp, Qt::LeftButton);
        QVERIFY(frmHelp::IsGeladen());
        frmHelp* h = &frmHelp::Get();
        QVERIFY(h->isVisible());
        Tik(*h, 10);
        const qint32 bovenkant = h->Bovenkant;
        h->move(20, 20);
        QTest::mouseClick(f.imgHelp, Qt::LeftButton);
        QCOMPARE(&frmHelp::Get(), h);
        QCOMPARE(HelpVensters(), 1);
        QCOMPARE(h->Bovenkant, bovenkant);
        QCOMPARE(h->pos(), QPoint(20, 20));
        QVERIFY(h->isVisible());
        QVERIFY(h->tmrVeld->isActive());
    }

    // What closes the window, and what does not; opened again, it starts afresh.
    void sluiten_data()
    {
        QTest::addColumn<QString>("hoe");
        QTest::addColumn<bool>("dicht");
        QTest::newRow("Sluiten") << QStringLiteral("Sluiten") << true;
        QTest::newRow("venster sluiten") << QStringLiteral("venster") << true;
        QTest::newRow("achtergrond hoofdscherm") << QStringLiteral("achtergrond") << true;
        QTest::newRow("startplaatje hoofdscherm") << QStringLiteral("plaatje") << false;
    }
    void sluiten()
    {
        QFETCH(QString, hoe);
        QFETCH(bool, dicht);
        Omgeving o;
        SchrijfHelp(o, "Welkom\r\n");
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.imgHelp, Qt::LeftButton);
        frmHelp& h = frmHelp::Get();
        Tik(h, 18 + h.picBuffer->height() + 27);
        QVERIFY(h.cmdEinde->isVisible());

        if (hoe == QLatin1String("Sluiten")) {
            QTest::mouseClick(h.cmdEinde, Qt::LeftButton);
        } else if (hoe == QLatin1String("venster")) {
            h.close();
        } else {
            // Below the working area, where no control lies; or on the start picture.
            const QPoint plek = hoe == QLatin1String("achtergrond") ? QPoint(400, Toolkit::Tw(8400) + 12) : QPoint(400, 300);
            QVERIFY(f.rect().contains(plek));
            QCOMPARE(f.childAt(plek), hoe == QLatin1String("achtergrond") ? nullptr : static_cast<QWidget*>(f.img01));
            QTest::mouseClick(&f, Qt::LeftButton, {}, plek);
        }
        QCOMPARE(frmHelp::IsGeladen(), !dicht);
        RuimOp();
        QCOMPARE(HelpVensters(), dicht ? 0 : 1);
        if (!dicht)
            return;

        QTest::mouseClick(f.imgHelp, Qt::LeftButton);
        QVERIFY(frmHelp::IsGeladen());
        QCOMPARE(frmHelp::Get().Bovenkant, frmHelp::Get().picBuffer->height());
        QVERIFY(frmHelp::Get().cmdEinde->isHidden());
    }
};

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
