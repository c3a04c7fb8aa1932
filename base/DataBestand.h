#pragma once
// Opening and reading one data file beside the program. The files are outside input: a pipe
// without a writer, a link to /dev/zero or a file of gigabytes must end in a clear reason, not
// in a frozen screen. So a file is opened without blocking, only a regular file is read, and
// never more than the caller's cap. Every failure leaves the true reason in Dutch words, for the
// message that names the file.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class DataBestand {
public:
    DataBestand() = default;
    ~DataBestand();
    DataBestand(const DataBestand&) = delete;
    DataBestand& operator=(const DataBestand&) = delete;

    // Opens `pad` for reading. False, with the reason in Reden(), when the file is missing, may
    // not be read or is no regular file (a folder, a pipe, a device, a socket).
    bool Open(const QString& pad);
    bool IsOpen() const { return fd_ >= 0; }
    void Sluit();

    // Why the last step failed: "het bestand bestaat niet", "geen toegang tot het bestand", ...
    const QString& Reden() const { return reden_; }

    // The size the file had when it was opened.
    qint64 Grootte() const { return grootte_; }

    // The rest of the file, when it holds at most `max` bytes. Never reads more than max + 1
    // bytes, whatever the file claims to hold. Past the cap: false, and the reason "het bestand
    // is groter dan <cap> (<waarom>)", so that `waarom` tells the reader why the cap is there.
    bool LeesHoogstens(qsizetype max, const QString& waarom, QByteArray& uit);

    // Open and LeesHoogstens in one, for a file that is read whole; closes the file again.
    bool LeesHeel(const QString& pad, qsizetype max, const QString& waarom, QByteArray& uit);

    // The next line, without its line end: a line ends at a line feed, and a carriage return
    // right before it belongs to the line end. The last line may lack its line end.
    enum class Regel { Gelezen, Einde, Fout };
    // A line of more than `maxBytes` bytes is a failure, reported as "regel N is langer dan
    // <cap> (<waarom>)". Memory stays within one block of reading (64 KB at most) plus the cap,
    // and what is read never runs more than 4 KB, or as much again as was needed, past the line.
    Regel LeesRegel(qsizetype maxBytes, const QString& waarom, QByteArray& regel);
    // Passes over the next line the same way, without keeping it.
    Regel SlaRegelOver(qsizetype maxBytes, const QString& waarom);
    // The number of the line read or passed over last, from 1.
    qint64 RegelNr() const { return regelNr_; }

    // Bytes taken from the file so far.
    qint64 GelezenBytes() const { return gelezen_; }

    // "1 MB", "16 KB", "256 bytes".
    static QString GrootteTekst(qint64 bytes);

private:
    Regel VolgendeRegel(qsizetype maxBytes, const QString& waarom, QByteArray* regel);
    // Reads the next block into the buffer; false at the end of the file or on a failure.
    bool Vul();
    bool Mislukt(const QString& reden);

    int fd_ = -1;
    qint64 grootte_ = 0;
    qint64 gelezen_ = 0;
    qint64 regelNr_ = 0;
    QString reden_;
    QByteArray blok_;
    qsizetype positie_ = 0; // next unread byte of blok_
    bool einde_ = false;
    bool fout_ = false;
};

// The reason for an error number of the system, in the words of the message that names the file
// ("het bestand bestaat niet", "de schijf is vol", ...). Every file of the game, read or written,
// gives the same words for the same fault; an error the table does not know keeps the system's
// own words.
QString SysteemReden(int fout);
// The reason for a file of the kind `soort` (st_mode of stat) that is no regular file: "het is
// geen gewoon bestand, maar een map".
QString GeenGewoonBestand(unsigned soort);
