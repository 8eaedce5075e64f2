// One evaluation of the fit objective over 32 velocity runs of one ideal
// species (800 grid points, 20 scans, 300 data points per scan pair), on one
// thread and on all processors (warm threads), with the speed-up printed and
// whether the two gave the same value to the last bit. The parameters reach
// the equations through the program's own equation services, under the
// names the program gives them.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/claverie/base_conc_adjust.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/equation_services.h"
#include "core/data/text/text_formats.h"
#include "core/fit/goodness_of_fit.h"
#include "core/fit/objective_state.h"
#include "equations/eqn_core_services.h"
#include "tests/support/scoped_table.h"

namespace objective_bench {
namespace {

constexpr int32_t kRuns = 32;
constexpr int32_t kScans = 20;
constexpr int32_t kGrid = 800;
constexpr int32_t kPoints = 300;

// M, s (fitted) and the density increment of one species; each run's
// temperature, viscosity, density, meniscus, base and extinction (the
// symbols T, v, p, m, b and ext that the program's names give them) and its
// loading concentration L(run, 1); run r spins at 30,000 + 500·r rpm with
// scans every 300 s.
void EvaluationSet(std::vector<double>& x) {
  struct Param {
    int32_t type, id;
    const char* symbol;
    double value;
  };
  std::vector<Param> table{{4, 1, "M", 50000.0}, {30, 1, "s", 4e-13}, {15, 1, "d", 0.26}};
  for (int32_t r = 1; r <= kRuns; ++r) {
    const int32_t id = r * 1000 + 1;
    for (const Param& p : {Param{1, id, "T", 293.15}, Param{2, id, "v", 1.0}, Param{3, id, "p", 0.99823},
                           Param{16, id, "m", 6.0}, Param{17, id, "b", 7.2},
                           Param{6, id, "ext", 1.0}}) {
      table.push_back(p);
    }
  }
  const auto total = static_cast<int32_t>(table.size());
  PARAMETERS_ALLOCATE(total);
  COMMON_PARAMETERS::NPARAMTABLE = total;
  COMMON_PARAMETERS::NPARAMS = 2;
  for (int32_t i = 1; i <= total; ++i) {
    PARAMETERDATATYPE& p = COMMON_PARAMETERS::PARAMTABLE(i);
    p.PTYPE = table[i - 1].type;
    p.ID = table[i - 1].id;
    p.SYMBOL = table[i - 1].symbol;
    p.VALUE = table[i - 1].value;
    p.FIT = i <= 2 ? 1 : 0;
  }
  PARAMINDEX_BUILD();
  x = {table[0].value, table[1].value};
  TEXTFORMATS::NUMBERFORMAT_SET();
  // Earlier benchmarks in the same process leave an equilibrium fit with
  // parameter limits behind; this one is a plain velocity evaluation.
  FITINFO::FITTYPE = 1;
  FITINFO::EQUILIBRIUMFIT = 0;
  OBJECTIVE::PARAMLIMITCHECK = 0;
  FITINFO::MOLPARSETCODE = 7;
  FITINFO::CLAVDTINITIAL = 1.0;
  COMMON_SPECIES::NSPECIES = COMMON_SPECIES::NCOMPONENTS = 1;
  COMMON_SPECIES::COMPONENTISSPECIES(1) = COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
  KINETICS::NRXNS = 0;
  KINETICS::NOKINETICS = 1;
  SELFASSOCINFO::NSELFASSN = 0;
  DATAXFERCONTROL::XF_OPARCONCT.PRODUCE = 0;
  CLAVERIEINFO::NRADII = kGrid;
  CLAVERIEINFO::CONCCHANGE = 0.05;
  CLAVERIEINFO::CONCFRACLIMIT = 0.01;
  CLAVERIEINFO::DTCHANGE0 = CLAVERIEINFO::DTCHANGE1 = 1.5;
  CLAVERIEINFO::NTIMESTEPTRIES = 5;
  CLAVERIEINFO::NCONCCHECK0 = 1;
  CLAVERIEINFO::NCONCCHECK1 = 5;
  BASECONCADJUSTMODULE::BASEADJFRACTION(1) = 0.05;

  RUNINFO::NRUNS = kRuns;
  SCANDATA::MAXRADII = kPoints;
  SCANDATA::MAXWAVELENGTHS = 1;
  SCANDATA::SIM.deallocate();
  SCANDATA::SIM.allocate(kGrid, 1, kScans, kRuns);
  SCANDATA::OBS.deallocate();
  SCANDATA::OBS.allocate(kPoints, 1, kScans, kRuns);
  SCANDATA::WT.deallocate();
  SCANDATA::WT.allocate(kPoints, 1, kScans, kRuns);
  SCANDATA::RADII.deallocate();
  SCANDATA::RADII.allocate(kPoints, kScans, kRuns);
  COMMON_SPECIES::EXTCOEFF.deallocate();
  COMMON_SPECIES::EXTCOEFF.allocate(1, 1, kRuns);
  COMMON_SPECIES::EXTCOEFF.fill(1.0);
  SCANDATA::WT.fill(1.0f);
  for (int32_t r = 1; r <= kRuns; ++r) {
    brunvel::CoreEqnSymbolSetReal("L(" + std::to_string(r) + ", 1)", 1.0);
    RUNINFO::RPM(r) = 30000.0 + 500.0 * r;
    RUNINFO::NPOINTSCALC(r) = kGrid;
    RUNINFO::NSCANS(r) = kScans;
    RUNINFO::NWL(r) = RUNINFO::NWAVELENGTHS(r) = 1;
    CLAVERIEINFO::NSPACINGS(r) = 1;
    CLAVERIEINFO::FRACTDIST(1, r) = 1.0;
    CLAVERIEINFO::GRIDDENS(1, r) = 1;
    for (int32_t s = 1; s <= kScans; ++s) COMMON_UNCLASSIFIED::SCANTIME(s, r) = 300.0 * s;
    for (int32_t p = 1; p <= kScans / 2; ++p) {
      RUNINFO::NPOINTSEXP(p, r) = kPoints;
      RUNINFO::NSTART(p, r) = 1;
      RUNINFO::NCUTOFF(p, r) = kPoints;
      for (int32_t i = 1; i <= kPoints; ++i) SCANDATA::RADII(i, p, r) = 6.05 + 1.1 * (i - 1) / (kPoints - 1);
    }
  }
}

// The seconds of one evaluation; its value in value.
double Seconds(const std::vector<double>& x, double& value) {
  const auto t0 = std::chrono::steady_clock::now();
  value = GOODNESSOFFIT(2, x.data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ObjectiveThirtyTwoVelocityRuns(benchmark::State& state) {
  // The program's own equation services, on a symbol table of this
  // benchmark's symbols only.
  const brunvel::testing::ScopedTable<brunvel::EquationServices> saved(brunvel::equationServices());
  brunvel::InstallEquationServices();
  brunvel::CoreEqnSymbolsClear();
  std::vector<double> x;
  EvaluationSet(x);
  const int32_t processors = omp_get_num_procs();
  // Warm threads: one untimed evaluation on all processors makes every
  // worker's simulation state before anything is timed.
  omp_set_num_threads(processors);
  double oneValue = 0.0, allValue = 0.0;
  Seconds(x, allValue);
  // Each time is the best of the benchmark's iterations.
  double oneThread = 1e300, allThreads = 1e300;
  bool same = true;
  for (auto _ : state) {
    omp_set_num_threads(1);
    oneThread = std::min(oneThread, Seconds(x, oneValue));
    omp_set_num_threads(processors);
    allThreads = std::min(allThreads, Seconds(x, allValue));
    same = same && oneValue == allValue;
  }
  state.counters["runs"] = kRuns;
  state.counters["grid"] = kGrid;
  state.counters["scans"] = kScans;
  state.counters["points"] = kPoints;
  state.counters["threads"] = processors;
  state.counters["oneThread_s"] = oneThread;
  state.counters["allThreads_s"] = allThreads;
  state.counters["speedup"] = oneThread / allThreads;
  state.counters["stopped"] = COMMON_UNCLASSIFIED::STOPWANTED.load();
  state.counters["same_value"] = same ? 1 : 0;
  PARAMETERS_DEALLOCATE();
}
BENCHMARK(BM_ObjectiveThirtyTwoVelocityRuns)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace objective_bench
