// The reaction calculator: equilibration of a run's loading mixture in
// growing time steps with step control and integrator recovery.
#include "core/kinetics/reaction_calc.h"

#include <array>
#include <climits>
#include <cmath>
#include <mutex>
#include <string>

#include "core/chemistry/equilibrium_slot.h"
#include "core/chemistry/reaction_quotients.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/calculator_data.h"
#include "core/kinetics/conc_t.h"
#include "core/kinetics/conc_units.h"
#include "core/kinetics/equilibration_report.h"
#include "core/kinetics/kinetic_status.h"
#include "core/kinetics/kinetic_step.h"

namespace EQUILIBRATEMODULE {

namespace {

using brunvel::FortranWrite;
using COMMON_CONCENTRATIONL::CONCINIT;
using COMMON_CONCENTRATIONL::CONCLOAD;

// Brings the loading mixture of one run to equilibrium by taking one time step after another at a
// single point. REACTIONCALC copies CONCLOAD to CONCINIT, fixes the limits and enters the loop,
// which integrates a trial in KINCALCCONC, recovers from integrator failures, rejects changes that
// are too large and only then copies the trial back. During the loop CONCINIT therefore holds the
// last accepted step, whatever ends it. Report rows, the step test and the stored course share the
// unit factors, which must be set before the loop starts.
constexpr int32_t kCalculatorColumn = 1;  // KINTERRORCOUNT column of callers 100..199
constexpr double kShortestStep = 1e-16;   // s: below it no step is rejected
// Tested before the step is lengthened, so the last lengthening can carry dt past this value;
// after that dt stays as it is.
constexpr double kLongestStep = 16770000.0;
constexpr double kDeltaFloor = 0.0001;  // output unit: judges a species that started at 0
constexpr double kWidenedTime = 0.008;  // s: the step of a widened two-point course
// The calculator's first course when the control data set none: the whole
// time to rest, in as many points as a plotted range may ask for at most
// once a tenth, a smooth curve on the logarithmic grid.
constexpr int32_t kUnsetCoursePoints = 1000;
constexpr float kUnsetCourseEnd = 100.0f;  // percent of the time to rest
constexpr const char* kErrorClassNames[3] = {"Step size smaller than minimum", "Too many steps",
                                             "Invalid solution for indefinite self-assoc"};

// Has a meaning only when Loop returns true. After a stop request Loop returns false and leaves
// the value at StepLimit, although the limit was not reached.
enum class LoopEnd { Equilibrium, StepLimit, NotFinite };

void Line(const std::string& text) { UNITTABLE::UnitWrite(kReportUnit, text); }

// The recovery values of one time step, taken afresh from the KINETICS record.
struct Recovery {
  KINETICSTEPMODULE::KineticIntegratorLimits limits;
  int32_t halvingsLeft = 0;
  int32_t doublingsLeft = 0;
  // Error counts of the three classes at the start of the step. A count above its entry means a
  // failure that no retry has taken over yet. Class 3 has no recovery, so its entry serves only
  // the closing error report.
  std::array<int32_t, 3> snapshot{};
  bool adjusted = false;  // an attempt runs with limits in place of the record's

  static Recovery Take() {
    const auto& akin = KINETICS::AKIN;
    Recovery r;
    r.limits.minStep = akin.MINKINTSTEP;
    // The casts keep the low 32 bits of the record's value, since the integrator limit is an
    // int32_t.
    r.limits.maxSteps = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(akin.MAXKINTSTEPS)));
    r.halvingsLeft = akin.STEPSIZEHALVED;
    r.doublingsLeft = akin.NUMSTEPSDOUBLED;
    for (int32_t e = 1; e <= 3; ++e)
      r.snapshot[static_cast<size_t>(e - 1)] = KINETICSTEPMODULE::KineticErrorCountOf(e, kCalculatorColumn);
    return r;
  }
};

// One equilibration: the settings fixed at set-up and the state of the loop.
struct Equilibration {
  int32_t run = 1;
  int32_t n = 0;
  bool calculator = false;
  bool writing = false;
  bool trace = false;  // trace lines (developer option 1) go to the report too
  // Counts accepted time steps; attempts repeated after a recovery or a rejection do not use it
  // up.
  int32_t stepLimit = 100;
  // Equilibrium is reached when the largest fractional change of an accepted step is not above
  // this.
  double deltaMin = 0.0;
  // A step with a larger fractional change is repeated with a shorter dt. The default 1e30 in
  // effect switches this rejection off.
  double deltaMax = 1e30;
  double dt = 1.0;
  double t = 0.0;
  int32_t step = 1;
  double maxDelta = 0.0;
  int32_t maxSpecies = 0;
  int32_t status = kReactionCalcOk;
  Recovery recovery;

  void TraceLine(const std::string& text) const {
    if (writing && trace) Line(text);
  }

  // Writes the accepted state at time t, not the trial, converted by the unit factors. StepStart
  // calls it before a step is tried, so the state after the last step appears only through
  // Closing.
  void RowWrite() const {
    std::string row = FortranWrite("(ES23.16)", t);
    for (int32_t s = 1; s <= n; ++s) row += FortranWrite("(ES23.16)", CONCINIT(s, run) * CONCUNITFACTOR(s));
    Line(row);
  }

  // Integrates one trial over dt and returns the integrator's flag, which Loop takes as
  // equilibrium when it is 1. The slab begins at row 0 of KINCALCCONC and spans two rows, and the
  // result is read back from row 1. The caller number 100 + run selects the error column that
  // Recovered watches, so run must stay below 100. The local error count is dropped, because
  // Recovered needs the counts by class.
  int32_t KineticsStep() {
    int32_t flag = 0;
    int32_t errors = 0;
    const int32_t promote = 1;
    const int32_t caller = 100 + run;
    const int32_t points = 1;
    const KINETICSTEPMODULE::KineticSlab slab{&KINCALCCONC(0, 1), 2};
    KINETICSTEPMODULE::KINETICSTEP(run, dt, slab, KINCALCTOTAL, points, KINETICS::AKIN.INITIALEQUILKINMETH, caller,
                                   flag, KINCALCOUT, errors, &promote, recovery.adjusted ? &recovery.limits : nullptr);
    return flag;
  }

  // Step 16: true when the attempt is to be repeated after a recovery.
  bool Recovered() {
    using KINETICSTEPMODULE::KineticErrorCountOf;
    // The integrator reports a failure by raising a counter, so a count above the snapshot means
    // that this attempt met the smallest step. Halving that step lets the repeat go finer: with
    // two halvings allowed, 1e-10 goes to 5e-11 and then to 2.5e-11.
    if (KineticErrorCountOf(1, kCalculatorColumn) > recovery.snapshot[0]) {
      if (recovery.halvingsLeft > 0) {
        --recovery.halvingsLeft;
        recovery.limits.minStep *= 0.5;
        recovery.adjusted = true;
        TraceLine(FortranWrite("('Decreasing min step size to ',ES23.16,' (',I0,' decreases left)')",
                               recovery.limits.minStep, recovery.halvingsLeft));
        // Marks one failure as dealt with. Without this the repeat would look failed again even if
        // it raised no new error.
        ++recovery.snapshot[0];
        return true;
      }
      if (writing)
        Line(FortranWrite("('Exceeded minimum time step during kinetic integration, now ',ES16.7)",
                          recovery.limits.minStep));
      // Returning false does not end the loop: the trial is still tested and may be accepted. The
      // status is kept through later steps, so the caller learns of the failure even if
      // equilibrium follows.
      status = kReactionCalcMinStepExceeded;
      return false;
    }
    if (KineticErrorCountOf(2, kCalculatorColumn) > recovery.snapshot[1]) {
      // Held in 64 bits so that the doubling below cannot overflow before it is capped: 1500000000
      // doubles to 3000000000 and is then cut to 2147483647.
      const int64_t limit = recovery.limits.maxSteps;
      if (recovery.doublingsLeft > 0) {
        --recovery.doublingsLeft;
        // The shorter time step is kept for the steps that follow, unlike the raised limit, which
        // the next StepStart resets to the record's value.
        dt = ROUNDTWOSIG(dt, 0.75);
        recovery.adjusted = true;
        // At the int32_t ceiling only the shorter time step can help; such a retry still uses up
        // one of the allowed doublings, which keeps the number of repeats finite.
        if (limit == INT32_MAX) {
          TraceLine(
              FortranWrite("('Max steps ',I0,' cannot be increased further; ',' decreasing time step to ',"
                           "ES23.16,' sec')",
                           limit, dt));
        } else {
          recovery.limits.maxSteps = std::min<int64_t>(2 * limit, INT32_MAX);
          TraceLine(
              FortranWrite("('Increasing max steps to ',I0,' (',I0,' increases left)',"
                           "' and decreasing time step to ',ES23.16,' sec')",
                           recovery.limits.maxSteps, recovery.doublingsLeft, dt));
        }
        ++recovery.snapshot[1];
        return true;
      }
      if (writing)
        Line(FortranWrite("('Exceeded max steps during kinetic integration, now ',I0)", recovery.limits.maxSteps));
      status = kReactionCalcStepLimitExceeded;
    }
    return false;
  }

  // Step 17: true when the step changed a species too much and was shortened.
  bool Rejected() {
    // Cleared for each attempt, as a rejected one leaves the maximum of only the species looked at
    // before the return.
    maxDelta = 0.0;
    for (int32_t s = 1; s <= n; ++s) {
      const double before = KINCALCPREV(s);
      const double after = KINCALCCONC(1, s);
      // The change is relative to the value at the start of the step: 2.0 to 1.9 gives 0.05. A
      // species starting at 0 has no relative change, so its new amount in output units is divided
      // by the floor: 0.0002 gives 2. The result for such a species therefore depends on the
      // chosen unit.
      const double delta =
          before > 0.0 ? std::fabs((after - before) / before) : std::fabs(after * CONCUNITFACTOR(s) / kDeltaFloor);
      // The test on dt ends the shortening: once dt is down to the shortest step, even a large
      // change is accepted, so Loop cannot repeat the same step for ever.
      if (delta > deltaMax && dt > kShortestStep) {
        dt = ROUNDTWOSIG(dt, 0.6);
        TraceLine(
            FortranWrite("('Species ',I0,' conc chg from ',ES16.7,' g/L to ',ES16.7,' too large (delta = ',"
                         "ES16.7,');',' reduce step size to ',ES16.7,' sec')",
                         s, before, after, delta, dt));
        return true;
      }
      if (delta > maxDelta) {
        maxDelta = delta;
        maxSpecies = s;
      }
    }
    return false;
  }

  // Runs once per time step, before the first attempt, so repeats add neither report rows nor
  // course points. Taking the recovery values afresh restores the full number of halvings and
  // doublings and drops limits adjusted in the step before.
  void StepStart() {
    recovery = Recovery::Take();
    if (writing) RowWrite();
    // The point goes in at CONCTCOUNT + 1, hence the strict comparisons with both array sizes.
    // When the course is full or not allocated the point is skipped and the equilibration goes on.
    if (calculator && CONCTCOUNT < kMaxCourseStored && CONCTIMES.allocated() && CONCVALUES.allocated() &&
        CONCTCOUNT < CONCTIMES.size() && CONCTCOUNT < CONCVALUES.extent(1) && n <= CONCVALUES.extent(2)) {
      ++CONCTCOUNT;
      CONCTIMES(CONCTCOUNT) = t;
      for (int32_t s = 1; s <= n; ++s) CONCVALUES(CONCTCOUNT, s) = CONCINIT(s, run) * CONCUNITFACTOR(s);
    }
    // Kept for the whole step, so that Rejected compares every attempt with the same starting
    // values.
    for (int32_t s = 1; s <= n; ++s) KINCALCPREV(s) = CONCINIT(s, run);
    std::string status2 = FortranWrite("(F15.1)", t);
    for (int32_t s = 1; s <= n; ++s) status2 += FortranWrite("(E11.4)", CONCINIT(s, run) * CONCUNITFACTOR(s));
    FITSTATUS::FITSTATUSLINE(2, status2, false);
  }

  // Steps 12-18; returns false when a stop was requested.
  bool Loop(LoopEnd& end) {
    end = LoopEnd::StepLimit;
    while (step <= stepLimit) {
      StepStart();
      int32_t flag = 0;
      for (;;) {
        // Both rows are refilled before each attempt, because a failed or rejected one has left
        // its own values in the trial row.
        for (int32_t s = 1; s <= n; ++s) KINCALCCONC(0, s) = KINCALCCONC(1, s) = CONCINIT(s, run);
        flag = KineticsStep();
        // Checked before the trial is used, so a stop leaves CONCINIT at the last accepted step.
        if (COMMON_UNCLASSIFIED::STOPWANTED != 0) return false;
        // A reported equilibrium takes precedence over errors counted on the way, so nothing is
        // repeated when flag is 1.
        if (flag != 1 && Recovered()) continue;
        bool finite = true;
        for (int32_t s = 1; s <= n; ++s) finite = finite && std::isfinite(KINCALCCONC(1, s));
        if (!finite) {  // never taken for equilibrium; CONCINIT keeps the last accepted step
          status = kReactionCalcNotFinite;
          end = LoopEnd::NotFinite;
          return true;
        }
        if (flag == 1) break;
        // Rejected has already shortened dt, so the next pass integrates the same interval start
        // over a shorter time.
        if (!Rejected()) break;
      }
      // The integrator itself found equilibrium: its values are taken over without advancing t,
      // and the change is reported as 0.
      if (flag == 1) {
        for (int32_t s = 1; s <= n; ++s) CONCINIT(s, run) = KINCALCCONC(1, s);
        maxDelta = 0.0;
        end = LoopEnd::Equilibrium;
        return true;
      }
      TraceLine(FortranWrite("('deltaMin (species ',I0,') = ',ES16.7)", maxSpecies, maxDelta));
      // Advances by the step just integrated, so this must come before dt is lengthened below.
      t += dt;
      for (int32_t s = 1; s <= n; ++s) CONCINIT(s, run) = KINCALCCONC(1, s);
      // Compares the accepted step's change with deltaMin; as steps grow, a small change over a
      // long dt is the stronger sign of rest.
      if (maxDelta <= deltaMin) {
        end = LoopEnd::Equilibrium;
        return true;
      }
      if (dt < kLongestStep) {
        dt = ROUNDTWOSIG(dt, 2.0);
        TraceLine(FortranWrite("('Time step changed to ',ES16.7)", dt));
      } else {
        TraceLine(FortranWrite("('Time step at limit; remains ',ES16.7)", dt));
      }
      ++step;
    }
    return true;
  }

  // The question after an equilibration that did not end at equilibrium,
  // naming what ended it.
  void Warn(LoopEnd end) const {
    const std::string what =
        end == LoopEnd::NotFinite
            ? FortranWrite("('WARNING: The kinetic integration gave a concentration that is not a number after ',"
                           "G16.8,' sec; equilibrium was not reached')",
                           t) +
                  "\n\nThe concentrations of the last good time step are kept."
            : FortranWrite(
                  "('WARNING: Max steps = ',I0,' taken, but equilibrium was not reached by ',"
                  "G16.8,' sec')",
                  stepLimit, t) +
                  "\n\n" +
                  FortranWrite("(A,E13.6)", "Last time step's max fractional concentration change = ", maxDelta);
    const std::string text = what + "\n\nExpect incorrect results. Do you want to continue?";
    const brunvel::PromptRequest request{text, "Problem with initial equilibration", brunvel::PromptButtons::YesNo,
                                         brunvel::PromptIcon::Warning, 1};
    // Only an explicit No requests the stop. REACTIONCALC still completes the report afterwards
    // and reads STOPWANTED when it decides whether to offer the course.
    if (brunvel::CorePrompt(request) == brunvel::PromptAnswer::No) COMMON_UNCLASSIFIED::STOPWANTED = 1;
  }

  // Finishes an open report, so it must run before the unit is closed. Besides writing, it stores
  // the final concentrations in EQCONCOUT in output units; without a report that store does not
  // happen here.
  void Closing(LoopEnd end) const {
    RowWrite();
    if (end == LoopEnd::Equilibrium) {
      Line(FortranWrite("('Equilibrium has been reached, with max fractional concentration change = ',ES23.16)",
                        maxDelta));
    } else if (end == LoopEnd::StepLimit) {
      Line(FortranWrite(
          "(A,I0,A,ES23.16)", "Max steps = ", stepLimit,
          " taken, but equilibrium was not reached; last time step's max fractional concentration change = ",
          maxDelta));
      Line(
          "Try increasing \"When conc(t)...fractional change of any concentration\" in "
          "Advanced/Kinetics/equilibrium control.");
      Line("This will not affect the accuracy of the solution, just the time between points.");
    } else {
      Line(FortranWrite("('A concentration became a non-number after ',ES23.16,' sec; the concentrations above are "
                        "those of the last good time step')",
                        t));
    }
    std::array<double, brunvel::kMaxReactions> Q{};
    std::array<double, brunvel::kMaxSpecies> molar{};
    for (int32_t s = 1; s <= n; ++s) {
      EQUILIBRIUMSOLVERS::EQCONCOUT(s, run) = CONCINIT(s, run) * CONCUNITFACTOR(s);
      // For example, 2 g/L of a species with molar mass 50000 becomes 0.00004 mol/L.
      molar[static_cast<size_t>(s - 1)] = CONCINIT(s, run) / COMMON_SPECIES::MOLARMASS(s);  // the constants are molar
    }
    EQUILIBRIUMSOLVERS::RXNQUOTIENTS(molar.data(), Q.data());
    Line("");
    Line("Equilibrium constants calculated from final concentrations above:");
    std::string constants;
    for (int32_t r = 1; r <= KINETICS::NRXNS; ++r)
      constants += FortranWrite("(3X,'K(',I0,') = ',ES23.16)", r, Q[static_cast<size_t>(r - 1)]);
    Line(constants);
    ErrorsWrite();
  }

  // Writes nothing when the three counters are zero. The verdict on recovery compares them with
  // the snapshot of the last time step, and the adjusted limits shown belong to that step too;
  // they equal the control values if it needed no adjustment.
  void ErrorsWrite() const {
    std::array<int32_t, 3> counts{};
    bool any = false;
    for (int32_t e = 1; e <= 3; ++e) {
      counts[static_cast<size_t>(e - 1)] = KINETICSTEPMODULE::KineticErrorCountOf(e, kCalculatorColumn);
      any = any || counts[static_cast<size_t>(e - 1)] != 0;
    }
    if (!any) return;
    Line("");
    Line("Errors occurred during kinetic integration:");
    for (size_t e = 0; e < 3; ++e) {
      if (counts[e] == 0) continue;
      Line(FortranWrite("(A,' (',I0,' times)',A)", kErrorClassNames[e], counts[e],
                        counts[e] > recovery.snapshot[e] ? " and could not be recovered from"
                                                         : " but adjusting kinetic integrator parameters succeeded"));
    }
    Line(FortranWrite("('Control file values for kinetic integrator',T63,I12,ES18.5)", KINETICS::AKIN.MAXKINTSTEPS,
                      KINETICS::AKIN.MINKINTSTEP));
    Line(FortranWrite("('Adjusted values (you may want to change control file to these)',T63,I12,ES18.5)",
                      recovery.limits.maxSteps, recovery.limits.minStep));
  }
};

// Step 21 in calculator mode: a course of two points becomes four, so that an
// instantaneous equilibration plots as a step.
void TwoPointCourseWiden(int32_t n) {
  // Any other number of points is left alone, as is a course whose arrays are missing or hold too
  // few species.
  if (CONCTCOUNT != 2 || !CONCTIMES.allocated() || !CONCVALUES.allocated() || CONCVALUES.extent(2) < n) return;
  std::array<double, 2> times{};
  // The two points are copied out first, because point 2 is overwritten with the values of point 1
  // before its own are needed for points 3 and 4.
  brunvel::FixedArray<double, brunvel::Dim1(2), brunvel::Dim1(brunvel::kMaxSpecies)> values;
  for (int32_t k = 1; k <= 2; ++k) {
    times[static_cast<size_t>(k - 1)] = CONCTIMES(k);
    for (int32_t s = 1; s <= n; ++s) values(k, s) = CONCVALUES(k, s);
  }
  if (CONCTIMES.size() < 4 || CONCVALUES.extent(1) < 4) {
    CONCTIMESALLOC(4);
    CONCVALUESALLOC(4, n);
    if (!CONCTIMES.allocated() || !CONCVALUES.allocated()) {
      // With no storage left the count must not promise points that cannot be read.
      CONCTCOUNT = 0;
      return;
    }
  }
  const double widened = times[0] + kWidenedTime;
  // Times 0 and 10 become 0, 0.008, 0.008 and 10, carrying the values of points 1, 1, 2 and 2:
  // flat, a vertical jump, flat again.
  const std::array<double, 4> t = {times[0], widened, widened, times[1]};
  const std::array<int32_t, 4> source = {1, 1, 2, 2};
  for (int32_t k = 1; k <= 4; ++k) {
    CONCTIMES(k) = t[static_cast<size_t>(k - 1)];
    for (int32_t s = 1; s <= n; ++s) CONCVALUES(k, s) = values(source[static_cast<size_t>(k - 1)], s);
  }
  CONCTCOUNT = 4;
}

// A calculator's course is offered for plotting only when `plotCourse`.
void End(int32_t run, int32_t n, bool plotCourse) {
  if (plotCourse) {
    TwoPointCourseWiden(n);
    COMMON_UNCLASSIFIED::CONCTREADY = 1;
  }
  // Remembers the loading mixture even when no course is offered. The returns in REACTIONCALC that
  // bypass End leave the earlier record in place.
  for (int32_t s = 1; s <= n; ++s) COMMON_CONCENTRATIONL::CONCLOADPREV(s, run) = CONCLOAD(s, run);
}

// The calculator turns its g/L starting mixture into mol/L through the
// molar masses: a species without a usable molar mass or starting amount
// is named to the user and nothing is calculated.
bool CalculatorInputUsable(int32_t run, int32_t n) {
  // Stops at the first unusable species. If both its molar mass and its start are unusable, the
  // message names the molar mass. The finite tests are needed because an infinite value would pass
  // the comparisons.
  for (int32_t s = 1; s <= n; ++s) {
    const double mass = COMMON_SPECIES::MOLARMASS(s), start = CONCINIT(s, run);
    const bool massUsable = std::isfinite(mass) && mass > 0.0;
    if (massUsable && std::isfinite(start) && start >= 0.0) continue;
    const std::string name = COMMON_SPECIES::SPECIESNAME(s).trimmed();
    brunvel::CoreMessageShow(
        brunvel::PromptIcon::Error,
        massUsable ? "The starting concentration of " + name + " is not a concentration (" +
                         FortranWrite("(G14.6)", start) + ")."
                   : "The kinetic calculator needs the molar mass of every species, and " + name +
                         " has none.\n\nGive it in the model editor as the value to use when M is omitted.",
        "Kinetic calculator");
    return false;
  }
  return true;
}

// Also true when there are no reactions, since the loop then finds nothing to object to.
bool RateConstantsAllZero() {
  for (int32_t r = 1; r <= KINETICS::NRXNS; ++r)
    if (KINETICS::KF(r) != 0.0 || KINETICS::KR(r) != 0.0) return false;
  return true;
}

}  // namespace

}  // namespace EQUILIBRATEMODULE

void REACTIONCALC(const int32_t& run, const int32_t& produce, const int32_t& units, int32_t& status) {
  using namespace EQUILIBRATEMODULE;
  // Held until return, including while a prompt waits for the user, so another holder of this
  // guard cannot change the calculator data halfway.
  const std::lock_guard guard(CalculatorDataMutex());
  Equilibration q;
  q.run = run;
  q.n = COMMON_SPECIES::NSPECIES;
  q.calculator = FITINFO::KINETICCALCULATOR != 0;
  status = kReactionCalcOk;
  if (!q.calculator) {
    // Outside the calculator only components are loaded; other species start at 0 and are formed
    // by the integration. The calculator keeps its starting amounts for every species.
    for (int32_t s = 1; s <= q.n; ++s)
      if (COMMON_SPECIES::COMPONENTOFSPECIES(s) == 0) CONCLOAD(s, run) = 0.0;
    NCALCLEGENDS = 0;
  } else {
    CalcLegendsSet();
  }
  // Must precede the input check, which reads the starting amounts from CONCINIT.
  for (int32_t s = 1; s <= q.n; ++s) CONCINIT(s, run) = CONCLOAD(s, run);
  if (q.calculator && !CalculatorInputUsable(run, q.n)) {
    status = kReactionCalcInputUnusable;
    return;
  }
  const int32_t model = KINETICS::KINETICANALYTICMODEL(1);
  // Nothing is integrated in these cases: CONCINIT stays equal to the loading mixture and the
  // status is ok.
  if (KINETICS::NOKINETICS != 0 || model == 8 || model == 10 || model == 12) {
    End(run, q.n, q.calculator);
    return;
  }
  q.dt = 1.0;
  CONCUNITFACTORSET(run, 0, units);
  // Outside the calculator only model 0 and odd models get the report. With model 2 and produce =
  // 1 there is none, so the run also keeps the limit of 100 steps without rejection.
  const bool report = produce != 0 && (q.calculator || model == 0 || model % 2 != 0);
  q.trace = FITINFO::DEVELOPEROPTIONS(1) != 0;
  if (report) {
    EQUILIBRATIONREPORT();
    q.stepLimit = 10000;
    q.deltaMax = KINETICS::AKIN.STEPCHGLIMIT;
  } else {
    // Trace output needs the report too, but leaves the step settings as in a run without one.
    if (q.trace) EQUILIBRATIONREPORT();
    q.stepLimit = 100;
    q.deltaMax = 1e30;
  }
  q.deltaMin = KINETICS::AKIN.EQUILMAXCHG;
  q.writing = report || q.trace;
  if (q.writing) {
    if (!q.calculator)
      Line(FortranWrite("('Equilibration parameters: deltaMin = ',ES23.16,'  deltaMax = ',ES23.16,'  maxSteps = ',I0)",
                        q.deltaMin, q.deltaMax, q.stepLimit));
    CONCTHEADERWRITE();
  }
  CONCTNSPECIES = q.n;
  // Summed before the loop changes CONCINIT, for the equilibrium check in the debug output.
  double total = 0.0;
  for (int32_t s = 1; s <= q.n; ++s) total += CONCINIT(s, run);
  // Keeps the index within 1 and 2; a stored slot of 0 reads entry 1.
  const int32_t slot = std::clamp<int32_t>(KINETICS::GROUPMETHSLOT(1), 1, 2);
  // With this method and no non-zero rate constant the loop is skipped and CONCINIT remains the
  // loading mixture. End is not called, so no course is offered.
  if (KINETICS::AKIN.INITIALEQUILKINMETH(slot) == 3 && RateConstantsAllZero()) {
    if (q.writing) UNITTABLE::UNIT_CLOSE(kReportUnit);
    return;
  }
  // Has to be cleared before CONCT and the loop, which both work on the course.
  CONCTCOUNT = 0;
  if (q.calculator) {
    CONCT(run, KINETICS::CONCTNPOINTS > 0 ? KINETICS::CONCTNPOINTS : kUnsetCoursePoints, KINETICS::CONCTPC0,
          KINETICS::CONCTPC1 > 0.0f ? KINETICS::CONCTPC1 : kUnsetCourseEnd);
    q.writing = false;  // CONCT has written the calculator's report and closed it
  }
  q.step = 1;
  q.t = 0.0;
  LoopEnd end = LoopEnd::StepLimit;
  // A stop request closes an open report without a closing section and skips End.
  if (!q.Loop(end)) {
    if (q.writing) UNITTABLE::UNIT_CLOSE(kReportUnit);
    status = q.status;
    return;
  }
  status = q.status;
  if (end != LoopEnd::Equilibrium) q.Warn(end);
  if (q.writing) {
    q.Closing(end);
    UNITTABLE::UNIT_CLOSE(kReportUnit);
  }
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(9) != 0) {
    const int32_t unit = UNITTABLE::DEBUGOUTPUTUNIT(9);
    UNITTABLE::UnitWrite(unit, FortranWrite("('----- Equilibration at start of run ',I0)", run));
    std::array<double, brunvel::kMaxSpecies> molar{};
    for (int32_t s = 1; s <= q.n; ++s)
      molar[static_cast<size_t>(s - 1)] = CONCINIT(s, run) / COMMON_SPECIES::MOLARMASS(s);
    KINETICSTEPMODULE::EQUILIBRIUMCHECK(unit, 0, molar.data(), total);
  }
  // No to the question stops a calculator run as it stops a fit: the course
  // of an equilibration the user gave up on is not plotted.
  End(run, q.n, q.calculator && COMMON_UNCLASSIFIED::STOPWANTED == 0);
}
