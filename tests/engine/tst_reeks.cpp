// The main screen as a game: a series of exercises, judging, settings, failures.
#include "TestSteun.h"
#include "forms/frmHutsel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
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

// The main screen shown and active, its series started: ready for keys typed into the answer box.
// Null when the window never became active.
frmHutsel* StartActief(const Omgeving& o)
{
    SchrijfLijsten(o);
    frmHutsel& f = frmHutsel::Get();
    f.Toon();
    if (!QTest::qWaitForWindowActive(&f))
        return nullptr;
    QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
    return &f;
}

// The mean difference per colour channel of two pictures of the same size.
double Verschil(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double som = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            som += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return som / (3.0 * x.width() * x.height());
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
    // A whole series answered right: the points of the word length for every answer, and the end
    // message exactly after the last exercise of the length chosen.
    void volleReeks_data()
    {
        QTest::addColumn<int>("letters");
        QTest::addColumn<int>("oefeningen");
        QTest::addColumn<int>("punten"); // for a right answer
        QTest::newRow("10 of 6 letters") << 6 << 10 << 3;
        QTest::newRow("20 of 5 letters") << 5 << 20 << 2;
        QTest::newRow("30 of 4 letters") << 4 << 30 << 1;
    }
    void volleReeks()
    {
        QFETCH(int, letters);
        QFETCH(int, oefeningen);
        QFETCH(int, punten);
        Omgeving o;
        SchrijfLijsten(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QRadioButton* lengte[] = {f.opt1, f.opt2, f.opt3};
        lengte[letters - 4]->setChecked(true);
        (oefeningen == 10 ? f.opt7 : oefeningen == 20 ? f.opt8 : f.opt9)->setChecked(true);
        // "Nog eens" is hidden until a series ends: a click on it starts nothing over.
        QTest::mouseClick(f.cmdOpnieuw, Qt::LeftButton);
        QCOMPARE(f.Niveau, qint16(1));
        QCOMPARE(f.AantalOef, qint16(10));
        f.Laden();
        QCOMPARE(f.Niveau, qint16(letters - 3));
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QVERIFY(!f.cmdStarten->isVisible());
        QCOMPARE(f.lblMaxScore->text(), QStringLiteral("0"));
        for (int i = 1; i <= oefeningen; ++i) {
            QCOMPARE(f.txtWoord.size(), letters);
            QCOMPARE(f.lblWoord->text(), f.HuidigeReeks().GeschudWoord());
            QVERIFY(f.lblWoord->text() != f.txtWoord);
            QVERIFY(!f.cmdOpnieuw->isVisible());
            Antwoord(f, f.txtWoord);
            QCOMPARE(f.lblMaxScore->text(), QString::number(i));
            QCOMPARE(f.lblScore->text(), QString::number(punten * i));
        }
        QCOMPARE(f.Punten, qint16(punten * oefeningen));
        QStringList verwacht(oefeningen, QStringLiteral("PRIMA !"));
        verwacht << QStringLiteral("EINDE VAN DE OEFENING !");
        QCOMPARE(o.dialogen.Titels(), verwacht);
        const OpgenomenBericht& eerste = o.dialogen.berichten.first();
        QCOMPARE(eerste.tekst, QStringLiteral("Je hebt het WOORD JUIST ingetikt.") + kCrLf + kCrLf +
                                   QStringLiteral("Probeer het volgende WOORD eens te vinden."));
        QCOMPARE(eerste.icoon, Toolkit::Icoon::Informatie);
        QCOMPARE(o.dialogen.berichten.last().tekst, QStringLiteral("Je hebt %1 oefeningen gemaakt.").arg(oefeningen) + kCrLf +
                                                        kCrLf + QStringLiteral("Klik op 'Nog eens' of sluit af."));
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
        QTest::newRow("trailing space") << "b001 ";
        QTest::newRow("leading space") << " b001";
    }
    void foutAntwoord()
    {
        QFETCH(QString, antwoord);
        Omgeving o;
        SchrijfLijsten(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QCOMPARE(f.txtWoord, QStringLiteral("b001"));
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

    // Nothing is trimmed: a word that ends in a space is right only with the space typed.
    void woordMetSpatie_data()
    {
        QTest::addColumn<QString>("antwoord");
        QTest::addColumn<bool>("goed");
        QTest::newRow("with the space") << "b00 " << true;
        QTest::newRow("without it") << "b00" << false;
    }
    void woordMetSpatie()
    {
        QFETCH(QString, antwoord);
        QFETCH(bool, goed);
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        o.SchrijfLijst(4, 377, [](int) { return QStringLiteral("b00 "); });
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QCOMPARE(f.txtWoord, QStringLiteral("b00 "));
        Antwoord(f, antwoord);
        QCOMPARE(o.dialogen.Titels(), QStringList{goed ? QStringLiteral("PRIMA !") : QStringLiteral("OEPS ! FOUT !")});
        QCOMPARE(f.Punten, qint16(goed ? 1 : 0));
    }

    // The mark of the judgement stands beside the answer while the message is open: the right
    // mark after a right answer, the wrong one after a wrong answer.
    void merktekenTijdensBericht_data()
    {
        QTest::addColumn<bool>("goed");
        QTest::newRow("right") << true;
        QTest::newRow("wrong") << false;
    }
    void merktekenTijdensBericht()
    {
        QFETCH(bool, goed);
        Omgeving o;
        SchrijfLijsten(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        bool zichtbaar = false;
        QImage getoond;
        o.dialogen.bijBericht = [&](const OpgenomenBericht&) {
            zichtbaar = f.imgControle->isVisible();
            getoond = f.imgControle->grab().toImage();
        };
        Antwoord(f, goed ? f.txtWoord : QStringLiteral("x"));
        QVERIFY(zichtbaar);
        // What the control shows is the mark, drawn to its size over the screen's grey: much
        // closer to it than to the other mark.
        auto zoAlsGetoond = [&](const QLabel* merk) {
            QImage beeld(getoond.size(), QImage::Format_ARGB32_Premultiplied);
            beeld.fill(f.imgControle->palette().color(QPalette::Window));
            QPainter p(&beeld);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(beeld.rect(), merk->pixmap());
            return beeld;
        };
        const double juist = Verschil(getoond, zoAlsGetoond(goed ? f.imgGoed : f.imgFout));
        const double anders = Verschil(getoond, zoAlsGetoond(goed ? f.imgFout : f.imgGoed));
        QVERIFY2(juist < anders / 4, qPrintable(QStringLiteral("%1 against %2").arg(juist).arg(anders)));
    }

    void instellingen()
    {
        Omgeving o;
        SchrijfLijsten(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QCOMPARE(f.Niveau, qint16(1));
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        QCOMPARE(f.txtWoord.size(), 4);

        // The panel opens over a series that goes on.
        QTest::mouseClick(f.imgInstellen, Qt::LeftButton);
        QVERIFY(f.fraInstellen->isVisible() && f.fraInstellen2->isVisible() && f.fraInstellen3->isVisible());
        QVERIFY(f.txtAntwoord->isEnabled());

        // Word length: words from the next exercise on, points still those of level 1.
        QTest::mouseClick(f.opt3, Qt::LeftButton);
        QVERIFY(f.opt3->isChecked() && !f.opt1->isChecked());
        QVERIFY(f.opt7->isChecked()); // another frame's group is untouched
        Antwoord(f, f.txtWoord);
        QCOMPARE(f.Punten, qint16(1));
        QCOMPARE(f.txtWoord.size(), 6);

        // Number of exercises: nothing until the panel closes.
        QTest::mouseClick(f.opt9, Qt::LeftButton);
        QCOMPARE(f.AantalOef, qint16(10));

        // Sound off takes effect at once and leaves the panel open.
        QTest::mouseClick(f.chkGeluid, Qt::LeftButton);
        QVERIFY(!f.chkGeluid->isChecked());
        QVERIFY(f.fraInstellen->isVisible());

        // "Sluiten" drops the series and starts a new one at the new settings.
        QTest::mouseClick(f.cmdInstellen, Qt::LeftButton);
        QVERIFY(!f.fraInstellen->isVisible() && !f.fraInstellen2->isVisible() && !f.fraInstellen3->isVisible());
        QCOMPARE(f.AantalOef, qint16(30));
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
        QCOMPARE(f.txtWoord, QStringLiteral("roos"));
        QCOMPARE(f.lblWoord->text(), QStringLiteral("osro"));
        QCOMPARE(o.random.getrokken, 5);
    }

    // What the pupil sees of an exercise, read from the screen: the watercolour, the score and the
    // count of answers with their captions; and the keys typed go into the answer box at once.
    void oefeningInBeeld()
    {
        Omgeving o;
        frmHutsel* actief = StartActief(o);
        QVERIFY(actief);
        frmHutsel& f = *actief;
        // How many pixels of a control's place on the screen are near a colour.
        auto inkt = [&](QWidget* w, QRgb kleur) {
            const QImage beeld = f.grab(w->geometry()).toImage();
            int n = 0;
            for (int y = 0; y < beeld.height(); ++y)
                for (int x = 0; x < beeld.width(); ++x) {
                    const QRgb p = beeld.pixel(x, y);
                    n += std::abs(qRed(p) - qRed(kleur)) + std::abs(qGreen(p) - qGreen(kleur)) + std::abs(qBlue(p) - qBlue(kleur)) < 90;
                }
            return n;
        };
        for (int beurt = 0; beurt < 2; ++beurt) {
            if (beurt > 0)
                Antwoord(f, QStringLiteral("x"));
            const QColor midden = f.grab(f.img02->geometry()).toImage().pixelColor(f.img02->width() / 2, f.img02->height() / 2);
            QVERIFY2(qAbs(midden.red() - 120) < 10 && qAbs(midden.blue() - 80) < 10, qPrintable(midden.name()));
            for (QWidget* w : {static_cast<QWidget*>(f.lblScore), static_cast<QWidget*>(f.lblMaxScore)})
                QVERIFY2(inkt(w, qRgb(0xC0, 0, 0)) > 20, qPrintable(w->objectName()));
            for (QWidget* w : {static_cast<QWidget*>(f.lbl1), static_cast<QWidget*>(f.lbl2)})
                QVERIFY2(inkt(w, qRgb(0, 0, 0xFF)) > 50, qPrintable(w->objectName()));
            QCOMPARE(QApplication::focusWidget(), f.txtAntwoord);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
            QCOMPARE(f.txtAntwoord->text(), QStringLiteral("ab"));
        }
    }

    // Each new exercise's answer box starts empty and keeps nothing of the answers before it: no
    // undo back to an old answer, and no undo history that grows with every key of a long game.
    void antwoordVergetenBijNieuwWoord()
    {
        Omgeving o;
        frmHutsel* actief = StartActief(o);
        QVERIFY(actief);
        frmHutsel& f = *actief;
        for (int beurt = 0; beurt < 3; ++beurt) {
            QCOMPARE(QApplication::focusWidget(), f.txtAntwoord);
            QVERIFY(f.txtAntwoord->text().isEmpty());
            QVERIFY(!f.txtAntwoord->isUndoAvailable());
            QTest::keyClicks(f.txtAntwoord, QStringLiteral("xyz"));
            QVERIFY(f.txtAntwoord->isUndoAvailable());
            QTest::keyClick(f.txtAntwoord, Qt::Key_Return);
        }
        QCOMPARE(o.dialogen.berichten.size(), 3);
    }

    // The exercise pictures come in turn, 13 included, and after aquarel13 comes aquarel1: the
    // picture on the screen is the one of that number (each test picture has its own colour).
    void aquarelRondom_data()
    {
        QTest::addColumn<float>("trek");
        QTest::addColumn<int>("geladen");
        QTest::addColumn<QList<int>>("getoond");
        QTest::newRow("12, then 13 and 1") << 0.9f << 12 << QList<int>{13, 1};
        QTest::newRow("13, then 1 and 2") << 0.99f << 13 << QList<int>{1, 2};
    }
    void aquarelRondom()
    {
        QFETCH(float, trek);
        QFETCH(int, geladen);
        QFETCH(QList<int>, getoond);
        Omgeving o;
        SchrijfLijsten(o);
        o.random.waarden = {0.0f, trek};
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QCOMPARE(f.AquarelNr, qint16(geladen));
        QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
        for (int i = 0; i < getoond.size(); ++i) {
            if (i > 0)
                Antwoord(f, QStringLiteral("x"));
            QCOMPARE(f.AquarelNr, qint16(getoond[i]));
            const QColor kleur = f.grab(f.img02->geometry()).toImage().pixelColor(f.img02->width() / 2, f.img02->height() / 2);
            QVERIFY2(qAbs(kleur.red() - 120) < 10 && qAbs(kleur.green() - 15 * getoond[i]) < 10 && qAbs(kleur.blue() - 80) < 10,
                     qPrintable(QStringLiteral("aquarel%1 shows as %2").arg(getoond[i]).arg(kleur.name())));
        }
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
