/*
 * Converts between the bytes of the score file and the rows of a table. Reading runs from
 * LeesBestandsinhoud to LeesRecords, where Lezer cuts the text into fields and LeidendGetal turns
 * two of them into numbers; ZetInTabel changes the table only after the whole parse has succeeded.
 * Writing runs from Bestandsinhoud through RecordBytes, with OpslagNaam and GetalTekst shaping the
 * fields. VoegIn enters a score in a table that must already run from high to low. Table rows
 * count from 1, and a const Tabel still lets its rows be changed.
 */
#include "scores/TopTien.h"

#include "app/Algemeen.h"

#include "app/Grenzen.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace TopTien {

namespace {

constexpr qsizetype kNaamBreedte = 25;

bool IsBlanco(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsRegeleinde(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool IsCijfer(QChar c)
{
    // ASCII digits only, since LeidendGetal narrows each accepted character to one char;
    // QChar::isDigit would let digits of other scripts through.
    return c >= u'0' && c <= u'9';
}

// Walks through the text of a score file field by field.
class Lezer {
public:
    explicit Lezer(QStringView tekst) : t_(tekst) {}

    bool Einde() const { return p_ >= t_.size(); }

    void SlaLegeRegelsOver()
    {
        while (!Einde() && (IsBlanco(t_[p_]) || IsRegeleinde(t_[p_])))
            ++p_;
    }

    // Reads one field and the comma or line end behind it; false when the text ends first.
    bool Veld(QString& waarde)
    {
        while (!Einde() && IsBlanco(t_[p_]))
            ++p_;
        if (Einde())
            return false;
        if (t_[p_] == u'"') {
            // Commas and line ends inside the quotes belong to the value. A quote cannot be
            // escaped, and without a closing one the value runs to the end of the text.
            const qsizetype begin = ++p_;
            while (!Einde() && t_[p_] != u'"')
                ++p_;
            waarde = t_.mid(begin, p_ - begin).toString();
            if (!Einde())
                ++p_;
            // Anything between the closing quote and the separator is no part of the value.
            while (!Einde() && t_[p_] != u',' && !IsRegeleinde(t_[p_]))
                ++p_;
        } else {
            const qsizetype begin = p_;
            while (!Einde() && t_[p_] != u',' && !IsRegeleinde(t_[p_]))
                ++p_;
            qsizetype eind = p_;
            while (eind > begin && IsBlanco(t_[eind - 1]))
                --eind;
            waarde = t_.mid(begin, eind - begin).toString();
        }
        // A comma and a line end separate alike, so a record may be spread over lines. CR LF must
        // count as one separator, or an empty field could appear between the two.
        if (!Einde()) {
            const bool cr = t_[p_] == u'\r';
            ++p_;
            if (cr && !Einde() && t_[p_] == u'\n')
                ++p_;
        }
        return true;
    }

private:
    // A view, not a copy: the text must outlive the Lezer.
    QStringView t_;
    qsizetype p_ = 0;
};

} // namespace

Gelezen LeesRecords(QStringView tekst)
{
    Gelezen g;
    // The whole text is checked first, including what lies behind the last record that will be
    // read.
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        if (c.category() == QChar::Other_Control && c != u'\t' && !IsRegeleinde(c)) {
            g.reden = QStringLiteral("het is geen tekst: teken %1 is een stuurteken (U+%2)")
                          .arg(i + 1)
                          .arg(c.unicode(), 4, 16, QLatin1Char('0'));
            return g;
        }
    }
    Lezer lezer(tekst);
    while (g.records.size() < kRijen) {
        lezer.SlaLegeRegelsOver();
        if (lezer.Einde())
            break;
        const int nr = static_cast<int>(g.records.size()) + 1;
        QString naam, score, niveau;
        // The result can be ignored: the position is on a character that is neither blank nor line
        // end, so this field exists, though it may be empty.
        lezer.Veld(naam);
        if (!lezer.Veld(score) || !lezer.Veld(niveau)) {
            // Records read before the error stay in g, so a caller has to check ok() before using
            // them.
            g.reden = QStringLiteral("score %1 is onvolledig: het bestand houdt op voor naam, score en niveau").arg(nr);
            return g;
        }
        if (naam.size() > Grenzen::kNaamTekens) {
            g.reden = QStringLiteral("score %1 heeft een naam van meer dan %2 tekens, en zo lang is geen naam die het spel bewaart")
                          .arg(nr)
                          .arg(Grenzen::kNaamTekens);
            return g;
        }
        Record r{naam, LeidendGetal(score), LeidendGetal(niveau)};
        // A field without digits has become 0 and passes; a value such as 1e999 overflows to
        // infinity and is refused.
        if (!std::isfinite(r.score) || !std::isfinite(r.niveau)) {
            g.reden = QStringLiteral("score %1 heeft een getal dat te groot is").arg(nr);
            return g;
        }
        g.records.append(std::move(r));
    }
    return g;
}

Gelezen LeesBestandsinhoud(const QByteArray& bytes)
{
    return LeesRecords(DecodeerTekst(bytes));
}

// Takes the number at the start and ignores what follows: 12abc gives 12, and abc gives 0.
double LeidendGetal(QStringView tekst)
{
    const qsizetype n = tekst.size();
    qsizetype p = 0;
    while (p < n && IsBlanco(tekst[p]))
        ++p;
    QByteArray getal;
    if (p < n && (tekst[p] == u'+' || tekst[p] == u'-'))
        getal += static_cast<char>(tekst[p++].unicode());
    bool cijfer = false;
    while (p < n && IsCijfer(tekst[p])) {
        getal += static_cast<char>(tekst[p++].unicode());
        cijfer = true;
    }
    if (p < n && tekst[p] == u'.') {
        getal += '.';
        ++p;
        while (p < n && IsCijfer(tekst[p])) {
            getal += static_cast<char>(tekst[p++].unicode());
            cijfer = true;
        }
    }
    if (!cijfer)
        return 0;
    if (p < n && (tekst[p] == u'e' || tekst[p] == u'E')) {
        qsizetype q = p + 1;
        // The exponent is collected apart and joined only if it has a digit: 12e+3 gives 12000,
        // but 12e+x gives 12.
        QByteArray exponent("e");
        if (q < n && (tekst[q] == u'+' || tekst[q] == u'-'))
            exponent += static_cast<char>(tekst[q++].unicode());
        if (q < n && IsCijfer(tekst[q])) {
            while (q < n && IsCijfer(tekst[q]))
                exponent += static_cast<char>(tekst[q++].unicode());
            getal += exponent;
        }
    }
    // Always the C locale: a point is the decimal separator whatever the desktop's language.
    // Overflow gives an infinity, underflow 0.
    return QLocale::c().toDouble(QString::fromLatin1(getal));
}

QString GetalTekst(double waarde)
{
    if (waarde == 0)
        return QStringLiteral("0"); // also -0
    // Whole numbers below 1e15 are written in full. Others get at most 15 significant digits, so
    // 0.1 + 0.2 becomes 0.3 and 1e15 becomes 1e+15, which LeidendGetal can read.
    if (std::isfinite(waarde) && waarde == std::trunc(waarde) && std::fabs(waarde) < 1e15)
        return QString::number(waarde, 'f', 0);
    return QString::number(waarde, 'g', 15);
}

QString OpslagNaam(const QString& naam)
{
    QString schoon;
    schoon.reserve(naam.size());
    for (const QChar c : naam) {
        // A quote inside the name would end the field early in Veld, and LeesRecords refuses a
        // file with control characters other than tabs and line ends.
        if (c == u'"' || c.category() == QChar::Other_Control)
            continue;
        schoon += c;
    }
    // Cut whole characters only: a letter outside the basic plane takes two code units.
    if (schoon.size() > Grenzen::kNaamTekens)
        schoon.truncate(Grenzen::kNaamTekens - (schoon[Grenzen::kNaamTekens - 1].isHighSurrogate() ? 1 : 0));
    return schoon;
}

QByteArray RecordBytes(const QString& naam, double score, double niveau)
{
    // Name Piet, score 120 and level 2 become "Piet",120,2 and CR LF. The quotes keep a comma in
    // the name from splitting it.
    return '"' + OpslagNaam(naam).toUtf8() + "\"," + GetalTekst(score).toLatin1() + ',' +
           GetalTekst(niveau).toLatin1() + "\r\n";
}

QByteArray Bestandsinhoud(const Tabel& t)
{
    QByteArray bytes;
    // Unused rows are written too: an empty name with zeros gives "",0,0, which reads back as a
    // record because the quotes make it more than an empty line.
    for (int rij = 1; rij <= kRijen; ++rij)
        bytes += RecordBytes(t.namen[rij], t.scores[rij], t.niveaus[rij]);
    return bytes;
}

QString Regel(int rij, const QString& naam, double score, double niveau)
{
    QString regel = QString::number(rij) + (rij < 10 ? QStringLiteral(". ") : QStringLiteral(".")) + naam;
    // Characters as the eye counts them: a letter outside the basic plane is one, not two.
    const qsizetype tekens = naam.toUcs4().size();
    // A longer name is not cut; it pushes the numbers to the right.
    if (tekens < kNaamBreedte)
        regel += QString(kNaamBreedte - tekens, u' ');
    return regel + QStringLiteral("  ") + GetalTekst(score) + QStringLiteral("    ") + GetalTekst(niveau);
}

QStringList Regels(const Tabel& t)
{
    QStringList regels;
    for (int rij = 1; rij <= kRijen; ++rij)
        regels << Regel(rij, t.namen[rij], t.scores[rij], t.niveaus[rij]);
    return regels;
}

int VoegIn(const Tabel& t, const QString& naam, double score, double niveau)
{
    // An equal score does not push out the last row, and NaN is turned away too. Past this test
    // the last row is lower than the new score, which guarantees that the search below stops.
    if (!(score > t.scores[kRijen]))
        return 0;
    int r = 1;
    // Equal scores keep their place above the new one: with 50, 40, 40, 30 at the top, a new 40
    // lands in row 4.
    while (!(t.scores[r] < score))
        ++r;
    // From the bottom up, so that each row is copied before it is overwritten; the last row drops
    // out.
    for (int i = kRijen; i > r; --i) {
        t.namen[i] = t.namen[i - 1];
        t.scores[i] = t.scores[i - 1];
        t.niveaus[i] = t.niveaus[i - 1];
    }
    t.namen[r] = naam;
    t.scores[r] = score;
    t.niveaus[r] = niveau;
    return r;
}

Fout ZetInTabel(const QString& pad, const QByteArray& bytes, const Tabel& t)
{
    const Gelezen gelezen = LeesBestandsinhoud(bytes);
    if (!gelezen.ok())
        return {pad, gelezen.reden};
    // Rows beyond the records in the file keep what they had, so an empty file changes nothing and
    // is no error.
    for (qsizetype i = 0; i < gelezen.records.size(); ++i) {
        const Record& r = gelezen.records[i];
        t.namen[i + 1] = r.naam;
        t.scores[i + 1] = r.score;
        t.niveaus[i + 1] = r.niveau;
    }
    return {};
}

} // namespace TopTien
