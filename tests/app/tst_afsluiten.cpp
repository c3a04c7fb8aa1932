// The end of a run: the quit question, the scores screen on the way out, and the farewell
// screen that ends the program.
#include "TestSteun.h"
#include "topscores/TopTienOpslag.h"
#include "base/Algemeen.h"
#include "forms/frmEinde.h"
#include "forms/frmHelp.h"
#include "forms/frmHutsel.h"
#include "forms/frmIntro.h"
#include "forms/frmScores1.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtMath>
#include <climits>

namespace {

// What a program folder needs for the way out: the help text, the top 10 and the dog.
void KopieerData(const Omgeving& o)
{
    o.KopieerData(QStringLiteral("Data/Help.txt"));
    o.KopieerData(QStringLiteral("Data/scores1.dat"));
    o.KopieerData(QStringLiteral("Beeld/hond.wmf"));
}

void Afsluiten(Omgeving& o, Toolkit::Antwoord antwoord)
{
    o.dialogen.antwoorden = {antwoord};
    QTest::mouseClick(frmHutsel::Get().imgSluiten, Qt::LeftButton);
}

// Where a label's text really landed: the horizontal extent, in logical pixels from the label's
// left edge, of the pixels of `kleur` in each line of the label's font, top to bottom, for
// `regels` lines. A line without ink gives an empty range. Read from the screen's pixels. The top
// two pixels of each line are left out: no glyph reaches that high, but a scaled screen rounds
// its line heights and so lets the last descender reach a little way into the next line.
QList<QPair<int, int>> InktPerRegel(QWidget* scherm, QLabel* label, QRgb kleur, int regels, int breedte)
{
    const QRect vak(label->pos(), QSize(breedte, label->height()));
    const QImage beeld = scherm->grab(vak).toImage().convertToFormat(QImage::Format_RGB32);
    const qreal d = beeld.devicePixelRatio();
    const QRgb achter = beeld.pixel(beeld.width() - 1, beeld.height() - 1);
    const qreal regel = QFontMetricsF(label->font()).lineSpacing();
    // A pixel of the text: the blend of the text colour over the grey leans to the text colour.
    auto inkt = [&](QRgb p) {
        auto afstand = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        };
        return afstand(p, kleur) < afstand(p, achter);
    };
    QList<QPair<int, int>> uit;
    for (int r = 0; r < regels; ++r) {
        int links = INT_MAX, rechts = -1;
        for (int y = qRound((r * regel + 2) * d); y < qMin(beeld.height(), qRound((r + 1) * regel * d)); ++y)
            for (int x = 0; x < beeld.width(); ++x)
                if (inkt(beeld.pixel(x, y))) {
                    links = qMin(links, x);
                    rechts = qMax(rechts, x);
                }
        uit << (rechts < 0 ? qMakePair(0, -1) : qMakePair(qFloor(links / d), qCeil((rechts + 1) / d)));
    }
    return uit;
}

// The farewell ends the program through its own timer of 3500 ms, once: nothing has ended it
// before the timer acts, and the timer ticks no more afterwards. Waits for the end itself.
void WachtOpEinde(const Omgeving& o)
{
    QVERIFY(frmEinde::IsGeladen());
    QTimer* timer = frmEinde::Get().Timer1;
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3500);
    QVERIFY(o.eindes.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return !o.eindes.isEmpty(); }, 30000));
    QCOMPARE(o.eindes, QList<int>{0});
    QVERIFY(!timer->isActive());
}

} // namespace

class TstAfsluiten : public QObject {
    Q_OBJECT
private slots:
    void init() { SpelerNaam.clear(); }

    void vraagNeeGeeftMeteenHetAfscheid()
    {
        Omgeving o;
        KopieerData(o);
        frmHutsel::Get().Toon();
        frmHelp::Get().Toon();
        QVERIFY(frmHelp::Get().isVisible());

        Afsluiten(o, Toolkit::Antwoord::Nee);
        QCOMPARE(o.dialogen.berichten.size(), 1);
        const OpgenomenBericht& vraag = o.dialogen.berichten.first();
        QCOMPARE(vraag.tekst, QStringLiteral("Wil je de 10 hoogste scores zien ?"));
        QCOMPARE(vraag.titel, QStringLiteral("EINDE van Hutsel."));
        QCOMPARE(vraag.icoon, Toolkit::Icoon::Informatie);
        QCOMPARE(vraag.knoppen, Toolkit::Knoppen::JaNee);

        QVERIFY(frmEinde::IsGeladen() && frmEinde::Get().isVisible());
        QVERIFY(!frmHelp::IsGeladen());
        QVERIFY(!frmHutsel::IsGeladen());
        QVERIFY(!frmScores1::IsGeladen() || !frmScores1::Get().isVisible());
        QVERIFY(o.eindes.isEmpty());

        WachtOpEinde(o);
    }

    void vraagJaToontEerstDeScores()
    {
        Omgeving o;
        KopieerData(o);
        frmHutsel::Get().Toon();
        Afsluiten(o, Toolkit::Antwoord::Ja);
        QVERIFY(frmScores1::IsGeladen() && frmScores1::Get().isVisible());
        // The list comes from the score writer.
        QTRY_COMPARE_WITH_TIMEOUT(frmScores1::Get().lstScores->count(), 10, 30000);
        QVERIFY(!frmHutsel::IsGeladen());
        QVERIFY(!frmEinde::IsGeladen());

        // The scores stay until their "Sluiten", however long that takes.
        QTest::qWait(3700);
        QVERIFY(!frmEinde::IsGeladen());
        QVERIFY(o.eindes.isEmpty());

        QTest::mouseClick(frmScores1::Get().cmdSluiten, Qt::LeftButton);
        QVERIFY(!frmScores1::IsGeladen());
        QVERIFY(frmEinde::IsGeladen() && frmEinde::Get().isVisible());
        WachtOpEinde(o);
    }

    void afscheid_data()
    {
        QTest::addColumn<QString>("speler");
        QTest::addColumn<QString>("getoond");
        QTest::newRow("naam") << "Sem" << "Sem";
        QTest::newRow("geen naam") << "" << "vriendje";
        QTest::newRow("blanco's") << "  " << "  ";
        QTest::newRow("looks like markup") << "<b>Els</b>" << "<b>Els</b>";
    }
    void afscheid()
    {
        QFETCH(QString, speler);
        QFETCH(QString, getoond);
        Omgeving o;
        KopieerData(o);
        SpelerNaam = speler;
        frmEinde& f = frmEinde::Get();
        f.Toon();
        QCOMPARE(f.windowTitle(), QStringLiteral("  Hutsel."));
        QCOMPARE(f.Label2->text(), QStringLiteral("Bedankt,"));
        QCOMPARE(f.lblNaam->text(), getoond);
        // Shown as typed, every character of it, on one line from the label's left edge.
        const QList<QPair<int, int>> naam = InktPerRegel(&f, f.lblNaam, qRgb(0xFF, 0, 0), 2, f.width() - f.lblNaam->x());
        const QString zichtbaar = getoond.trimmed();
        if (zichtbaar.isEmpty()) {
            QCOMPARE(naam[0].second, -1);
        } else {
            const qreal breedte = QFontMetricsF(f.lblNaam->font()).horizontalAdvance(zichtbaar);
            QVERIFY2(qAbs(naam[0].second - naam[0].first - breedte) <= 4,
                     qPrintable(QStringLiteral("%1 px of ink for %2 px of text").arg(naam[0].second - naam[0].first).arg(breedte)));
            QVERIFY(naam[0].first <= 4);
        }
        QCOMPARE(naam[1].second, -1);
        // "Bedankt," and the name read as one line.
        QCOMPARE(f.lblNaam->y(), f.Label2->y());
        QCOMPARE(f.Label1->text(), QStringLiteral("Vond je het de moeite waard ?") + QString(18, QLatin1Char(' ')) +
                                       QStringLiteral("Fijn zo !") + QString(16, QLatin1Char(' ')) +
                                       QStringLiteral("Bedankt voor je moeite en ...") + QString(10, QLatin1Char(' ')) +
                                       QStringLiteral("tot een volgende keer !"));
        QCOMPARE(f.imgEinde->geometry(), Toolkit::TwRect(3240, 480, 5655, 4695));
        QVERIFY(!f.imgEinde->pixmap().isNull());
        QCOMPARE(f.imgEinde->pixmap().deviceIndependentSize().toSize(), f.imgEinde->size());
        QCOMPARE(f.Timer1->interval(), 3500);
        QVERIFY(f.Timer1->isActive());
        f.Timer1_Timer();
        QCOMPARE(o.eindes, QList<int>{0});
    }

    // The farewell text reads as four whole sentences, one a line, whatever the widths of the blanks.
    void afscheidInVierRegels()
    {
        Omgeving o;
        KopieerData(o);
        frmEinde& f = frmEinde::Get();
        f.Toon();
        const QStringList zinnen = {QStringLiteral("Vond je het de moeite waard ?"), QStringLiteral("Fijn zo !"),
                                    QStringLiteral("Bedankt voor je moeite en ..."), QStringLiteral("tot een volgende keer !")};
        const QList<QPair<int, int>> regels = InktPerRegel(&f, f.Label1, qRgb(0, 0, 0xC0), 5, f.Label1->width());
        const QFontMetricsF maat(f.Label1->font());
        for (int i = 0; i < zinnen.size(); ++i) {
            const int inkt = regels[i].second - regels[i].first;
            const qreal tekst = maat.horizontalAdvance(zinnen[i]);
            QVERIFY2(qAbs(inkt - tekst) <= 4 && regels[i].first <= 4,
                     qPrintable(QStringLiteral("line %1: ink from %2 to %3, \"%4\" takes %5 px")
                                    .arg(i + 1).arg(regels[i].first).arg(regels[i].second).arg(zinnen[i]).arg(tekst)));
        }
        QCOMPARE(regels[4].second, -1);
        // The last line is whole: no descender runs into the label's bottom edge and is cut there.
        const QImage label = f.grab(f.Label1->geometry()).toImage();
        for (int x = 0; x < label.width(); ++x) {
            const QRgb p = label.pixel(x, label.height() - 1);
            QVERIFY2(qBlue(p) - qRed(p) < 40, qPrintable(QStringLiteral("ink at %1 on the bottom row").arg(x)));
        }
    }

    // A name left empty at the start is thanked, and enters the top 10, as "vriendje".
    void geenNaamIsVriendje()
    {
        Omgeving o;
        KopieerData(o);
        o.SchrijfLijst(4, 377, [](int i) { return QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0')); });
        frmIntro::Get().Timer1_Timer(); // the question goes unanswered
        QCOMPARE(SpelerNaam, QStringLiteral("vriendje"));
        frmHutsel& f = frmHutsel::Get();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        f.txtAntwoord->setText(f.txtWoord);
        QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!TopTienOpslag::Get().Bezig(), 30000);
        QFile scores(o.ProgrammaMap() + QStringLiteral("/Data/scores1.dat"));
        QVERIFY(scores.open(QIODevice::ReadOnly));
        QVERIFY(scores.readLine().startsWith("\"vriendje\",1,1"));

        Afsluiten(o, Toolkit::Antwoord::Ja);
        QVERIFY(frmScores1::Get().lstScores->item(0)->text().startsWith(QStringLiteral("1. vriendje ")));
        QTest::mouseClick(frmScores1::Get().cmdSluiten, Qt::LeftButton);
        QCOMPARE(frmEinde::Get().lblNaam->text(), QStringLiteral("vriendje"));
    }

    void hondOnbruikbaar_data()
    {
        QTest::addColumn<QByteArray>("inhoud"); // empty: no file at all
        QTest::newRow("ontbreekt") << QByteArray();
        QTest::newRow("geen metafile") << QByteArray("GIF89a, maar toch niet").repeated(20);
    }
    void hondOnbruikbaar()
    {
        QFETCH(QByteArray, inhoud);
        Omgeving o;
        const QString pad = o.ProgrammaMap() + QStringLiteral("/Beeld/hond.wmf");
        if (!inhoud.isEmpty()) {
            QFile f(pad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhoud);
        }
        frmEinde::Get();
        QCOMPARE(o.eindes, QList<int>{1});
        QCOMPARE(o.dialogen.berichten.size(), 1);
        QVERIFY2(o.dialogen.berichten.first().tekst.contains(QDir::toNativeSeparators(pad)),
                 qPrintable(o.dialogen.berichten.first().tekst));
        QCOMPARE(o.dialogen.berichten.first().icoon, Toolkit::Icoon::Fout);
        // The failure ends the program; the farewell's own end does not come on top of it.
        QVERIFY(!frmEinde::Get().Timer1->isActive());
    }

    // A close request of the window manager does what the screen's own way out does.
    void sluitVerzoeken()
    {
        Omgeving o;
        KopieerData(o);
        frmHutsel::Get().Toon();
        o.dialogen.antwoorden = {Toolkit::Antwoord::Nee};
        QVERIFY(!frmHutsel::Get().close());
        QCOMPARE(o.dialogen.Titels(), QStringList{QStringLiteral("EINDE van Hutsel.")});
        QVERIFY(!frmHutsel::IsGeladen());
        QVERIFY(frmEinde::IsGeladen());
        QVERIFY(o.eindes.isEmpty());
        frmEinde::Get().close();
        QCOMPARE(o.eindes, QList<int>{0});
    }
};

QTEST_MAIN(TstAfsluiten)
#include "tst_afsluiten.moc"
