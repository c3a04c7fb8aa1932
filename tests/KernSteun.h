#pragma once
// What the suites of the rules share, with Qt Core alone: scripted random values, strange files
// made in place of a data file, and what this process has read.
#include "kern/TopTienKern.h"
#include "rules/RandomBron.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

// Hands out the scripted values in order, then `daarna` for ever.
class VasteRandom final : public RandomBron {
public:
    QList<float> waarden;
    float daarna = 0.0f;
    int getrokken = 0;
    float Trek() override
    {
        const float v = getrokken < waarden.size() ? waarden[getrokken] : daarna;
        ++getrokken;
        return v;
    }
};

// Strange files, made in place of a data file: a named pipe no one writes to, a symbolic link,
// a sparse file that claims `bytes` bytes without taking the room, a listening socket.
void MaakFifo(const QString& pad);
void MaakKoppeling(const QString& pad, const QString& doel);
void MaakIjlBestand(const QString& pad, qint64 bytes);
void MaakSocket(const QString& pad); // the socket stays until the process ends
// Puts one of the kinds of thing that is no regular file at `pad`, in place of any file there,
// named as in the readers' test
// tables: "ontbreekt" (nothing), "map", "fifo", "nul" (a link to /dev/zero), "socket" and
// "kring" (a link to itself). False for a kind it does not know, which is then the caller's own.
bool MaakNietGewoon(QStringView soort, const QString& pad);
// Writes `inhoud` to `pad`, replacing what was there.
void SchrijfBestand(const QString& pad, const QByteArray& inhoud);

// The shipped data file data/<relatief> of the source tree.
QByteArray GeleverdBestand(const QString& relatief);

// Bytes this process has read from files so far (rchar of /proc/self/io): what a reader really
// took, whatever it keeps afterwards.
qint64 GelezenDoorProces();

// The records of a score file's bytes, as the score writer reads them.
TopTienKern::Gelezen LeesScores(const QByteArray& bytes);
// Records as the score writer prints them and a file holds them.
QByteArray RecordBytes(const std::vector<TopTienKern::Record>& records);

// What a hang is: a reader held up by a pipe, or reading /dev/zero, never comes back. A bound far
// above any real run, however busy the machine, tells such a hang from slowness; how fast a thing
// really is, bench/ measures.
inline constexpr qint64 kHangMs = 30000;
