#pragma once
// The options of the game on its command line, read before Qt starts: -h/--help and -v/--version
// answer in Dutch, like everything the teacher reads, and --schaal fixes the scale. Everything
// else is Qt's (-platform, -style, ...) and stays in argv for the application.
#include <QString>
#include <optional>

namespace Opdrachtregel {

struct Opties {
    enum class Wat { Spelen, Hulp, Versie, Fout };
    Wat wat = Wat::Spelen;
    std::optional<double> schaal; // --schaal N or --schaal=N, with a decimal point or comma
    QString tekst;                // the help, the version, or what is wrong, for stdout or stderr
};

// Reads argv. With Spelen, --schaal and its number are taken out of argv; otherwise argv stays
// as it was.
Opties Lees(int& argc, char** argv);

} // namespace Opdrachtregel
