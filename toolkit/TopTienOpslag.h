#pragma once
// Where the game keeps the top 10, and the one way its screens reach it.
//
// - In the program-folder layouts (the build, cmake --install) the game reads and writes
//   Data/scores1.dat under the program folder itself, through the core's safe file. While another
//   game holds the lock it waits in short steps that keep the window painting, and gives up after
//   about 2 s: that save is skipped with a calm message. A broken file ends the game, as any
//   broken data file does.
// - Where that file leads to the file every player of the computer shares (the package), the
//   game never opens it: it runs the score writer beside it (hutsel-scores), does not wait for
//   it, and takes the records it prints. No failure there ends the game: a busy file skips the
//   save with a calm message, and a file that cannot be used is reported once, by its true path.
//   A message is shown only after the writer has ended, so never while the file is locked.
#include "kern/KernBestand.h"
#include "rules/TopTien.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

class QProcess;

class TopTienOpslag : public QObject {
    Q_OBJECT
public:
    static TopTienOpslag& Get();

    // Gets the table as stored: the rows it was given, overwritten by the records the file holds.
    // Not called when the file could not be read.
    using Klaar = std::function<void(const TopTienKern::Tabel& tabel)>;

    // After a judged answer: under one lock, read the table, enter the score, write it, read it
    // back. `tabel` is the table as the screen holds it (rows the file does not reach keep it).
    void Ronde(const QString& naam, double score, int niveau, const TopTienKern::Tabel& tabel, Klaar klaar);
    // The table for the scores screen.
    void Lees(const TopTienKern::Tabel& tabel, Klaar klaar);

    // Whether the shared file is reached through the writer.
    bool ViaSchrijver() const;
    // Data/scores1.dat under the program folder.
    static QString Pad();
    // Whether a writer runs or waits to run.
    bool Bezig() const;

    // Seams for tests: how long the game waits for a lock in its own saves, and a writer to run
    // (with its leading arguments) on a file of its own, named `pad` in the messages.
    struct Schrijver {
        QString programma;
        QStringList argumenten;
        QString pad;
    };
    inline static int wachtMs = TopTienKern::kWachtMs;
    inline static std::optional<Schrijver> schrijver;
    // Forgets what was reported, as a new game starts with nothing reported.
    void BeginOpnieuw();

signals:
    // A piece of work has ended, done or not.
    void Gedaan();

private:
    TopTienOpslag();
    struct Taak {
        QString werkwoord;
        QByteArray verzoek;
        TopTienKern::Tabel tabel;
        Klaar klaar;
    };
    void Start();
    void Afgelopen(int status);
    void Meld(const Taak& taak, int status, const QString& regel);
    Schrijver Schrijfprogramma() const;
    void EigenRonde(const std::optional<TopTienKern::Record>& nieuw, TopTienKern::Tabel tabel, const Klaar& klaar);

    std::deque<Taak> taken_;
    QProcess* proces_ = nullptr;
    bool bestandGemeld_ = false;
};
