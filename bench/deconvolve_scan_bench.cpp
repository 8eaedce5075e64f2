// The deconvolution of one scan of 200 wavelengths × 1,000 radii × 3 species:
// the solver's single least-squares call for all radii against one call per
// radius, the form the single call replaces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/analysis/deconvolution_arrays.h"
#include "core/analysis/deconvolve_scan.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/linalg/lapack.h"

namespace deconvolve_scan_bench {
namespace {

// Times two ways of resolving the same synthetic absorbances into species. RunSet fills the shared
// extinction and absorbance arrays, and each benchmark calls it before timing; one then makes a
// single solver call for the scan, while the other copies out and solves one small system per
// radius.
constexpr int32_t kWavelengths = 200;
constexpr int32_t kRadii = 1000;
constexpr int32_t kSpecies = 3;

double Band(int32_t species, int32_t column) {
  // Each band peaks at column 50 times the species number and falls to 1/e 40 columns away:
  // species 2 is 1 at column 100 and 0.37 at column 140.
  const double x = (column - 50.0 * species) / 40.0;
  return std::exp(-x * x);
}

void RunSet() {
  COMMON_SPECIES::NSPECIES = kSpecies;
  RUNINFO::NWAVELENGTHS(1) = kWavelengths;
  auto& ext = COMMON_SPECIES::EXTCOEFF;
  ext.deallocate();
  ext.allocate(kSpecies, kWavelengths, 1);
  for (int32_t k = 1; k <= kSpecies; ++k)
    for (int32_t w = 1; w <= kWavelengths; ++w) ext(k, w, 1) = Band(k, w);
  DECONVOLUTION::DECONVARRAYS_ALLOCATE(kSpecies, 1, kWavelengths, kRadii, false);
  // Species 1 grows with radius from 0.001 to 1 while species 2 and 3 stay at 1 and 0.5, so the
  // right-hand sides differ between radii.
  for (int32_t w = 1; w <= kWavelengths; ++w)
    for (int32_t p = 1; p <= kRadii; ++p)
      DECONVOLUTION::DECONVABSORB(p, w) = static_cast<float>(Band(1, w) * p * 1e-3 + Band(2, w) + 0.5 * Band(3, w));
}

void BM_DeconvolveScanOneCall(benchmark::State& state) {
  RunSet();
  for (auto _ : state) benchmark::DoNotOptimize(DECONVOLUTION::DECONVOLVESCAN(0, 100, -1));
}
BENCHMARK(BM_DeconvolveScanOneCall)->Unit(benchmark::kMillisecond);

void BM_DeconvolveScanPerRadius(benchmark::State& state) {
  RunSet();
  const int32_t m = kWavelengths, n = kSpecies, one = 1;
  std::vector<double> a(static_cast<size_t>(m * n)), b(static_cast<size_t>(m)), work(4096);
  std::vector<int32_t> jpvt(static_cast<size_t>(n));
  const int32_t lwork = static_cast<int32_t>(work.size());
  int32_t rank = 0, info = 0;
  for (auto _ : state) {
    for (int32_t p = 1; p <= kRadii; ++p) {
      // dgelsy overwrites both the matrix and the right-hand side, so both are filled again for
      // each radius. The matrix is column-major: species 2 at wavelength 1 lands at index 200.
      for (int32_t k = 1; k <= n; ++k)
        for (int32_t w = 1; w <= m; ++w)
          a[static_cast<size_t>((k - 1) * m + w - 1)] = COMMON_SPECIES::EXTCOEFF(k, w, 1);
      for (int32_t w = 1; w <= m; ++w) b[static_cast<size_t>(w - 1)] = DECONVOLUTION::DECONVABSORB(p, w);
      // Zero leaves a column free to be pivoted. The call returns its permutation here, and those
      // nonzero entries would pin columns in the next solve.
      std::fill(jpvt.begin(), jpvt.end(), 0);
      dgelsy_(&m, &n, &one, a.data(), &m, b.data(), &m, jpvt.data(), &DECONVOLUTION::kDeconvRcond, &rank,
              work.data(), &lwork, &info);
      benchmark::DoNotOptimize(b.data());
    }
  }
}
BENCHMARK(BM_DeconvolveScanPerRadius)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deconvolve_scan_bench
