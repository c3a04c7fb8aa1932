/*
 * Turns the core's top 10 into what the player sees, converting between QString and the core's
 * UTF-8 strings. Woorden picks a sentence for each kind of failure. Regels lays out the table
 * through Regel, which leaves the formatting of score and level to the core by way of GetalTekst.
 * Rows count from 1, so index 0 of the arrays is passed over.
 */
#include "rules/TopTien.h"

#include "base/Algemeen.h"
#include "base/DataBestand.h"

#include <sys/stat.h>

namespace TopTien {

namespace {

constexpr qsizetype kNaamBreedte = 25;

std::string Std(QStringView s)
{
    return s.toUtf8().toStdString();
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// The meaning of a and b changes with the kind, so each case must read them the way that kind sets
// them.
QString Woorden(const TopTienKern::Fout& f)
{
    using S = TopTienKern::Fout::Soort;
    switch (f.soort) {
    case S::Geen:
        return {};
    case S::Stuurteken:
        return QStringLiteral("het is geen tekst: teken %1 is een stuurteken (%2)")
            .arg(f.a)
            .arg(TekenCode(static_cast<char32_t>(f.b)));
    case S::Onvolledig:
        return QStringLiteral("score %1 is onvolledig: het bestand houdt op voor naam, score en niveau").arg(f.a);
    case S::Naam:
        return QStringLiteral("score %1 heeft een naam van meer dan %2 tekens, en zo lang is geen naam die het spel bewaart")
            .arg(f.a)
            .arg(TopTienKern::kNaamTekens);
    case S::Getal:
        return QStringLiteral("score %1 heeft een getal dat te groot is").arg(f.a);
    case S::TeGroot:
        // The cap arrives in bytes: 16384 is shown as 16 KB.
        return QStringLiteral("het bestand is groter dan %1 KB, en zo groot wordt een top 10 nooit").arg(f.a / 1024);
    case S::Map:
        // Map carries no type in a, so the folder type is supplied here.
        return GeenGewoonBestand(S_IFDIR);
    case S::GeenGewoon:
        return GeenGewoonBestand(static_cast<unsigned>(f.a));
    case S::VreemdeKoppeling:
        return QStringLiteral("het is een koppeling die een andere gebruiker heeft gemaakt, en die volgt het spel niet");
    case S::Keten:
        return QStringLiteral("het is een keten van meer dan %1 koppelingen").arg(f.a);
    case S::Vervangen:
        return QStringLiteral("het bestand werd steeds opnieuw vervangen terwijl het spel wachtte");
    case S::Bezet:
        return QStringLiteral("een ander spel houdt de scores nog vast");
    case S::Verzoek:
        return QStringLiteral("het programma dat de scores bewaart, weigert wat het spel vraagt");
    case S::Systeem:
        switch (f.b) {
        case TopTienKern::Fout::Openen:
            return SysteemReden(static_cast<int>(f.a));
        case TopTienKern::Fout::Lezen:
            return QStringLiteral("het bestand kan niet gelezen worden (%1)").arg(SysteemReden(static_cast<int>(f.a)));
        case TopTienKern::Fout::Schrijven:
            return QStringLiteral("het bestand kan niet geschreven worden (%1)").arg(SysteemReden(static_cast<int>(f.a)));
        // Slot is the one Handeling value left for this branch.
        default:
            return QStringLiteral("het slot op de scores kan niet gezet worden (%1)").arg(SysteemReden(static_cast<int>(f.a)));
        }
    }
    // Reached only by a value outside the enumeration, since every case above returns.
    return {};
}

QString GetalTekst(double waarde)
{
    return Q(TopTienKern::GetalTekst(waarde));
}

QString OpslagNaam(const QString& naam)
{
    return Q(TopTienKern::OpslagNaam(Std(naam)));
}

QString Regel(int rij, const QString& naam, double score, double niveau)
{
    // Rows 1 to 9 take a point and a space, row 10 only a point, so names start in the same
    // column.
    QString regel = QString::number(rij) + (rij < 10 ? QStringLiteral(". ") : QStringLiteral(".")) + naam;
    // Characters as the eye counts them: a letter outside the basic plane is one, not two.
    const qsizetype tekens = naam.toUcs4().size();
    // A name of 4 characters gets 21 spaces, which puts the score at column 30, counted from 0. A
    // name longer than 25 is not cut and pushes the numbers to the right.
    if (tekens < kNaamBreedte)
        regel += QString(kNaamBreedte - tekens, u' ');
    return regel + QStringLiteral("  ") + GetalTekst(score) + QStringLiteral("    ") + GetalTekst(niveau);
}

QStringList Regels(const Namen& namen, const Getallen& scores, const Getallen& niveaus)
{
    QStringList regels;
    for (int rij = 1; rij <= kRijen; ++rij)
        regels << Regel(rij, namen[rij], scores[rij], niveaus[rij]);
    return regels;
}

void ZetInRijen(const std::vector<TopTienKern::Record>& records, Namen& namen, Getallen& scores, Getallen& niveaus)
{
    // Raised before each use, so the first record lands in row 1. Rows without a record keep their
    // old values, and records past row 10 are ignored.
    int rij = 0;
    for (const TopTienKern::Record& r : records) {
        if (++rij > kRijen)
            break;
        namen[rij] = Q(r.naam);
        scores[rij] = r.score;
        niveaus[rij] = r.niveau;
    }
}

} // namespace TopTien
