// Standard normal deviates for Monte Carlo noise, drawn by the polar method
// from a uniform source.
//
// Every thread keeps its own uniform source and its own saved deviate, so
// parallel runs never share a pair and a thread seeded with a given seed
// always draws the same noise. A thread that was never seeded gets a source
// of its own, different from every other thread's.
#pragma once

#include <cstdint>

namespace brunvel {

// Seeds the calling thread's uniform source and forgets its saved deviate.
void SeedUniformRandom(uint64_t seed);

// A uniform number in [0, 1) from the calling thread's source: 24 random bits,
// exact in a 4-byte real.
float UniformRandom();

}  // namespace brunvel

// A standard normal deviate. Calls alternate between the first deviate of a
// freshly drawn pair and its saved partner.
void GAUSSIANDEVIATE(float& x);
