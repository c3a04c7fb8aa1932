#include "rules/RandomBron.h"

#include <chrono>

namespace {
quint64 Meng(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}

KlokRandom::KlokRandom(std::function<qint64()> klok) : klok_(std::move(klok))
{
    if (!klok_)
        klok_ = [] {
            return static_cast<qint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::high_resolution_clock::now().time_since_epoch()).count());
        };
}

float KlokRandom::Trek()
{
    // The clock seeds the draw; the previous state is mixed in so that two draws within one
    // clock tick still differ.
    toestand_ = Meng(toestand_ ^ static_cast<quint64>(klok_()));
    // 24 random bits: every value is exact in single precision and below 1.
    return static_cast<float>(toestand_ >> 40) / 16777216.0f;
}
