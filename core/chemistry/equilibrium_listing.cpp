// The equilibrium calculation's debug listing and status-table rows; vectors
// are listed in ES25.16, status values in ES15.8.
#include "core/chemistry/equilibrium_listing.h"

#include <string>

#include "core/chemistry/equilibrium_tables.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

// The tag follows the letter directly, so trace tag 3 and the text " F:" give the line "t3 F:".
void Line(const EquilibriumSlot& slot, std::string_view text) {
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(1), brunvel::FortranWrite("('t',I0,A)", slot.traceTag, text));
}

void Untagged(std::string_view text) { UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(1), text); }

// No separator is added between values. An ES25.16 number fills at most 23 of its 25 columns, so
// blanks keep neighbours apart.
std::string Vector(std::string label, const double* v, int32_t count) {
  for (int32_t i = 0; i < count; ++i) label += brunvel::FortranWrite("(ES25.16)", v[i]);
  return label;
}

// Each value brings its own leading tab, so the result can be appended straight to a row label,
// and a count of 0 adds nothing.
std::string StatusValues(const double* v, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) text += "\t" + brunvel::FortranWrite("(ES15.8)", v[i]);
  return text;
}

// The quotient of reaction j over the model's stoichiometry (reaction, species):
// a reactant at exactly zero is left out.
double ReactionQuotient(const EquilibriumSlot& slot, int32_t j) {
  // Starts from the empty product. For A + B = AB at concentrations 2, 4 and 16 the steps are 1/2
  // = 0.5, 0.5/4 = 0.125 and 0.125·16 = 2.
  double q = 1.0;
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    const int32_t nu = MODELINFO::MODEL.STOICH(j, s);
    const double c = slot.Out(s);
    // Skipping a reactant at zero avoids a division by zero. A product at zero is still multiplied
    // in and makes the quotient 0.
    if (nu == 0 || (nu < 0 && c == 0.0)) continue;
    for (int32_t p = 0; p < (nu > 0 ? nu : -nu); ++p) q = nu > 0 ? q * c : q / c;
  }
  return q;
}

// The names the control file gives the model's species, as handed over.
std::string Name(int32_t s) { return MODELINFO::MODEL.SPECIESNAME(s).trimmed(); }

}  // namespace

bool EquilibriumListingOn() { return CLAVERIEINFO::DEBUGOUTPUTENABLED(1) != 0; }

// NewtonSolve stores the new component values in slot.out before its call after a step, so the row
// shows the state that dx led to. The extra call at convergence passes the dx of the preceding
// iteration again.
void SHOWRESULTS(const EquilibriumSlot& slot, const brunvel::Logical& display, const int32_t& iter,
                 const double* dx, const int32_t& nred) {
  const bool listing = EquilibriumListingOn();
  if (!listing && display == 0) return;
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const int32_t m = COMMON_SPECIES::NCOMPONENTS;
  const int32_t r = KINETICS::NRXNS;
  double q[brunvel::kMaxReactions];
  for (int32_t j = 1; j <= r; ++j) q[j - 1] = ReactionQuotient(slot, j);
  if (listing) {
    double cc[brunvel::kMaxComponents], c0[brunvel::kMaxComponents], diff[brunvel::kMaxComponents];
    // Derived from the factors, not from the slot's mode: an inhomogeneous solve whose factors are
    // all 1 is also labelled homogeneous. The choice between In and Target below still follows the
    // mode.
    bool homogeneous = true;
    for (int32_t s = 1; s <= n; ++s)
      if (slot.Factor(s) != 1.0) homogeneous = false;
    for (int32_t k = 1; k <= m; ++k) {
      cc[k - 1] = c0[k - 1] = 0.0;
      for (int32_t s = 1; s <= n; ++s) {
        // Component total of the current iterate. With coefficients 1 for species at 2 and 3 and
        // factors of 1 it is 5; the conserved total c0 takes no factor, and diff shows how far the
        // balance is from closing.
        cc[k - 1] += slot.Out(s) * slot.Factor(s) * CONREAL(k, s);
        c0[k - 1] += CONREAL(k, s) * (slot.homogeneous != 0 ? slot.In(s) : slot.Target(s));
      }
      diff[k - 1] = cc[k - 1] - c0[k - 1];
    }
    const std::string letter = homogeneous ? "C" : "X";
    // NewtonSolve counts nred from 1, so 1 means the full step was taken, 3 that it was shortened
    // twice, and 0 marks the converged call.
    Line(slot, brunvel::FortranWrite("(A,I0,1X,A,L1,1X,A,I0)", " iter = ", iter, "homogeneous = ", homogeneous,
                                     "Step redns = ", nred));
    Line(slot, Vector(" concEq =", slot.out, n));
    Line(slot, Vector(" Calc Ks =", q, r));
    Line(slot, Vector(" Comp chg =", dx, m));
    Line(slot, Vector(" Cc     =", cc, m));
    Untagged(Vector("  " + letter + "c0    =", c0, m));
    Untagged(Vector("  " + letter + "c-" + letter + "c0 =", diff, m));
  }
  if (display != 0) {
    // The remainder keeps the label within the four columns of I4, which a larger number would
    // overflow; iteration 10000 would show as 0.
    std::string row = brunvel::FortranWrite("(I4)", iter % 10000);
    // The order of species, quotients and component steps must match the header built in
    // EquilibriumStatusTableStart, because fields are matched to columns by position alone.
    row += StatusValues(slot.out, n);
    row += StatusValues(q, r);
    row += StatusValues(dx, m);
    FITSTATUS::FITSTATUSRUNLINE(iter + 2, row, false);
  }
}

void EquilibriumStatusTableStart(const EquilibriumSlot& slot) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const int32_t r = KINETICS::NRXNS;
  FITSTATUS::STATUSNMERCOLUMNS = 0;
  // The columns show the row's fields in order; a fit's report order must not
  // carry over into the component changes.
  COMMON_PARAMETERS::REPORTORDER.fill(0);
  // With three species and one reaction, entries 1 to 5 map to themselves and the later ones stay
  // at 0.
  for (int32_t i = 1; i <= n + r + 1; ++i) COMMON_PARAMETERS::REPORTORDER(i) = static_cast<int16_t>(i);
  std::string header = "Iter ";
  // Each heading starts with a tab, as the values do. Three species, one reaction and two
  // components give 1 + 3 + 1 + 2 = 7 fields in the header and in each iteration row.
  for (int32_t s = 1; s <= n; ++s) header += "\t(" + Name(s) + "), mol/L";
  for (int32_t j = 1; j <= r; ++j) header += "\tcalculated K" + std::to_string(j);
  for (int32_t k = 1; k <= COMMON_SPECIES::NCOMPONENTS; ++k)
    header += "\td(" + Name(COMMON_SPECIES::COMPONENTISSPECIES(k)) + ")";
  FITSTATUS::FITSTATUSRUNLINE(1, header, false);
  // Shows the starting totals from slot.in, not the iteration's start in slot.out. The row ends
  // after the species, as there is no quotient or step yet.
  FITSTATUS::FITSTATUSRUNLINE(2, "init" + StatusValues(slot.in, n), false);
}

// Called before EQUILIBRIUMCALC branches to the self-association solve, so both kinds of solve get
// this block, and after the homogeneous factors are set to 1, so the factors listed are those in
// use.
void EquilibriumListingHeader(const EquilibriumSlot& slot, int32_t from, brunvel::Logical display) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  Line(slot, brunvel::FortranWrite("(A,I0,A,I0,A,I0,A,I0,A,L1,A,L1)", " EquilibriumCalc: from = ", from, "  nRxns=",
                                   KINETICS::NRXNS, "  nSpecies=", n, "  nComponents=", COMMON_SPECIES::NCOMPONENTS,
                                   "  h=", slot.homogeneous != 0, "  d=", display != 0));
  Line(slot, Vector(" Init concs:", slot.in, n));
  Line(slot, Vector(" dxdc:", slot.factor, n));
  Line(slot, "Conservation matrix");
  std::string names = "Comp";
  // Names are cut to eight characters plus a blank to match the G8.1 columns below, and "Comp" is
  // as wide as the I4 row label.
  for (int32_t s = 1; s <= n; ++s) names += std::string(MODELINFO::MODEL.SPECIESNAME(s).view().substr(0, 8)) + " ";
  Line(slot, names);
  for (int32_t k = 1; k <= COMMON_SPECIES::NCOMPONENTS; ++k) {
    std::string row = brunvel::FortranWrite("(I4)", k);
    for (int32_t s = 1; s <= n; ++s) row += brunvel::FortranWrite("(G8.1)", CONREAL(k, s)) + " ";
    Line(slot, row);
  }
}

// Runs before the residuals are evaluated, so it lists slot.out as the previous step left it, or
// the starting values on iteration 1.
void EquilibriumListingIterationHead(const EquilibriumSlot& slot, int32_t iter, const double* x) {
  Line(slot, brunvel::FortranWrite("(A,I0)", " Iteration ", iter));
  Line(slot, Vector(" concEq:", slot.out, COMMON_SPECIES::NSPECIES));
  Line(slot, Vector(" Component concs:", x, COMMON_SPECIES::NCOMPONENTS));
}

void EquilibriumListingResiduals(const EquilibriumSlot& slot, const double* f) {
  std::string others = " Non-component concs:";
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s)
    if (COMMON_SPECIES::COMPONENTOFSPECIES(s) == 0) others += brunvel::FortranWrite("(ES25.16)", slot.Out(s));
  Line(slot, others);
  Line(slot, Vector(" F:", f, COMMON_SPECIES::NCOMPONENTS));
  std::string quotients;
  for (int32_t j = 1; j <= KINETICS::NRXNS; ++j) {
    double q = 1.0;
    for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
      // This table is indexed (species, reaction), the reverse of the model's table in
      // ReactionQuotient. Zero reactants are not skipped here, so one at zero gives an infinite or
      // NaN quotient.
      const int32_t nu = KINETICS::STOICH(s, j);
      for (int32_t p = 0; p < (nu > 0 ? nu : -nu); ++p) q = nu > 0 ? q * slot.Out(s) : q / slot.Out(s);
    }
    quotients += brunvel::FortranWrite("(A,I0,A,ES25.16,A,ES25.16)", "Keq(", j, ") = ", KINETICS::KEQ(j), " calc = ", q);
  }
  Line(slot, quotients);
}

// First called on iteration 2, since changes need a previous iterate. NewtonSolve lists them
// before testing them, so the values that end a solve are also in the listing.
void EquilibriumListingChanges(const EquilibriumSlot& slot, double relSsq, const double* frac) {
  Line(slot, Vector(brunvel::FortranWrite("(A,ES25.16,A)", " Sum sq comp chg =", relSsq, "  Fract comp chg ="), frac,
                    COMMON_SPECIES::NCOMPONENTS));
}

// Written before the final SHOWRESULTS block, which therefore follows this marker.
void EquilibriumListingConverged(const EquilibriumSlot& slot) { Line(slot, std::string(20, '-') + " Converged"); }

}  // namespace EQUILIBRIUMSOLVERS
