/*
 * Carries scores between the game's Qt types and the core's file object, which does the actual
 * reading and writing. Bytes and tables are converted on the way in and out, and core failures
 * pass through Vertaal, which adds the path and the player's words.
 */
#include "rules/Scorebestand.h"

#include <QFile>

namespace TopTien {

Bestand::Bestand(const QString& pad, int wachtMs, TopTienKern::Tussendoor tussendoor)
    : pad_(pad), kern_(QFile::encodeName(pad).toStdString(), wachtMs, std::move(tussendoor))
{
}

Fout Bestand::Vertaal(const TopTienKern::Fout& fout) const
{
    // No failure gives a default Fout, which Laad relies on to test as false.
    if (!fout)
        return {};
    return {pad_, Woorden(fout), fout};
}

Fout Bestand::Lees(QByteArray& bytes)
{
    std::string s;
    const TopTienKern::Fout fout = kern_.Lees(s);
    bytes = QByteArray::fromStdString(s);
    return Vertaal(fout);
}

Fout Bestand::Schrijf(const QByteArray& bytes)
{
    return Vertaal(kern_.Schrijf(bytes.toStdString()));
}

Fout Laad(Bestand& bestand, const Tabel& t)
{
    QByteArray bytes;
    if (const Fout fout = bestand.Lees(bytes))
        return fout;
    return ZetInTabel(bestand.pad(), bytes, t);
}

Fout Bewaar(Bestand& bestand, const Tabel& t)
{
    return bestand.Schrijf(Bestandsinhoud(t));
}

Fout Laad(const QString& pad, const Tabel& t, int wachtMs)
{
    Bestand bestand(pad, wachtMs);
    if (!bestand.Open())
        return bestand.fout();
    return Laad(bestand, t);
}

Fout Ronde(Bestand& bestand, const QString& naam, double score, double niveau, const Tabel& t)
{
    TopTienKern::Tabel k = NaarKern(t);
    const TopTienKern::Fout fout = TopTienKern::Ronde(bestand.kern(), Utf8Tekst,
                                                      {naam.toUtf8().toStdString(), score, niveau}, k);
    // Copied back whatever the outcome, so after a failure t holds what the core left in k.
    UitKern(k, t);
    return bestand.Vertaal(fout);
}

} // namespace TopTien
