// Polar-method normal deviates over a per-thread Mersenne twister.
//
// Polar method: draw a1, a2 uniform in (-1, 1) until 0 < s = a1² + a2² < 1;
// then f = sqrt(-2 ln s / s), and f a1 and f a2 are two independent standard
// normal deviates. The arithmetic is in 4-byte reals.
#include "core/data/numerics/normal_deviates.h"

#include <array>
#include <atomic>
#include <cmath>
#include <random>

namespace {

// Threads that are never seeded take seeds (kDefaultSeed, stream) with a
// stream number of their own.
constexpr uint32_t kDefaultSeed = 20250101u;
std::atomic<uint32_t> nextStream{0};

struct ThreadDeviates {
  ThreadDeviates() : seedWords{kDefaultSeed, nextStream.fetch_add(1, std::memory_order_relaxed)} {
    std::seed_seq seeds{seedWords[0], seedWords[1]};
    generator.seed(seeds);
  }
  std::array<uint32_t, 2> seedWords;
  std::mt19937 generator;
  bool savedValid = false;
  float saved = 0.0f;
};

// A thread's generator lives as long as the thread, across jobs: a job that
// wants repeatable deviates seeds its thread at its start (the fit does).
ThreadDeviates& Deviates() {
  thread_local ThreadDeviates state;
  return state;
}

}  // namespace

namespace brunvel {

void SeedUniformRandom(uint64_t seed) {
  ThreadDeviates& state = Deviates();
  state.seedWords = {static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
  std::seed_seq seeds{state.seedWords[0], state.seedWords[1]};
  state.generator.seed(seeds);
  state.savedValid = false;
}

std::array<uint32_t, 2> UniformRandomSeedWords() { return Deviates().seedWords; }

float UniformRandom() { return static_cast<float>(Deviates().generator() >> 8) * 0x1.0p-24f; }

}  // namespace brunvel

void GAUSSIANDEVIATE(float& x) {
  ThreadDeviates& state = Deviates();
  if (state.savedValid) {
    x = state.saved;
    state.savedValid = false;
    return;
  }
  float a1, a2, s;
  do {
    a1 = 2.0f * brunvel::UniformRandom() - 1.0f;
    a2 = 2.0f * brunvel::UniformRandom() - 1.0f;
    s = a1 * a1 + a2 * a2;
  } while (!(s > 0.0f && s < 1.0f));
  const float f = std::sqrt((2.0f * std::log(s)) / (-s));
  x = f * a1;
  state.saved = f * a2;
  state.savedValid = true;
}
