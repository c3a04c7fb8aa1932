#pragma once
// What every screen stands on: twips, fonts, folders, message and
// input boxes, picture loading, links, ending after a broken data file, and the one shared
// instance of each screen. The parts that tests replace are the seams at the bottom.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

struct TopTienUitkomst;


namespace Toolkit {

// 15 twips to a logical pixel (1440 twips to the inch at 96 dots per inch).
constexpr int Tw(int twips) { return (twips * 2 + 15) / 30; }
inline QRect TwRect(int links, int boven, int breedte, int hoogte)
{
    return QRect(Tw(links), Tw(boven), Tw(breedte), Tw(hoogte));
}

// A font of the layout tables: "Arial" and "Courier New" resolve to the Liberation fonts of the
// same widths, "MS Sans Serif" to Nimbus Sans.
QFont Lettertype(const QString& familie, qreal punten, bool vet = false, bool onderlijnd = false);

// The program's folder of data (pictures, sound effects, help text, scores): beside the executable
// in the build, share/hutsel when installed; and the process's current folder (word lists, tunes).
QString ProgrammaMap();
QString HuidigeMap();

// Message and input boxes. A line break in our texts is CR LF.
enum class Icoon { Informatie, Uitroep, Fout };
enum class Knoppen { OK, JaNee };
enum class Antwoord { OK, Ja, Nee };
Antwoord MsgBox(const QString& tekst, const QString& titel, Icoon icoon, Knoppen knoppen = Knoppen::OK);
// Returns the typed text; empty when nothing was typed or the box was cancelled.
QString InputBox(const QString& prompt, const QString& titel);

// Reports a missing or broken data file in a message box naming it, then ends the program.
// The caller must return right after: under test the program does not end.
void DataFout(const QString& bestand, const QString& reden);

// Shows what came of a read or save of the top 10 that the player must hear of: a busy file
// calmly, a shared file that cannot be used once a game, a program folder's file that cannot be
// used as any broken data file. True when the records came.
bool MeldTopTien(const TopTienUitkomst& uitkomst);

// One of our own pictures built into the program (":/beeld/NAAM.png"); on a scaled screen its
// redrawing at twice the size (NAAM@2x.png), so that it stays sharp.
QPixmap Beeld(const QString& naam);

// Reads a JPEG (or other raster) picture: a regular file within the picture caps that decodes
// whole. A null image, with the reason in `reden`, otherwise.
QImage LeesPlaatje(const QString& pad, QString* reden);
// Loads such a picture into an image control. A missing or broken file is a data-file failure
// (reported, program ends); returns false then.
bool LaadPlaatje(QLabel* doel, const QString& pad);

// Hands memory that was freed back to the system (glibc keeps it for later allocations
// otherwise): after the big, short-lived buffers of a picture or a tune being loaded.
void GeefGeheugenTerug();

// Opens a mail or web link through the desktop.
void OpenLink(const QUrl& url);

// Ends the program with an exit status: every screen closes, nothing more runs.
void BeeindigProgramma(int status);

// ---- Seams -------------------------------------------------------------------------------

class Dialogen {
public:
    virtual ~Dialogen() = default;
    virtual Antwoord Bericht(const QString& tekst, const QString& titel, Icoon icoon, Knoppen knoppen) = 0;
    virtual QString Invoer(const QString& prompt, const QString& titel) = 0;
};

struct Seams {
    Dialogen* dialogen = nullptr;                     // null: the real QMessageBox / QInputDialog
    QString programmaMap;                             // empty: the executable's folder
    std::function<void(int)> einde;                   // null: end the process
    std::function<void(const QUrl&)> link;            // null: QDesktopServices
};
// Installs seams (tests); fields left empty keep the real part.
void ZetSeams(const Seams& seams);

// The real dialogs, for tests that drive them.
Dialogen& EchteDialogen();

} // namespace Toolkit

// ---- Screens ---------------------------------------------------------------------------------

// Base of every screen. A screen is a top-level window; its load handler runs when it is
// created through its shared instance, and its unload handler when it is unloaded.
class Scherm : public QWidget {
    Q_OBJECT
public:
    explicit Scherm(Qt::WindowFlags vlaggen = Qt::Window);

    // Shows the screen without blocking; a screen that opens maximised fills the screen.
    void Toon();

    // The screen shown last that is still visible: the one a message or prompt belongs to.
    static Scherm* Voorste();

    // Unloads every screen that is loaded (program end, and between tests).
    static void OntlaadAlles();

signals:
    // A mouse click on the screen's own background, where no control lies.
    void AchtergrondKlik();

protected:
    virtual void Laden() {}
    virtual void BijOntladen() {}
    // What a close request of the window manager (Alt+F4, a task bar) does. These screens have
    // no close box, so the default is to ignore it.
    virtual void SluitVerzoek() {}

    // Client area in twips when restored, and whether the screen opens maximised.
    void ZetClientGrootte(int breedteTw, int hoogteTw);
    // The colour of the screen's own background: the light grey of every screen unless said.
    static constexpr unsigned kVensterGrijs = 0xE0E0E0;
    void ZetAchtergrondKleur(unsigned rgb = kVensterGrijs);
    bool maximaal_ = false;

    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

    template <class T>
    friend class GedeeldScherm;

private:
    bool ontladen_ = false;
    static void Registreer(void (*ontlaad)());
};

// One shared instance of screen T: created and loaded on first use; Ontlaad() destroys it, and the
// next use creates it afresh.
template <class T>
class GedeeldScherm : public Scherm {
public:
    using Scherm::Scherm;

    static T& Get()
    {
        if (!instantie_) {
            Registreer(&GedeeldScherm::Ontlaad);
            T* nieuw = new T;
            instantie_ = nieuw;
            static_cast<Scherm*>(nieuw)->Laden();
        }
        return *instantie_;
    }
    static bool IsGeladen() { return !instantie_.isNull(); }
    static void Ontlaad()
    {
        T* s = instantie_.data();
        if (!s)
            return;
        instantie_.clear();
        Scherm* b = s;
        b->ontladen_ = true;
        b->BijOntladen();
        b->hide();
        b->deleteLater();
    }

private:
    inline static QPointer<T> instantie_;
};

// An image or label that reports clicks.
class KlikLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    bool ingedrukt_ = false;
};

// A clickable picture that is a button for the keyboard and for assistive technology too (the
// toolbar icons): Tab reaches it, the arrow keys move to the KlikKnop before or after it, Enter
// and Space press it, and it paints a mark around itself while it has the focus. Assistive
// technology sees a push button, named by its accessible name (else its tooltip), with a press
// action. A mouse click presses it as before and gives it no focus.
class KlikKnop final : public KlikLabel {
    Q_OBJECT
public:
    explicit KlikKnop(QWidget* parent = nullptr);

    // Presses it, as a click would; nothing happens when it is disabled.
    void Druk();

    // Makes it a switch that is on while `aan` says so; assistive technology then hears it as a
    // toggle with its state. Toegang::WisselGewijzigd tells it of a change.
    void ZetWissel(std::function<bool()> aan) { wissel_ = std::move(aan); }
    const std::function<bool()>& Wissel() const { return wissel_; }

    // The colour and width (in logical pixels) of the focus mark.
    static constexpr unsigned kFocusKleur = 0x000080;
    static constexpr int kFocusDikte = 2;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::function<bool()> wissel_;
};
