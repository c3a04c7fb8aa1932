#include "forms/frmHutsel.h"

#include "base/Algemeen.h"
#include "base/Grenzen.h"
#include "forms/frmEinde.h"
#include "forms/frmGebruik.h"
#include "forms/frmHelp.h"
#include "forms/frmMuziek.h"
#include "forms/frmScores1.h"
#include "rules/Geluid.h"
#include "rules/RandomBron.h"
#include "rules/Schudden.h"
#include "rules/Titel.h"
#include "rules/Toeval.h"
#include "rules/TopTien.h"
#include "rules/Woordenlijst.h"
#include "rules/modRandomGetallen.h"
#include "geluid/GeluidSpelen.h"
#include "toolkit/Opmaak.h"
#include "toolkit/Toegang.h"
#include "topscores/TopTienOpslag.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Opmaak;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Back to front: pictures, labels, the strip and the lines first, then the buttons, text boxes,
// the list and the frames, the music panel last so that it covers the settings panel.
const QList<Besturing>& Tabel()
{
    static const QList<Besturing> t = [] {
        QList<Besturing> r;
        const unsigned blauw = 0x000080, rood = 0xC00000, licht = 0xFFFFC0;
        // Behind the start picture.
        r << Besturing{.naam = "lbl1", .soort = Soort::Label, .tekst = "Je punten :", .links = 1440, .boven = 6240, .breedte = 1935, .hoogte = 375, .voor = 0x0000FF, .punten = 15.75, .stijl = Vet | Verborgen};
        r << Besturing{.naam = "lblScore", .soort = Soort::Label, .tekst = "0", .links = 3360, .boven = 6000, .breedte = 615, .hoogte = 615, .voor = rood, .punten = 27.75, .stijl = Vet | Verborgen};
        r << Besturing{.naam = "lbl2", .soort = Soort::Label, .tekst = "Oefening :", .links = 1440, .boven = 6840, .breedte = 1815, .hoogte = 375, .voor = 0x0000FF, .punten = 15.75, .stijl = Vet | Verborgen};
        r << Besturing{.naam = "lblMaxScore", .soort = Soort::Label, .tekst = "0", .links = 3360, .boven = 6600, .breedte = 735, .hoogte = 615, .voor = rood, .punten = 27.75, .stijl = Vet | Verborgen};
        r << Besturing{.naam = "imgControle", .soort = Soort::Plaatje, .links = 600, .boven = 6360, .breedte = 735, .hoogte = 735, .stijl = Uitgerekt};
        r << Besturing{.naam = "lblOpdracht", .soort = Soort::AutoLabel, .tekst = "De letters van het woordje staan door elkaar.", .links = 240, .boven = 120, .breedte = 6765, .hoogte = 360, .voor = blauw, .punten = 15.75, .stijl = Vet | Onderlijnd | Verborgen};
        r << Besturing{.naam = "Line1", .soort = Soort::Lijn, .links = 0, .boven = 8400, .breedte = 12000, .hoogte = 8400, .voor = 0x808080};
        r << Besturing{.naam = "Line2", .soort = Soort::Lijn, .links = 12000, .boven = 8400, .breedte = 12000, .hoogte = 0, .voor = 0x808080};
        r << Besturing{.naam = "img01", .soort = Soort::Plaatje, .links = 0, .boven = 0, .breedte = 12015, .hoogte = 8415, .stijl = Uitgerekt | Rand};
        // In front of the start picture.
        r << Besturing{.naam = "shp1", .soort = Soort::Vorm, .links = 240, .boven = 7440, .breedte = 4455, .hoogte = 855, .voor = 0x000000, .achter = licht};
        r << Besturing{.naam = "lblWoord", .soort = Soort::AutoLabel, .tekst = "woord", .links = 1440, .boven = 600, .breedte = 1245, .hoogte = 480, .voor = rood, .punten = 20.25, .stijl = Vet | Gecentreerd};
        r << Besturing{.naam = "img02", .soort = Soort::Plaatje, .links = 4200, .boven = 1680, .breedte = 7695, .hoogte = 5655, .stijl = Uitgerekt | Rand};
        r << Besturing{.naam = "lblOpdracht2", .soort = Soort::AutoLabel, .tekst = "Tik het juiste woordje in het gele vakje.", .links = 240, .boven = 1200, .breedte = 5835, .hoogte = 360, .voor = blauw, .punten = 15.75, .stijl = Vet | Onderlijnd | Verborgen};
        // The toolbar icons, in front of their strip.
        const char* iconen[] = {"imgInfo", "imgMuziek", "imgMuziek2", "imgHelp", "imgInstellen", "imgSluiten"};
        for (int i = 0; i < 6; ++i)
            r << Besturing{.naam = iconen[i], .soort = Soort::Plaatje, .links = 360 + 720 * i, .boven = 7560, .breedte = 630, .hoogte = 630, .stijl = Bedienbaar};
        // Stores of the two marks, below the working area.
        r << Besturing{.naam = "imgGoed", .soort = Soort::Plaatje, .links = 1440, .boven = 8880, .breedte = 480, .hoogte = 480, .stijl = Verborgen};
        r << Besturing{.naam = "imgFout", .soort = Soort::Plaatje, .links = 840, .boven = 8880, .breedte = 480, .hoogte = 480, .stijl = Verborgen};

        // Buttons and text boxes.
        r << Besturing{.naam = "cmdStarten", .soort = Soort::KleurKnop, .tekst = "Starten", .links = 5040, .boven = 120, .breedte = 1575, .hoogte = 735, .achter = 0xFFFF00, .punten = 18, .stijl = Vet};
        r << Besturing{.naam = "txtAntwoord", .soort = Soort::Tekstvak, .tekst = "mmmmmm", .links = 960, .boven = 1800, .breedte = 2175, .hoogte = 585, .voor = blauw, .achter = licht, .punten = 18, .stijl = Vet | Gecentreerd, .maxLengte = 6};
        r << Besturing{.naam = "cmdControleer", .soort = Soort::KleurKnop, .tekst = "Juist ?", .links = 1320, .boven = 2520, .breedte = 1455, .hoogte = 735, .achter = 0xFFFF00, .punten = 18, .stijl = Vet};
        r << Besturing{.naam = "cmdOpnieuw", .soort = Soort::KleurKnop, .tekst = "Nog eens", .links = 1080, .boven = 2520, .breedte = 1935, .hoogte = 735, .achter = 0x00FF00, .punten = 18, .stijl = Vet | Verborgen};

        // The settings panel: three frames in one column, each overlapping the next by 15.
        const unsigned kader = 0x0000C0;
        r << Besturing{.naam = "fraInstellen2", .soort = Soort::Kader, .tekst = "woorden met ", .links = 1800, .boven = 3240, .breedte = 2895, .hoogte = 1815, .voor = kader, .achter = licht, .punten = 14.25, .stijl = Verborgen};
        r << Besturing{.naam = "opt1", .soort = Soort::Optie, .tekst = "4 letters", .links = 120, .boven = 360, .breedte = 2535, .hoogte = 390, .voor = rood, .achter = licht, .punten = 15.75, .stijl = Vet | Gekozen, .ouder = "fraInstellen2"};
        r << Besturing{.naam = "opt2", .soort = Soort::Optie, .tekst = "5 letters", .links = 120, .boven = 840, .breedte = 2295, .hoogte = 390, .voor = rood, .achter = licht, .punten = 15.75, .stijl = Vet, .ouder = "fraInstellen2"};
        r << Besturing{.naam = "opt3", .soort = Soort::Optie, .tekst = "6 letters", .links = 120, .boven = 1320, .breedte = 2295, .hoogte = 390, .voor = rood, .achter = licht, .punten = 15.75, .stijl = Vet, .ouder = "fraInstellen2"};
        r << Besturing{.naam = "fraInstellen3", .soort = Soort::Kader, .tekst = "aantal oefeningen ? ", .links = 1800, .boven = 5040, .breedte = 2895, .hoogte = 855, .voor = kader, .achter = licht, .punten = 14.25, .stijl = Verborgen};
        r << Besturing{.naam = "opt7", .soort = Soort::Optie, .tekst = "10", .links = 120, .boven = 360, .breedte = 735, .hoogte = 390, .voor = rood, .achter = licht, .punten = 15.75, .stijl = Vet | Gekozen, .ouder = "fraInstellen3"};
        r << Besturing{.naam = "opt8", .soort = Soort::Optie, .tekst = "20", .links = 1080, .boven = 360, .breedte = 855, .hoogte = 390, .voor = rood, .achter = licht, .punten = 15.75, .stijl = Vet, .ouder = "fraInstellen3"};
        r << Besturing{.naam = "opt9", .soort = Soort::Optie, .tekst = "30", .links = 2040, .boven = 360, .breedte = 735, .hoogte = 390, .voor = rood, .achter = licht, .punten = 15.75, .stijl = Vet, .ouder = "fraInstellen3"};
        r << Besturing{.naam = "fraInstellen", .soort = Soort::Kader, .tekst = "geluiden ?", .links = 1800, .boven = 5880, .breedte = 2895, .hoogte = 1455, .voor = kader, .achter = licht, .punten = 14.25, .stijl = Verborgen};
        r << Besturing{.naam = "chkGeluid", .soort = Soort::Vinkje, .tekst = "aan / uit", .links = 120, .boven = 480, .breedte = 1575, .hoogte = 255, .voor = rood, .achter = licht, .punten = 15.75, .stijl = Vet | Gekozen, .ouder = "fraInstellen"};
        r << Besturing{.naam = "cmdInstellen", .soort = Soort::KleurKnop, .tekst = "Sluiten", .links = 960, .boven = 840, .breedte = 1095, .hoogte = 495, .achter = 0x00FF00, .punten = 15.75, .ouder = "fraInstellen"};

        // The music panel. Index 6 stands above index 5.
        r << Besturing{.naam = "fraMuziek", .soort = Soort::Kader, .tekst = " Kies de muziek :", .links = 240, .boven = 3840, .breedte = 2295, .hoogte = 3495, .voor = blauw, .achter = licht, .punten = 12, .stijl = Vet | Verborgen};
        const struct { const char* tekst; int boven, breedte; } muziek[7] = {
            {"even dansen ?", 360, 1935}, {"Iers deuntje 1", 720, 1815}, {"kleine symfonie", 1080, 1935},
            {"Iers deuntje 2", 1440, 1815}, {"piano-muziek", 1800, 1815}, {"Iers deuntje 3", 2520, 1815},
            {"regendansje", 2160, 1815}};
        for (const auto& m : muziek)
            r << Besturing{.naam = nullptr, .soort = Soort::Optie, .tekst = m.tekst, .links = 120, .boven = m.boven, .breedte = m.breedte, .hoogte = 345, .achter = licht, .font = "MS Sans Serif", .punten = 12, .ouder = "fraMuziek"};
        r << Besturing{.naam = "cmdMuziekKeuze", .soort = Soort::Knop, .tekst = "O.K.", .links = 720, .boven = 3000, .breedte = 855, .hoogte = 375, .ouder = "fraMuziek"};
        return r;
    }();
    return t;
}

} // namespace

frmHutsel::frmHutsel() : GedeeldScherm<frmHutsel>(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Bouwen();
}

void frmHutsel::Bouwen()
{
    setWindowTitle(QStringLiteral("- "));
    ZetAchtergrondKleur();
    ZetClientGrootte(19080, 12990);
    maximaal_ = true;

    int muziek = 0;
    for (const Besturing& b : Tabel()) {
        QWidget* w = Bouw(this, b);
        // The unnamed rows are the tune options, in order.
        if (!b.naam)
            w->setObjectName(QStringLiteral("optMuziek(%1)").arg(muziek++));
    }

    img01 = Vind<KlikLabel>(this, "img01");
    Line1 = Vind<QWidget>(this, "Line1");
    Line2 = Vind<QWidget>(this, "Line2");
    lblOpdracht = Vind<KlikLabel>(this, "lblOpdracht");
    cmdStarten = Vind<QPushButton>(this, "cmdStarten");
    lblWoord = Vind<KlikLabel>(this, "lblWoord");
    lblOpdracht2 = Vind<KlikLabel>(this, "lblOpdracht2");
    txtAntwoord = Vind<QLineEdit>(this, "txtAntwoord");
    img02 = Vind<KlikLabel>(this, "img02");
    cmdControleer = Vind<QPushButton>(this, "cmdControleer");
    cmdOpnieuw = Vind<QPushButton>(this, "cmdOpnieuw");
    lbl1 = Vind<KlikLabel>(this, "lbl1");
    lblScore = Vind<KlikLabel>(this, "lblScore");
    lbl2 = Vind<KlikLabel>(this, "lbl2");
    lblMaxScore = Vind<KlikLabel>(this, "lblMaxScore");
    imgControle = Vind<KlikLabel>(this, "imgControle");
    shp1 = Vind<QFrame>(this, "shp1");
    imgInfo = Vind<KlikKnop>(this, "imgInfo");
    imgMuziek = Vind<KlikKnop>(this, "imgMuziek");
    imgMuziek2 = Vind<KlikKnop>(this, "imgMuziek2");
    imgHelp = Vind<KlikKnop>(this, "imgHelp");
    imgInstellen = Vind<KlikKnop>(this, "imgInstellen");
    imgSluiten = Vind<KlikKnop>(this, "imgSluiten");
    fraInstellen2 = Vind<QGroupBox>(this, "fraInstellen2");
    opt1 = Vind<QRadioButton>(this, "opt1");
    opt2 = Vind<QRadioButton>(this, "opt2");
    opt3 = Vind<QRadioButton>(this, "opt3");
    fraInstellen3 = Vind<QGroupBox>(this, "fraInstellen3");
    opt7 = Vind<QRadioButton>(this, "opt7");
    opt8 = Vind<QRadioButton>(this, "opt8");
    opt9 = Vind<QRadioButton>(this, "opt9");
    fraInstellen = Vind<QGroupBox>(this, "fraInstellen");
    chkGeluid = Vind<QCheckBox>(this, "chkGeluid");
    cmdInstellen = Vind<QPushButton>(this, "cmdInstellen");
    fraMuziek = Vind<QGroupBox>(this, "fraMuziek");
    cmdMuziekKeuze = Vind<QPushButton>(this, "cmdMuziekKeuze");
    imgGoed = Vind<KlikLabel>(this, "imgGoed");
    imgFout = Vind<KlikLabel>(this, "imgFout");
    static const char* tags[7] = {"5", "1", "2", "7", "4", "3", "6"};
    for (int i = 0; i < 7; ++i) {
        optMuziek[i] = findChild<QRadioButton*>(QStringLiteral("optMuziek(%1)").arg(i));
        optMuziek[i]->setProperty("tag", QString::fromLatin1(tags[i]));
        // The captions are in the system's text colour, not in the panel's dark blue.
        QPalette p = optMuziek[i]->palette();
        p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
        optMuziek[i]->setPalette(p);
        // No tune is marked as chosen when the panel first opens.
        optMuziek[i]->setAutoExclusive(false);
        optMuziek[i]->setChecked(false);
        optMuziek[i]->setAutoExclusive(true);
    }

    // The toolbar icons and the two marks are pictures of our own, built into the program.
    const struct { KlikKnop* icoon; const char* beeld; const char* tip; } balk[6] = {
        {imgInfo, "info", "Over DORVEX"},
        {imgMuziek, "muziek", "MUZIEK : aan / uit"},
        {imgMuziek2, "muziekkeuze", "ACHTERGRONDMUZIEK : maak je keuze"},
        {imgHelp, "help", "HELP : Uitleg"},
        {imgInstellen, "instellen", "INSTELLINGEN"},
        {imgSluiten, "sluiten", "AFSLUITEN"}};
    for (const auto& b : balk) {
        b.icoon->setPixmap(Toolkit::Beeld(QLatin1String(b.beeld)));
        b.icoon->setToolTip(QString::fromUtf8(b.tip));
        b.icoon->setAccessibleName(QString::fromUtf8(b.tip));
        b.icoon->setCursor(Qt::PointingHandCursor);
    }
    imgGoed->setPixmap(Toolkit::Beeld(QStringLiteral("goed")));
    imgFout->setPixmap(Toolkit::Beeld(QStringLiteral("fout")));

    // For a screen reader: the answer box is named by its instruction, the scrambled word by the
    // other one, and each number by the label before it. The marks say what they mean.
    txtAntwoord->setAccessibleName(lblOpdracht2->text());
    Toegang::Koppel(lblOpdracht2, txtAntwoord);
    Toegang::Koppel(lblOpdracht, lblWoord);
    Toegang::Koppel(lbl1, lblScore);
    Toegang::Koppel(lbl2, lblMaxScore);
    imgGoed->setAccessibleName(QStringLiteral("goed"));
    imgFout->setAccessibleName(QStringLiteral("fout"));
    // The title scrolls, but a screen reader names the window by this, so it never reads the
    // marquee in pieces over the word.
    setAccessibleName(kProgrammaTitel);
    // The music icon switches the music on and off: a screen reader says which.
    imgMuziek->ZetWissel([] { return MuziekSpeelt(); });

    // The keyboard goes through the exercise first, then along the toolbar, then into the open
    // panels; what is hidden or disabled is passed over.
    QList<QWidget*> volgorde{cmdStarten, txtAntwoord, cmdControleer, cmdOpnieuw,
                             imgInfo, imgMuziek, imgMuziek2, imgHelp, imgInstellen, imgSluiten,
                             opt1, opt2, opt3, opt7, opt8, opt9, chkGeluid, cmdInstellen};
    for (auto* o : optMuziek)
        volgorde << o;
    volgorde << cmdMuziekKeuze;
    for (qsizetype i = 1; i < volgorde.size(); ++i)
        setTabOrder(volgorde[i - 1], volgorde[i]);

    tmrTitel = new QTimer(this);
    tmrTitel->setObjectName(QStringLiteral("tmrTitel"));
    tmrTitel->setInterval(600);
    connect(tmrTitel, &QTimer::timeout, this, &frmHutsel::TitelTik);
    tmrTitel->start();

    connect(cmdStarten, &QPushButton::clicked, this, &frmHutsel::cmdStarten_Click);
    connect(cmdControleer, &QPushButton::clicked, this, &frmHutsel::cmdControleer_Click);
    connect(cmdOpnieuw, &QPushButton::clicked, this, &frmHutsel::cmdOpnieuw_Click);
    connect(cmdInstellen, &QPushButton::clicked, this, &frmHutsel::cmdInstellen_Click);
    connect(imgInstellen, &KlikLabel::clicked, this, &frmHutsel::imgInstellen_Click);
    connect(imgSluiten, &KlikLabel::clicked, this, &frmHutsel::imgSluiten_Click);
    connect(imgInfo, &KlikLabel::clicked, this, &frmHutsel::imgInfo_Click);
    connect(imgHelp, &KlikLabel::clicked, this, &frmHutsel::imgHelp_Click);
    connect(imgMuziek, &KlikLabel::clicked, this, &frmHutsel::imgMuziek_Click);
    connect(imgMuziek2, &KlikLabel::clicked, this, &frmHutsel::imgMuziek2_Click);
    for (int i = 0; i < 7; ++i)
        connect(optMuziek[i], &QRadioButton::clicked, this, [this, i] { optMuziek_Click(i); });
    connect(cmdMuziekKeuze, &QPushButton::clicked, this, &frmHutsel::cmdMuziekKeuze_Click);
    // A click on the bare screen closes the help window.
    connect(this, &Scherm::AchtergrondKlik, this, [] { frmHelp::Ontlaad(); });
    // Enter in the answer box judges it, as the "Juist ?" button would.
    connect(txtAntwoord, &QLineEdit::returnPressed, this, [this] {
        if (cmdControleer->isVisible() && cmdControleer->isEnabled())
            cmdControleer->click();
    });
}

int frmHutsel::GekozenLengte() const
{
    if (opt1->isChecked())
        return 4;
    if (opt2->isChecked())
        return 5;
    return 6;
}

// The level of the word length chosen, fixed at each start of a series.
qint16 frmHutsel::GekozenNiveau() const
{
    return static_cast<qint16>(GekozenLengte() - 3);
}

qint16 frmHutsel::GekozenAantal() const
{
    if (opt7->isChecked())
        return 10;
    if (opt8->isChecked())
        return 20;
    return 30;
}

void frmHutsel::Laden()
{
    TitelTekst = BeginTitelTekst();

    const int kasteel = static_cast<int>(7.0 * static_cast<double>(Toeval::Bron().Trek()) + 1.0);
    if (!Toolkit::LaadPlaatje(img01, Pad(Toolkit::ProgrammaMap(), QStringLiteral("Beeld"),
                                         QStringLiteral("kasteel%1.jpg").arg(kasteel))))
        return;
    img01->setVisible(true);
    img02->setVisible(false);
    // Hidden, the exercise picture is never seen again: the next exercise loads its own.
    img02->clear();

    reeks_.Begin(GekozenNiveau(), GekozenAantal());
    ZetCaption(lblMaxScore, QString::number(OefeningNr));
    ZetCaption(lblScore, QString::number(Punten));

    VerbergOefening();

    GeluidGoed = LaadGeluid(Toolkit::ProgrammaMap(), QStringLiteral("goed.wav"));
    GeluidFout = LaadGeluid(Toolkit::ProgrammaMap(), QStringLiteral("fout.wav"));

    AquarelNr = static_cast<qint16>(13.0 * static_cast<double>(Toeval::Bron().Trek()) + 1.0);

    cmdStarten->setVisible(true);
    cmdStarten->setEnabled(true);
    // So that Enter or Space starts the series.
    cmdStarten->setFocus();
    GemeldePunten_ = Punten;
}

void frmHutsel::TitelTik()
{
    TitelTekst = RoteerTitel(TitelTekst);
    setWindowTitle(TitelTekst);
}

void frmHutsel::VerbergOefening()
{
    imgControle->setVisible(false);
    lblWoord->setVisible(false);
    txtAntwoord->setVisible(false);
    txtAntwoord->setEnabled(false);
    lblOpdracht->setVisible(false);
    lblOpdracht2->setVisible(false);
    lbl1->setVisible(false);
    lbl2->setVisible(false);
    lblScore->setVisible(false);
    lblMaxScore->setVisible(false);
    cmdControleer->setVisible(false);
    cmdControleer->setEnabled(false);
    cmdOpnieuw->setVisible(false);
    cmdOpnieuw->setEnabled(false);
}

void frmHutsel::ToonOefening()
{
    txtAntwoord->setVisible(true);
    txtAntwoord->setEnabled(true);
    lbl1->setVisible(true);
    lbl2->setVisible(true);
    lblScore->setVisible(true);
    lblMaxScore->setVisible(true);
}

void frmHutsel::cmdStarten_Click()
{
    img01->setVisible(false);
    // Only a new start (the load handler) shows a start picture again, and it draws a new one.
    img01->clear();
    // "Starten" goes once the answer box has the focus: gone first, it would hand the focus to
    // the toolbar, and a screen reader would name a toolbar button before the word.
    ToonOefening();
    VolgendeOefening();
    cmdStarten->setVisible(false);
    cmdStarten->setEnabled(false);
}

bool frmHutsel::VolgendeOefening()
{
    cmdControleer->setVisible(true);
    cmdControleer->setEnabled(true);
    // A new text, not a cleared one: clearing is an edit the box can undo, so its undo history
    // would keep every key of every answer of the game, and grow with each one. A screen reader
    // is not told: it takes an edit of a box for the focus arriving there, and then keeps quiet
    // when the focus does arrive, with the new word.
    Toegang::Stil([this] { txtAntwoord->setText(QString()); });
    imgControle->setVisible(false);

    ++AquarelNr;
    if (AquarelNr > 13)
        AquarelNr = 1;
    if (!Toolkit::LaadPlaatje(img02, Pad(Toolkit::ProgrammaMap(), QStringLiteral("Beeld"),
                                         QStringLiteral("aquarel%1.jpg").arg(AquarelNr))))
        return false;
    img02->setVisible(true);

    // A new order, a new line and a new word, until the scramble differs from the word. A list
    // of words that no order can scramble would otherwise keep us here for ever.
    int poging = 0;
    do {
        if (++poging > Grenzen::kWoordPogingen) {
            Toolkit::DataFout(LijstPad, QStringLiteral("geen enkel woord kan door elkaar gehaald worden"));
            return false;
        }
        // The order first, then the line: both draw from the one random source, in this order.
        const int lengte = GekozenLengte();
        const QStringList volgorde = MaakVolgorde(Toeval::Getallen(), lengte);

        const RegelKeuze keuze = KiesRegel(Toeval::Bron(), lengte, Toolkit::HuidigeMap());
        RegelNr = keuze.RegelNr;
        LijstPad = keuze.LijstPad;
        const GelezenWoord gelezen = LeesWoord(LijstPad, RegelNr, lengte);
        if (!gelezen.ok) {
            Toolkit::DataFout(LijstPad, gelezen.reden);
            return false;
        }
        reeks_.NieuwWoord(volgorde, gelezen.woord);
    } while (reeks_.MoetOpnieuw());
    // Only the scramble that is kept reaches the label: one equal to the word never does.
    ZetCaption(lblWoord, reeks_.GeschudWoord());

    lblOpdracht->setVisible(true);
    lblOpdracht2->setVisible(true);
    lblWoord->setVisible(true);
    txtAntwoord->setEnabled(true);
    MeldOefening();
    txtAntwoord->setFocus();
    return true;
}

void frmHutsel::MeldOefening()
{
    // The scrambled word, whole and letter by letter, and which exercise it is. It becomes the
    // description of the answer box, which a screen reader reads once, when the box takes the
    // focus right after (and again when asked where the pupil is). Where this Qt cannot
    // announce, the score rides along.
    QString tekst = QStringLiteral("Nieuw woordje: %1. Letter voor letter: %2. Dit is oefening %3 van %4.")
                        .arg(reeks_.GeschudWoord(), Toegang::Spel(reeks_.GeschudWoord()))
                        .arg(OefeningNr + 1)
                        .arg(AantalOef);
    tekst = NogNietGemeld() + tekst;
    txtAntwoord->setAccessibleDescription(tekst);
}

// The new score, where this Qt could not announce it and the pupil has not heard it yet; it
// leads what the next focused control says.
QString frmHutsel::NogNietGemeld()
{
    const bool nieuw = !Toegang::KanAankondigen() && Punten != GemeldePunten_;
    GemeldePunten_ = Punten;
    return nieuw ? PuntenTekst() + QLatin1Char(' ') : QString();
}

QString frmHutsel::PuntenTekst() const
{
    return Punten == 1 ? QStringLiteral("Je hebt nu 1 punt.") : QStringLiteral("Je hebt nu %1 punten.").arg(Punten);
}

void frmHutsel::cmdControleer_Click()
{
    // The screen itself keeps the focus while the answer is judged: otherwise it would jump to the
    // next control (a toolbar icon), now or when the message closes, and a screen reader would
    // name that before the verdict or over the next word. The reader is not told of this move.
    Toegang::Stil([this] { setFocus(Qt::OtherFocusReason); });
    cmdControleer->setVisible(false);
    cmdControleer->setEnabled(false);
    txtAntwoord->setEnabled(false);

    const bool juist = reeks_.Beoordeel(txtAntwoord->text());
    ZetCaption(lblMaxScore, QString::number(OefeningNr));

    if (juist) {
        if (chkGeluid->isChecked())
            SpeelGeluid(GeluidGoed);
        // The pupil sees the new score once the sound has ended.
        ZetCaption(lblScore, QString::number(Punten));
        Toegang::Meld(lblScore, PuntenTekst());
        imgControle->setVisible(true);
        imgControle->setPixmap(imgGoed->pixmap());
        imgControle->setAccessibleName(imgGoed->accessibleName());
        Toolkit::MsgBox(QStringLiteral("Je hebt het WOORD JUIST ingetikt.") + kCrLf + kCrLf +
                            QStringLiteral("Probeer het volgende WOORD eens te vinden."),
                        QStringLiteral("PRIMA !"), Toolkit::Icoon::Informatie);
    } else {
        if (chkGeluid->isChecked())
            SpeelGeluid(GeluidFout);
        ZetCaption(lblScore, QString::number(Punten));
        imgControle->setVisible(true);
        imgControle->setPixmap(imgFout->pixmap());
        imgControle->setAccessibleName(imgFout->accessibleName());
        Toolkit::MsgBox(QStringLiteral("Je hebt het WOORD NIET JUIST ingetikt.") + kCrLf + kCrLf +
                            QStringLiteral("Het juiste WOORD was ") + txtWoord + QStringLiteral(".") + kCrLf +
                            kCrLf + QStringLiteral("Probeer het volgende WOORD eens te vinden."),
                        QStringLiteral("OEPS ! FOUT !"), Toolkit::Icoon::Uitroep);
    }

    if (!reeks_.Klaar()) {
        if (!VolgendeOefening())
            return;
    } else {
        Toolkit::MsgBox(QStringLiteral("Je hebt ") + QString::number(AantalOef) + QStringLiteral(" oefeningen gemaakt.") +
                            kCrLf + kCrLf + QStringLiteral("Klik op 'Nog eens' of sluit af."),
                        QStringLiteral("EINDE VAN DE OEFENING !"), Toolkit::Icoon::Informatie);
        cmdOpnieuw->setVisible(true);
        cmdOpnieuw->setEnabled(true);
        cmdOpnieuw->setAccessibleDescription(NogNietGemeld().trimmed());
        cmdOpnieuw->setFocus();
    }

    BewaarScore();
}

void frmHutsel::cmdOpnieuw_Click()
{
    Laden();
}

void frmHutsel::imgInstellen_Click()
{
    fraInstellen->setVisible(true);
    fraInstellen2->setVisible(true);
    fraInstellen3->setVisible(true);
}

void frmHutsel::cmdInstellen_Click()
{
    fraInstellen->setVisible(false);
    fraInstellen2->setVisible(false);
    fraInstellen3->setVisible(false);
    Laden();
}

void frmHutsel::imgMuziek_Click()
{
    WisselMuziek();
    Toegang::WisselGewijzigd(imgMuziek);
}

void frmHutsel::imgMuziek2_Click()
{
    imgMuziek2->setEnabled(false);
    fraMuziek->setVisible(true);
}

void frmHutsel::optMuziek_Click(int index)
{
    frmMuziek::Get().KiesDeuntje(optMuziek[index]->property("tag").toInt());
}

void frmHutsel::cmdMuziekKeuze_Click()
{
    fraMuziek->setVisible(false);
    imgMuziek2->setEnabled(true);
    SpeelKeuze();
}

void frmHutsel::imgHelp_Click()
{
    frmHelp::Get().Toon();
}

void frmHutsel::imgInfo_Click()
{
    frmGebruik::Get().Toon();
    // Hidden, not unloaded: the agreement screen's button brings back the series as it was.
    frmHutsel::Get().hide();
}

void frmHutsel::imgSluiten_Click()
{
    const Toolkit::Antwoord antwoord =
        Toolkit::MsgBox(QStringLiteral("Wil je de 10 hoogste scores zien ?"), QStringLiteral("EINDE van ") + kProgrammaTitel + QStringLiteral("."),
                        Toolkit::Icoon::Informatie, Toolkit::Knoppen::JaNee);
    // Either screen leads to the end of the program: the scores screen through its "Sluiten".
    if (antwoord == Toolkit::Antwoord::Ja)
        frmScores1::Get().Toon();
    else
        frmEinde::Get().Toon();
    frmHelp::Ontlaad();
    frmHutsel::Ontlaad();
}

void frmHutsel::SluitVerzoek()
{
    imgSluiten_Click();
}

// The score cycle after every judged answer: the writer reads the top 10, enters the running
// score, writes the table and reads it back; the scores list shows the table as stored.
void frmHutsel::BewaarScore()
{
    const QString naam = SpelerNaam.isEmpty() ? kStandaardNaam : SpelerNaam;
    const QPointer<frmHutsel> zelf(this);
    TopTienOpslag::Get().Bewaar(Toolkit::ProgrammaMap(), naam, Punten, Niveau, [zelf, naam](const TopTienUitkomst& uitkomst) {
        if (!Toolkit::MeldTopTien(uitkomst))
            return;
        // The name as entered is the player's name from now on.
        SpelerNaam = naam;
        if (!zelf)
            return;
        TopTien::ZetInRijen(uitkomst.records, zelf->TopNamen, zelf->TopScores, zelf->TopNiveaus);
        // The first use loads the scores screen hidden.
        frmScores1::Get().ToonRegels(TopTien::Regels(zelf->TopNamen, zelf->TopScores, zelf->TopNiveaus));
    });
}
