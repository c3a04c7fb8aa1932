/*
 * Holds one random source for the whole process and a numbers module that is built on first use.
 */
#include "rules/Toeval.h"

#include "rules/RandomBron.h"
#include "rules/modRandomGetallen.h"

#include <memory>

namespace Toeval {

namespace {
struct Staat {
    KlokRandom klok;
    RandomBron* gezet = nullptr;
    std::unique_ptr<modRandomGetallen> getallen;
};

Staat& S()
{
    static Staat s;
    return s;
}
} // namespace

RandomBron& Bron()
{
    return S().gezet ? *S().gezet : S().klok;
}

modRandomGetallen& Getallen()
{
    if (!S().getallen)
        S().getallen = std::make_unique<modRandomGetallen>(Bron());
    return *S().getallen;
}

void ZetBron(RandomBron* bron)
{
    S().gezet = bron;
    // The module was built on the previous source; dropping it makes the next Getallen() build one
    // on the new source.
    S().getallen.reset();
}

} // namespace Toeval
