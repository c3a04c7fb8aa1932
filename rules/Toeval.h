#pragma once
// The game's random source, and the numbers module drawing from it; its state lasts the run. The
// main screen draws its words, castles and watercolours from here.
class RandomBron;
class modRandomGetallen;

namespace Toeval {

RandomBron& Bron();
modRandomGetallen& Getallen();

// Seam: draws from `bron` from now on (null: the clock-seeded generator), with the numbers module
// started afresh.
void ZetBron(RandomBron* bron);

} // namespace Toeval
