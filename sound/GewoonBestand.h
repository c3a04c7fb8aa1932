#pragma once
// Sound files are outside input: a pipe or a device in their place must not freeze the game,
// and a file of gigabytes must not fill its memory. Only a regular file is read, and never
// more of it than a cap.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

class GewoonBestand {
public:
    // Opens `pad` for reading when it is a regular file of at most `maxBytes` bytes. Opening
    // never waits: a pipe without a writer is refused at once, like a device or a folder.
    GewoonBestand(const QString& pad, qint64 maxBytes);
    ~GewoonBestand();
    GewoonBestand(const GewoonBestand&) = delete;
    GewoonBestand& operator=(const GewoonBestand&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Reads the next `n` bytes into `doel`; fewer only at the end of the file. -1 on a read
    // error, and when the file holds more than the cap (it may have grown since it was opened,
    // or be one whose size the system does not know): nothing past the cap is ever read.
    qint64 Lees(char* doel, qint64 n);

private:
    int fd_ = -1;
    qint64 over_ = 0; // what the cap still allows
};

// The whole file; nothing when it is no regular file, holds more than `maxBytes` bytes or
// cannot be read.
std::optional<QByteArray> LeesGewoonBestand(const QString& pad, qint64 maxBytes);
