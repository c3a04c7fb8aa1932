#pragma once
// The help window: the help text rises slowly over a gradient from blue to black, each line
// centred and coloured by its height, and starts again from below once it has left the top.
#include "rules/HelpScroll.h"
#include "toolkit/Toolkit.h"

#include <QColor>
#include <QHash>
#include <QImage>

class QPainter;
class QPushButton;
class QTimer;

// A picture box: a drawing surface that keeps its drawing in an image in memory (one image
// pixel a screen pixel) and measures in its own scale unit. Text goes out at its drawing
// position, with the top of the text there, in its foreground colour and its font.
class Tekenvlak : public QWidget {
    Q_OBJECT
public:
    enum class Schaal { Pixels, Twips };

    Tekenvlak(QWidget* ouder, const QRect& plaats, QColor achtergrond);

    QImage beeld;
    Schaal schaal = Schaal::Twips;
    QColor ForeColor = Qt::black;
    float CurrentX = 0.0f;
    float CurrentY = 0.0f;

    // A new background colour wipes the drawing.
    void ZetAchtergrond(QColor kleur);
    // The inner size in the scale unit.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Pixels to one scale unit.
    double PixelsPerEenheid() const;

    // The width of `tekst` in the font, in the scale unit.
    double TextWidth(const QString& tekst) const;

    // Prints `tekst` at the drawing position on a painter already open on `beeld`, in the
    // surface's font. What falls outside the picture is cut off.
    void Print(QPainter& p, const QString& tekst) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Measuring a text costs more than drawing the few that show, and the same lines are
    // measured tick after tick.
    mutable QHash<QString, double> breedtes_;
    mutable double ascent_ = -1, hoogte_ = -1;
    void Meet() const;
};

class frmHelp : public GedeeldScherm<frmHelp> {
    Q_OBJECT
public:
    frmHelp();

    Tekenvlak* picEinde;      // what the player sees
    Tekenvlak* picBuffer;     // each frame is drawn here first
    Tekenvlak* picBackBuffer; // the bare gradient
    QPushButton* cmdEinde;
    QTimer* tmrVeld;

    // The lines of the help text, from 1; `AantalRegels` of them are in use.
    QString HelpRegels[Grenzen::kHelpRegels + 1];
    qint16 AantalRegels = 0;
    // The moving top of the text, in pixels of the work buffer.
    qint32 Bovenkant = 0;

    // One step of the scroll (the timer's tick).
    void tmrVeld_Timer();

protected:
    void Laden() override;
    void BijOntladen() override;
    void SluitVerzoek() override;

private:
    // The load handler. At the end of a pass it runs again inside a tick, where a help text
    // that can no longer be read is passed over in silence instead of ending the program;
    // returns false when it stopped early.
    bool Form_Load(bool meldFout);
    void TekenVerloop(Tekenvlak* pic);
    void NieuweRonde();
    void cmdEinde_Click();
};
