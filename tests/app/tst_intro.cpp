// The start of a run: the intro screen and its action, which starts the music, shows the main
// screen and asks the player's name.
#include "TestSteun.h"
#include "base/Algemeen.h"
#include "forms/frmHutsel.h"
#include "forms/frmIntro.h"
#include "forms/frmMuziek.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The title stands before the bar and the question after it, which is how the recording dialogs
// note a prompt, so one comparison covers both.
const QString kPrompt = QStringLiteral("JE NAAM IS ...|Vul even je naam in. (maximum 15 tekens a.u.b.)") + kCrLf + kCrLf +
                        QStringLiteral("Gebruik in dit scherm even de knop 'HELP'") + kCrLf +
                        QStringLiteral("voor iets meer uitleg bij dit programma.");

// Looks through Qt's own list of top-level widgets instead of asking frmHutsel::Get(), which hands
// out one form and so could not show a second. Hidden main screens count too.
int Hoofdschermen()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<frmHutsel*>(w) != nullptr;
    return n;
}

// Lets the real input box answer, everything else stays recorded.
class EchteInvoer final : public Toolkit::Dialogen {
public:
    // Keeps only a reference, so the recorder must outlive this object; in echteNaamvraag it does,
    // because Omgeving is declared first.
    explicit EchteInvoer(OpgenomenDialogen& opgenomen) : opgenomen_(opgenomen) {}
    Toolkit::Antwoord Bericht(const QString& t, const QString& ti, Toolkit::Icoon i, Toolkit::Knoppen k) override
    {
        return opgenomen_.Bericht(t, ti, i, k);
    }
    QString Invoer(const QString& prompt, const QString& titel) override
    {
        // Blocks in the real modal box until it is answered, and leaves no entry in the recorder's
        // list of prompts.
        return Toolkit::EchteDialogen().Invoer(prompt, titel);
    }

private:
    OpgenomenDialogen& opgenomen_;
};

} // namespace

// Most tests drive the intro through Timer1_Timer(), directly or by waiting for the timer, and
// look at three moments: before it, while the name question is open, and after the intro has been
// unloaded. Forms are asked for with IsGeladen() before Get(), because Get() loads a form that is
// not there yet and would spoil the check.
class TstIntro : public QObject {
    Q_OBJECT
private slots:
    // SpelerNaam is a global that outlives a test. QTest calls init() before every data row as
    // well, so a name left by one row cannot make the next one pass.
    void init() { SpelerNaam.clear(); }

    void opmaak()
    {
        Omgeving o;
        frmIntro& f = frmIntro::Get();
        f.Toon();
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(f.windowTitle().isEmpty());
        QCOMPARE(f.size(), QSize(420, 337));
        QCOMPARE(f.geometry().center(), f.screen()->availableGeometry().center());
        QCOMPARE(f.FrameIntro->geometry(), Toolkit::TwRect(240, 120, 5880, 4770));
        QCOMPARE(f.Timer1->interval(), 3000);
        QVERIFY(f.Timer1->isActive());
        QCOMPARE(f.Label1->text(), QStringLiteral("Hutsel"));
        QCOMPARE(f.lblVersion->text(), QStringLiteral("Versie 1.0"));
        QCOMPARE(f.lblIntro2->text(), QStringLiteral(" DEZE SOFTWARE IS \"FREEWARE\" (GRATIS)."));
        QCOMPARE(f.lblIntro3->text(), QStringLiteral("KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP \"INFO DORVEX\" VOOR MEER UITLEG."));
        // The names are our own text, built into the program.
        QFile dank(QString::fromLocal8Bit(qgetenv("HUTSEL_SRC")) + QStringLiteral("/toolkit/tekst/dank.txt"));
        QVERIFY(dank.open(QIODevice::ReadOnly));
        const QString namen = QString::fromUtf8(dank.readAll()).trimmed();
        // With an empty file the comparison below would pass on the bare words "Met dank aan : ".
        QVERIFY(!namen.isEmpty());
        QCOMPARE(f.lblDank->text(), QStringLiteral("Met dank aan : ") + namen);
        QVERIFY(!f.imgLogo->pixmap().isNull());
        // Nothing happens before the timer: no music, no main screen.
        QVERIFY(!frmMuziek::IsGeladen());
        QVERIFY(!frmHutsel::IsGeladen());
    }

    // The answer is taken as typed; only an empty one becomes "vriendje".
    void naam_data()
    {
        QTest::addColumn<QStringList>("invoer");
        QTest::addColumn<QString>("naam");
        QTest::newRow("gewoon") << QStringList{QStringLiteral("Anna")} << QStringLiteral("Anna");
        // No answer is lined up for the recorder here, which stands for both an empty box and a
        // cancelled one.
        QTest::newRow("leeg of geannuleerd") << QStringList{} << QStringLiteral("vriendje");
        // Blanks are not trimmed, so three spaces are a name and do not turn into "vriendje".
        QTest::newRow("alleen blanco's") << QStringList{QStringLiteral("   ")} << QStringLiteral("   ");
        // The 15 characters in the prompt are a request, not a limit: these 23, outer blanks
        // included, must come through whole.
        QTest::newRow("langer dan 15") << QStringList{QStringLiteral(" Maximiliaan Alexander ")} << QStringLiteral(" Maximiliaan Alexander ");
    }
    void naam()
    {
        QFETCH(QStringList, invoer);
        QFETCH(QString, naam);
        Omgeving o;
        o.dialogen.invoer = invoer;
        bool hoofdschermTijdensVraag = false, muziekVerborgen = false, introNogGeladen = false;
        // Runs while the question is open. It only notes what it sees: a failing QVERIFY in a
        // lambda would leave the lambda, not the test, and by the time Timer1_Timer() returns the
        // intro is gone.
        o.dialogen.bijInvoer = [&] {
            hoofdschermTijdensVraag = frmHutsel::IsGeladen() && frmHutsel::Get().isVisible();
            muziekVerborgen = frmMuziek::IsGeladen() && !frmMuziek::Get().isVisible();
            introNogGeladen = frmIntro::IsGeladen();
        };
        frmIntro::Get().Toon();
        // Calling the handler directly saves the three seconds of waiting. It returns only after
        // the question is answered.
        frmIntro::Get().Timer1_Timer();
        QCOMPARE(o.dialogen.prompts, QStringList{kPrompt});
        QVERIFY(hoofdschermTijdensVraag);
        QVERIFY(muziekVerborgen);
        QVERIFY(introNogGeladen);
        QCOMPARE(SpelerNaam, naam);
        QVERIFY(!frmIntro::IsGeladen());
        QVERIFY(frmHutsel::Get().isVisible());
        QVERIFY(frmMuziek::IsGeladen());
        // Unloading the intro must not end the program, although it was the first window.
        QVERIFY(o.eindes.isEmpty());
    }

    // The real input box: OK is its default button, and cancelling is the same as no answer.
    void echteNaamvraag_data()
    {
        QTest::addColumn<QString>("typen");
        QTest::addColumn<int>("toets");
        QTest::addColumn<QString>("naam");
        QTest::newRow("Enter") << "Bram" << int(Qt::Key_Return) << "Bram";
        QTest::newRow("Enter zonder naam") << "" << int(Qt::Key_Return) << "vriendje";
        // The name is typed before Escape, so this row shows that cancelling throws away the text
        // already in the box.
        QTest::newRow("Escape") << "Bram" << int(Qt::Key_Escape) << "vriendje";
    }
    void echteNaamvraag()
    {
        QFETCH(QString, typen);
        QFETCH(int, toets);
        QFETCH(QString, naam);
        Omgeving o;
        EchteInvoer echt(o.dialogen);
        // A fresh set of seams knows nothing of what Omgeving arranged, so the program folder and
        // the recording of the end are filled in again beside the real input box.
        Toolkit::Seams s;
        s.dialogen = &echt;
        s.programmaMap = o.ProgrammaMap();
        s.einde = [&o](int status) { o.eindes << status; };
        Toolkit::ZetSeams(s);

        QString titel;
        bool beantwoord = false;
        // Has to be queued before the handler is called, since that call blocks. The shot then
        // fires in the event loop of the modal box, and waits there until the box is the active
        // one.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
            auto* vraag = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            // Copied now, because the box no longer exists when the title is compared.
            titel = vraag->windowTitle();
            auto* vak = vraag->findChild<QLineEdit*>();
            QTest::keyClicks(vak, typen);
            QTest::keyClick(vak, Qt::Key(toets));
            beantwoord = true;
        });
        frmIntro::Get().Timer1_Timer();
        // Shows that the lambda ran to its end; without it, a handler that never opened a box
        // would go unnoticed here.
        QVERIFY(beantwoord);
        QCOMPARE(titel, QStringLiteral("JE NAAM IS ..."));
        QCOMPARE(SpelerNaam, naam);
    }

    // The timer fires after three seconds and, with the question left open for longer than
    // that, does not fire again: one question, one main screen.
    void eenmaalOokAlsDeVraagBlijftStaan()
    {
        Omgeving o;
        o.dialogen.invoer = {QStringLiteral("Noor")};
        bool timerStilTijdensVraag = false;
        o.dialogen.bijInvoer = [&] {
            // Only the first question waits, so that a fault shows as a second question
            // instead of questions nested without end.
            if (o.dialogen.prompts.size() != 1)
                return;
            timerStilTijdensVraag = !frmIntro::Get().Timer1->isActive();
            // Longer than the interval of 3000 ms, so a timer that was still running would fire
            // during this wait and ask a second question.
            QTest::qWait(3300);
        };
        frmIntro::Get().Toon();
        // The question waits for the intro's timer of 3000 ms.
        QVERIFY(frmIntro::Get().Timer1->isActive());
        QCOMPARE(frmIntro::Get().Timer1->interval(), 3000);
        QVERIFY(o.dialogen.prompts.isEmpty());
        // The limit is far above the three seconds needed, to allow for a slow machine. The prompt
        // is recorded before bijInvoer runs, so the count is already 1 while the question waits.
        QTRY_COMPARE_WITH_TIMEOUT(o.dialogen.prompts.size(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!frmIntro::IsGeladen(), 5000);
        // Gives a late second question or main screen time to appear before both are counted.
        QTest::qWait(200);
        QCOMPARE(o.dialogen.prompts.size(), 1);
        QCOMPARE(Hoofdschermen(), 1);
        QCOMPARE(SpelerNaam, QStringLiteral("Noor"));
        QVERIFY(timerStilTijdensVraag);
    }

    // A window without a frame can still be asked to close, by the window manager for instance.
    // close() returns false when the window refuses; the timer must keep running too, or the game
    // would never get past the intro.
    void sluitVerzoekWordtGenegeerd()
    {
        Omgeving o;
        frmIntro& f = frmIntro::Get();
        f.Toon();
        QVERIFY(!f.close());
        QVERIFY(frmIntro::IsGeladen());
        QVERIFY(f.isVisible());
        QVERIFY(f.Timer1->isActive());
    }
};

QTEST_MAIN(TstIntro)
#include "tst_intro.moc"
