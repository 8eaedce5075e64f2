// Concentrations over time at one point for the kinetic calculator: the time
// to rest, the logarithmic grid, the course and its report sections.
#include "core/kinetics/conc_t.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/chemistry/reaction_quotients.h"
#include "core/data/numerics/arrays.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/simulation_clock.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/log_services.h"
#include "core/data/services/record_families.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/calculator_data.h"
#include "core/kinetics/conc_units.h"
#include "core/kinetics/equilibration_report.h"
#include "core/kinetics/kinetic_step.h"

namespace EQUILIBRATEMODULE {

namespace {

using brunvel::FortranWrite;
using UNITTABLE::UnitWrite;

constexpr int32_t kAllocCode = 17;
constexpr double kFirstStep = 1.0;          // s
constexpr double kHalvingStart = 864000.0;  // ten days, s
// Stands as the time to rest when even the longest halving trial differs from the rest state.
constexpr double kHalvingMiss = 1e20;       // s
constexpr double kFirstGridTime = 1e-5;     // s
// Twice the first grid time, so the grid's growth factor stays above 1 and its times increase.
constexpr double kShortestGridEnd = 2e-5;   // s
constexpr double kLongestGridEnd = 1e30;    // s
constexpr int32_t kMaxDoublings = 100;
// From a first step of 1 s this limit acts before kMaxDoublings: at 2^66 s, about 7.4e19, the next
// doubling would pass 1e20.
constexpr double kLongestDoubledStep = 1e20;  // s
// Halving from ten days falls below this after 50 halvings, at about 7.7e-10 s, which bounds the
// search.
constexpr double kShortestHalvedStep = 1e-9;  // s

// One kinetics step of the calculator's point (index 1 of KINCALCCONC);
// returns the all-at-equilibrium flag.
int32_t PointStep(int32_t run, double dt, int32_t promote) {
  int32_t flag = 0;
  int32_t errors = 0;
  const KINETICSTEPMODULE::KineticSlab slab{&KINCALCCONC(0, 1), 2};
  const int32_t caller = run + 100;
  const int32_t points = 1;
  KINETICSTEPMODULE::KINETICSTEP(run, dt, slab, KINCALCTOTAL, points, KINETICS::AKIN.INITIALEQUILKINMETH, caller, flag,
                                 KINCALCOUT, errors, &promote);
  return flag;
}

// Writes both radial indices, so they start each step alike; StateGet and StateFinite read index 1
// only.
void StateSet(const double* values, int32_t n) {
  for (int32_t s = 1; s <= n; ++s) KINCALCCONC(0, s) = KINCALCCONC(1, s) = values[s - 1];
}

void StateGet(double* values, int32_t n) {
  for (int32_t s = 1; s <= n; ++s) values[s - 1] = KINCALCCONC(1, s);
}

bool StateFinite(int32_t n) {
  for (int32_t s = 1; s <= n; ++s)
    if (!std::isfinite(KINCALCCONC(1, s))) return false;
  return true;
}

void StateTrace(double time, int32_t n) {
  std::string line = "\n" + FortranWrite("('Time ',F12.0,' sec')", time);
  for (int32_t s = 1; s <= n; ++s) line += FortranWrite("(ES20.13)", KINCALCCONC(1, s));
  brunvel::CoreTrace(line);
}

// The analytic models lowered to their kinetic forms for the halving search.
void ModelsLower() {
  // The equilibrium forms 2, 4 and 6 ignore dt, so halving the step would never show a change. An
  // even model becomes the odd one below it (6 becomes 5, 14 becomes 13), an odd one stays, and
  // anything below 1 becomes 0. Course puts the saved models back.
  for (int32_t g = 1; g <= 5; ++g) {
    int32_t& m = KINETICS::KINETICANALYTICMODEL(g);
    if (m < 1) {
      m = 0;
    } else if (m % 2 == 0) {
      m -= 1;
    }
  }
}

// Searches the time to rest from the loading concentrations `start`.
// Leaves the state the searches ended in; `old` receives the state after the
// doubling search; `lowered` tells whether the analytic models were lowered.
void TimeToRestFind(int32_t run, int32_t n, const double* start, double* old, bool& lowered) {
  // Runs up to two searches. Doubling steps on from the current state until a step changes
  // nothing; if the last step reports everything at equilibrium, halving looks for the shortest
  // single step from the loading mixture that still reaches that state. The result goes to
  // KINETICS::EQUILTIME.
  double* after = old;  // reused as the state after a step
  CLAVERIEINFO::CLAVTIME = 0.0;
  CLAVERIEINFO::CLAVDT = kFirstStep;
  double dt = kFirstStep;
  // Only this first step is made with promote = 1; the steps after it pass 0.
  int32_t flag = PointStep(run, dt, 1);
  double elapsed = dt;
  KINETICS::EQUILTIME = dt;
  StateTrace(KINETICS::EQUILTIME, n);
  if (flag == 0) {
    std::array<double, brunvel::kMaxSpecies> before{};
    double remembered = 0.0;
    for (int32_t doublings = 0;; ++doublings) {
      // The state is not reset between passes, so each longer step continues where the last one
      // ended. The steps run 1, 1, 2, 4 s and so on, and elapsed grows through 1, 2, 4 and 8.
      StateGet(before.data(), n);
      CLAVERIEINFO::CLAVTIME = KINETICS::EQUILTIME;
      CLAVERIEINFO::CLAVDT = dt;
      flag = PointStep(run, dt, 0);
      elapsed += dt;
      StateGet(after, n);
      // Tested before the comparison, so a NaN or infinite state never reaches CONCSCHANGED. The
      // time stepped so far then stands as the time to equilibrium.
      if (!StateFinite(n) || doublings >= kMaxDoublings || 2.0 * dt > kLongestDoubledStep) {
        KINETICS::EQUILTIME = elapsed;
        brunvel::CoreTrace(
            FortranWrite("(/'ConcT: the mixture did not come to rest; time to equilibrium taken as ',"
                         "ES14.7,' sec')",
                         elapsed));
        break;
      }
      if (!CONCSCHANGED(n, after, before.data())) {
        // The result is the length of the step that changed nothing, not the sum of all steps: if
        // the 4 s step is the first without a change, it is 4.
        KINETICS::EQUILTIME = remembered;
        break;
      }
      dt *= 2.0;
      remembered = dt;
      KINETICS::EQUILTIME += dt;
      StateTrace(KINETICS::EQUILTIME, n);
    }
  }
  // Taken after either way out of the first search, so old is filled even when the first step
  // already reported equilibrium and the loop never ran.
  StateGet(old, n);
  lowered = false;
  if (flag != 1) return;
  ModelsLower();
  lowered = true;
  std::array<double, brunvel::kMaxSpecies> now{};
  double best = kHalvingMiss;
  for (dt = kHalvingStart;; dt *= 0.5) {
    if (dt < kShortestHalvedStep) {
      KINETICS::EQUILTIME = dt;
      break;
    }
    // Every trial starts from the loading mixture again; continuing from the previous trial would
    // start at or near rest and show no change.
    StateSet(start, n);
    PointStep(run, dt, 0);
    StateGet(now.data(), n);
    // The first trial that misses the rest state ends the search, and the step before it counts.
    // If 864000 and 432000 s reach it but 216000 s does not, the time is 432000 s.
    if (CONCSCHANGED(n, now.data(), old)) {
      KINETICS::EQUILTIME = best;
      break;
    }
    best = dt;
  }
}

// The report's rows, final constants, constraints and rates.
void ReportWrite(int32_t nPoints, int32_t n, const brunvel::AllocatableArray<double, 1>& T,
                 const brunvel::AllocatableArray<double, 2>& A) {
  for (int32_t k = 1; k <= nPoints; ++k) {
    std::string point = FortranWrite("(ES23.16)", T(k));
    double total = 0.0;
    std::array<double, brunvel::kMaxSpecies> row{};
    for (int32_t s = 1; s <= n; ++s) {
      point += FortranWrite("(ES23.16)", A(k, s) * CONCUNITFACTOR(s));
      // The species columns are converted to the output unit, but this total and the conservation
      // totals are taken from the g/L values.
      total += A(k, s);
      row[static_cast<size_t>(s - 1)] = A(k, s);
    }
    std::string components;
    for (int32_t j = 1; j <= CONSNCOMP; ++j)
      components += brunvel::TrailingBlanksTrimmed(FortranWrite("(ES23.16)", CONSERVATIONTOTAL(j, row.data())));
    UnitWrite(kReportUnit, std::string(brunvel::TrailingBlanksTrimmed(point)) + "   " +
                               std::string(brunvel::TrailingBlanksTrimmed(FortranWrite("(ES23.16)", total))) + "   " +
                               std::string(brunvel::TrailingBlanksTrimmed(components)));
  }
  // The constants and rate constants are molar, so the quotients and rates are
  // taken from molar concentrations whatever unit the table above is in.
  std::array<double, brunvel::kMaxSpecies> final{};
  for (int32_t s = 1; s <= n; ++s) final[static_cast<size_t>(s - 1)] = A(nPoints, s) / COMMON_SPECIES::MOLARMASS(s);
  std::array<double, brunvel::kMaxReactions> Q{}, RF{}, RR{};
  EQUILIBRIUMSOLVERS::RXNQUOTIENTS(final.data(), Q.data(), RF.data(), RR.data());
  UnitWrite(kReportUnit, "");
  UnitWrite(kReportUnit, "Equilibrium constants calculated from final concentrations above:");
  std::string constants;
  for (int32_t i = 1; i <= KINETICS::NRXNS; ++i)
    constants += FortranWrite("(3X,'K(',I0,') = ',ES23.16)", i, Q[static_cast<size_t>(i - 1)]);
  UnitWrite(kReportUnit, constants);
  const auto& strings = MODELINFO::MODELSTRINGS;
  for (int32_t i = 1; i <= MODELINFO::MODEL.NCONSTRAINTS; ++i) {
    // A side that CONSTRAINTEVAL does not fill prints as NaN instead of as a plausible number.
    double sides[2] = {NAN, NAN};
    EQUILIBRIUMSOLVERS::CONSTRAINTEVAL(i, Q.data(), sides);
    std::string text;
    if (strings.allocated() && i <= strings.size() && strings(i).TEXT.allocated())
      text.assign(strings(i).TEXT.data(), static_cast<size_t>(strings(i).TEXT.size()));
    const size_t equals = text.find('=');
    const size_t p = equals == std::string::npos ? 0 : equals + 1;  // 1-based, 0 for none
    // Cuts the text around an equals sign with one blank on each side: in "K1 = K2" the sign is
    // character 4, the left part is the first 2 characters, and the right part starts at character
    // 6.
    const std::string left = p > 2 ? text.substr(0, p - 2) : std::string();
    const std::string right = p + 1 < text.size() ? text.substr(p + 1) : std::string();
    UnitWrite(kReportUnit, FortranWrite("('Calculated constraint',I2,': ',A,' = ',ES23.16,2X,A,' = ',ES23.16)", i, left,
                                        sides[0], right, sides[1]));
  }
  UnitWrite(kReportUnit, FortranWrite("('Rxn',T35,3X,'Foward rate',3X,2X,'Reverse rate',6X,'Net rate')"));
  for (int32_t i = 1; i <= KINETICS::NRXNS; ++i) {
    const double f = RF[static_cast<size_t>(i - 1)], r = RR[static_cast<size_t>(i - 1)];
    UnitWrite(kReportUnit, FortranWrite("(I3,1X,A,T35,ES14.7,3X,ES14.7,3X,ES14.7)", i,
                                        MODELINFO::MODEL.RXNNAME(i).trimmed(), f, r, f - r));
  }
}

}  // namespace

namespace {

// The loading mixture of the reaction calculator's course. The calculator
// equilibrates the run after its course, so the run's loading concentrations
// then hold the equilibrium; a course over another range starts again from
// the mixture as loaded. Guarded by the calculator data's mutex.
std::optional<std::array<double, brunvel::kMaxSpecies>> courseStart;
// Initialising this flag registers the reset at program start; once reset, CONCTRANGEREQUEST falls
// back to the run's current loading concentrations.
[[maybe_unused]] const bool theCourseStartJoined = brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { courseStart.reset(); });

std::array<double, brunvel::kMaxSpecies> LoadingMixture(int32_t iRun) {
  std::array<double, brunvel::kMaxSpecies> mixture{};
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s)
    mixture[static_cast<size_t>(s - 1)] = COMMON_CONCENTRATIONL::CONCINIT(s, iRun);
  return mixture;
}

// Finds the time to rest, lays a logarithmic grid up to pc1 percent of it, steps the mixture along
// the grid in g/L, then fills the shared arrays in the output unit and writes the report. The
// caller must have exclusive use of the calculator data. Both ways out close the report unit.
void Course(int32_t iRun, int32_t nPoints, float pc0, float pc1, std::array<double, brunvel::kMaxSpecies> start) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  StateSet(start.data(), n);
  brunvel::CoreTrace(FortranWrite("(/'Enter ConcT: iRun = ',I0,1X,'nPoints = ',I0,1X,'pc0 = ',G12.5,1X,'pc1 = ',G14.7)",
                                  iRun, nPoints, pc0, pc1));
  // The grid needs two points at least, since T(2) and DT(2) are set without a test.
  const int32_t count = std::max<int32_t>(nPoints, 2);
  brunvel::AllocatableArray<double, 2> A;
  brunvel::AllocatableArray<double, 1> T, DT;
  int32_t status = A.allocate(static_cast<int64_t>(count), static_cast<int64_t>(std::max(n, 1)));
  ALLOCSTATUS_CHECK(status, kAllocCode);
  if (status == 0) {
    status = T.allocate(static_cast<int64_t>(count));
    ALLOCSTATUS_CHECK(status, kAllocCode);
  }
  if (status == 0) {
    status = DT.allocate(static_cast<int64_t>(count));
    ALLOCSTATUS_CHECK(status, kAllocCode);
  }
  // Leaving here keeps the previously stored course, and no analytic model has been lowered yet
  // that would need restoring.
  if (status != 0) {
    UNITTABLE::UNIT_CLOSE(kReportUnit);
    return;
  }
  StateTrace(0.0, n);

  std::array<double, brunvel::kMaxSpecies> old{};
  const auto saved = KINETICS::KINETICANALYTICMODEL;
  bool lowered = false;
  TimeToRestFind(iRun, n, start.data(), old.data(), lowered);

  // With pc1 = 150 and a time to rest of 400 s the grid ends at 600 s. pc0 does not enter the
  // grid.
  double end = static_cast<double>(pc1 / 100.0f) * KINETICS::EQUILTIME;
  // Written as a negated comparison so that a NaN end is replaced as well as one that is too
  // short.
  if (!(end >= kShortestGridEnd)) end = kShortestGridEnd;
  end = std::min(end, kLongestGridEnd);
  // The first interval is fixed, so count − 2 equal factors span the rest: 12 points ending at 1e5
  // s give a ratio of 1e10 over 10 factors, so r = 10. The lower bound of 1 avoids dividing by
  // zero for two points.
  const double r = std::exp(std::log(end / kFirstGridTime) / std::max(count - 2, 1));
  T(1) = 0.0;
  T(2) = kFirstGridTime;
  DT(2) = kFirstGridTime;
  for (int32_t k = 3; k <= count; ++k) {
    T(k) = T(k - 1) * r;
    DT(k) = T(k) - T(k - 1);
  }

  for (int32_t s = 1; s <= n; ++s) A(1, s) = start[static_cast<size_t>(s - 1)];
  for (int32_t k = 1; k < count; ++k) {
    // Each interval starts from the stored row, so the course does not depend on the state the
    // searches left behind.
    for (int32_t s = 1; s <= n; ++s) KINCALCCONC(0, s) = KINCALCCONC(1, s) = A(k, s);
    PointStep(iRun, DT(k + 1), 0);
    for (int32_t s = 1; s <= n; ++s) A(k + 1, s) = KINCALCCONC(1, s);
  }
  // Restored only after the last grid step, because the course needs the kinetic forms too: an
  // equilibrium form would jump to rest in the first interval.
  if (lowered) KINETICS::KINETICANALYTICMODEL = saved;

  CONCTIMESALLOC(count);
  CONCVALUESALLOC(count, n);
  // The shared course is filled only if both arrays exist. The report below uses the local arrays
  // and is written either way.
  if (CONCTIMES.allocated() && CONCVALUES.allocated()) {
    CONCTCOUNT = count;
    for (int32_t k = 1; k <= count; ++k) {
      CONCTIMES(k) = T(k);
      for (int32_t s = 1; s <= n; ++s) CONCVALUES(k, s) = A(k, s) * CONCUNITFACTOR(s);
    }
  }
  ReportWrite(count, n, T, A);
  UNITTABLE::UNIT_CLOSE(kReportUnit);
}

}  // namespace

// Keeps the mixture before the run, because the reaction calculator later overwrites the loading
// concentrations with the equilibrium. It takes no lock itself.
void CONCT(const int32_t& iRun, const int32_t& nPoints, const float& pc0, const float& pc1) {
  courseStart = LoadingMixture(iRun);
  Course(iRun, nPoints, pc0, pc1, *courseStart);
}

bool CONCTRANGEREQUEST(int32_t nPoints, float pc0, float pc1) {
  // Only tries the lock, so the interface never waits for a running job. When refused, it returns
  // before any setting or stored result is changed.
  std::unique_lock lock(CalculatorDataMutex(), std::try_to_lock);
  if (!lock.owns_lock()) return false;
  // The range the user asked for last is the calculator's setting for its next run.
  KINETICS::CONCTNPOINTS = nPoints;
  KINETICS::CONCTPC0 = pc0;
  KINETICS::CONCTPC1 = pc1;
  EQUILIBRATIONREPORT();
  CONCTHEADERWRITE();
  // While the calculator's course is on show it starts again from that course's mixture.
  const bool shown = COMMON_UNCLASSIFIED::CONCTREADY != 0 && courseStart;
  // Course closes the report unit at its end, so anything meant for that report has to be written
  // before this call.
  Course(1, nPoints, pc0, pc1, shown ? *courseStart : LoadingMixture(1));
  return true;
}

}  // namespace EQUILIBRATEMODULE
