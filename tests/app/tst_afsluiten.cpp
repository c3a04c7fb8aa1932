// The end of a run: the quit question, the scores screen on the way out, and the farewell
// screen that ends the program.
#include "TestSteun.h"
#include "app/Algemeen.h"
#include "app/frmEinde.h"
#include "app/frmIntro.h"
#include "engine/frmHutsel.h"
#include "scores/frmScores1.h"
#include "screens/frmHelp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

// Waits for the program to ask for its end; returns how long that took, or -1 if it never did.
qint64 WachtOpEinde(const Omgeving& o, const QElapsedTimer& klok)
{
    if (!QTest::qWaitFor([&] { return !o.eindes.isEmpty(); }, 6000))
        return -1;
    return klok.elapsed();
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

        QElapsedTimer klok;
        klok.start();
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

        const qint64 na = WachtOpEinde(o, klok);
        QCOMPARE(o.eindes, QList<int>{0});
        QVERIFY2(na >= 3450 && na < 4500, qPrintable(QString::number(na)));
        // The end came once: nothing ticks on.
        QTest::qWait(3600);
        QCOMPARE(o.eindes, QList<int>{0});
    }

    void vraagJaToontEerstDeScores()
    {
        Omgeving o;
        KopieerData(o);
        frmHutsel::Get().Toon();
        Afsluiten(o, Toolkit::Antwoord::Ja);
        QVERIFY(frmScores1::IsGeladen() && frmScores1::Get().isVisible());
        QCOMPARE(frmScores1::Get().lstScores->count(), 10);
        QVERIFY(!frmHutsel::IsGeladen());
        QVERIFY(!frmEinde::IsGeladen());

        // The scores stay until their "Sluiten", however long that takes.
        QTest::qWait(3700);
        QVERIFY(!frmEinde::IsGeladen());
        QVERIFY(o.eindes.isEmpty());

        QElapsedTimer klok;
        klok.start();
        QTest::mouseClick(frmScores1::Get().cmdSluiten, Qt::LeftButton);
        QVERIFY(!frmScores1::IsGeladen());
        QVERIFY(frmEinde::IsGeladen() && frmEinde::Get().isVisible());
        const qint64 na = WachtOpEinde(o, klok);
        QCOMPARE(o.eindes, QList<int>{0});
        QVERIFY2(na >= 3450 && na < 4500, qPrintable(QString::number(na)));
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
        // Shown as typed, every character of it.
        QVERIFY(f.lblNaam->sizeHint().width() >= f.lblNaam->fontMetrics().horizontalAdvance(getoond));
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
        f.txtAntwoord->setText(f.txtWoord->text());
        QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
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
