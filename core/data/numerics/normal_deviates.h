// Standard normal deviates for Monte Carlo noise, drawn by the polar method
// from a uniform source.
//
// Every thread keeps its own uniform source and its own saved deviate, so
// parallel runs never share a pair and a thread seeded with a given seed
// always draws the same noise. A thread that was never seeded gets a source
// of its own, different from every other thread's.
#pragma once

#include <array>
#include <cstdint>

namespace brunvel {

// Seeds the calling thread's uniform source and forgets its saved deviate.
void SeedUniformRandom(uint64_t seed);

// The two 32-bit seed words the calling thread's source was last seeded with
// (low word first; a thread never seeded: its default pair), for the logs that
// document a random draw.
std::array<uint32_t, 2> UniformRandomSeedWords();

// A uniform number in [0, 1) from the calling thread's source: 24 random bits,
// exact in a 4-byte real.
float UniformRandom();

}  // namespace brunvel

// A standard normal deviate. Calls alternate between the first deviate of a
// freshly drawn pair and its saved partner.
void GAUSSIANDEVIATE(float& x);
