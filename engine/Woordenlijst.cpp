/*
 * Picks a line of the word list for a given word length and reads the word on it. KiesRegel yields
 * a line number and a path, which LeesWoord takes. The line counts are fixed here, not taken from
 * the file, so a list that is too short only shows up in LeesWoord, which then gives the reason in
 * reden.
 */
#include "engine/Woordenlijst.h"

#include "app/Algemeen.h"
#include "engine/RandomBron.h"

#include <QFile>

int RegelsInLijst(int lengte)
{
    switch (lengte) {
    case 4: return 377;
    case 5: return 738;
    default: return 1235;
    }
}

QString LijstBestand(int lengte)
{
    return QStringLiteral("woorden%1letters.txt").arg(lengte);
}

RegelKeuze KiesRegel(RandomBron& random, int lengte, const QString& huidigeMap)
{
    const int n = RegelsInLijst(lengte);
    qint64 regel;
    do {
        // n * r is exact in double precision: r has 24 bits, n fewer than 11.
        const double r = static_cast<double>(random.Trek());
        regel = static_cast<qint64>(static_cast<double>(n) * r + 1.0);
    } while (regel > n);
    return {static_cast<qint32>(regel), Pad(huidigeMap, QStringLiteral("Data"), LijstBestand(lengte))};
}

GelezenWoord LeesWoord(const QString& lijstPad, qint32 regelNr)
{
    GelezenWoord uit;
    QFile f(lijstPad);
    if (!f.exists()) {
        uit.reden = QStringLiteral("het bestand bestaat niet");
        return uit;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        uit.reden = QStringLiteral("het bestand kan niet gelezen worden (%1)").arg(f.errorString());
        return uit;
    }
    const QByteArray bytes = f.readAll();
    f.close();

    // Pass over regelNr - 1 lines; a line ends at LF, with or without CR before it.
    qsizetype begin = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (qint32 over = regelNr; over > 1; --over) {
        const qsizetype lf = bytes.indexOf('\n', begin);
        if (lf < 0) {
            // Past the end, so the check below reports too few lines.
            begin = bytes.size() + 1;
            break;
        }
        begin = lf + 1;
    }
    // Equality counts too: after a final LF no further line follows.
    if (begin >= bytes.size()) {
        uit.reden = QStringLiteral("het bestand heeft minder dan %1 regels").arg(regelNr);
        return uit;
    }
    qsizetype einde = bytes.indexOf('\n', begin);
    if (einde < 0)
        einde = bytes.size();
    qsizetype lengte = einde - begin;
    if (lengte > 0 && bytes[begin + lengte - 1] == '\r')
        --lengte;
    if (lengte == 0) {
        uit.reden = QStringLiteral("regel %1 is leeg").arg(regelNr);
        return uit;
    }
    const QByteArray regel = bytes.mid(begin, lengte);
    // The whole file decides the encoding: one invalid byte anywhere makes this line Windows-1252.
    const QString tekst = IsGeldigeUtf8(bytes) ? QString::fromUtf8(regel) : DecodeerWindows1252(regel);
    uit.woord = tekst.section(u'|', 0, 0);
    uit.ok = true;
    return uit;
}
