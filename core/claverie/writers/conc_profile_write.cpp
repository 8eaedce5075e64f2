// The concentration profile file writer.
#include "core/claverie/writers/conc_profile_write.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "core/claverie/writers/simulated_output_files.h"
#include "core/data/records/claverie_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_records.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/calculator_data.h"
#include "core/kinetics/conc_units.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

// Builds the text table of concentration against radius for one run and writes it to a file
// numbered by scan. CONCPROFILEWRITE holds the output lock while ConcProfileText puts together the
// description, model line, column headings and rows from the shared simulation records. The
// headings and the rows both take the plain species first and then each self-association, an order
// that must stay the same in both, and one set of unit factors scales all concentrations.
struct Units {
  std::string label;
  std::vector<double> scale;  // per species, from 1
};

// The conc(r) output's unit, fixed by the kinetic calculator's unit rule.
// The rule works on the calculator's unit tables, so they are taken under
// their guard and given back as they were: the calculator's last results
// keep their unit.
Units UnitsOf(bool velocity) {
  using namespace EQUILIBRATEMODULE;
  std::lock_guard lock(CalculatorDataMutex());
  const auto label = CONCUNITLABEL;
  const auto factors = CONCUNITFACTOR;
  // The second argument is 0 for a velocity run and 1 for equilibrium, the reverse of the velocity
  // flag.
  CONCUNITSSET(1, velocity ? 0 : 1, DATAXFERCONTROL::XF_OPARCONCR.TYPE);
  Units units{CONCUNITLABEL.trimmed(), std::vector<double>(kMaxSpecies + 1, 0.0)};
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) units.scale[static_cast<size_t>(s)] = CONCUNITFACTOR(s);
  CONCUNITLABEL = label;
  CONCUNITFACTOR = factors;
  return units;
}

// Pads on the left, so "abc" at width 5 becomes two blanks and "abc"; longer text loses its end,
// which keeps the columns aligned.
std::string RightAligned(std::string text, size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

// The 24 characters match the width of the headings, including 20 for the number plus "-mer".
std::string Value(double x) { return FortranWrite("(ES24.16E3)", x); }

// Species that stand for a self-association are left out, because their total and n-mers get
// columns of their own.
std::vector<int32_t> PlainSpecies() {
  std::vector<int32_t> plain;
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    bool associating = false;
    for (int32_t k = 1; k <= SELFASSOCINFO::NSELFASSN; ++k) associating |= SELFASSOCINFO::SELFASSNSPECIES(k) == s;
    if (!associating) plain.push_back(s);
  }
  return plain;
}

std::string HeaderLine(const std::vector<int32_t>& plain, const Units& units) {
  std::string line = "   r,_cm  ";
  for (const int32_t s : plain) {
    line += RightAligned(COMMON_SPECIES::SPECIESNAME(s).trimmed() + "(" + units.label + "),_", 24);
  }
  line.resize(TrailingBlanksTrimmed(line).size());
  for (int32_t k = 1; k <= SELFASSOCINFO::NSELFASSN; ++k) {
    const int32_t s = SELFASSOCINFO::SELFASSNSPECIES(k);
    line += RightAligned(COMMON_SPECIES::SPECIESNAME(s).trimmed() + "(" + units.label + "_tot),_", 24);
    for (int32_t n = 1; n <= SELFASSOCINFO::MAXNMERS(k); ++n) line += RightAligned(std::to_string(n), 20) + "-mer";
  }
  line.resize(TrailingBlanksTrimmed(line).size());
  return line;
}

// The self-association columns of grid point i: the total, then n-mers 1..N.
void SelfAssociationValues(std::string& row, bool velocity, int32_t i, int32_t run, const Units& units) {
  for (int32_t k = 1; k <= SELFASSOCINFO::NSELFASSN; ++k) {
    const int32_t s = SELFASSOCINFO::SELFASSNSPECIES(k);
    const int32_t r = SELFASSOCINFO::SELFASSNRXN(k);
    const int32_t N = std::clamp(SELFASSOCINFO::MAXNMERS(k), 0, kMaxNmers);
    const double scale = units.scale[static_cast<size_t>(s)];
    const double K = velocity ? KINETICS::KEQ(r) / COMMON_SPECIES::MOLARMASS(s) : KINETICS::KEQ(r);
    const double c = CLAVERIEINFO::CM(i, s, run);
    // In a velocity run CM holds the total, so the monomer has to be solved for; at equilibrium CM
    // is taken as the monomer itself.
    const double c1 = velocity ? SelfAssociationMonomer(c, K, N) : c;
    const double x = K * c1;
    std::vector<double> nmer(static_cast<size_t>(N));
    double total = 0.0;
    double term = c1;
    for (int32_t n = 1; n <= N; ++n) {
      // The term for n is K^(n−1)·c1^n. With c1 = 1, K = 0.5 and N = 3 the n-mers are 1, 0.5 and
      // 0.25, and the total is 1 + 2·0.5 + 3·0.25 = 2.75.
      nmer[static_cast<size_t>(n - 1)] = term;
      total += n * term;
      term *= x;
    }
    row += Value(total * scale);
    for (const double v : nmer) row += Value(v * scale);
  }
}

// Rows of the grid of species g: every FREQ-th point of the conc(r) window.
void Rows(std::string& out, bool velocity, int32_t run, int32_t g, const std::vector<int32_t>& plain,
          const Units& units) {
  const OUTPUTSWITCHTYPE& o = DATAXFERCONTROL::XF_OPARCONCR;
  const int32_t nRadii = CLAVERIEINFO::NRADII;
  const auto radius = [&](int32_t i) { return OBJECTIVE::SIMRADIUS(i, g, run); };
  int32_t i0 = 1;
  while (i0 <= nRadii && radius(i0) < o.R0) ++i0;
  // A window that starts beyond the last radius gives no rows.
  if (i0 > nRadii) return;
  // An unset end (NO_VALUE: an emptied or untouched end box) is the grid's
  // end, as an unset start, below every radius, is its beginning.
  const bool openEnd = o.R1 == NO_VALUE;
  // Stops at the first radius not below R1, or at the grid's end, and that point is included:
  // radii 6.0, 6.1, 6.2 with R1 = 6.15 run to 6.2.
  int32_t i1 = i0;
  while (i1 < nRadii && (openEnd || radius(i1) < o.R1)) ++i1;
  const int32_t freq = std::max(o.FREQ, 1);
  // From 1 to 10 with FREQ 4 this writes points 1, 5 and 9; the end point appears only when the
  // stride meets it.
  for (int32_t i = i0; i <= i1; i += freq) {
    std::string row = FortranWrite("(F10.6)", radius(i));
    for (const int32_t s : plain) row += Value(CLAVERIEINFO::CM(i, s, run) * units.scale[static_cast<size_t>(s)]);
    SelfAssociationValues(row, velocity, i, run, units);
    row.resize(TrailingBlanksTrimmed(row).size());
    out += row + "\n";
  }
}

}  // namespace

double SelfAssociationMonomer(double total, double K, int32_t maxNmers) {
  // The negated comparisons also catch NaN. Without association, or with monomers only, the total
  // is the monomer.
  if (!(total > 0.0) || !(K > 0.0) || maxNmers <= 1) return total;
  // Σ n·K^(n−1)·c^n − total is increasing and convex in c ≥ 0: Newton from the
  // infinite series' root (which lies below) overshoots once, then descends.
  const double y = 2.0 * K * total;
  // Solves c/(1 − K·c)² = total. For K = 1 and total = 2, y is 4 and c = (5 − 3)/4 = 0.5, and
  // indeed 0.5/0.25 = 2.
  double c = (1.0 + y - std::sqrt(1.0 + 2.0 * y)) / (K * y);
  // For a very small y the subtraction can cancel to 0; the total, an upper bound of the root,
  // then serves as the start.
  if (!(c > 0.0) || !std::isfinite(c)) c = total;
  for (int iteration = 0; iteration < 100; ++iteration) {
    double f = 0.0, df = 0.0;
    double power = 1.0;  // (K·c)^(n−1)
    for (int32_t n = 1; n <= maxNmers; ++n) {
      f += n * power * c;
      df += static_cast<double>(n) * n * power;
      power *= K * c;
    }
    f -= total;
    const double next = c - f / df;
    // A step to zero, below it or to NaN is replaced by halving c, which keeps the iterate
    // positive and uses up one of the 100 iterations.
    if (!(next > 0.0)) {
      c /= 2.0;
      continue;
    }
    if (std::abs(next - c) <= 1e-15 * c) return next;
    c = next;
  }
  // Reached only when the tolerance was not met in 100 iterations; the latest estimate is
  // returned.
  return c;
}

std::string ConcProfileText(bool velocity, int32_t run, double time) {
  std::string out;
  const std::string description(SIMULATEDOUTPUT::SIMDESCRIPTION.view());
  out += description.find_first_not_of(' ') == std::string::npos ? std::string("(Put your description here)")
                                                                 : description;
  out += "\n";
  const std::string model = "Model: " + std::string(MODELINFO::MODEL.MODELNAME.view()) + "     ";
  // The sign of time alone picks the wording: any negative time is labelled as equilibrium,
  // whatever the velocity flag says.
  out += time >= 0.0 ? model + "Time = " + FortranWrite("(F12.4)", time) + " sec" : model + "Equilibrium";
  out += "\n\n";
  const Units units = UnitsOf(velocity);
  const std::vector<int32_t> plain = PlainSpecies();
  out += HeaderLine(plain, units) + "\n";
  if (CLAVERIEINFO::VARIABLEGRID == 0) {
    Rows(out, velocity, run, 1, plain, units);
    return out;
  }
  // Each species has its own radii here, so each grid gets its own section; the lower bound of 1
  // keeps one section when there are no species.
  for (int32_t g = 1; g <= std::max(COMMON_SPECIES::NSPECIES, 1); ++g) {
    out += "Species " + std::to_string(g) + "\n";
    Rows(out, velocity, run, g, plain, units);
  }
  return out;
}

}  // namespace brunvel

void CONCPROFILEWRITE(const int32_t& velocityFlag, const int32_t& run, const int32_t& scan, const double& time) {
  using namespace brunvel;
  // Taken before the text is built and held until the file is written.
  std::lock_guard lock(SimulatedOutputLock());
  char number[16];
  // Scan 7 gives "_00007.TXT". Numbers above 99999 simply widen, and the 16 bytes hold ten digits
  // with the terminator.
  std::snprintf(number, sizeof number, "_%05d.TXT", static_cast<int>(scan));
  const std::string name = OUTPUTNAMES::OUTPUTSTEM.trimmed() + number;
  SimOutputFileWrite(SimOutputPath(name, run), ConcProfileText(velocityFlag != 0, run, time));
}
