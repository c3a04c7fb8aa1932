// What a screen reader and a keyboard get of the main screen: names, roles and label relations,
// no trace of the answer, what is told of a new exercise and a new score, the order of the focus,
// the toolbar pressed from the keyboard and its painted focus mark.
#include "TestSteun.h"
#include "forms/frmHutsel.h"
#include "toolkit/Toegang.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

const QString kWoord = QStringLiteral("roos");

// Every word of the list is the one answer, so that a trace of it cannot hide.
void SchrijfLijst(Omgeving& o)
{
    o.KopieerData(QStringLiteral("Data/scores1.dat"));
    o.SchrijfLijst(4, 377, [](int) { return kWoord; });
}

// Every text that the accessibility tree under `i` gives away.
void Teksten(QAccessibleInterface* i, QStringList& uit)
{
    if (!i)
        return;
    for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        uit << i->text(t);
    if (QAccessibleTextInterface* tekst = i->textInterface())
        uit << tekst->text(0, tekst->characterCount());
    for (int k = 0; k < i->childCount(); ++k)
        Teksten(i->child(k), uit);
}

QStringList LabelsVan(QWidget* w)
{
    QStringList namen;
    for (const auto& r : QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label))
        namen << r.first->text(QAccessible::Name);
    return namen;
}

frmHutsel& Gestart(Omgeving& o)
{
    SchrijfLijst(o);
    frmHutsel& f = frmHutsel::Get();
    f.Toon();
    QApplication::setActiveWindow(&f);
    QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
    return f;
}

} // namespace

class TstToegang : public QObject {
    Q_OBJECT
private slots:
    // Name and role of every control a pupil uses, and the label each number is read with.
    void namen_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("rol");
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("label");
        const QString opdracht = QStringLiteral("Tik het juiste woordje in het gele vakje.");
        QTest::newRow("txtAntwoord") << "txtAntwoord" << int(QAccessible::EditableText) << opdracht << opdracht;
        QTest::newRow("lblWoord") << "lblWoord" << int(QAccessible::StaticText) << "woord"
                                  << "De letters van het woordje staan door elkaar.";
        QTest::newRow("lblScore") << "lblScore" << int(QAccessible::StaticText) << "0" << "Je punten :";
        QTest::newRow("lblMaxScore") << "lblMaxScore" << int(QAccessible::StaticText) << "0" << "Oefening :";
        QTest::newRow("cmdStarten") << "cmdStarten" << int(QAccessible::Button) << "Starten" << "";
        QTest::newRow("cmdControleer") << "cmdControleer" << int(QAccessible::Button) << "Juist ?" << "";
        QTest::newRow("cmdOpnieuw") << "cmdOpnieuw" << int(QAccessible::Button) << "Nog eens" << "";
        const char* balk[][2] = {{"imgInfo", "Over DORVEX"}, {"imgMuziek", "MUZIEK : aan / uit"},
                                 {"imgMuziek2", "ACHTERGRONDMUZIEK : maak je keuze"}, {"imgHelp", "HELP : Uitleg"},
                                 {"imgInstellen", "INSTELLINGEN"}, {"imgSluiten", "AFSLUITEN"}};
        // The music icon is a switch: a check box, whose state a screen reader reads out.
        for (const auto& b : balk)
            QTest::newRow(b[0]) << b[0] << int(qstrcmp(b[0], "imgMuziek") ? QAccessible::Button : QAccessible::CheckBox)
                                << QString::fromUtf8(b[1]) << "";
        QTest::newRow("imgGoed") << "imgGoed" << int(QAccessible::Graphic) << "goed" << "";
        QTest::newRow("imgFout") << "imgFout" << int(QAccessible::Graphic) << "fout" << "";
    }
    void namen()
    {
        QFETCH(QString, control);
        QFETCH(int, rol);
        QFETCH(QString, naam);
        QFETCH(QString, label);
        Omgeving o;
        frmHutsel f;
        auto* w = f.findChild<QWidget*>(control);
        QVERIFY(w);
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        QVERIFY(i);
        QCOMPARE(int(i->role()), rol);
        QCOMPARE(i->text(QAccessible::Name), naam);
        if (!label.isEmpty())
            QCOMPARE(LabelsVan(w), QStringList{label});
        if (rol == QAccessible::Button || rol == QAccessible::CheckBox) {
            QAccessibleActionInterface* a = i->actionInterface();
            QVERIFY(a);
            QVERIFY(a->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }

    // The toolbar's press action does what a click does.
    void drukActie()
    {
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QVERIFY(!f.fraInstellen->isVisible());
        QAccessible::queryAccessibleInterface(f.imgInstellen)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QVERIFY(f.fraInstellen->isVisible());
    }

    // The state of the series is in no control: the screen's only text box is the answer box, and
    // with an exercise on the screen the answer is nowhere in the tree nor in what was sent.
    void geenAntwoord()
    {
        Omgeving o;
        frmHutsel& f = Gestart(o);
        QCOMPARE(f.txtWoord, kWoord);
        QCOMPARE(f.findChildren<QLineEdit*>(), QList<QLineEdit*>{f.txtAntwoord});
        QVERIFY(f.findChildren<QListWidget*>().isEmpty());
        QStringList teksten;
        Teksten(QAccessible::queryAccessibleInterface(&f), teksten);
        QVERIFY(teksten.contains(f.lblWoord->text()));
        for (const QString& t : teksten)
            QVERIFY2(!t.contains(kWoord), qPrintable(t));
    }

    // A new exercise is told whole and letter by letter in the description of the answer box,
    // which then takes the focus (the events that carry it to a screen reader are checked on a
    // real accessibility bus, end to end); where Qt cannot announce, a new score rides along.
    void meldingen_data()
    {
        QTest::addColumn<bool>("goed");
        QTest::addColumn<QString>("punten");
        QTest::newRow("goed") << true << "Je hebt nu 1 punt.";
        QTest::newRow("fout") << false << "";
    }
    void meldingen()
    {
        QFETCH(bool, goed);
        QFETCH(QString, punten);
        Omgeving o;
        frmHutsel& f = Gestart(o);
        auto woordTekst = [&f] {
            const QString w = f.lblWoord->text();
            QStringList letters;
            for (QChar c : w)
                letters << QString(c);
            return QStringLiteral("Nieuw woordje: %1. Letter voor letter: %2. Dit is oefening %3 van 10.")
                .arg(w, letters.join(QStringLiteral(", ")))
                .arg(f.OefeningNr + 1);
        };
        QCOMPARE(f.txtAntwoord->accessibleDescription(), woordTekst());
        QCOMPARE(QApplication::focusWidget(), f.txtAntwoord);

        f.txtAntwoord->setText(goed ? f.txtWoord : QStringLiteral("x"));
        QTest::keyClick(f.txtAntwoord, Qt::Key_Return);
        QCOMPARE(f.OefeningNr, qint16(1));
        const QString verwacht = punten.isEmpty() || Toegang::KanAankondigen() ? woordTekst()
                                                                               : punten + QLatin1Char(' ') + woordTekst();
        QCOMPARE(f.txtAntwoord->accessibleDescription(), verwacht);
        QCOMPARE(QApplication::focusWidget(), f.txtAntwoord);
        // The mark that judged it says what it means.
        QCOMPARE(QAccessible::queryAccessibleInterface(f.imgControle)->text(QAccessible::Name),
                 goed ? QStringLiteral("goed") : QStringLiteral("fout"));

        // The score is told once: the exercise after next no longer repeats it.
        f.txtAntwoord->setText(QStringLiteral("x"));
        QTest::keyClick(f.txtAntwoord, Qt::Key_Return);
        QCOMPARE(f.txtAntwoord->accessibleDescription(), woordTekst());
    }

    // Enter presses the push button that has the focus, as Space does; the Enter that judges the
    // last answer does not go on to press "Nog eens", which then has the focus.
    void enterDruktKnop_data()
    {
        QTest::addColumn<QString>("knop");
        QTest::addColumn<int>("toets");
        QTest::newRow("Starten") << "cmdStarten" << int(Qt::Key_Return);
        QTest::newRow("Starten, Enter van het cijferblok") << "cmdStarten" << int(Qt::Key_Enter);
        QTest::newRow("Juist ?") << "cmdControleer" << int(Qt::Key_Return);
        QTest::newRow("Nog eens") << "cmdOpnieuw" << int(Qt::Key_Return);
    }
    void enterDruktKnop()
    {
        QFETCH(QString, knop);
        QFETCH(int, toets);
        Omgeving o;
        SchrijfLijst(o);
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const Qt::KeyboardModifiers mod = toets == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        if (knop == QLatin1String("cmdStarten")) {
            QCOMPARE(QApplication::focusWidget(), f.cmdStarten);
            QTest::keyClick(f.cmdStarten, Qt::Key(toets), mod);
            QVERIFY(!f.cmdStarten->isVisible());
            QCOMPARE(QApplication::focusWidget(), f.txtAntwoord);
            return;
        }
        QTest::keyClick(f.cmdStarten, Qt::Key_Return);
        if (knop == QLatin1String("cmdControleer")) {
            f.txtAntwoord->setText(f.txtWoord);
            f.cmdControleer->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f.cmdControleer, Qt::Key(toets), mod);
            QCOMPARE(f.OefeningNr, qint16(1));
            QCOMPARE(f.Punten, qint16(1));
            return;
        }
        for (int k = 0; k < 10; ++k) {
            f.txtAntwoord->setText(f.txtWoord);
            QTest::keyClick(f.txtAntwoord, Qt::Key_Return);
        }
        // The tenth Enter ended the series and left "Nog eens" waiting, with the focus.
        QCOMPARE(f.OefeningNr, qint16(10));
        QVERIFY(f.cmdOpnieuw->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.cmdOpnieuw);
        QTest::keyClick(f.cmdOpnieuw, Qt::Key(toets), mod);
        QVERIFY(!f.cmdOpnieuw->isVisible());
        QVERIFY(f.cmdStarten->isVisible());
        QCOMPARE(f.OefeningNr, qint16(0));
    }

    void spellen_data()
    {
        QTest::addColumn<QString>("woord");
        QTest::addColumn<QString>("gespeld");
        QTest::newRow("gewoon") << "soor" << "s, o, o, r";
        QTest::newRow("blanco") << "b0 0" << "b, 0, spatie, 0";
        QTest::newRow("trema") << QString::fromUtf8("ruïne") << QString::fromUtf8("r, u, ï, n, e");
    }
    void spellen()
    {
        QFETCH(QString, woord);
        QFETCH(QString, gespeld);
        QCOMPARE(Toegang::Spel(woord), gespeld);
    }

    // Tab goes through the exercise, then along the toolbar; hidden controls are passed over.
    void focusVolgorde()
    {
        Omgeving o;
        frmHutsel& f = Gestart(o);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::focusWidget(), f.txtAntwoord);
        const QList<QWidget*> verwacht{f.cmdControleer, f.imgInfo, f.imgMuziek, f.imgMuziek2, f.imgHelp,
                                       f.imgInstellen, f.imgSluiten, f.txtAntwoord};
        for (QWidget* w : verwacht) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
    }

    // The keys of a toolbar button: the arrows move along the row and stop at its ends; Enter,
    // the keypad's Enter and Space press it.
    void balkToetsen_data()
    {
        QTest::addColumn<QString>("van");
        QTest::addColumn<int>("toets");
        QTest::addColumn<QString>("naar");
        QTest::addColumn<bool>("panel");
        QTest::newRow("rechts") << "imgInfo" << int(Qt::Key_Right) << "imgMuziek" << false;
        QTest::newRow("omlaag") << "imgHelp" << int(Qt::Key_Down) << "imgInstellen" << false;
        QTest::newRow("links") << "imgSluiten" << int(Qt::Key_Left) << "imgInstellen" << false;
        QTest::newRow("links aan het begin") << "imgInfo" << int(Qt::Key_Left) << "imgInfo" << false;
        QTest::newRow("rechts aan het eind") << "imgSluiten" << int(Qt::Key_Right) << "imgSluiten" << false;
        QTest::newRow("Enter") << "imgInstellen" << int(Qt::Key_Return) << "imgInstellen" << true;
        QTest::newRow("Enter van het cijferblok") << "imgInstellen" << int(Qt::Key_Enter) << "imgInstellen" << true;
        QTest::newRow("spatie") << "imgInstellen" << int(Qt::Key_Space) << "imgInstellen" << true;
        QTest::newRow("spatie op een ander") << "imgHelp" << int(Qt::Key_Space) << "imgHelp" << false;
    }
    void balkToetsen()
    {
        QFETCH(QString, van);
        QFETCH(int, toets);
        QFETCH(QString, naar);
        QFETCH(bool, panel);
        Omgeving o;
        frmHutsel& f = frmHutsel::Get();
        f.Toon();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* begin = f.findChild<KlikKnop*>(van);
        begin->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), begin);
        QTest::keyClick(begin, Qt::Key(toets), toets == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), f.findChild<QWidget*>(naar));
        QCOMPARE(f.fraInstellen->isVisible(), panel);
    }

    // A toolbar button with the focus is framed in dark blue, painted; without it, it is not. A
    // click presses it and leaves the focus where it was.
    void focusMerk()
    {
        Omgeving o;
        frmHutsel& f = Gestart(o);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto randKleuren = [&f] {
            const QImage beeld = f.imgHelp->grab().toImage();
            const int d = KlikKnop::kFocusDikte * beeld.devicePixelRatio();
            QSet<QRgb> kleuren;
            for (int x = 0; x < beeld.width(); ++x)
                for (int y : {0, d - 1, beeld.height() - d, beeld.height() - 1})
                    kleuren.insert(beeld.pixel(x, y) & 0xFFFFFF);
            for (int y = 0; y < beeld.height(); ++y)
                for (int x : {0, d - 1, beeld.width() - d, beeld.width() - 1})
                    kleuren.insert(beeld.pixel(x, y) & 0xFFFFFF);
            return kleuren;
        };
        const QSet<QRgb> blauw{KlikKnop::kFocusKleur};
        QVERIFY(!randKleuren().contains(KlikKnop::kFocusKleur));
        f.imgHelp->setFocus(Qt::TabFocusReason);
        QCOMPARE(randKleuren(), blauw);
        f.txtAntwoord->setFocus();
        QVERIFY(!randKleuren().contains(KlikKnop::kFocusKleur));
        QTest::mouseClick(f.imgInstellen, Qt::LeftButton);
        QVERIFY(f.fraInstellen->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.txtAntwoord);
    }
};

QTEST_MAIN(TstToegang)
#include "tst_toegang.moc"
