// The main screen as a game: a series of exercises, judging, settings, failures.
#include "TestSteun.h"
#include "engine/frmHutsel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Lists in which line i holds a word of the right length that no rotation leaves unchanged, and
// the shipped empty top 10 that every judged answer updates.
void SchrijfLijsten(const Omgeving& o)
{
    o.KopieerData(QStringLiteral("Data/scores1.dat"));
    o.SchrijfLijst(4, 377, [](int i) { return QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0')); });
    o.SchrijfLijst(5, 738, [](int i) { return QStringLiteral("vi%1").arg(i, 3, 10, QLatin1Char('0')); });
    o.SchrijfLijst(6, 1235, [](int i) { return QStringLiteral("sc%1").arg(i, 4, 10, QLatin1Char('0')); });
}

void Antwoord(frmHutsel& f, const QString& tekst)
{
    f.txtAntwoord->setText(tekst);
    QVERIFY(f.cmdControleer->isVisible() && f.cmdControleer->isEnabled());
    QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
}
}

class TstReeks : public QObject {
    Q_OBJECT
private slots:
    void tienGoedOpZesLetters()
    {
        Omgeving o;
        SchrijfLijsten(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        f.opt3->setChecked(true);
        QTest::mouseClick(f.cmdOpnieuw, Qt::LeftButton); // hidden: nothing
        f.Laden();
        QCOMPARE(f.Niveau, qint16(3));
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QVERIFY(!f.cmdStarten->isVisible());
        QCOMPARE(f.lblMaxScore->text(), QStringLiteral("0"));
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(f.txtWoord->text().size(), 6);
            QVERIFY(f.lblWoord->text() != f.txtWoord->text());
            Antwoord(f, f.txtWoord->text());
            QCOMPARE(f.lblMaxScore->text(), QString::number(i));
            QCOMPARE(f.lblScore->text(), QString::number(3 * i));
        }
        QCOMPARE(f.Punten, qint16(30));
        QStringList verwacht(10, QStringLiteral("PRIMA !"));
        verwacht << QStringLiteral("EINDE VAN DE OEFENING !");
        QCOMPARE(o.dialogen.Titels(), verwacht);
        const OpgenomenBericht& eerste = o.dialogen.berichten.first();
        QCOMPARE(eerste.tekst, QStringLiteral("Je hebt het WOORD JUIST ingetikt.") + kCrLf + kCrLf +
                                   QStringLiteral("Probeer het volgende WOORD eens te vinden."));
        QCOMPARE(eerste.icoon, Toolkit::Icoon::Informatie);
        QCOMPARE(o.dialogen.berichten.last().tekst, QStringLiteral("Je hebt 10 oefeningen gemaakt.") + kCrLf + kCrLf +
                                                        QStringLiteral("Klik op 'Nog eens' of sluit af."));
        QVERIFY(f.cmdOpnieuw->isVisible() && f.cmdOpnieuw->isEnabled());
        QVERIFY(!f.cmdControleer->isVisible());
        QVERIFY(!f.txtAntwoord->isEnabled());

        // "Nog eens" starts over.
        QTest::mouseClick(f.cmdOpnieuw, Qt::LeftButton);
        QCOMPARE(f.Punten, qint16(0));
        QCOMPARE(f.OefeningNr, qint16(0));
        QVERIFY(f.cmdStarten->isVisible());
        QVERIFY(f.img01->isVisible());
        QVERIFY(!f.img02->isVisible());
        QVERIFY(!f.txtAntwoord->isVisible());
    }

    void foutAntwoord_data()
    {
        QTest::addColumn<QString>("antwoord");
        QTest::newRow("case differs") << "B001";
        QTest::newRow("empty") << "";
        QTest::newRow("trailing space") << "b00";
    }
    void foutAntwoord()
    {
        QFETCH(QString, antwoord);
        Omgeving o;
        SchrijfLijsten(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QCOMPARE(f.txtWoord->text(), QStringLiteral("b001"));
        Antwoord(f, antwoord);
        QCOMPARE(f.Punten, qint16(0));
        QCOMPARE(f.lblScore->text(), QStringLiteral("0"));
        QCOMPARE(f.lblMaxScore->text(), QStringLiteral("1"));
        QCOMPARE(o.dialogen.berichten.size(), 1);
        const OpgenomenBericht& b = o.dialogen.berichten.first();
        QCOMPARE(b.titel, QStringLiteral("OEPS ! FOUT !"));
        QCOMPARE(b.icoon, Toolkit::Icoon::Uitroep);
        QCOMPARE(b.tekst, QStringLiteral("Je hebt het WOORD NIET JUIST ingetikt.") + kCrLf + kCrLf +
                              QStringLiteral("Het juiste WOORD was b001.") + kCrLf + kCrLf +
                              QStringLiteral("Probeer het volgende WOORD eens te vinden."));
        // The next exercise is set up after OK.
        QCOMPARE(f.OefeningNr, qint16(1));
        QVERIFY(f.cmdControleer->isVisible() && f.txtAntwoord->isEnabled());
        QVERIFY(f.txtAntwoord->text().isEmpty());
    }

    // The wrong mark stands beside the answer while the message is open; the right mark likewise.
    void merktekenTijdensBericht()
    {
        Omgeving o;
        SchrijfLijsten(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        bool zichtbaar = false;
        QImage getoond;
        o.dialogen.bijBericht = [&](const OpgenomenBericht&) {
            zichtbaar = f.imgControle->isVisible();
            getoond = f.imgControle->pixmap().toImage();
        };
        Antwoord(f, QStringLiteral("x"));
        QVERIFY(zichtbaar);
        QCOMPARE(getoond, f.imgFout->pixmap().toImage());
    }

    void instellingen()
    {
        Omgeving o;
        SchrijfLijsten(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QCOMPARE(f.Niveau, qint16(1));
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QCOMPARE(f.txtWoord->text().size(), 4);

        // The panel opens over a series that goes on.
        QTest::mouseClick(f.imgInstellen, Qt::LeftButton);
        QVERIFY(f.fraInstellen->isVisible() && f.fraInstellen2->isVisible() && f.fraInstellen3->isVisible());
        QVERIFY(f.txtAntwoord->isEnabled());

        // Word length: words from the next exercise on, points still those of level 1.
        QTest::mouseClick(f.opt3, Qt::LeftButton);
        QVERIFY(f.opt3->isChecked() && !f.opt1->isChecked());
        QVERIFY(f.opt7->isChecked()); // another frame's group is untouched
        Antwoord(f, f.txtWoord->text());
        QCOMPARE(f.Punten, qint16(1));
        QCOMPARE(f.txtWoord->text().size(), 6);

        // Number of exercises: nothing until the panel closes.
        QTest::mouseClick(f.opt9, Qt::LeftButton);
        QCOMPARE(f.txtAantalOef->text(), QStringLiteral("10"));

        // Sound off takes effect at once and leaves the panel open.
        QTest::mouseClick(f.chkGeluid, Qt::LeftButton);
        QVERIFY(!f.chkGeluid->isChecked());
        QVERIFY(f.fraInstellen->isVisible());

        // "Sluiten" drops the series and starts a new one at the new settings.
        QTest::mouseClick(f.cmdInstellen, Qt::LeftButton);
        QVERIFY(!f.fraInstellen->isVisible() && !f.fraInstellen2->isVisible() && !f.fraInstellen3->isVisible());
        QCOMPARE(f.txtAantalOef->text(), QStringLiteral("30"));
        QCOMPARE(f.Niveau, qint16(3));
        QCOMPARE(f.Punten, qint16(0));
        QCOMPARE(f.OefeningNr, qint16(0));
        QCOMPARE(f.lblScore->text(), QStringLiteral("0"));
        QVERIFY(f.cmdStarten->isVisible() && f.cmdStarten->isEnabled());
        QVERIFY(!f.txtAntwoord->isVisible());
    }

    // A scramble that equals the word is never shown: a new order and a new line are drawn.
    void geschudNooitGelijk()
    {
        Omgeving o;
        QStringList vier{"boom", "roos"};
        while (vier.size() < 377)
            vier << QStringLiteral("kaas");
        o.SchrijfLijst(4, vier);
        // Castle, watercolour, the numbers' start (t = 0 leaves the word as it is), line 1, line 2.
        o.random.waarden = {0.0f, 0.0f, 0.6f, 0.0f, 1.5f / 377.0f};
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QCOMPARE(f.RegelNr, 2);
        QCOMPARE(f.txtWoord->text(), QStringLiteral("roos"));
        QCOMPARE(f.lblWoord->text(), QStringLiteral("osro"));
        QCOMPARE(o.random.getrokken, 5);
    }

    void aquarelRondom()
    {
        Omgeving o;
        SchrijfLijsten(o);
        o.random.waarden = {0.0f, 0.99f};
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QCOMPARE(f.AquarelNr, qint16(13));
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QCOMPARE(f.AquarelNr, qint16(1));
    }

    void kapotteData_data()
    {
        QTest::addColumn<QString>("wat");
        QTest::addColumn<QString>("bestand");
        QTest::newRow("missing list") << "lijst" << "Data/woorden4letters.txt";
        QTest::newRow("short list") << "kort" << "Data/woorden4letters.txt";
        QTest::newRow("missing picture") << "plaatje" << "Beeld/aquarel1.jpg";
        QTest::newRow("broken picture") << "kapot" << "Beeld/aquarel1.jpg";
        QTest::newRow("unscramblable") << "aaaa" << "Data/woorden4letters.txt";
    }
    void kapotteData()
    {
        QFETCH(QString, wat);
        QFETCH(QString, bestand);
        Omgeving o;
        SchrijfLijsten(o);
        if (wat == QLatin1String("lijst"))
            QFile::remove(o.HuidigeMap() + QStringLiteral("/Data/woorden4letters.txt"));
        if (wat == QLatin1String("kort"))
            o.SchrijfLijst(4, {"boom", "roos"});
        if (wat == QLatin1String("plaatje"))
            QFile::remove(o.ProgrammaMap() + QStringLiteral("/Beeld/aquarel1.jpg"));
        if (wat == QLatin1String("kapot")) {
            QFile p(o.ProgrammaMap() + QStringLiteral("/Beeld/aquarel1.jpg"));
            QVERIFY(p.open(QIODevice::WriteOnly));
            p.write("geen plaatje");
        }
        if (wat == QLatin1String("aaaa"))
            o.SchrijfLijst(4, 377, [](int) { return QStringLiteral("aaaa"); });
        o.random.waarden = {0.0f, 0.99f};          // watercolour 1 comes first
        o.random.daarna = 0.9f;                   // far into the list
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QCOMPARE(o.eindes, QList<int>{1});
        QCOMPARE(o.dialogen.berichten.size(), 1);
        QVERIFY2(o.dialogen.berichten.first().tekst.contains(QDir::toNativeSeparators(bestand)),
                 qPrintable(o.dialogen.berichten.first().tekst));
        QCOMPARE(o.dialogen.berichten.first().icoon, Toolkit::Icoon::Fout);
    }

    void ontbrekendStartplaatje()
    {
        Omgeving o;
        QFile::remove(o.ProgrammaMap() + QStringLiteral("/Beeld/kasteel4.jpg"));
        o.random.waarden = {0.5f};
        frmHutsel::Get();
        QCOMPARE(o.eindes, QList<int>{1});
        QVERIFY(o.dialogen.berichten.first().tekst.contains(QStringLiteral("kasteel4.jpg")));
    }
};

QTEST_MAIN(TstReeks)
#include "tst_reeks.moc"
