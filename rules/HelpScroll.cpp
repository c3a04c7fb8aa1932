/*
 * Works out where each help line stands and how it is coloured, builds the gradient, and loads the
 * text. RegelY gives a line's height; RegelKleur and RondeVoorbij take such a height to pick the
 * colour and to tell when a pass ends. No state is kept between calls, so the text's current top
 * is passed in every time. LeesHelpTekst returns lines only when the whole file passes its checks.
 */
#include "rules/HelpScroll.h"

#include "base/Algemeen.h"
#include "base/DataBestand.h"

#include <algorithm>
#include <cmath>

namespace {

// Colour values go to the nearest whole number with halves to even (the default rounding
// mode), and anything above 255 counts as full.
int Kanaal(double waarde)
{
    return std::min(255, static_cast<int>(std::nearbyint(waarde)));
}

} // namespace

float RegelY(qint32 i, qint32 bovenkant, double punten)
{
    return static_cast<float>(punten * i + 6.0 * i + bovenkant);
}

quint32 RegelKleur(float y)
{
    if (y >= 245.0f)
        return 0xFFFFFF;
    if (y <= 30.0f)
        return 0x000000;
    // Above y = 30 blue is already capped at 255, so only red and green fade: y = 47 gives 51, the
    // colour 0x3333FF.
    const int rg = Kanaal(255.0 / 235.0 * y);
    const int b = Kanaal(255.0 / 25.0 * y);
    return (quint32(rg) << 16) | (quint32(rg) << 8) | quint32(b);
}

bool RondeVoorbij(float y, qint32 i, qint16 aantalRegels)
{
    return y < -25.0f && i == aantalRegels;
}

QList<VerloopBand> VerloopBanden(qint16 hoogte)
{
    QList<VerloopBand> banden;
    if (hoogte <= 0)
        return banden;
    // Single precision, added up band by band: the last band lands on black (within a hair).
    float blauw = 255.0f;
    const float stap = static_cast<float>(-1275.0 / hoogte);
    banden.reserve(hoogte / 5 + 1);
    // A height of 100 gives steps of -12.75 and 21 bands, y = 0 to 100. The counter is an int, so
    // adding 5 near 32767 cannot wrap.
    for (int y = 0; y <= hoogte; y += 5) {
        banden.append({static_cast<qint16>(y), std::clamp(static_cast<int>(std::nearbyint(blauw)), 0, 255)});
        blauw += stap;
    }
    return banden;
}

GelezenHelp LeesHelpTekst(const QString& pad)
{
    GelezenHelp uit;
    DataBestand bestand;
    QByteArray bytes;
    if (!bestand.LeesHeel(pad, Grenzen::kHelpBytes,
                          QStringLiteral("een uitleg van %1 regels is nooit zo groot").arg(Grenzen::kHelpRegels), bytes)) {
        uit.reden = bestand.Reden();
        return uit;
    }
    uit.regels = SplitsRegels(DecodeerTekst(bytes));
    if (uit.regels.size() > Grenzen::kHelpRegels) {
        uit.reden = QStringLiteral("de uitleg heeft meer dan %1 regels").arg(Grenzen::kHelpRegels);
        uit.regels.clear();
        return uit;
    }
    // One bad line rejects the whole text, and the lines are cleared so that a failed result
    // carries only its reason.
    for (qsizetype i = 0; i < uit.regels.size(); ++i) {
        const QString& regel = uit.regels[i];
        if (regel.size() > Grenzen::kHelpRegelTekens) {
            uit.reden = QStringLiteral("regel %1 is langer dan %2 tekens (zo'n regel past nooit in het venster van de uitleg)")
                            .arg(i + 1)
                            .arg(Grenzen::kHelpRegelTekens);
            uit.regels.clear();
            return uit;
        }
        char32_t teken = 0;
        if (EersteGeenTekst(regel, &teken) >= 0) {
            uit.reden = QStringLiteral("regel %1 kan niet getoond worden: %2").arg(i + 1).arg(GeenTekstReden(teken));
            uit.regels.clear();
            return uit;
        }
    }
    uit.ok = true;
    return uit;
}
