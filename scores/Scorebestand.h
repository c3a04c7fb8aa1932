#pragma once
// The shared score file, reached, locked, read and written so that the players of one computer
// cannot hurt each other through it, and so that a crash, a full disk or a second player never
// costs a score.
//
// - Reached: the last step of the path is opened without following a symbolic link, unless the
//   link belongs to root (the package puts one there) or to the player who runs the game (who can
//   only hurt himself). Only a regular file is accepted, and it is opened without blocking, so a
//   pipe put in its place cannot freeze the game.
// - Locked: a lock that the kernel holds on the open file, not a lock file: it goes when its
//   game ends in whatever way, and it works on a network file system too. When another game
//   has replaced the file while this one waited, the new file is opened and locked instead.
// - Written: where the folder may be written, a new file beside the old one, on the disk before
//   it is renamed over the old one; where only the file may be written, in place, with the room
//   for the new bytes claimed before the old ones are touched. A failed write leaves the old
//   bytes as they were and nothing beside them.
#include "scores/TopTien.h"

#include <QByteArray>
#include <QString>

namespace TopTien {

class Bestand {
public:
    // How a save writes the file.
    enum class Wijze {
        Vervangen,     // a new file renamed over the old one
        Overschrijven, // the same file rewritten in place
        Niet,          // the file may only be read: a save reports that
    };

    // Opens and locks the file at `pad`, waiting at most `wachtMs` for another game's lock.
    // `gedeeld` is a handle on the shared score file that the game opened at start-up with the
    // rights of its group, or -1; it is used when `pad` leads to that very file.
    explicit Bestand(const QString& pad, int wachtMs = kWachtMs, int gedeeld = -1);
    ~Bestand();
    Bestand(const Bestand&) = delete;
    Bestand& operator=(const Bestand&) = delete;

    bool Open() const { return fd_ >= 0; }
    const Fout& fout() const { return fout_; }
    const QString& pad() const { return pad_; }
    Wijze wijze() const;

    // The whole file, at most Grenzen::kScoreBytes; a larger file is refused.
    Fout Lees(QByteArray& bytes);
    // Replaces the content by `bytes`, whole or not at all.
    Fout Schrijf(const QByteArray& bytes);

private:
    bool OpenEnVergrendel(int wachtMs, int gedeeld);
    Fout Vervang(const QByteArray& bytes, bool& begonnen);
    Fout Overschrijf(const QByteArray& bytes);
    Fout Mislukt(const QString& wat, int fout) const;

    QString pad_;
    int fd_ = -1;
    int map_ = -1;       // the folder that holds the file, when a new file may be made there
    QByteArray naam_;    // the file's name in that folder, after any links
    bool schrijfbaar_ = false;
    Fout fout_;
};

// The reason for a system error number, in words for the player.
QString Reden(int fout);

// The table from the open file, and back.
Fout Laad(Bestand& bestand, const Tabel& t);
Fout Bewaar(Bestand& bestand, const Tabel& t);

// One locked read, for a screen that only shows the table.
Fout Laad(const QString& pad, const Tabel& t, int wachtMs = kWachtMs, int gedeeld = -1);

} // namespace TopTien
