#include "scores/TopTien.h"

#include "app/Algemeen.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QThread>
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
        if (!Einde()) {
            const bool cr = t_[p_] == u'\r';
            ++p_;
            if (cr && !Einde() && t_[p_] == u'\n')
                ++p_;
        }
        return true;
    }

private:
    QStringView t_;
    qsizetype p_ = 0;
};

// QLockFile creates a lock file first and writes its owner's details into it a moment later.
// A program that dies in between leaves a lock file without details, which QLockFile would only
// take over once it is older than the abandon time, stalling every other player that long; its
// own removal lock (".rmlock") has the same gap and a fixed 30 seconds. Such a file that has
// stayed without details this long has no living owner, and removeStaleLockFile() still refuses
// a file that a living owner holds.
constexpr qint64 kKaalMs = 500;

void RuimKaalSlotOp(const QString& pad)
{
    const QFileInfo info(pad);
    if (!info.exists())
        return;
    QLockFile slot(pad);
    if (slot.getLockInfo(nullptr, nullptr, nullptr))
        return; // an owner on record: QLockFile judges it itself
    if (qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime())) < kKaalMs)
        return;
    slot.removeStaleLockFile();
}

} // namespace

Gelezen LeesRecords(QStringView tekst)
{
    Gelezen g;
    Lezer lezer(tekst);
    while (g.records.size() < kRijen) {
        lezer.SlaLegeRegelsOver();
        if (lezer.Einde())
            break;
        const int nr = static_cast<int>(g.records.size()) + 1;
        QString naam, score, niveau;
        lezer.Veld(naam);
        if (!lezer.Veld(score) || !lezer.Veld(niveau)) {
            g.reden = QStringLiteral("score %1 is onvolledig: het bestand houdt op voor naam, score en niveau").arg(nr);
            return g;
        }
        Record r{naam, LeidendGetal(score), LeidendGetal(niveau)};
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
    if (std::isfinite(waarde) && waarde == std::trunc(waarde) && std::fabs(waarde) < 1e15)
        return QString::number(waarde, 'f', 0);
    return QString::number(waarde, 'g', 15);
}

QString OpslagNaam(const QString& naam)
{
    QString schoon;
    schoon.reserve(naam.size());
    for (const QChar c : naam) {
        if (c == u'"' || c.category() == QChar::Other_Control)
            continue;
        schoon += c;
    }
    return schoon;
}

QByteArray RecordBytes(const QString& naam, double score, double niveau)
{
    return '"' + OpslagNaam(naam).toUtf8() + "\"," + GetalTekst(score).toLatin1() + ',' +
           GetalTekst(niveau).toLatin1() + "\r\n";
}

QByteArray Bestandsinhoud(const Tabel& t)
{
    QByteArray bytes;
    for (int rij = 1; rij <= kRijen; ++rij)
        bytes += RecordBytes(t.namen[rij], t.scores[rij], t.niveaus[rij]);
    return bytes;
}

QString Regel(int rij, const QString& naam, double score, double niveau)
{
    QString regel = QString::number(rij) + (rij < 10 ? QStringLiteral(". ") : QStringLiteral(".")) + naam;
    // Characters as the eye counts them: a letter outside the basic plane is one, not two.
    const qsizetype tekens = naam.toUcs4().size();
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
    if (!(score > t.scores[kRijen]))
        return 0;
    int r = 1;
    while (!(t.scores[r] < score))
        ++r;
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

Fout Laad(const QString& pad, const Tabel& t)
{
    QFile bestand(pad);
    if (!bestand.exists())
        return {pad, QStringLiteral("het bestand bestaat niet")};
    if (!bestand.open(QIODevice::ReadOnly))
        return {pad, QStringLiteral("het bestand kan niet gelezen worden (%1)").arg(bestand.errorString())};
    const QByteArray bytes = bestand.readAll();
    if (bestand.error() != QFileDevice::NoError)
        return {pad, QStringLiteral("het bestand kan niet gelezen worden (%1)").arg(bestand.errorString())};
    const Gelezen gelezen = LeesBestandsinhoud(bytes);
    if (!gelezen.ok())
        return {pad, gelezen.reden};
    for (qsizetype i = 0; i < gelezen.records.size(); ++i) {
        const Record& r = gelezen.records[i];
        t.namen[i + 1] = r.naam;
        t.scores[i + 1] = r.score;
        t.niveaus[i + 1] = r.niveau;
    }
    return {};
}

Fout Bewaar(const QString& pad, const Tabel& t)
{
    const auto mislukt = [&pad](const QFileDevice& f) {
        return Fout{pad, QStringLiteral("het bestand kan niet geschreven worden (%1)").arg(f.errorString())};
    };
    QSaveFile bestand(pad);
    if (!bestand.open(QIODevice::WriteOnly))
        return mislukt(bestand);
    const QByteArray bytes = Bestandsinhoud(t);
    // commit() puts the new content on the disk (fdatasync) before the rename makes it the score
    // file, so a power cut right after the rename cannot leave an empty file under the old name.
    if (bestand.write(bytes) != bytes.size()) {
        const Fout fout = mislukt(bestand);
        bestand.cancelWriting();
        return fout;
    }
    if (!bestand.commit())
        return mislukt(bestand);
    return {};
}

QString SlotPad(const QString& pad)
{
    return pad + QStringLiteral(".lock");
}

Slot::Slot(const QString& pad, int wachtMs, int verlatenMs) : slot_(SlotPad(pad))
{
    slot_.setStaleLockTime(verlatenMs);
    // Our own short steps rather than tryLock(wachtMs): another cycle holds the lock for a few
    // milliseconds, and QLockFile's own first pause is 100.
    const QDeadlineTimer tijd(wachtMs);
    int pauzeMs = 2;
    for (;;) {
        if (slot_.tryLock(0))
            return;
        if (slot_.error() != QLockFile::LockFailedError)
            break;
        // QLockFile guards the removal of a stale lock with a lock of its own (".rmlock"), and
        // that one with another: a player killed amid any of them leaves an empty file that
        // QLockFile would only overrule after its own 30 s. Clear the whole chain.
        for (QString p = SlotPad(pad); QFileInfo::exists(p); p += QStringLiteral(".rmlock"))
            RuimKaalSlotOp(p);
        if (tijd.hasExpired())
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(pauzeMs, tijd.remainingTime())));
        pauzeMs = std::min(pauzeMs * 2, 50);
    }
    QString reden;
    switch (slot_.error()) {
    case QLockFile::LockFailedError:
        reden = QStringLiteral("een ander spel houdt de scores nog vast (%1 seconden gewacht)").arg(wachtMs / 1000.0);
        break;
    case QLockFile::PermissionError:
        reden = QStringLiteral("het slot op de scores kan niet gemaakt worden: geen toegang tot de map");
        break;
    default:
        reden = QStringLiteral("het slot op de scores kan niet gemaakt worden");
        break;
    }
    fout_ = {SlotPad(pad), reden};
}

Slot::~Slot() = default; // QLockFile lets go of a lock it holds

} // namespace TopTien
