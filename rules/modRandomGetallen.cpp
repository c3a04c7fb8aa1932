/*
 * InitGetallen fills a batch through LcgGetal and VerwijderDubbel, and VolgendGetal hands it out
 * one by one, refilling after the last number. InitGetallen must run first, with hoog above laag.
 * The generator's state carries over between batches of equal range size.
 */
#include "rules/modRandomGetallen.h"

#include "rules/RandomBron.h"

#include <cmath>

qint32 modRandomGetallen::LcgGetal(qint32 laag, qint32 hoog)
{
    const qint32 n = hoog - laag + 1;
    if (n != Bereik_) {
        Bereik_ = n;
        Factoren_.clear();
        qint64 m = n;
        // Trial division: d stays put after a hit, so 12 gives 2, 2, 3, stored as 2 and 3.
        for (qint64 d = 2; d <= m;) {
            if (m % d == 0) {
                if (Factoren_.isEmpty() || Factoren_.last() != d)
                    Factoren_.append(static_cast<qint32>(d));
                m /= d;
            } else {
                ++d;
            }
        }
        qint64 p = 1;
        for (qint32 f : Factoren_)
            p *= f;
        // A full period needs the multiplier less one divisible by 4 when n is: for 12, 6 becomes
        // 12, multiplier 13.
        if (n % 4 == 0)
            p *= 2;
        Vermenigvuldiger_ = p + 1;

        // Searches downward for a step coprime to n: for 10, 6, 5 and 4 fail and 3 stays.
        qint64 c = static_cast<qint64>(std::trunc(static_cast<double>(n) * 0.66));
        for (;;) {
            bool mislukt = false;
            for (qint32 f : Factoren_) {
                if (c % f == 0)
                    mislukt = true;
                if (c % Vermenigvuldiger_ == 0)
                    mislukt = true;
            }
            if (!mislukt)
                break;
            --c;
        }
        Stap_ = static_cast<double>(c);
        Toestand_ = static_cast<double>(random_.Trek());
    }
    // std::rint rounds halves to even in the default rounding mode.
    const double som = std::rint(static_cast<double>(Vermenigvuldiger_) * Toestand_ + Stap_);
    Toestand_ = std::fmod(som, static_cast<double>(n));
    return laag + static_cast<qint32>(Toestand_);
}

void modRandomGetallen::InitGetallen(qint32 laag, qint32 hoog)
{
    Reeks_ = QVector<qint32>(hoog - laag, 0);
    ReeksTeller_ = 0;
    Ondergrens_ = laag;
    Bovengrens_ = hoog;
    const qint32 einde = hoog - laag - 1;
    for (Plaats_ = 0; Plaats_ <= einde; ++Plaats_) {
        Reeks_[Plaats_] = LcgGetal(laag, hoog);
        VerwijderDubbel();
    }
}

void modRandomGetallen::VerwijderDubbel()
{
    if (Plaats_ == 0)
        return;
    for (qint32 i = 0; i < Plaats_; ++i) {
        if (Reeks_[i] == Reeks_[Plaats_]) {
            Reeks_[Plaats_] = 0;
            // Cancels the caller's ++Plaats_, so the same slot is drawn again.
            --Plaats_;
            return;
        }
    }
}

qint32 modRandomGetallen::VolgendGetal()
{
    // Taken before a refill replaces Reeks_.
    const qint32 v = Reeks_[ReeksTeller_];
    if (ReeksTeller_ == Bovengrens_ - Ondergrens_ - 1)
        InitGetallen(Ondergrens_, Bovengrens_);
    else
        ++ReeksTeller_;
    return v;
}
