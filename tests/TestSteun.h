#pragma once
// What the tests of the screens share besides KernSteun: scripted dialogs, recorded program ends
// and links, and throw-away program and working folders.
#include "KernSteun.h"
#include "toolkit/Toolkit.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

struct OpgenomenBericht {
    QString tekst;
    QString titel;
    Toolkit::Icoon icoon;
    Toolkit::Knoppen knoppen;
};

// Records every box and answers from scripted queues (OK / Ja, and empty input, when they run out).
class OpgenomenDialogen final : public Toolkit::Dialogen {
public:
    QList<OpgenomenBericht> berichten;
    QList<Toolkit::Antwoord> antwoorden;
    QStringList prompts;
    QStringList invoer;
    std::function<void(const OpgenomenBericht&)> bijBericht; // runs while the box "is open"
    std::function<void()> bijInvoer;

    Toolkit::Antwoord Bericht(const QString& tekst, const QString& titel, Toolkit::Icoon icoon,
                              Toolkit::Knoppen knoppen) override;
    QString Invoer(const QString& prompt, const QString& titel) override;
    QStringList Titels() const;
};

// A program folder with tiny pictures and a working folder, both temporary, and every seam
// pointed at test parts. Unloads every screen when it goes.
class Omgeving {
public:
    Omgeving();
    ~Omgeving();

    QString ProgrammaMap() const { return programma.path(); }
    QString HuidigeMap() const { return huidig.path(); }

    // Writes a word list into Data/ of the working folder, lines ended by CR LF.
    void SchrijfLijst(int lengte, const QStringList& regels) const;
    // Writes `n` lines, line i holding `woord(i)`.
    void SchrijfLijst(int lengte, int n, const std::function<QString(int)>& woord) const;
    // Copies a file of the shipped data (relative to data/) into the program folder.
    void KopieerData(const QString& relatief) const;

    QTemporaryDir programma;
    QTemporaryDir huidig;
    VasteRandom random;
    OpgenomenDialogen dialogen;
    QList<int> eindes;   // exit statuses the program asked for
    QList<QUrl> links;   // links opened through the desktop

private:
    QString vorigeMap_;
};

// Deletes screens that were unloaded (they go with deleteLater).
void RuimOp();

// The face a coloured button really paints, read back from its pixels: flat in `kleur` inside a
// raised edge that is darker at the bottom and right, and a focus frame only while it has the
// focus. Shows the button's window; fails the running test through QVERIFY.
void ToetsKleurKnop(class QPushButton* knop, QRgb kleur);
