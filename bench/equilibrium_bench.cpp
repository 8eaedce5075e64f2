// Equilibrium solves of a three-component model (A + B ⇌ AB, B + 2C ⇌ BC2),
// 100,000 per iteration from varied totals, as the per-point kinetics path
// runs them; prints the time per solve.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/chemistry/equilibrium_calc.h"
#include "core/chemistry/equilibrium_tables.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/species_records.h"

namespace equilibrium_bench {
namespace {

using namespace EQUILIBRIUMSOLVERS;

// Sets up a fixed chemical model in the solver's global records and times repeated equilibrium
// solves on it. ThreeComponentModel uses Set to describe each species' concentration and its
// derivatives as a coefficient times powers of equilibrium constants and species, and must run
// before the first solve. The benchmark then reuses one slot over local arrays, refilling them
// with slightly different totals before each call.
void Set(MODELINFO::EQEXPRESSIONTYPE& e, int32_t species, std::initializer_list<std::pair<int32_t, int32_t>> r,
         std::initializer_list<std::pair<int32_t, int32_t>> q, int32_t p = 1) {
  e.ISPECIES = species;
  e.P = FRACTION{p, 1};
  // Zero powers are written first, so the lists need to name just the constants and species that
  // take part and nothing survives from an earlier expression.
  for (int32_t j = 1; j <= brunvel::kMaxReactions; ++j) e.R(j) = FRACTION{0, 1};
  for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) e.Q(s) = FRACTION{0, 1};
  for (const auto& [j, v] : r) e.R(j) = FRACTION{v, 1};
  for (const auto& [s, v] : q) e.Q(s) = FRACTION{v, 1};
}

void ThreeComponentModel() {
  auto& model = MODELINFO::MODEL;
  auto& eq = model.EQINFO;
  model.NSPECIES = COMMON_SPECIES::NSPECIES = 5;
  model.NRXNS = KINETICS::NRXNS = 2;
  model.NCOMP = COMMON_SPECIES::NCOMPONENTS = 3;
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t s = 1; s <= 5; ++s) eq.CON(c, s) = FRACTION{0, 1};
  for (int32_t c = 1; c <= 3; ++c) {
    COMMON_SPECIES::COMPONENTISSPECIES(c) = c;
    eq.CON(c, c) = FRACTION{1, 1};
    // A component's derivative by itself is 1 and the others start as zero. The four nonzero
    // derivatives of the complexes are set further down and must come after this loop.
    for (int32_t i = 1; i <= 5; ++i) Set(eq.J(i, c), 0, {}, {}, i == c ? 1 : 0);
  }
  // Species 4 holds one A and one B; species 5 holds one B and, on the next line, two C.
  eq.CON(1, 4) = eq.CON(2, 4) = eq.CON(2, 5) = FRACTION{1, 1};
  eq.CON(3, 5) = FRACTION{2, 1};
  Set(eq.EEX(1), 4, {{1, 1}}, {{1, 1}, {2, 1}});
  Set(eq.EEX(2), 5, {{2, 1}}, {{2, 1}, {3, 2}});
  Set(eq.J(4, 1), 0, {{1, 1}}, {{2, 1}});
  Set(eq.J(4, 2), 0, {{1, 1}}, {{1, 1}});
  Set(eq.J(5, 2), 0, {{2, 1}}, {{3, 2}});
  // The derivative of K·B·C² by C is 2·K·B·C, hence the coefficient 2 and the power 1 on species
  // 3.
  Set(eq.J(5, 3), 0, {{2, 1}}, {{2, 1}, {3, 1}}, 2);
  KINETICS::KEQ(1) = 2e5;
  KINETICS::KEQ(2) = 5e9;
  KINETICS::AKIN.NRFCHGMIN = 1e-10;
  KINETICS::AKIN.NRCHGMIN = 1e-8;
  SPECIESARRAYSINIT();
  SPECIESKCALC();
}

void BM_ThreeComponentSolves(benchmark::State& state) {
  ThreeComponentModel();
  constexpr int32_t kSolves = 100000;
  double in[5], out[5], factor[5];
  EquilibriumSlot slot{in, out, factor, in, 1, 0, 1};
  int32_t failures = 0;
  for (auto _ : state) {
    for (int32_t p = 0; p < kSolves; ++p) {
      // The scale runs from 1 to 1.999 and repeats every 1000 solves. At p = 500 it is 1.5, giving
      // totals of 1.5e-5 for the first and about 6.7e-6 for the third.
      const double scale = 1.0 + (p % 1000) * 1e-3;
      const double load[5] = {1e-5 * scale, 2e-5, 1e-5 / scale, 5e-6, 2e-6};
      for (int32_t s = 0; s < 5; ++s) in[s] = out[s] = load[s];
      int32_t status = 0;
      EQUILIBRIUMCALC(slot, 40000000, 0, status);
      failures += status;
    }
    benchmark::DoNotOptimize(out);
  }
  state.counters["solves"] = kSolves;
  state.counters["failures"] = failures;
  // A rate, inverted, is seconds per solve: an iteration of 100 ms gives 1 microsecond.
  state.counters["per_solve"] =
      benchmark::Counter(static_cast<double>(kSolves) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThreeComponentSolves)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace equilibrium_bench
