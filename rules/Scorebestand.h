#pragma once
// The score file for the game's own saves (the program-folder layouts): the core's safe file
// (kern/KernBestand.h: the link walk, the kernel lock, the rewrite in place or the rename)
// with Qt's text types and the player's words for its failures.
#include "kern/KernBestand.h"
#include "rules/TopTien.h"

#include <QByteArray>
#include <QString>

namespace TopTien {

class Bestand {
public:
    using Wijze = TopTienKern::Bestand::Wijze;

    // Opens and locks the file at `pad`, waiting at most `wachtMs` for another game's lock;
    // `tussendoor` runs between tries (the game keeps its window painting there).
    explicit Bestand(const QString& pad, int wachtMs = TopTienKern::kWachtMs, TopTienKern::Tussendoor tussendoor = {});

    bool Open() const { return kern_.Open(); }
    Fout fout() const { return Vertaal(kern_.fout()); }
    const QString& pad() const { return pad_; }
    Wijze wijze() const { return kern_.wijze(); }
    TopTienKern::Bestand& kern() { return kern_; }

    // The whole file, at most Grenzen::kScoreBytes; a larger file is refused.
    Fout Lees(QByteArray& bytes);
    // Replaces the content by `bytes`, whole or not at all.
    Fout Schrijf(const QByteArray& bytes);

    Fout Vertaal(const TopTienKern::Fout& fout) const;

private:
    QString pad_;
    TopTienKern::Bestand kern_;
};

// The table from the open file, and back.
Fout Laad(Bestand& bestand, const Tabel& t);
Fout Bewaar(Bestand& bestand, const Tabel& t);

// One locked read, for a screen that only shows the table.
Fout Laad(const QString& pad, const Tabel& t, int wachtMs = TopTienKern::kWachtMs);

// The whole cycle after a judged answer (the core's Ronde): under one lock, read, enter `naam`
// with `score` and `niveau`, write, read back into `t`.
Fout Ronde(Bestand& bestand, const QString& naam, double score, double niveau, const Tabel& t);

} // namespace TopTien
