// The scores screen, and the top 10 as the game keeps it after every judged answer.
#include "TestSteun.h"
#include "base/Algemeen.h"
#include "forms/frmEinde.h"
#include "forms/frmHutsel.h"
#include "forms/frmScores1.h"
#include "kern/KernBestand.h"
#include "rules/TopTien.h"
#include "topscores/TopTienOpslag.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ScorePad(const Omgeving& o)
{
    return o.ProgrammaMap() + QStringLiteral("/Data/scores1.dat");
}

QByteArray Lees(const QString& pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return "(missing)";
    return f.readAll();
}

void Schrijf(const QString& pad, const QByteArray& bytes)
{
    QFile f(pad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList Regels(const QListWidget* lijst)
{
    QStringList r;
    for (int i = 0; i < lijst->count(); ++i)
        r << lijst->item(i)->text();
    return r;
}

// The expected line: "3. Els" filled to 25, two spaces, score, four spaces, level.
QString Regel(int rij, const QString& naam, int score, int niveau)
{
    return QString::number(rij) + (rij < 10 ? ". " : ".") + naam.leftJustified(25) + "  " + QString::number(score) +
           "    " + QString::number(niveau);
}

// Word lists in which no rotation leaves a word unchanged, so every exercise can be set up.
void SchrijfLijsten(const Omgeving& o)
{
    o.SchrijfLijst(4, 377, [](int i) { return QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0')); });
    o.SchrijfLijst(5, 738, [](int i) { return QStringLiteral("vi%1").arg(i, 3, 10, QLatin1Char('0')); });
    o.SchrijfLijst(6, 1235, [](int i) { return QStringLiteral("sc%1").arg(i, 4, 10, QLatin1Char('0')); });
}

frmHutsel& StartReeks(const Omgeving& o)
{
    SchrijfLijsten(o);
    frmHutsel& f = frmHutsel::Get();
    f.Toon();
    QTest::mouseClick(f.cmdStarten, Qt::LeftButton);
    return f;
}

// Judges an answer and waits until its score has been through the writer.
void Antwoord(frmHutsel& f, bool goed)
{
    f.txtAntwoord->setText(goed ? f.txtWoord : QStringLiteral("x"));
    QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!TopTienOpslag::Get().Bezig(), 30000);
}

// The scores screen, once its list has come from the writer.
frmScores1& Scores()
{
    frmScores1& s = frmScores1::Get();
    if (!QTest::qWaitFor([] { return !TopTienOpslag::Get().Bezig(); }, 30000))
        qFatal("the score writer never ended");
    return s;
}

const QString kTitel = QStringLiteral("Hutsel");

// Points the game at a score writer of the tests' own build, on a file of the test's own, as the
// installed game is pointed at the shared file (the test's Omgeving puts it back).
struct Schrijver {
    explicit Schrijver(const QString& pad)
    {
        TopTienOpslag::schrijver = TopTienOpslag::Schrijver{QStringLiteral(SCHRIJVER), {pad}, pad, true};
        TopTienOpslag::Get().BeginOpnieuw();
    }
};

} // namespace

class TstScorescherm : public QObject {
    Q_OBJECT
private slots:
    void init() { SpelerNaam.clear(); }
    void cleanup() { SpelerNaam.clear(); }

    void opmaak_data()
    {
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QRect>("plek");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("Label3") << "Label3" << Toolkit::TwRect(600, 120, 1935, 375) << "Gebruikers :";
        QTest::newRow("Label5") << "Label5" << Toolkit::TwRect(4800, 120, 255, 375) << "S";
        QTest::newRow("Label6") << "Label6" << Toolkit::TwRect(5520, 120, 495, 375) << "N";
        QTest::newRow("picDisabled") << "picDisabled" << Toolkit::TwRect(240, 600, 5895, 2775) << "";
        QTest::newRow("lstScores") << "lstScores" << Toolkit::TwRect(0, 0, 5895, 2760) << "";
        QTest::newRow("Label2") << "Label2" << Toolkit::TwRect(360, 3480, 2055, 375) << "S = Score";
        QTest::newRow("Label4") << "Label4" << Toolkit::TwRect(360, 3840, 2775, 375) << "N = Niveau";
        QTest::newRow("cmdSluiten") << "cmdSluiten" << Toolkit::TwRect(3240, 3600, 1455, 585) << "Sluiten";
    }
    void opmaak()
    {
        QFETCH(QString, naam);
        QFETCH(QRect, plek);
        QFETCH(QString, tekst);
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        frmScores1& s = Scores();
        auto* w = s.findChild<QWidget*>(naam);
        QVERIFY(w);
        QCOMPARE(w->geometry(), plek);
        if (auto* l = qobject_cast<QLabel*>(w))
            QCOMPARE(l->text(), tekst);
        if (auto* k = qobject_cast<QPushButton*>(w))
            QCOMPARE(k->text(), tekst);
    }

    void scherm()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        frmScores1& s = Scores();
        s.Toon();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QCOMPARE(s.windowTitle(), QStringLiteral("  Hutsel  -  DE TOP 10."));
        QCOMPARE(s.size(), QSize(Toolkit::Tw(6435), Toolkit::Tw(4305)));
        QCOMPARE(s.minimumSize(), s.maximumSize());
        // A tool window (not in the task bar) with a title and nothing else.
        QCOMPARE(s.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(!(s.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
        if (const QScreen* scherm = s.screen())
            QVERIFY((s.geometry().center() - scherm->availableGeometry().center()).manhattanLength() <= 2);
        QCOMPARE(s.palette().color(QPalette::Window), QColor(0xE0E0E0));

        // The list: fixed-pitch bold, its own colours even though it cannot be used.
        QVERIFY(!s.picDisabled->isEnabled());
        QVERIFY(!s.lstScores->isEnabled());
        const QFontInfo fi(s.lstScores->font());
        QCOMPARE(fi.family(), QStringLiteral("Liberation Mono"));
        QVERIFY(fi.fixedPitch());
        QVERIFY(fi.bold());
        QCOMPARE(s.lstScores->font().pointSizeF(), 12.0);
        QCOMPARE(s.lstScores->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xFFFFC0));
        QCOMPARE(s.lstScores->palette().color(QPalette::Disabled, QPalette::Text), QColor(0x0000C0));
        // All ten lines are in sight: nothing can scroll.
        QCOMPARE(s.lstScores->count(), 10);
        for (int i = 0; i < 10; ++i)
            QVERIFY2(s.lstScores->viewport()->rect().contains(s.lstScores->visualItemRect(s.lstScores->item(i))),
                     qPrintable(QStringLiteral("line %1 is cut off").arg(i + 1)));

        const QFontInfo kop(s.Label3->font());
        QCOMPARE(kop.family(), QStringLiteral("Liberation Sans"));
        QVERIFY(s.Label3->font().underline());
        QCOMPARE(s.Label3->palette().color(QPalette::WindowText), QColor(0x000080));
        QVERIFY(s.Label2->font().bold());
        QCOMPARE(s.cmdSluiten->palette().color(QPalette::Button), QColor(0xC0FFFF));
        QCOMPARE(s.cmdSluiten->font().pointSizeF(), 18.0);
        QVERIFY(s.cmdSluiten->isDefault());
    }

    // "Sluiten", by a click or by Enter, leads on to the farewell screen and unloads this one.
    // The default button keeps its light cyan face, flat, inside its black frame.
    void sluitenKleur()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        frmScores1& s = Scores();
        s.Toon();
        ToetsKleurKnop(s.cmdSluiten, 0xC0FFFF);
    }

    void sluiten_data()
    {
        QTest::addColumn<int>("toets");
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void sluiten()
    {
        QFETCH(int, toets);
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        frmScores1& s = Scores();
        s.Toon();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        if (toets)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &s, Qt::Key(toets));
        else
            QTest::mouseClick(s.cmdSluiten, Qt::LeftButton);
        QVERIFY(!frmScores1::IsGeladen());
        QVERIFY(frmEinde::IsGeladen());
        QVERIFY(frmEinde::Get().isVisible());
        RuimOp();
    }

    void lijstNeemtGeenInvoer()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        frmScores1& s = Scores();
        s.Toon();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        const QRect rij = s.lstScores->visualItemRect(s.lstScores->item(2));
        QTest::mouseClick(s.lstScores->viewport(), Qt::LeftButton, {}, rij.center());
        QTest::keyClick(s.lstScores, Qt::Key_Down);
        QVERIFY(s.lstScores->selectedItems().isEmpty());
        QCOMPARE(s.lstScores->currentRow(), -1);
        QCOMPARE(s.lstScores->verticalScrollBar()->value(), 0);
    }

    // Shown before any answer was judged, the screen reads the file itself; rows the file does
    // not reach show an empty name and 0, 0.
    void eersteGebruikLeestBestand()
    {
        Omgeving o;
        Schrijf(ScorePad(o), "\"Els\",14,2\r\n\"Zo\xC3\xAB\",9,1\r\n\"Piet\",9,3\r\n");
        frmScores1& s = Scores();
        QStringList verwacht{Regel(1, "Els", 14, 2), Regel(2, "Zoë", 9, 1), Regel(3, "Piet", 9, 3)};
        for (int rij = 4; rij <= 10; ++rij)
            verwacht << Regel(rij, "", 0, 0);
        QCOMPARE(Regels(s.lstScores), verwacht);
        QCOMPARE(s.TopNamen[2], QStringLiteral("Zoë"));
        QCOMPARE(s.TopScores[3], 9.0);
        QVERIFY(o.dialogen.berichten.isEmpty());
    }

    // From ten rows of 0, ten right answers at level 1 by a player who gave no name: after each
    // answer the file and the hidden list hold the running totals so far.
    void tienGoedeAntwoorden()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        frmHutsel& f = StartReeks(o);
        QVERIFY(!frmScores1::IsGeladen());
        for (int punten = 1; punten <= 10; ++punten) {
            Antwoord(f, true);
            QVERIFY(frmScores1::IsGeladen());
            QVERIFY(!frmScores1::Get().isVisible());
            QCOMPARE(SpelerNaam, QStringLiteral("vriendje"));
            QVERIFY(Lees(ScorePad(o)).startsWith(QStringLiteral("\"vriendje\",%1,1\r\n").arg(punten).toLatin1()));
        }
        QByteArray bestand;
        QStringList lijst;
        for (int rij = 1; rij <= 10; ++rij) {
            bestand += QStringLiteral("\"vriendje\",%1,1\r\n").arg(11 - rij).toLatin1();
            lijst << Regel(rij, "vriendje", 11 - rij, 1);
        }
        QCOMPARE(Lees(ScorePad(o)), bestand);
        QCOMPARE(Regels(frmScores1::Get().lstScores), lijst);
        QCOMPARE(f.TopNamen[10], QStringLiteral("vriendje"));
        QCOMPARE(f.TopScores[10], 1.0);
        QCOMPARE(o.dialogen.Titels().count(kTitel), 0);
    }

    // A wrong first answer enters nothing; a wrong answer after a right one offers the same total
    // again, which goes below its equal.
    void foutAntwoord()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        const QByteArray leeg = Lees(ScorePad(o));
        SpelerNaam = QStringLiteral("Zoë");
        frmHutsel& f = StartReeks(o);
        f.opt3->setChecked(true); // words change, the points stay those of the level at load
        Antwoord(f, false);
        QCOMPARE(Lees(ScorePad(o)), leeg);
        Antwoord(f, true);
        Antwoord(f, false);
        QCOMPARE(Lees(ScorePad(o)), QByteArray("\"Zo\xC3\xAB\",1,1\r\n\"Zo\xC3\xAB\",1,1\r\n") +
                                        QByteArray("\"\",0,0\r\n").repeated(8));
        QCOMPARE(SpelerNaam, QStringLiteral("Zoë"));
        QCOMPARE(Regels(frmScores1::Get().lstScores).mid(0, 3),
                 (QStringList{Regel(1, "Zoë", 1, 1), Regel(2, "Zoë", 1, 1), Regel(3, "", 0, 0)}));
    }

    // A missing or broken score file: one message naming the file, the program ends, and nothing
    // is entered or written.
    void bestandFout_data()
    {
        QTest::addColumn<QString>("geval");
        QTest::addColumn<QString>("reden");
        QTest::newRow("missing") << "ontbreekt" << "het bestand bestaat niet";
        QTest::newRow("a record cut short") << "kapot" << "score 2 is onvolledig";
        QTest::newRow("binary garbage") << "rommel" << "het is geen tekst";
        QTest::newRow("a name no game writes") << "langeNaam" << "score 1 heeft een naam van meer dan 100 tekens";
        QTest::newRow("larger than any top 10") << "groot" << "het bestand is groter dan 16 KB";
        // One file that is no regular file; tst_toptien gives every kind its words.
        QTest::newRow("a named pipe") << "fifo" << "het is geen gewoon bestand, maar een pijp (fifo)";
        QTest::newRow("a link another user planted") << "koppeling" << "een koppeling die een andere gebruiker heeft gemaakt";
    }
    // Every way the score file can be broken or barred ends the game with the file and the true
    // reason, at once, and nothing is written over it.
    void bestandFout()
    {
        QFETCH(QString, geval);
        QFETCH(QString, reden);
        Omgeving o;
        const QString pad = ScorePad(o);
        const QByteArray goed = "\"Els\",14,2\r\n";
        if (geval == u"kapot")
            Schrijf(pad, goed + "\"Jan\",12\r\n");
        else if (geval == u"rommel")
            Schrijf(pad, goed + QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + goed);
        else if (geval == u"langeNaam")
            Schrijf(pad, '"' + QByteArray(101, 'a') + "\",14,2\r\n");
        else if (geval == u"groot")
            Schrijf(pad, goed.repeated(2000));
        else if (geval == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(pad).constData(), 0666), 0);
        else if (geval == u"koppeling")
            o.KopieerData(QStringLiteral("Data/scores1.dat"));
        QString huiswerk;
        if (geval == u"koppeling") {
            if (::geteuid() != 0)
                QSKIP("only root can plant a link in another user's name");
            huiswerk = o.ProgrammaMap() + QStringLiteral("/huiswerk.txt");
            Schrijf(huiswerk, "mijn huiswerk\n");
            QVERIFY(QFile::remove(pad));
            QVERIFY(QFile::link(huiswerk, pad));
            QCOMPARE(::lchown(QFile::encodeName(pad).constData(), 65534, 65534), 0);
        }
        const bool gewoon = QFileInfo(pad).isFile() || !QFileInfo::exists(pad);
        const QByteArray voor = gewoon ? Lees(pad) : QByteArray();

        frmHutsel& f = StartReeks(o);
        Antwoord(f, true);

        QCOMPARE(o.dialogen.Titels(), (QStringList{"PRIMA !", kTitel}));
        const OpgenomenBericht& b = o.dialogen.berichten.last();
        QCOMPARE(b.icoon, Toolkit::Icoon::Fout);
        QVERIFY2(b.tekst.contains(QDir::toNativeSeparators(pad) + " kan niet"), qPrintable(b.tekst));
        QVERIFY2(b.tekst.contains(reden), qPrintable(b.tekst));
        QCOMPARE(o.eindes, QList<int>{1});
        // The steps after the failure did not run, and nothing was written.
        QVERIFY(SpelerNaam.isEmpty());
        if (gewoon)
            QCOMPARE(Lees(pad), voor);
        if (!huiswerk.isEmpty())
            QCOMPARE(Lees(huiswerk), QByteArray("mijn huiswerk\n"));
    }

    // The game never waits for the writer: the click on "Juist ?" returns while the writer still
    // runs, and the window goes on painting and its timers running until the writer is let go.
    void schrijverHoudtNietsOp()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        const QString pad = ScorePad(o);
        const QString sein = o.ProgrammaMap() + QStringLiteral("/sein");
        QCOMPARE(::mkfifo(QFile::encodeName(sein).constData(), 0600), 0);
        // A writer that, the first time, waits for a line on the fifo before it starts its work.
        TopTienOpslag::schrijver = TopTienOpslag::Schrijver{
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("if [ ! -e \"$0.los\" ]; then read x < \"$0\"; : > \"$0.los\"; fi; exec \"$1\" \"$2\" \"$3\""),
             sein, QStringLiteral(SCHRIJVER), pad},
            pad,
            false};
        frmHutsel& f = StartReeks(o);
        int verfbeurten = 0;
        struct Teller : QObject {
            int& n;
            explicit Teller(int& teller) : n(teller) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } teller(verfbeurten);
        f.installEventFilter(&teller);
        const QString titel = f.windowTitle();

        f.txtAntwoord->setText(f.txtWoord);
        QTest::mouseClick(f.cmdControleer, Qt::LeftButton);
        QVERIFY(TopTienOpslag::Get().Bezig());
        verfbeurten = 0;
        f.update();
        QTRY_VERIFY_WITH_TIMEOUT(verfbeurten > 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(f.windowTitle() != titel, 30000); // the marquee moves on
        QVERIFY(TopTienOpslag::Get().Bezig());
        QVERIFY(f.txtAntwoord->isEnabled()); // the next exercise is there to play

        QFile lijn(sein);
        QVERIFY(lijn.open(QIODevice::WriteOnly));
        QCOMPARE(lijn.write("ga\n"), 3);
        lijn.close();
        QTRY_VERIFY_WITH_TIMEOUT(!TopTienOpslag::Get().Bezig(), 30000);
        QVERIFY(Lees(pad).startsWith("\"vriendje\",1,1\r\n"));
        f.removeEventFilter(&teller);
    }

    // Another game holds the lock (stopped amid its save, say): the writer gives up, this save is
    // skipped with a calm message, and the game goes on. The file is as it was.
    void bezet()
    {
        Omgeving o;
        o.KopieerData(QStringLiteral("Data/scores1.dat"));
        const QString pad = ScorePad(o);
        const QByteArray voor = Lees(pad);
        const TopTienKern::Bestand ander(pad.toStdString());
        QVERIFY(ander.Open());
        frmHutsel& f = StartReeks(o);
        Antwoord(f, true);
        QCOMPARE(o.dialogen.Titels(), (QStringList{"PRIMA !", kTitel}));
        const OpgenomenBericht& b = o.dialogen.berichten.last();
        QCOMPARE(b.icoon, Toolkit::Icoon::Informatie);
        QVERIFY2(b.tekst.contains("niet bewaard"), qPrintable(b.tekst));
        QVERIFY(o.eindes.isEmpty());
        QCOMPARE(Lees(pad), voor);
        QVERIFY(f.txtAntwoord->isEnabled()); // the next exercise is there to play
    }

    // The installed game reaches the shared file only through the writer, without waiting for
    // it: the score is stored, the list shows the table as stored.
    void viaSchrijver()
    {
        Omgeving o;
        QTemporaryDir gedeeld;
        const QString pad = gedeeld.filePath(QStringLiteral("scores1.dat"));
        Schrijf(pad, QByteArray("\"\",0,0\r\n").repeated(10));
        Schrijver zo(pad);
        SpelerNaam = QStringLiteral("Zo\"ë");
        frmHutsel& f = StartReeks(o);
        Antwoord(f, true);
        QCOMPARE(Lees(pad), QByteArray("\"Zoë\",1,1\r\n") + QByteArray("\"\",0,0\r\n").repeated(9));
        QCOMPARE(Regels(frmScores1::Get().lstScores).first(), Regel(1, "Zoë", 1, 1));
        QCOMPARE(o.dialogen.Titels(), QStringList{"PRIMA !"});
        QVERIFY(!QFileInfo::exists(ScorePad(o))); // the program folder's own file never came into it
    }

    // Through the writer, a busy file skips the save calmly while the window goes on, and a file
    // the reader refuses is reported once, by its true path, and the game goes on without saving.
    void schrijverFout_data()
    {
        QTest::addColumn<QString>("geval");
        QTest::addColumn<Toolkit::Icoon>("icoon");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("meldingen"); // after two answers
        QTest::newRow("held by another game") << "slot" << Toolkit::Icoon::Informatie << "niet bewaard" << 2;
        QTest::newRow("garbage") << "rommel" << Toolkit::Icoon::Uitroep << "het is geen tekst: teken 2 is een stuurteken (U+0001)" << 1;
        QTest::newRow("missing") << "ontbreekt" << Toolkit::Icoon::Uitroep << "het bestand bestaat niet" << 1;
    }
    void schrijverFout()
    {
        QFETCH(QString, geval);
        QFETCH(Toolkit::Icoon, icoon);
        QFETCH(QString, tekst);
        QFETCH(int, meldingen);
        Omgeving o;
        QTemporaryDir gedeeld;
        const QString pad = gedeeld.filePath(QStringLiteral("scores1.dat"));
        const QByteArray voor = geval == u"rommel" ? QByteArray("\"\x01\x02\x03") : QByteArray("\"\",0,0\r\n").repeated(10);
        if (geval != u"ontbreekt")
            Schrijf(pad, voor);
        std::optional<TopTienKern::Bestand> ander;
        if (geval == u"slot") {
            ander.emplace(pad.toStdString());
            QVERIFY(ander->Open());
        }
        Schrijver zo(pad);
        frmHutsel& f = StartReeks(o);
        for (int keer = 1; keer <= 2; ++keer)
            Antwoord(f, true);
        QVERIFY(o.eindes.isEmpty());
        QList<OpgenomenBericht> fouten;
        for (const OpgenomenBericht& b : o.dialogen.berichten)
            if (b.titel == kTitel)
                fouten << b;
        QCOMPARE(fouten.size(), meldingen);
        QCOMPARE(fouten.first().icoon, icoon);
        QVERIFY2(fouten.first().tekst.contains(tekst), qPrintable(fouten.first().tekst));
        if (icoon == Toolkit::Icoon::Uitroep)
            QVERIFY2(fouten.first().tekst.contains(QDir::toNativeSeparators(pad)), qPrintable(fouten.first().tekst));
        QVERIFY(f.txtAntwoord->isEnabled());
        if (geval != u"ontbreekt")
            QCOMPARE(Lees(pad), voor);
    }
};

QTEST_MAIN(TstScorescherm)
#include "tst_scorescherm.moc"
