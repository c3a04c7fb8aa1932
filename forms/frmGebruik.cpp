/*
 * Builds the agreement screen and handles its ways out: two links and a button. The constructor
 * makes the labels from a table, looks them up by name, then adds the button and the read-only
 * agreement text by hand. Laden afterwards turns the picture held by a hidden label into the
 * cursor of both links. A click on a link hands a URL to Toolkit::OpenLink, while the button and a
 * close request share one handler that shows the main screen and unloads this one.
 */
#include "forms/frmGebruik.h"

#include "forms/frmHutsel.h"
#include "toolkit/Opmaak.h"
#include "toolkit/Teksten.h"

#include <QCursor>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Opmaak;

namespace {

// Colours are written as 0xRRGGBB, so this is pure blue and the 0xFF0000 of lblGebruik is red.
constexpr unsigned kBlauw = 0x0000FF;

// The list is built on the first call and shared by later ones. Each name must match the one the
// constructor passes to Vind.
const QList<Besturing>& Tabel()
{
    static const QList<Besturing> t = [] {
        QList<Besturing> r;
        r << Besturing{.naam = "imgDorvex", .soort = Soort::Plaatje, .links = 360, .boven = 240, .breedte = 3240, .hoogte = 2220, .stijl = Uitgerekt};
        // Stays hidden: it only stores the hand picture from which Laden makes the cursor.
        r << Besturing{.naam = "curHand", .soort = Soort::Plaatje, .links = 2400, .boven = 8640, .breedte = 465, .hoogte = 480, .stijl = Uitgerekt | Verborgen};
        r << Besturing{.naam = "lblEmail", .soort = Soort::Label, .tekst = QStringLiteral("E-mail : "), .links = 3840, .boven = 240, .breedte = 1095, .hoogte = 375, .voor = kBlauw, .punten = 12, .stijl = Vet};
        r << Besturing{.naam = "lblMail", .soort = Soort::Label, .tekst = kMakerMail, .links = 5760, .boven = 240, .breedte = 3255, .hoogte = 375, .voor = kBlauw, .punten = 12, .stijl = Vet | Onderlijnd};
        r << Besturing{.naam = "lblWebsite", .soort = Soort::Label, .tekst = QStringLiteral("Website : "), .links = 3840, .boven = 1680, .breedte = 1455, .hoogte = 375, .voor = kBlauw, .punten = 12, .stijl = Vet};
        r << Besturing{.naam = "lblURL", .soort = Soort::Label, .tekst = kMakerWeb, .links = 5760, .boven = 1680, .breedte = 3735, .hoogte = 375, .voor = kBlauw, .punten = 12, .stijl = Vet | Onderlijnd};
        r << Besturing{.naam = "lblGebruik", .soort = Soort::Label, .tekst = QStringLiteral("GEBRUIKSOVEREENKOMST"), .links = 360, .boven = 2760, .breedte = 4455, .hoogte = 495, .voor = 0xFF0000, .punten = 14.25, .stijl = Vet | Onderlijnd};
        return r;
    }();
    return t;
}

} // namespace

// Put together from parts, with the address as the path. The encoded subject begins
// "subject=Een%20bedenking%2C%20een", and StrictMode takes it as already encoded.
QUrl MailLink()
{
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(kMakerMail);
    // Encoded by hand: in a mailto query only unreserved characters may stand as they are
    // (RFC 6068), so the blanks and commas of the subject are escaped too.
    link.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(kMailOnderwerp)), QUrl::StrictMode);
    return link;
}

frmGebruik::frmGebruik() : GedeeldScherm<frmGebruik>(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("   DORVEX - Uw partner in educatieve software"));
    ZetAchtergrondKleur();
    ZetClientGrootte(16020, 10110);
    maximaal_ = true;

    // The rows must be built before the lookups below, which find each label by its object name.
    for (const Besturing& b : Tabel())
        Bouw(this, b);
    imgDorvex = Vind<KlikLabel>(this, "imgDorvex");
    curHand = Vind<KlikLabel>(this, "curHand");
    lblEmail = Vind<KlikLabel>(this, "lblEmail");
    lblMail = Vind<KlikLabel>(this, "lblMail");
    lblWebsite = Vind<KlikLabel>(this, "lblWebsite");
    lblURL = Vind<KlikLabel>(this, "lblURL");
    lblGebruik = Vind<KlikLabel>(this, "lblGebruik");
    cmdSluit = new QPushButton(QStringLiteral("Ik heb de overeenkomst gelezen en ga &akkoord"), this);
    cmdSluit->setObjectName(QStringLiteral("cmdSluit"));
    // Wide enough for the caption on one line (3375 twips would break it in two), around the
    // same centre.
    cmdSluit->setGeometry(Toolkit::TwRect(3960, 7440, 4815, 615));
    cmdSluit->setFont(Toolkit::Lettertype(QStringLiteral("Arial"), 9.75, true));
    cmdSluit->setAutoDefault(false);

    imgDorvex->setPixmap(Toolkit::Beeld(QStringLiteral("logo")));
    curHand->setPixmap(QPixmap(QStringLiteral(":/beeld/hand.png")));

    // The agreement can be read, scrolled and selected, but not changed.
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // In twips the box runs from 3360 to 3360 + 3735 = 7095, which leaves 345 above the button at
    // 7440.
    Text2->setGeometry(Toolkit::TwRect(360, 3360, 11535, 3735));
    Text2->setReadOnly(true);
    // Must follow setReadOnly, which sets the interaction flags itself and would drop the
    // selection by keyboard.
    Text2->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette t = Text2->palette();
    t.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    Text2->setPalette(t);
    QString tekst = IngebouwdeTekst(QStringLiteral("overeenkomst.txt"));
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text2->setPlainText(tekst);
    // Behind the button in the tab order, as it stands above it on the screen.
    setTabOrder(Text2, cmdSluit);

    connect(lblMail, &KlikLabel::clicked, this, &frmGebruik::lblMail_Click);
    connect(lblURL, &KlikLabel::clicked, this, &frmGebruik::lblURL_Click);
    connect(cmdSluit, &QPushButton::clicked, this, &frmGebruik::cmdSluit_Click);
}

// Needs the picture the constructor put in curHand; if that could not be loaded, the links get the
// system's pointing hand instead.
void frmGebruik::Laden()
{
    const QPixmap hand = curHand->pixmap();
    const QCursor cursor = hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, kHandHotspot.x(), kHandHotspot.y());
    lblMail->setCursor(cursor);
    lblURL->setCursor(cursor);
}

void frmGebruik::lblMail_Click()
{
    Toolkit::OpenLink(MailLink());
}

void frmGebruik::lblURL_Click()
{
    Toolkit::OpenLink(QUrl(kMakerWeb));
}

// The main screen was only hidden when this one opened, so showing it brings back the running
// series. Unloading comes last, after the main screen is up.
void frmGebruik::cmdSluit_Click()
{
    frmHutsel::Get().Toon();
    frmGebruik::Ontlaad();
}

// Closing the window takes the same path as the button; unloading alone would leave the main
// screen hidden.
void frmGebruik::SluitVerzoek()
{
    cmdSluit_Click();
}
