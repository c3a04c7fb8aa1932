/*
 * Reads the command line twice over: QCommandLineParser finds which options are given and their
 * values, then a walk over argv finds where --schaal stands, so that its words can be cut out
 * before Qt sees them. Help goes before version, and version before the scale. Those answers, and
 * a wrong scale, return early with argv untouched; `wat` tells the caller which case it is and
 * `tekst` holds what to print.
 */
#include "app/Opdrachtregel.h"

#include "app/Schaal.h"

#include <QCommandLineParser>
#include <QStringList>

namespace Opdrachtregel {

Opties Lees(int& argc, char** argv)
{
    // Has the same indexes as argv; the loop over --schaal below relies on that.
    QStringList argumenten;
    for (int i = 0; i < argc; ++i)
        argumenten << QString::fromLocal8Bit(argv[i]);

    // Qt's own -h, -v and their texts are English; ours say the same in Dutch.
    const QCommandLineOption hulp({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Toont deze uitleg."));
    const QCommandLineOption versie({QStringLiteral("v"), QStringLiteral("version")},
                                    QStringLiteral("Toont de versie van Hutsel."));
    const QCommandLineOption schaal(QStringLiteral("schaal"),
                                    QStringLiteral("Tekent het spel zo veel keer groter: een getal van 1 tot en met 10,\n"
                                                   "met een punt of een komma (1 is de gewone grootte). Gaat voor\n"
                                                   "HUTSEL_SCHAAL; zonder beide kiest Hutsel zelf, naar het scherm."),
                                    QStringLiteral("getal"));
    // Only parse() is called on it: that merely records errors, where process() would print them
    // and end the program.
    QCommandLineParser lezer;
    // "-platform xcb" and the other options of Qt are one word each, not a row of letters.
    lezer.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    lezer.addOptions({hulp, versie, schaal});
    // Options the game does not know are Qt's: no fault here. A missing number is found below.
    lezer.parse(argumenten);

    Opties uit;
    if (lezer.isSet(hulp)) {
        uit.wat = Opties::Wat::Hulp;
        uit.tekst = QStringLiteral("Gebruik: hutsel [--schaal getal]\n"
                                   "Hutsel is een woordspel: de letters van een woordje staan door elkaar, en de\n"
                                   "leerling tikt het juiste woordje in.\n\n"
                                   "Opties:\n");
        for (const QCommandLineOption& optie : {hulp, versie, schaal}) {
            QStringList namen;
            // One-letter names get one dash and longer ones two, which makes "-h, --help".
            for (const QString& naam : optie.names())
                namen << (naam.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + naam;
            QString kop = namen.join(QStringLiteral(", "));
            if (!optie.valueName().isEmpty())
                kop += QStringLiteral(" ") + optie.valueName();
            QString uitleg = optie.description();
            // Later lines of a description get the same six spaces as its first line has in the
            // template below.
            uitleg.replace(QLatin1Char('\n'), QStringLiteral("\n      "));
            uit.tekst += QStringLiteral("  %1\n      %2\n").arg(kop, uitleg);
        }
        uit.tekst += QStringLiteral("\nDe opties van Qt (zoals -platform) gaan door naar Qt.\n");
        return uit;
    }
    if (lezer.isSet(versie)) {
        uit.wat = Opties::Wat::Versie;
        uit.tekst = QStringLiteral("Hutsel %1\n").arg(QStringLiteral(HUTSEL_VERSIE));
        return uit;
    }

    // The first --schaal counts, as "--schaal N" or "--schaal=N"; it goes out of what Qt sees.
    for (int i = 1; i < argc; ++i) {
        const QString& a = argumenten[i];
        const bool los = a == u"--schaal";
        if (!los && !a.startsWith(QStringLiteral("--schaal=")))
            continue;
        const QStringList waarden = lezer.values(schaal);
        // A --schaal at the very end has no value; the empty text then fails in Schaal::Lees and
        // is reported like a wrong number.
        const QString waarde = waarden.isEmpty() ? QString() : waarden.first();
        uit.schaal = Schaal::Lees(waarde);
        if (!uit.schaal) {
            uit.wat = Opties::Wat::Fout;
            uit.tekst = QStringLiteral("hutsel: --schaal vraagt een getal van 1 tot en met 10 (1 is de gewone grootte), niet \"%1\"\n")
                            .arg(waarde);
            return uit;
        }
        // "--schaal 2" takes two words, "--schaal=2" one. With hutsel --schaal 2 -platform xcb,
        // argc is 5, i is 1 and weg is 2: the last two words move to places 1 and 2, the null
        // pointer that ends argv moves to 3, and argc becomes 3.
        const int weg = los && i + 1 < argc ? 2 : 1;
        for (int j = i; j + weg <= argc; ++j)
            argv[j] = argv[j + weg];
        argc -= weg;
        // From here argumenten no longer matches argv, so the walk must end.
        break;
    }
    return uit;
}

} // namespace Opdrachtregel
