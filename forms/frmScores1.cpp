/*
 * Builds the top-ten screen from a table of controls and fills its list from the stored scores.
 * The constructor creates the controls by walking the table, looks them up again by name, and then
 * shuts the list off from input. Laden starts the read; its callback copies the records into the
 * screen's own arrays, turns those into text lines and hands them to ToonRegels. Closing passes
 * control to the farewell screen and unloads this one.
 */
#include "forms/frmScores1.h"

#include "base/Algemeen.h"
#include "forms/frmEinde.h"
#include "rules/TopTien.h"
#include "toolkit/Opmaak.h"
#include "topscores/TopTienOpslag.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>

using namespace Opmaak;

namespace {

// Each line one font height high, as the game's list draws them, so that all ten lines fit the
// list's height; the view's own lines are a pixel taller and would cut off the tenth.
class RegelHoogte final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the width the base class works out and replaces only the height. The metrics come from
    // the option the view passes in, so the line height follows the list's font.
    QSize sizeHint(const QStyleOptionViewItem& optie, const QModelIndex& index) const override
    {
        QSize maat = QStyledItemDelegate::sizeHint(optie, index);
        maat.setHeight(optie.fontMetrics.height());
        return maat;
    }
};

const QList<Besturing>& Tabel()
{
    // Built on the first call and kept, so later loads of the screen reuse the same rows.
    static const QList<Besturing> t = [] {
        QList<Besturing> r;
        const unsigned kop = 0x000080;
        r << Besturing{.naam = "Label3", .soort = Soort::Label, .tekst = "Gebruikers :", .links = 600, .boven = 120, .breedte = 1935, .hoogte = 375, .voor = kop, .punten = 15.75, .stijl = Onderlijnd};
        r << Besturing{.naam = "Label5", .soort = Soort::Label, .tekst = "S", .links = 4800, .boven = 120, .breedte = 255, .hoogte = 375, .voor = kop, .punten = 15.75, .stijl = Onderlijnd};
        r << Besturing{.naam = "Label6", .soort = Soort::Label, .tekst = "N", .links = 5520, .boven = 120, .breedte = 495, .hoogte = 375, .voor = kop, .punten = 15.75, .stijl = Onderlijnd};
        r << Besturing{.naam = "picDisabled", .soort = Soort::Paneel, .links = 240, .boven = 600, .breedte = 5895, .hoogte = 2775};
        // The one row with a parent: 0, 0 is the corner of picDisabled, which lies at 240, 600 on
        // the screen. Being inside it is what lets the disabled panel switch the list off too.
        r << Besturing{.naam = "lstScores", .soort = Soort::Lijst, .links = 0, .boven = 0, .breedte = 5895, .hoogte = 2760, .voor = 0x0000C0, .achter = 0xFFFFC0, .font = "Courier New", .punten = 12, .stijl = Vet, .ouder = "picDisabled"};
        r << Besturing{.naam = "Label2", .soort = Soort::Label, .tekst = "S = Score", .links = 360, .boven = 3480, .breedte = 2055, .hoogte = 375, .voor = 0x000000, .punten = 12, .stijl = Vet};
        r << Besturing{.naam = "Label4", .soort = Soort::Label, .tekst = "N = Niveau", .links = 360, .boven = 3840, .breedte = 2775, .hoogte = 375, .voor = 0x000000, .punten = 12, .stijl = Vet};
        r << Besturing{.naam = "cmdSluiten", .soort = Soort::KleurKnop, .tekst = "Sluiten", .links = 3240, .boven = 3600, .breedte = 1455, .hoogte = 585, .achter = 0xC0FFFF, .punten = 18};
        return r;
    }();
    return t;
}

} // namespace

// These flags ask for a title bar without a close button, which leaves cmdSluiten as the way on.
frmScores1::frmScores1() : GedeeldScherm<frmScores1>(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ZetAchtergrondKleur();
    for (const Besturing& b : Tabel())
        Bouw(this, b);

    // The members have no value before these lookups, and the names must match those in the table.
    Label3 = Vind<QLabel>(this, "Label3");
    Label5 = Vind<QLabel>(this, "Label5");
    Label6 = Vind<QLabel>(this, "Label6");
    picDisabled = Vind<QWidget>(this, "picDisabled");
    lstScores = Vind<QListWidget>(this, "lstScores");
    Label2 = Vind<QLabel>(this, "Label2");
    Label4 = Vind<QLabel>(this, "Label4");
    cmdSluiten = Vind<QPushButton>(this, "cmdSluiten");

    // The disabled container keeps the list from taking any input: no selection, no scrolling.
    // The list keeps its own colours, which are set for every colour group.
    picDisabled->setEnabled(false);
    // A scroll bar would also take room from the ten lines.
    lstScores->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstScores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstScores->setSelectionMode(QAbstractItemView::NoSelection);
    lstScores->setFocusPolicy(Qt::NoFocus);
    // The view does not take ownership of a delegate; as a child of the list it is deleted with
    // it.
    lstScores->setItemDelegate(new RegelHoogte(lstScores));

    // Enter presses "Sluiten" wherever the focus is; a plain window has no default button of its
    // own, so the shortcut does what a dialog would.
    cmdSluiten->setDefault(true);
    // Qt tells the main Return key from the keypad's Enter, so each gets a shortcut.
    for (const int toets : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* snel = new QShortcut(QKeySequence(toets), this);
        connect(snel, &QShortcut::activated, cmdSluiten, &QPushButton::click);
    }
    connect(cmdSluiten, &QPushButton::clicked, this, &frmScores1::cmdSluiten_Click);

    // The size must be final here: the next lines freeze it and centre the window by it.
    ZetClientGrootte(6435, 4305);
    setFixedSize(size());
    if (const QScreen* s = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->availableGeometry()));
}

void frmScores1::Laden()
{
    setWindowTitle(QStringLiteral("  ") + kProgrammaTitel + QStringLiteral("  -  DE TOP 10."));
    VulScorelijst();
}

// The list is emptied first, so it stays empty when the read brings nothing usable.
void frmScores1::VulScorelijst()
{
    lstScores->clear();
    // The callback may outlive the screen; this pointer turns null when the screen is destroyed.
    const QPointer<frmScores1> zelf(this);
    TopTienOpslag::Get().Lees(Toolkit::ProgrammaMap(), [zelf](const TopTienUitkomst& uitkomst) {
        // MeldTopTien comes first in the test, so it gets the outcome even when the screen is
        // gone.
        if (!Toolkit::MeldTopTien(uitkomst) || !zelf)
            return;
        TopTien::ZetInRijen(uitkomst.records, zelf->TopNamen, zelf->TopScores, zelf->TopNiveaus);
        zelf->ToonRegels(TopTien::Regels(zelf->TopNamen, zelf->TopScores, zelf->TopNiveaus));
    });
}

// Replaces the old lines, so a repeated call does not add up.
void frmScores1::ToonRegels(const QStringList& regels)
{
    lstScores->clear();
    lstScores->addItems(regels);
}

void frmScores1::cmdSluiten_Click()
{
    frmEinde::Get().Toon();
    // Kept last, so that nothing here touches the screen after it is unloaded.
    frmScores1::Ontlaad();
}
