// The head and the time-table header of the equilibration report.
#include "core/kinetics/equilibration_report.h"

#include <cmath>

#include "core/chemistry/reaction_quotients.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/calculator_data.h"
#include "core/kinetics/conc_units.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace EQUILIBRATEMODULE {

namespace {

using brunvel::FortranWrite;
using UNITTABLE::UnitWrite;

// The head of the equilibration report and the column heads of its time table are written here,
// line by line, to one unit that stays open for later writers. EQUILIBRATIONREPORT rebuilds the
// conservation table before anything is printed, because the calculator's head and the total
// columns of CONCTHEADERWRITE both read it. After the lines common to both modes,
// KINETICCALCULATOR decides between the calculator's head and the fit's. CONCTHEADERWRITE also
// needs the unit label, so CONCUNITSSET must have run by then.
std::string MethodName(int32_t code) { return CORETEXTS::SOLUTIONMETHOD_NAME(code).trimmed(); }

// An unallocated list, an index outside it or an unallocated entry gives empty text, so the
// constraint's line is still written with its two values.
std::string ConstraintText(int32_t k) {
  const auto& strings = MODELINFO::MODELSTRINGS;
  if (!strings.allocated() || k < 1 || k > strings.size()) return {};
  const auto& text = strings(k).TEXT;
  return text.allocated() ? std::string(text.data(), static_cast<size_t>(text.size())) : std::string();
}

void CalculatorHead() {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  std::string masses = "  Molar mass of ";
  for (int32_t s = 1; s <= n; ++s) {
    if (s > 1) masses += "   ";  // the 3X after the last mass writes nothing
    masses += COMMON_SPECIES::SPECIESNAME(s).trimmed() + ":" + FortranWrite("(ES12.5)", COMMON_SPECIES::MOLARMASS(s));
  }
  UnitWrite(kReportUnit, masses);
  UnitWrite(kReportUnit, "");
  for (int32_t c = 1; c <= CONSNCOMP; ++c) {
    std::string members;
    // For 2A = B the line of component A lists its members as "(A) 2(B)": an amount of one is left
    // out, any other stands before the bracket.
    for (int32_t k = 1; k <= CONSNMEMBER(c); ++k) {
      if (k > 1) members += ' ';
      // A member holding other than one of the component shows its amount: 2(B).
      if (!FRACTION_EQ_INT(CONSAMOUNT(k, c), 1)) members += FRACTION_TO_TEXT(CONSAMOUNT(k, c)).trimmed();
      members += "(" + COMMON_SPECIES::SPECIESNAME(CONSMEMBER(k, c)).trimmed() + ")";
    }
    UnitWrite(kReportUnit, FortranWrite("(2X,I2,1X,'Conservation of ',A,': ',A)", c, CONSNAME(c).trimmed(), members));
  }
  UnitWrite(kReportUnit, "");
  UnitWrite(kReportUnit, FortranWrite("(T40,A23,3X,A23)", "Left side", "Right side"));
  for (int32_t k = 1; k <= MODELINFO::MODEL.NCONSTRAINTS; ++k) {
    // Starting from NaN, a side that the evaluation does not fill shows up as NaN in the report
    // instead of as a stray number.
    double sides[2] = {NAN, NAN};
    EQUILIBRIUMSOLVERS::CONSTRAINTEVAL(k, &KINETICS::KEQ(1), sides);
    UnitWrite(kReportUnit,
              FortranWrite("('Constraint',I2,1X,A,T40,ES23.16,3X,ES23.16)", k, ConstraintText(k), sides[0], sides[1]));
  }
  // Element 2 is the method for groups with a closed form and element 1 for those without, the
  // same order GroupMethod uses; hence 2 is printed before 1.
  const auto& methods = KINETICS::AKIN.INITIALEQUILKINMETH;
  UnitWrite(kReportUnit, "");
  UnitWrite(kReportUnit, "Kinetics methods with/without analytical soln: initial = " + MethodName(methods(2)) + "/" +
                             MethodName(methods(1)));
}

// Besides the initial methods this head shows those of the run itself and the integrator settings.
// IntegratePoint takes its accuracy from these records, and its smallest step and step limit too
// when the caller passes no limits of its own.
void FitHead() {
  const auto& akin = KINETICS::AKIN;
  UnitWrite(kReportUnit, "");
  UnitWrite(kReportUnit,
            "Kinetics methods with/without analytical soln: initial = " + MethodName(akin.INITIALEQUILKINMETH(2)) +
                "/" + MethodName(akin.INITIALEQUILKINMETH(1)) + " run = " + MethodName(akin.RUNEQUILKINMETH(2)) + "/" +
                MethodName(akin.RUNEQUILKINMETH(1)));
  UnitWrite(kReportUnit, "");
  UnitWrite(kReportUnit,
            FortranWrite("('Kinetic integrator control parameters: maxKIntSteps = ',I0,' kIntAccuracy = ',ES23.16,"
                         "' minKIntStep = ',ES23.16,' equilMaxChg = ',ES23.16,' stepChgLimit = ',ES23.16,"
                         "' stepSizeHalved = ',I0,' numStepsDoubled = ',I0)",
                         akin.MAXKINTSTEPS, akin.KINTACCURACY, akin.MINKINTSTEP, akin.EQUILMAXCHG, akin.STEPCHGLIMIT,
                         akin.STEPSIZEHALVED, akin.NUMSTEPSDOUBLED));
}

}  // namespace

std::string EquilibrationReportName() {
  const std::string base = OUTPUTNAMES::OUTPUTBASE.trimmed();
  // This is a reference to the shared counter, so asking for a name uses up a number: base "run"
  // with number 7 gives "run_Equilibration007.txt" and leaves 8. Call it once per report; a second
  // call names another file.
  int32_t& number = OUTPUTNAMES::EQUILIBRATIONNUMBER;
  if (number < 1) return base + "_Equilibration.txt";
  const std::string name = base + "_Equilibration" + FortranWrite("(I3.3)", number) + ".txt";
  ++number;
  return name;
}

void EQUILIBRATIONREPORT() {
  CONSERVATIONTABLESET();
  UNITTABLE::UNIT_OPEN(kReportUnit, EquilibrationReportName(), "concs(t), etc", "WRITE", "REPLACE");
  const int32_t headerLines = OUTPUTHEADERDATA::NOUTPUTHEADERLINES;
  // Without header lines one empty line takes their place; of longer headers only the first two
  // lines are printed.
  if (headerLines < 1) UnitWrite(kReportUnit, "");
  for (int32_t i = 1; i <= std::min<int32_t>(headerLines, 2); ++i)
    UnitWrite(kReportUnit, OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
  UnitWrite(kReportUnit, "Model: " + MODELINFO::MODEL.MODELNAME.str());
  for (int32_t r = 1; r <= KINETICS::NRXNS; ++r)
    UnitWrite(kReportUnit,
              FortranWrite("(2X,'Rxn',I3,1X,A,T35,'kf = ',ES14.7,3X,'kr = ',ES14.7,3X,'Keq = ',ES14.7)", r,
                           MODELINFO::MODEL.RXNNAME(r).trimmed(), KINETICS::KF(r), KINETICS::KR(r), KINETICS::KEQ(r)));
  // Any nonzero value counts as calculator mode.
  if (FITINFO::KINETICCALCULATOR != 0) {
    CalculatorHead();
  } else {
    FitHead();
  }
}

void CONCTHEADERWRITE() {
  const std::string label = CONCUNITLABEL.trimmed();
  std::string line = "     Time,_sec";
  // Each species head is set in a field of 23 characters, in species order from 1 to NSPECIES, so
  // rows written under it must keep that order and width.
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s)
    line += FortranWrite("(A23)", "(" + COMMON_SPECIES::SPECIESNAME(s).trimmed() + "),_" + label);
  // This head takes 19 + 9 + 19 = 47 characters, and the component totals start after them.
  line += std::string(19, ' ') + "Total g/L" + std::string(19, ' ');
  for (int32_t c = 1; c <= CONSNCOMP; ++c) line += FortranWrite("(A23)", "Total " + CONSNAME(c).str());
  UnitWrite(kReportUnit, "");
  UnitWrite(kReportUnit, line);
}

}  // namespace EQUILIBRATEMODULE
