#pragma once
// The shared score file, reached, locked, read and written so that the players of one computer
// cannot hurt each other through it, and so that a crash, a full disk or a second player never
// costs a score. Plain POSIX beneath it; only the score writer (hutsel-scores) opens the file,
// in every layout.
//
// - Reached: the last step of the path is opened without following a symbolic link, unless the
//   link belongs to root (the package puts one there) or to the player who runs the program (who
//   can only hurt himself). Only a regular file is accepted, and it is opened without blocking, so
//   a pipe put in its place cannot freeze anything.
// - Locked: a lock that the kernel holds on the open file, not a lock file: it goes when its
//   holder ends in whatever way, and it works on a network file system too. When another game
//   has replaced the file while this one waited, the new file is opened and locked instead.
// - Written: where the folder may be written, a new file beside the old one, on the disk before
//   it is renamed over the old one; where only the file may be written, or where the folder
//   refuses the rename (a sticky folder and a file of another player), in place, with the room
//   for the new bytes claimed before the old ones are touched. A failed write leaves the old
//   bytes as they were and nothing beside them.
#include "kern/TopTienKern.h"

#include <string>

namespace TopTienKern {

// How long a cycle waits for another's lock. A cycle holds it for milliseconds, and the kernel
// lets go of the lock of a process that ends in any way, so only a stopped or hanging game makes
// another wait this long; then this save is skipped rather than keep the player waiting.
inline constexpr int kWachtMs = 2000;

class Bestand {
public:
    enum class Wijze {
        Vervangen,     // a new file renamed over the old one
        Overschrijven, // the same file rewritten in place
        Niet,          // the file may only be read: a save reports that
    };

    // Opens and locks the file at `pad`, waiting at most `wachtMs` for another's lock.
    explicit Bestand(std::string pad, int wachtMs = kWachtMs);

    // Seam for tests: runs after each opening of the file, before its lock is tried, so that a
    // test can let another game replace the file at exactly that moment. Never set outside tests.
    inline static void (*naOpenen)() = nullptr;
    ~Bestand();
    Bestand(const Bestand&) = delete;
    Bestand& operator=(const Bestand&) = delete;

    bool Open() const { return fd_ >= 0; }
    const Fout& fout() const { return fout_; }
    const std::string& pad() const { return pad_; }
    Wijze wijze() const;

    // The whole file, at most kScoreBytes; a larger file is refused.
    Fout Lees(std::string& bytes);
    // Replaces the content by `bytes`, whole or not at all.
    Fout Schrijf(const std::string& bytes);

private:
    bool OpenEnVergrendel(int wachtMs);
    Fout Vervang(const std::string& bytes, bool& begonnen);
    Fout Overschrijf(const std::string& bytes);

    std::string pad_;
    int fd_ = -1;
    int map_ = -1;     // the folder that holds the file
    std::string naam_; // the file's name in that folder, after any links
    bool schrijfbaar_ = false;
    Fout fout_;
};

// Turns the bytes of a score file into UTF-8 text: they are UTF-8 (a byte order mark dropped), or
// Windows-1252 when they are not valid UTF-8, through the C library's own converter (which a
// set-group-id program loads only from the system's folder). The five codes that Windows-1252
// leaves unassigned stand for themselves, as control characters, which the reader then refuses
// like any other.
std::string NaarUtf8(const std::string& bytes);

// The records of the open file.
Fout Laad(Bestand& bestand, Gelezen& gelezen);

// The one score cycle after a judged answer, under one lock from the first read to the last:
// read the table, enter the record, write the table, read it back. `tabel` keeps the rows the file
// does not reach, and holds the table as stored afterwards (after a failed save: as read, with
// `nieuw` entered but not stored).
// `nieuw` is entered as it comes: the caller has made its name what the game stores.
Fout Ronde(Bestand& bestand, const Record& nieuw, Tabel& tabel);

} // namespace TopTienKern
