#pragma once
// Screens are laid out from tables: one row a control, places and sizes in twips, as the layout
// of each screen is described. Build() turns a row into a named widget at its place.
#include <QString>
#include <QWidget>

namespace Opmaak {

enum class Soort {
    Label,      // text, transparent unless it has a back colour
    AutoLabel,  // label that sizes itself to its caption, keeping its left edge
    Knop,       // standard button
    KleurKnop,  // button whose face is painted in the back colour
    Tekstvak,   // one-line text box
    Plaatje,    // image control; stretched or not
    Kader,      // frame that groups option buttons
    Optie,      // option button
    Vinkje,     // check box
    Lijst,      // list box
    Vorm,       // filled rectangle with a thin border
    Lijn,       // line, two pixels wide
    Paneel,     // plain container
};

enum Stijl : unsigned {
    Gewoon = 0,
    Vet = 1,
    Onderlijnd = 2,
    Gecentreerd = 4,   // text centred
    Rand = 8,          // single thin border (images, containers)
    Uitgerekt = 16,    // picture stretched to the control
    Verborgen = 32,    // created hidden
    Gekozen = 64,      // option selected / box ticked
    Afbreken = 128,    // text wrapped within the control
    BlancoRegels = 256, // wrapped text in which each run of blanks ends the line: a caption whose
                        // blanks are there to put each sentence on a line of its own
    Bedienbaar = 512,  // a picture that is a button for the keyboard too (KlikKnop)
};

constexpr unsigned kGeenKleur = 0xFFFFFFFFu;

struct Besturing {
    const char* naam = "";
    Soort soort = Soort::Label;
    QString tekst;
    int links = 0, boven = 0, breedte = 0, hoogte = 0; // twips; inside a frame, from its corner
    unsigned voor = kGeenKleur;                       // #RRGGBB text or line colour
    unsigned achter = kGeenKleur;                     // #RRGGBB back or face colour
    const char* font = "Arial";
    qreal punten = 0;                                  // 0: toolkit default font
    unsigned stijl = Gewoon;
    const char* ouder = nullptr;                       // name of the containing frame
    int maxLengte = 0;                                 // text boxes
};

// Creates the control under `scherm` (or under the frame named in the row), names it, places
// it and gives it its colours, font and first visibility.
QWidget* Bouw(QWidget* scherm, const Besturing& b);

// A control that Bouw made on the screen, by the name in its row; null when there is none of
// that kind.
template <class T>
T* Vind(const QWidget* scherm, const char* naam)
{
    return scherm->findChild<T*>(QString::fromLatin1(naam));
}

// Sets a label's caption; a label that sizes itself grows from its left edge.
void ZetCaption(QWidget* label, const QString& tekst);

// The font of a row.
QFont FontVan(const Besturing& b);

} // namespace Opmaak
