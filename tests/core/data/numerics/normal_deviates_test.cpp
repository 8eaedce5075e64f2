// Normal deviates: pairs, distribution, and per-thread reproducible streams.
#include "core/data/numerics/normal_deviates.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

float Deviate() {
  float x = 0;
  GAUSSIANDEVIATE(x);
  return x;
}

TEST(GaussianDeviate, CallsAlternateBetweenAPairAndItsSavedPartner) {
  brunvel::SeedUniformRandom(99);
  const float first = Deviate(), second = Deviate(), third = Deviate();

  // The same uniforms by hand: the first two accepted pairs of the polar method.
  brunvel::SeedUniformRandom(99);
  std::vector<float> expected;
  while (expected.size() < 4) {
    const float a1 = 2.0f * brunvel::UniformRandom() - 1.0f;
    const float a2 = 2.0f * brunvel::UniformRandom() - 1.0f;
    const float s = a1 * a1 + a2 * a2;
    if (!(s > 0.0f && s < 1.0f)) continue;
    const float f = std::sqrt((2.0f * std::log(s)) / (-s));
    expected.push_back(f * a1);
    expected.push_back(f * a2);
  }
  EXPECT_EQ(first, expected[0]);
  EXPECT_EQ(second, expected[1]);
  EXPECT_EQ(third, expected[2]);

  // Seeding forgets a pending partner.
  brunvel::SeedUniformRandom(99);
  (void)Deviate();
  brunvel::SeedUniformRandom(99);
  EXPECT_EQ(Deviate(), first);
}

TEST(GaussianDeviate, LargeDrawIsStandardNormal) {
  brunvel::SeedUniformRandom(2024);
  constexpr int kDraws = 1000000;
  double sum = 0, sumSquares = 0, sumFourth = 0;
  int withinOne = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double x = Deviate();
    sum += x;
    sumSquares += x * x;
    sumFourth += x * x * x * x;
    withinOne += std::fabs(x) < 1.0;
  }
  const double mean = sum / kDraws;
  const double variance = sumSquares / kDraws - mean * mean;
  // Five standard errors: sd(mean) = 0.001, sd(variance) = sqrt(2/n) = 0.0014.
  EXPECT_NEAR(mean, 0.0, 0.005);
  EXPECT_NEAR(variance, 1.0, 0.007);
  EXPECT_NEAR(sumFourth / kDraws, 3.0, 0.05);
  EXPECT_NEAR(static_cast<double>(withinOne) / kDraws, 0.682689, 0.0025);
  const float u = brunvel::UniformRandom();
  EXPECT_TRUE(u >= 0.0f && u < 1.0f);
}

// Runs simulated in parallel, each seeding its thread's source from the run
// number, get exactly the noise a lone thread gets with that seed: no thread
// takes another's saved partner or uniform numbers.
TEST(GaussianDeviate, SeededThreadsDrawReproducibleStreams) {
  constexpr int kRuns = 16;
  constexpr int kDraws = 2001;  // odd: every run leaves a partner pending
  std::vector<std::vector<float>> parallel(kRuns, std::vector<float>(kDraws));
#pragma omp parallel for schedule(dynamic, 1) num_threads(4)
  for (int run = 0; run < kRuns; ++run) {
    brunvel::SeedUniformRandom(1000 + run);
    for (float& x : parallel[run]) GAUSSIANDEVIATE(x);
  }
  for (int run = 0; run < kRuns; ++run) {
    brunvel::SeedUniformRandom(1000 + run);
    std::vector<float> alone(kDraws);
    for (float& x : alone) GAUSSIANDEVIATE(x);
    ASSERT_EQ(parallel[run], alone) << "run " << run;
  }
}

TEST(GaussianDeviate, UnseededThreadsDrawDifferentStreams) {
  // Fresh threads, not the OpenMP pool: pool threads may have been seeded by
  // an earlier test in the same process.
  constexpr int kThreads = 4;
  std::vector<std::vector<float>> drawn(kThreads, std::vector<float>(50));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&drawn, t] {
      for (float& x : drawn[static_cast<size_t>(t)]) GAUSSIANDEVIATE(x);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    for (int j = i + 1; j < kThreads; ++j) EXPECT_NE(drawn[i], drawn[j]);
  }
}

}  // namespace
