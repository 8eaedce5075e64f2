// A small velocity run for the run simulation: the records it reads set for
// one or more ideal, non-reacting species on one uniform grid, runs 1..4 alike,
// fixed or growing steps, no outputs. Every test starts from the same state.
#pragma once

#include <cmath>
#include <vector>

#include "core/claverie/base_conc_adjust.h"
#include "core/data/records/claverie_progress.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/simulation_error.h"
#include "core/data/records/species_records.h"

namespace brunvel::testing {

// Describes the runs a ClaverieWorld sets up. The defaults put 121 points over 1.2 cm, a spacing
// of 0.01 cm, so a test only names what it changes. At least two points are needed, because the
// spacing divides by points - 1.
struct ClaverieRunSpec {
  int32_t points = 121;
  double rm = 6.0, rb = 7.2;   // cm
  double s = 5e-13, D = 1e-6;  // s, cm²/s
  double omegaSq = 1.7546e7;   // (rad/s)², about 40,000 rpm
  double c0 = 1.0;             // g/L
  int32_t species = 1;
  std::vector<double> scanTimes{600.0};  // s
  double dt0 = 10.0;                     // first step, s
  double growth = 1.0;                   // DTCHANGE0 and DTCHANGE1
  double concChange = 1e30;              // CONCCHANGE: by default no change holds a step
  int32_t runs = 1;
};

// Writes the spec into the global records that the simulation reads, so the state is not held by
// the object: building a second world replaces the first. A test must change switches or records
// after constructing the world, since the constructor resets them.
class ClaverieWorld {
 public:
  explicit ClaverieWorld(const ClaverieRunSpec& spec) : spec_(spec) {
    const int32_t n = spec.points;
    const int32_t nScans = static_cast<int32_t>(spec.scanTimes.size());
    CLAVERIEINFO::NRADII = n;
    COMMON_SPECIES::NSPECIES = spec.species;
    // Resets entries well beyond the species in use, so that a value set by an earlier test with
    // more species cannot linger.
    for (int32_t k = 1; k <= 96; ++k) {
      COMMON_SPECIES::SED0(k) = spec.s;
      COMMON_SPECIES::SCONCDEPENDENTUSED(k) = COMMON_SPECIES::DCONCDEPENDENTUSED(k) = 0;
      SELFASSOCINFO::SPECIESSELFASSN(k) = 0;
      BASECONCADJUSTMODULE::BASEADJLASTN(k) = 0;
      BASECONCADJUSTMODULE::BASEADJFRACTION(k) = 0.05;
      BASECONCADJUSTMODULE::BASEADJUSEMAX(k) = BASECONCADJUSTMODULE::BASEADJUSEMIN(k) = 0;
      BASECONCADJUSTMODULE::BASEADJSMOOTH(k) = BASECONCADJUSTMODULE::BASEADJFITPOLY(k) = 0;
      BASECONCADJUSTMODULE::BASEADJFITEXP(k) = 0;
    }
    COMMON_SPECIES::COMPRESSIBILITYUSED = COMMON_SPECIES::PRESSUREVISCOSITYUSED = 0;
    COMMON_SPECIES::DISOFORCED = 0.0;
    SELFASSOCINFO::NSELFASSN = 0;
    KINETICS::NOKINETICS = 1;
    KINETICS::KINETICANALYTICMODEL(1) = 0;
    FITINFO::DEVELOPEROPTIONS.fill(0);
    FITINFO::GNLOG = 0;
    FITINFO::SIMULATION = 0;
    RUNINFO::ISMULTIWL.fill(0);
    FITINFO::SIMULATIONWRITESSCANS = FITINFO::SIMULATIONWRITESABR = 0;
    FITINFO::EQUILIBRIUMFIT = 0;
    // The first step is passed through the fit settings here, while the growth and the change
    // limits below go to the simulation's own records.
    FITINFO::CLAVDTINITIAL = spec.dt0;
    CLAVERIEINFO::DEBUGOUTPUTENABLED.fill(0);
    CLAVERIEINFO::CLAVMSGSHOWN.fill(0);
    CLAVERIEINFO::VARIABLEGRID = CLAVERIEINFO::CRANKNICOLSON = CLAVERIEINFO::FAXENSOLUTION = 0;
    RUNINFO::SBSTART.fill(0);
    CLAVERIEINFO::CONCCHANGE = spec.concChange;
    CLAVERIEINFO::CONCFRACLIMIT = 0.01;
    CLAVERIEINFO::DTCHANGE0 = CLAVERIEINFO::DTCHANGE1 = spec.growth;
    CLAVERIEINFO::NTIMESTEPTRIES = 5;
    CLAVERIEINFO::NEGATIVECONTINUE = 0;
    CLAVERIEINFO::NCONCCHECK0 = 1;
    CLAVERIEINFO::NCONCCHECK1 = 5;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    OBJECTIVE::SIMPAUSE = -1;
    SCANDATA::DCDTINMIN.COUNT = 0;
    DATAXFERCONTROL::XF_OPARCONCR.PRODUCE = 0;

    // The arrays are released first because an earlier test may have allocated them with other
    // sizes.
    OBJECTIVE::SIMRADIUS.deallocate();
    OBJECTIVE::SIMRADIUS.allocate(n, spec.species, spec.runs);
    SCANDATA::SIM.deallocate();
    SCANDATA::SIM.allocate(n, 1, nScans, spec.runs);
    COMMON_SPECIES::EXTCOEFF.deallocate();
    COMMON_SPECIES::EXTCOEFF.allocate(spec.species, 1, spec.runs);
    // With one wavelength and extinction coefficients of 1, the coefficients do not scale the
    // species' concentrations.
    COMMON_SPECIES::EXTCOEFF.fill(1.0);
    const double h = (spec.rb - spec.rm) / (n - 1);
    for (int32_t run = 1; run <= spec.runs; ++run) {
      RUNINFO::RM(run) = spec.rm;
      RUNINFO::RB(run) = spec.rb;
      RUNINFO::OMEGASQ(run) = spec.omegaSq;
      // Converts the angular speed to turns per minute: the root of 1.7546e7 is about 4189 rad/s,
      // and times 60 / 2π that is about 40,000.
      RUNINFO::RPM(run) = std::sqrt(spec.omegaSq) * 60.0 / (2.0 * M_PI);
      RUNINFO::TAVG(run) = 293.15;
      RUNINFO::NWAVELENGTHS(run) = 1;
      RUNINFO::NSCANS(run) = nScans;
      CLAVERIEINFO::NSPACINGS(run) = 1;
      // One spacing covers the whole grid: its interval runs from point 1 to point n with the step
      // DR(1, run).
      CLAVERIEINFO::KCHG(0, run) = 1;
      CLAVERIEINFO::KCHG(1, run) = n;
      CLAVERIEINFO::DR(1, run) = h;
      for (int32_t s = 1; s <= nScans; ++s) COMMON_UNCLASSIFIED::SCANTIME(s, run) = spec.scanTimes[s - 1];
      // Fills the radii of species 1 alone, which the common grid uses while VARIABLEGRID is 0. A
      // test that gives species their own grids has to fill the other columns itself.
      for (int32_t i = 1; i <= n; ++i) OBJECTIVE::SIMRADIUS(i, 1, run) = spec.rm + (i - 1) * h;
      // Each species is loaded with c0, so the total is c0 times their number.
      COMMON_CONCENTRATIONL::CTOT(run) = spec.c0 * spec.species;
      for (int32_t k = 1; k <= spec.species; ++k) {
        COMMON_SPECIES::DIFF0(k, run) = spec.D;
        COMMON_CONCENTRATIONL::CONCLOAD(k, run) = spec.c0;
      }
      OBJECTIVE::RunSimStats(run).STEPS = 0;
    }
    // Must come last, after the spec's values are in place, so that a new world can be simulated
    // at once.
    load();
  }

  // Loads every run uniformly again (a simulation leaves its last scan in CONC).
  void load() const {
    // Resets CONC and nothing else. Switches, step counts and dump marks keep what the previous
    // simulation or the test left in them.
    for (int32_t run = 1; run <= spec_.runs; ++run) {
      for (int32_t k = 1; k <= spec_.species; ++k) {
        for (int32_t i = 1; i <= spec_.points; ++i) COMMON_CONCENTRATIONL::CONC(i, k, run) = spec_.c0;
      }
    }
  }

  // Simulates run `run` as the objective would.
  void simulate(int32_t run = 1) const;

  double radius(int32_t i) const { return OBJECTIVE::SIMRADIUS(i, 1, 1); }
  // Reads CM, which the world does not fill, and not the CONC that load() writes, so it is meant
  // for use after simulate().
  double conc(int32_t i, int32_t run = 1, int32_t species = 1) const { return CLAVERIEINFO::CM(i, species, run); }

  // ∫ r·c dr of the piecewise-linear profile of species `species` (exact per element).
  double amount(int32_t run = 1, int32_t species = 1) const {
    double total = 0.0;
    for (int32_t i = 1; i < spec_.points; ++i) {
      const double r = radius(i), h = radius(i + 1) - r;
      // Integrates r times a linear c exactly over one element. For c = 1 the weights add up to h
      // · (r + h/2), so the default grid gives (7.2² - 6²)/2 = 7.92. The radii come from run 1,
      // which works for any run because the runs share one grid.
      total += h * (conc(i, run, species) * (r / 2.0 + h / 6.0) + conc(i + 1, run, species) * (r / 2.0 + h / 3.0));
    }
    return total;
  }

  // The radius where the profile first rises through plateau/2, from the meniscus side.
  double halfRadius(double plateau, int32_t run = 1) const {
    for (int32_t i = 1; i < spec_.points; ++i) {
      const double a = conc(i, run) - plateau / 2.0, b = conc(i + 1, run) - plateau / 2.0;
      // Interpolates linearly between the two points. With a = -0.1 and b = 0.3 the radius lies a
      // quarter of the way into the element. The condition makes b - a positive, so the division
      // cannot fail.
      if (a <= 0.0 && b > 0.0) return radius(i) + (radius(i + 1) - radius(i)) * (-a) / (b - a);
    }
    // A profile that never rises through half the plateau gives NaN, which fails any near or
    // less-than check on the result.
    return NAN;
  }

  const ClaverieRunSpec& spec() const { return spec_; }

 private:
  // Held by value, so a temporary spec can be passed to the constructor and later changes to the
  // caller's spec have no effect here.
  ClaverieRunSpec spec_;
};

}  // namespace brunvel::testing
