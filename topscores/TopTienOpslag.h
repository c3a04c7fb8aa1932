#pragma once
// The one way to the top 10: every read and every save runs the score writer (hutsel-scores)
// beside the game, away from the screen, and takes the records it prints. The game never opens
// the score file itself.
//
// - The package's writer works on the file every player of the computer shares, fixed when it
//   was built. No failure there ends the game: a busy file skips the save with a calm message,
//   and a file that cannot be used is reported once a game, by its true path.
// - In a program folder (the build, cmake --install, a copied folder) the writer is given the
//   folder's own Data/scores1.dat. A busy file skips the save as above; a file that cannot be
//   used ends the game, as any broken data file does.
// Nothing here shows anything: the screens get a TopTienUitkomst and show it.
#include "kern/TopTienKern.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QProcess;

// What came of one read or save.
struct TopTienUitkomst {
    enum class Soort {
        Gedaan,      // `records` holds the table as stored
        Bezet,       // another game held the file; `tekst` says so calmly
        Gemeld,      // the shared file cannot be used; `tekst` says why, the game plays on
        Stil,        // as Gemeld, but this game has heard it already
        DataFout,    // the program folder's file cannot be used: `pad` and `reden` end the game
    };
    Soort soort = Soort::Gedaan;
    std::vector<TopTienKern::Record> records;
    QString tekst;
    QString pad;
    QString reden;
};

class TopTienOpslag : public QObject {
    Q_OBJECT
public:
    static TopTienOpslag& Get();

    using Klaar = std::function<void(const TopTienUitkomst& uitkomst)>;

    // After a judged answer: under one lock the writer reads the table, enters the score, writes
    // it and reads it back. `naam` is made what a record can hold first. `programmaMap` is the
    // folder whose Data/scores1.dat a program folder's writer is given.
    void Bewaar(const QString& programmaMap, const QString& naam, int score, int niveau, Klaar klaar);
    // The table for the scores screen.
    void Lees(const QString& programmaMap, Klaar klaar);

    // Whether a writer runs or waits to run.
    bool Bezig() const;

    // Seam for tests: the writer to run, with its leading arguments, on the file named `pad` in
    // the messages; `gedeeld` as for the package's shared file.
    struct Schrijver {
        QString programma;
        QStringList argumenten;
        QString pad;
        bool gedeeld = false;
    };
    inline static std::optional<Schrijver> schrijver;
    // Forgets what was reported, as a new game starts with nothing reported.
    void BeginOpnieuw();

signals:
    // A piece of work has ended, done or not, after its Klaar has run.
    void Gedaan();

private:
    TopTienOpslag();
    struct Taak {
        QString werkwoord;
        QByteArray verzoek;
        Schrijver schrijver;
        Klaar klaar;
    };
    void Start();
    void Afgelopen(int status);
    TopTienUitkomst Mislukt(const Taak& taak, int status, const QString& regel);
    static Schrijver Schrijfprogramma(const QString& programmaMap);

    std::deque<Taak> taken_;
    QProcess* proces_ = nullptr;
    bool bestandGemeld_ = false;
};
