#pragma once
// The one random source of the game: uniform values in [0, 1), re-seeded from the clock right
// before each draw. Tests hand in a scripted source instead.
#include <QtGlobal>
#include <functional>

class RandomBron {
public:
    virtual ~RandomBron() = default;
    // Re-seeds from the clock and returns the next value, kept in single precision.
    virtual float Trek() = 0;
};

class KlokRandom final : public RandomBron {
public:
    // klok returns a time in nanoseconds; the default reads the system's high-resolution clock.
    explicit KlokRandom(std::function<qint64()> klok = {});
    float Trek() override;

private:
    std::function<qint64()> klok_;
    quint64 toestand_ = 0x9E3779B97F4A7C15ull;
};
