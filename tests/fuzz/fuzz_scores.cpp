// libFuzzer target for the reader of the score file, as the score writer reads it. Besides not
// crashing, hanging or leaking on any bytes, what it reads must survive the way back: written out
// and read again it gives the same rows, and the written file is exactly ten well-formed records;
// every row makes a line of the scores list.
#include "kern/KernBestand.h"
#include "kern/TopTienKern.h"
#include "rules/TopTien.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Eis(bool voorwaarde)
{
    if (!voorwaarde)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace TopTienKern;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Gelezen gelezen = LeesRecords(NaarUtf8(bytes));
    LeidendGetal(bytes);
    if (gelezen.fout)
        return 0;
    Eis(gelezen.records.size() <= static_cast<std::size_t>(kRijen));

    Tabel tabel{};
    ZetInTabel(gelezen.records, tabel);
    for (int rij = 1; rij <= kRijen; ++rij) {
        const Record& r = tabel[rij];
        Eis(std::isfinite(r.score) && std::isfinite(r.niveau));
        Eis(TopTien::Regel(rij, QString::fromStdString(r.naam), r.score, r.niveau).startsWith(QString::number(rij) + u'.'));
    }
    VoegIn(tabel, {"vriendje", tabel[kRijen].score + 1, 1});

    const std::string geschreven = Bestandsinhoud(tabel);
    std::size_t regels = 0;
    for (std::size_t i = geschreven.find("\r\n"); i != std::string::npos; i = geschreven.find("\r\n", i + 2))
        ++regels;
    Eis(regels == static_cast<std::size_t>(kRijen) && geschreven.ends_with("\r\n"));
    const Gelezen terug = LeesRecords(NaarUtf8(geschreven));
    Eis(!terug.fout && terug.records.size() == static_cast<std::size_t>(kRijen));
    for (int rij = 1; rij <= kRijen; ++rij) {
        const Record& r = terug.records[static_cast<std::size_t>(rij - 1)];
        Eis(r.naam == OpslagNaam(tabel[rij].naam));
        Eis(GetalTekst(r.score) == GetalTekst(tabel[rij].score));
        Eis(GetalTekst(r.niveau) == GetalTekst(tabel[rij].niveau));
    }
    return 0;
}
