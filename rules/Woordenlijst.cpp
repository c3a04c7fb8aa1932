#include "rules/Woordenlijst.h"

#include "base/Algemeen.h"
#include "base/DataBestand.h"
#include "base/Grenzen.h"
#include "rules/RandomBron.h"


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

namespace {

// Why a line of a word list has a cap at all: each draw reads the list anew, up to the line drawn.
QString WaaromRegelGrens()
{
    return QStringLiteral("een regel van een woordenlijst houdt één woord met hoogstens een paar velden erachter");
}

} // namespace

GelezenWoord LeesWoord(const QString& lijstPad, qint32 regelNr, int woordLengte)
{
    GelezenWoord uit;
    DataBestand lijst;
    if (!lijst.Open(lijstPad)) {
        uit.reden = lijst.Reden();
        return uit;
    }
    const QString waarom = WaaromRegelGrens();
    auto teKort = [&] {
        uit.reden = QStringLiteral("het bestand heeft minder dan %1 regels").arg(regelNr);
        return uit;
    };

    // Pass over regelNr - 1 lines; a line ends at LF, with or without CR before it.
    for (qint32 over = regelNr; over > 1; --over) {
        const DataBestand::Regel r = lijst.SlaRegelOver(Grenzen::kWoordRegelBytes, waarom);
        if (r == DataBestand::Regel::Einde)
            return teKort();
        if (r == DataBestand::Regel::Fout) {
            uit.reden = lijst.Reden();
            return uit;
        }
    }
    QByteArray regel;
    const DataBestand::Regel r = lijst.LeesRegel(Grenzen::kWoordRegelBytes, waarom, regel);
    if (r == DataBestand::Regel::Einde)
        return teKort();
    if (r == DataBestand::Regel::Fout) {
        uit.reden = lijst.Reden();
        return uit;
    }
    lijst.Sluit();
    if (lijst.RegelNr() == 1 && regel.startsWith("\xEF\xBB\xBF"))
        regel.remove(0, 3);
    if (regel.isEmpty()) {
        uit.reden = QStringLiteral("regel %1 is leeg").arg(regelNr);
        return uit;
    }

    // Only this line is looked at: UTF-8 when it is valid UTF-8, else the older code page.
    const QString tekst = IsGeldigeUtf8(regel) ? QString::fromUtf8(regel) : DecodeerWindows1252(regel);
    const QString woord = tekst.section(u'|', 0, 0);
    const QString onbeantwoordbaar = QStringLiteral("regel %1 kan niet beantwoord worden: ").arg(regelNr);
    for (const char32_t c : woord.toUcs4()) {
        // A tab is text in a file, but no pupil can type it into the answer box.
        if (c == u'\t' || IsGeenTekst(c)) {
            uit.reden = onbeantwoordbaar + GeenTekstReden(c);
            return uit;
        }
    }
    if (woord.size() > woordLengte) {
        constexpr int kToonTekens = 20;
        const QString getoond = woord.size() > kToonTekens ? woord.left(kToonTekens) + QStringLiteral("...") : woord;
        uit.reden = onbeantwoordbaar + QStringLiteral("\"%1\" heeft %2 tekens, en een woord van deze lijst heeft er hoogstens %3")
                                           .arg(getoond)
                                           .arg(woord.size())
                                           .arg(woordLengte);
        return uit;
    }
    uit.woord = woord;
    uit.ok = true;
    return uit;
}
