// libFuzzer target for the reader of the score file. Besides not crashing, hanging or leaking on
// any bytes, what it reads must survive the way back: written out and read again it gives the
// same rows, and the written file is exactly ten well-formed records.
#include "rules/TopTien.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Eis(bool voorwaarde)
{
    if (!voorwaarde)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TopTien::Gelezen gelezen = TopTien::LeesBestandsinhoud(bytes);
    TopTien::LeidendGetal(QString::fromLatin1(bytes));
    if (!gelezen.ok())
        return 0;
    Eis(gelezen.records.size() <= TopTien::kRijen);

    QString namen[TopTien::kRijen + 1];
    double scores[TopTien::kRijen + 1] = {};
    double niveaus[TopTien::kRijen + 1] = {};
    const TopTien::Tabel tabel{namen, scores, niveaus};
    for (qsizetype i = 0; i < gelezen.records.size(); ++i) {
        const TopTien::Record& r = gelezen.records[i];
        Eis(std::isfinite(r.score) && std::isfinite(r.niveau));
        namen[i + 1] = r.naam;
        scores[i + 1] = r.score;
        niveaus[i + 1] = r.niveau;
    }
    for (int rij = 1; rij <= TopTien::kRijen; ++rij)
        Eis(TopTien::Regel(rij, namen[rij], scores[rij], niveaus[rij]).startsWith(QString::number(rij) + u'.'));
    TopTien::VoegIn(tabel, QStringLiteral("vriendje"), scores[TopTien::kRijen] + 1, 1);

    const QByteArray geschreven = TopTien::Bestandsinhoud(tabel);
    Eis(geschreven.count("\r\n") == TopTien::kRijen && geschreven.endsWith("\r\n"));
    const TopTien::Gelezen terug = TopTien::LeesBestandsinhoud(geschreven);
    Eis(terug.ok() && terug.records.size() == TopTien::kRijen);
    for (int rij = 1; rij <= TopTien::kRijen; ++rij) {
        const TopTien::Record& r = terug.records[rij - 1];
        Eis(r.naam == TopTien::OpslagNaam(namen[rij]));
        Eis(TopTien::GetalTekst(r.score) == TopTien::GetalTekst(scores[rij]));
        Eis(TopTien::GetalTekst(r.niveau) == TopTien::GetalTekst(niveaus[rij]));
    }
    return 0;
}
