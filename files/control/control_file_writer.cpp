// The fitting control file writer: every section of the set-up, in written
// order, from the control data's record and its current model.
#include "files/control/control_file_writer.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_writer.h"
#include "files/control/control_data.h"
#include "files/control/control_file_lines.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

// Turns the control data's record and its current model into the text of a control file and puts
// that text on disk. ControlFileTextBuild passes one ControlFileLines object through the section
// functions in a fixed order; they append lines of key, value and description parted by TABs, and
// the object remembers a field whose value cannot be written. ControlFileWrite opens the file only
// after a successful build, so such a value leaves the disk untouched. Set-ups with analysis
// letter 'K' leave out the fitting sections and write initial concentrations in place of
// simulation settings.
std::string MinimizeName(int32_t code) {
  switch (code) {
    case 1: return "Standard_deviation";
    case 2: return "Sum_of_absolute_deviations";
    case 3: return "Variance";
    case 4: return "Chi2";
    default: return "[unknown]";
  }
}

// Any code outside 1 to 3, 0 included, is written as NONE, so an unset method still gives a
// readable keyword.
std::string ErrorMethodName(int32_t code) {
  switch (code) {
    case 1: return "BOOTSTRAP";
    case 2: return "MONTECARLO";
    case 3: return "FSTATS";
    default: return "NONE";
  }
}

// Codes count from 0 here, unlike the two functions above, so 0 is a real method and not the
// fallback.
std::string PolymerizationName(int32_t code) {
  switch (code) {
    case 0: return "ISODES";
    case 1: return "ISOENR";
    case 2: return "ISOENL";
    case 3: return "ISOENLR";
    case 4: return "ISODES2";
    default: return "???";
  }
}

// The fewest significant digits (at most 17) that read back as the same
// number, with the exponent shortened: 1e5, 2.5e-7.
std::string DeveloperParamText(double x) {
  std::string text;
  // Tries 1 digit, then 2, and stops at the first text that strtod reads back as x: 0.1 ends at
  // once with "0.1". Seventeen significant digits identify any finite double, so the loop ends
  // with an exact text for each of them.
  for (int digits = 1; digits <= 17; ++digits) {
    text = fmt::sprintf("%.*lg", digits, x);
    if (std::strtod(text.c_str(), nullptr) == x) break;
  }
  // Each pass takes one zero from the exponent and shortens the text, so the loop ends: "1e+05"
  // becomes "1e+5", and "1e+100" is not touched.
  while (StringReplaceAll(text, "e+0", "e+") > 0) {
  }
  // The same for negative exponents: "2.5e-07" becomes "2.5e-7", and its minus sign stays.
  while (StringReplaceAll(text, "e-0", "e-") > 0) {
  }
  // Comes last, because the first loop finds its zeros by the plus sign: "1e+5" now becomes "1e5".
  StringReplaceAll(text, "e+", "e");
  return text;
}

// Used for fitting set-ups only; ControlFileTextBuild passes over it for analysis letter 'K'.
void FitSettingsLines(const ControlFileRecord& c, ControlFileLines& out) {
  out.Line("// Fitting parameters");
  out.Line("// Symbol\tValue\tDescription");
  out.Line(fmt::sprintf("fitType\t%s\tType of data being fit", c.fitType ? "EQUIL" : "SEDVEL"));
  out.Line(fmt::sprintf("useDeletedPoints\t%s\tUse all points, even if deleted", Bool(c.useDeletedPoints != 0)));
  out.Line(fmt::sprintf("ptsMenToBase\t%i\tNumber of points between meniscus and base of the cell", c.ptsMenToBase));
  // An unknown code still gives a line, with the value "[unknown]".
  out.Line("minimize\t" + MinimizeName(c.minimize));
  out.Line(fmt::sprintf("maxIter\t%i\tMaximum number of iterations allowed in the fitting procedure", c.maxIter));
}

void ModelLines(ControlData& data, ControlFileLines& out) {
  const ControlFileRecord& c = data.record();
  const ModelRecord& model = data.currentModel();
  out.Line("//");
  out.Line("// Choice of model");
  // The second argument names the field, so that a text which cannot stand between quotes can be
  // reported by its key.
  out.Line("modelName\t" + out.Quoted(model.name, "modelName"));
  out.Line("//");
  out.Line("// Species names");
  // The model decides how many names are written, the record holds the names. Subscripts count
  // from 1 in the file and from 0 in the record, so speciesName[0] is written as speciesName(1).
  for (int32_t s = 0; s < model.speciesCount; ++s) {
    out.Line(fmt::format("speciesName({})\t{}\tUser's name for species {} (may be the default)", s + 1,
                         out.Quoted(c.speciesName[s], "speciesName"), s + 1));
  }
  out.Line("//");
  out.Line("// Reaction names");
  for (int32_t r = 0; r < model.reactionCount; ++r) {
    out.Line(fmt::format("rxnName({})\t{}\tUser's name for reaction {} (may be the default)", r + 1,
                         out.Quoted(c.rxnName[r], "rxnName"), r + 1));
  }
}

// One reaction constant: its value line and, outside the kinetic calculator,
// its limit and F-statistics lines (printf formats over the reaction number,
// the value texts and the reaction's text).
struct KineticConstant {
  // Takes five arguments in this order: reaction number, value text, state text, reaction number
  // again, reaction text. The three formats below take four, without the state. They are chosen at
  // run time, so the compiler does not check them against the calls in KineticLines.
  const char* valueLine;
  const char* loLine;
  const char* hiLine;
  const char* levelLine;
  // References into the control record, not copies, so a KineticConstant may be used only while
  // that record exists.
  const ControlFileRecord::PerReaction<double>& value;
  const ControlFileRecord::PerReaction<double>& lo;
  const ControlFileRecord::PerReaction<double>& hi;
  const ControlFileRecord::PerReaction<double>& level;
  const ControlFileRecord::PerReaction<bool>& held;
  const ControlFileRecord::PerReaction<bool>& log;
};

void KineticLines(ControlData& data, bool kinetic, ControlFileLines& out) {
  const ControlFileRecord& c = data.record();
  out.Line("//");
  out.Line("// Kinetic parameters");
  // One row for each constant, in written order. A further constant needs only a row here, as long
  // as its formats take the same arguments in the same order.
  const KineticConstant constants[] = {
      {"Keq(%d)\t%s %s\tAssociation constant for reaction %d, %s",
       "KeqLo(%d)\t%s\tMinimum allowed value for association constant for reaction %d, %s",
       "KeqHi(%d)\t%s\tMaximum allowed value for association constant for reaction %d, %s",
       "KeqFStatConfLev(%d)\t%s\t>0 if F-statistics rq for association constant for reaction %d, %s", c.Keq, c.KeqLo,
       c.KeqHi, c.KeqFStatConfLev, c.KeqHeld, c.KeqLog},
      {"kf(%d)\t%s %s\tForward rate constant for reaction %d, %s",
       "kfLo(%d)\t%s\tMinimum allowed value for forward rate constant for reaction %d, %s",
       "kfHi(%d)\t%s\tMaximum allowed value for forward rate constant for reaction %d, %s",
       "kfFStatConfLev(%d)\t%s\t>0 if F-statistics rq for forward rate constant for reaction %d, %s", c.kf, c.kfLo,
       c.kfHi, c.kfFStatConfLev, c.kfHeld, c.kfLog},
      {"kr(%d)\t%s %s\tReverse rate constant for reaction %d, %s",
       "krLo(%d)\t%s\tMinimum allowed value for reverse rate constant for reaction %d, %s",
       "krHi(%d)\t%s\tMaximum allowed value for reverse rate constant for reaction %d, %s",
       "krFStatConfLev(%d)\t%s\t>0 if F-statistics rq for reverse rate constant for reaction %d, %s", c.kr, c.krLo,
       c.krHi, c.krFStatConfLev, c.krHeld, c.krLog},
  };
  // Reactions form the outer loop, so the lines for Keq, kf and kr of reaction 1 stand together
  // before those of reaction 2. A reaction takes 3 lines in a kinetic file and 12 otherwise.
  for (int32_t r = 0; r < data.currentModel().reactionCount; ++r) {
    const std::string reaction = data.ControlTextItemGet(r);
    const int number = r + 1;
    for (const KineticConstant& k : constants) {
      out.Line(fmt::sprintf(k.valueLine, number, Real(k.value[r]), State(k.held[r], k.log[r]), number, reaction));
      // A kinetic file has no fit to limit, so the minimum, maximum and F-statistics lines are
      // left out.
      if (kinetic) continue;
      out.Line(fmt::sprintf(k.loLine, number, Real(k.lo[r]), number, reaction));
      out.Line(fmt::sprintf(k.hiLine, number, Real(k.hi[r]), number, reaction));
      out.Line(fmt::sprintf(k.levelLine, number, Real(k.level[r]), number, reaction));
    }
  }
}

void DisplayLines(const ControlFileRecord& c, ControlFileLines& out) {
  out.Line("//");
  out.Line("// Fitting parameters (advanced)");
  out.Line(fmt::sprintf("maximizeFitWindow\t%s\tduring fitting, expand the display to screen size",
                        Bool(c.maximizeFitWindow)));
  out.Line("paramFmt\t" + out.Quoted(c.paramFmt, "paramFmt") + "\tduring fitting, this format is used to display the parameters");
  out.Line(fmt::sprintf("maxRunsToPlot\t%s\tduring fitting, maximum number of plots to be shown at once",
                        IntTextNone(c.maxRunsToPlot)));
  out.Line(fmt::sprintf("gridTypeX\t%s\tfitting plots grid/ticks", GridTypeName(c.gridTypeX)));
  out.Line(fmt::sprintf("gridTypeY\t%s\tfitting plots grid/ticks", GridTypeName(c.gridTypeY)));
  out.Line(fmt::sprintf("labelPlots\t%s\teach plot on the fitting screen has a title", Bool(c.labelPlots)));
  // %X prints an unsigned number, so the stored colour is cast first. No leading zeros are added:
  // 255 is written as FF.
  const auto hex = [&](size_t k) { return static_cast<uint32_t>(c.plotColors[k]); };
  out.Line(fmt::sprintf(
      "plotColors\t%X %X %X %X %X %X %X\tRGB (hex) for observed, calculated earlier/previous, calculated later/current, residuals, equilibrium concs, axes, ticks",
      hex(0), hex(1), hex(2), hex(3), hex(4), hex(5), hex(6)));
  // The four sizes share one value field and are parted by blanks; the TAB after them starts the
  // description.
  out.Line(fmt::sprintf(
      "pointSize\t%d %d %d %d\tsize of individual obs and resid points on screen and print (<0 is hollow circle, >0 is solid circle, 0=1 pixel)",
      c.pointSize[0], c.pointSize[1], c.pointSize[2], c.pointSize[3]));
  out.Line(fmt::sprintf("calcCurveWidth\t%d %d\twidth of calculated curves, in pixels", c.calcCurveWidth[0],
                        c.calcCurveWidth[1]));
}

// Writes the minimiser settings and, under their own heading, the Claverie parameters.
// ControlFileTextBuild calls it only for fitting set-ups, so a kinetic file holds neither group.
void MinimiserLines(const ControlFileRecord& c, ControlFileLines& out) {
  out.Line(fmt::sprintf("fitMethod\t%s\t1=use simplex  2=use Levenberg-Marquardt", IntTextNone(c.fitMethod)));
  out.Line(fmt::sprintf("perturbMin\t%s\tMinimum number of parameter perturbations after best fit",
                        IntTextNone(c.perturbMin)));
  out.Line(fmt::sprintf("perturbMax\t%s\tMaximum number of parameter perturbations after best fit",
                        IntTextNone(c.perturbMax)));
  out.Line(fmt::sprintf("perturbFractChg\t%s\tMinimum fit criterion fract change to continue perturbing if",
                        Real(c.perturbFractChg)));
  out.Line(fmt::sprintf("perturbAll\t%s\tuse perturbations on every bootstrap/Monte Carlo fit, not just initial fit",
                        Bool(c.perturbAll)));
  out.Line(fmt::sprintf("simplexInitMethod\t%d\tChoice of ways to set up initial simplex", c.simplexInitMethod));
  out.Line(fmt::sprintf("relStdDevToExit\t%s\tFractional change in simplex points for convergence",
                        Real(c.relStdDevToExit)));
  out.Line(fmt::sprintf("LMScale\t%s\tscale parameters in L-M sed vel fit", Bool(c.LMScale)));
  out.Line(
      fmt::sprintf("relParToExit\t%s\trelative change in parameters to stop L-M sed vel fit", Real(c.relParToExit)));
  out.Line(fmt::sprintf("relErrorInFunc\t%s\trelative change in function for numerical derivatives for L-M sed vel fit",
                        Real(c.relErrorInFunc)));
  out.Line(fmt::sprintf("relStdSSQ\t%s\trelative change in sum of squares to stop L-M sed vel fit", Real(c.relStdSSQ)));
  out.Line(fmt::sprintf("orthogToExit\t%s\torthogonality between parameters and derivatives to stop L-M sed vel fit",
                        Real(c.orthogToExit)));
  out.Line(fmt::sprintf("LMStepBound\t%s\trelative initial step bound in L-M sed vel fit", Real(c.LMStepBound)));

  const ClaverieParams& v = c.claverie;
  out.Line("//");
  out.Line("// Claverie parameters (advanced)");
  out.Line(fmt::sprintf("clavDtInitial\t%s\tInitial time interval for simulation, in seconds", Real(v.clavDtInitial)));
  out.Line(fmt::sprintf("clavConcChange\t%s\tMaximum fractional concentration change to increase dt",
                        Real(v.clavConcChange)));
  out.Line(
      fmt::sprintf("clavConcFracLimit\t%s\tMaximum absolute concentration to increase dt", Real(v.clavConcFracLimit)));
  out.Line(fmt::sprintf("clavDtChange0\t%s\tFractional time step increase at t=0", Real(v.clavDtChange0)));
  out.Line(fmt::sprintf("clavDtChange1\t%s\tFractional time step increase at t>0", Real(v.clavDtChange1)));
  out.Line(fmt::sprintf("nTimeStepTries\t%d\tMaximum halving of time steps to avoid negative concentrations",
                        v.nTimeStepTries));
  out.Line(fmt::sprintf("negativeContinue\t%s\tContinue even if negative concentrations after halvings",
                        Bool(v.negativeContinue)));
  out.Line(
      fmt::sprintf("nConcCheck0\t%d\tNumber of points at meniscus ignored in checking rate of conc change to adjust dt",
                   v.nConcCheck0));
  out.Line(fmt::sprintf(
      "nConcCheck1\t%d\tNumber of points at base ignored in checking rate of conc change to adjust dt", v.nConcCheck1));
  out.Line(fmt::sprintf(
      "nAllowedBad\t%d\tnumber of points at base allowed 'bad' (<eps or NAN) before requiring reduced time step",
      v.nAllowedBad));
  out.Line(fmt::sprintf("nPointsDefFitSE\t%d\tfor sed eq fits", v.nPointsDefFitSE));
  out.Line(fmt::sprintf("nPointsDefFitSV\t%d\tnumber of points for sed vel fits", v.nPointsDefFitSV));
  out.Line(fmt::sprintf("nPointsDefSimSE\t%d\tnumber of points for sed eq simulations", v.nPointsDefSimSE));
  out.Line(fmt::sprintf("nPointsDefSimSV\t%d\tnumber of points for sed vel simulations", v.nPointsDefSimSV));
}

// The leading 2 is the number of values that follow, the form in which CheckValue reads a list:
// methods 1 and 3 give "2 1 3". It must change together with the array size.
std::string MethodPair(const std::array<int32_t, 2>& methods) { return fmt::format("2 {} {}", methods[0], methods[1]); }

// Written for kinetic and fitting set-ups alike, unlike the minimiser section before it and the
// error estimation after it.
void IntegrationLines(const ControlFileRecord& c, ControlFileLines& out) {
  out.Line("//");
  out.Line("// Kinetic integration parameters (advanced)");
  out.Line(fmt::sprintf("maxKIntSteps\t%lld\tMaximum steps for kinetic integration of a single sedimentation step",
                        c.maxKIntSteps));
  out.Line(fmt::sprintf("kIntAccuracy\t%s\tMaximum fractional error for kinetic integration", Real(c.kIntAccuracy)));
  out.Line(fmt::sprintf("minKIntStep\t%s\tMinimum step for kinetic integration", Real(c.minKIntStep)));
  out.Line(fmt::sprintf("krEquilibrium\t%s\tReverse rate constant to use when Keq given", Real(c.krEquilibrium)));
  out.Line("initialEquilKinMeth\t" + MethodPair(c.initialEquilKinMeth) +
           "\tWhich methods to use for initial kinetics/equilibria");
  out.Line("runEquilKinMeth\t" + MethodPair(c.runEquilKinMeth) + "\tWhich methods to use for run kinetics/equilibria");
  out.Line("equilibFitEquilKinMeth\t" + MethodPair(c.equilibFitEquilKinMeth) + "\tWhich methods to use for equilibrium data");
  out.Line(fmt::sprintf("equilMaxChg\t%s\tWargest fractional concentration change allowed at equilibrium",
                        Real(c.equilMaxChg)));
  out.Line(fmt::sprintf("stepChgLimit\t%s\tFractional concentration change limit for conc(t)", Real(c.stepChgLimit)));
  out.Line(fmt::sprintf("stepSizeHalved\t%s\tHow many of times equilibrating time step may be halved",
                        IntTextNone(c.stepSizeHalved)));
  out.Line(fmt::sprintf("numSteps\t%s\tTimes kinetic integrator step limit can be doubled during equilibration",
                        IntTextNone(c.numSteps)));
  out.Line(fmt::sprintf("NRfChgMin\t%s\tFractional concentration change limit for N-R successive approx",
                        Real(c.NRfChgMin)));
  out.Line(
      fmt::sprintf("NRChgMin\t%s\tabsolute concentration change limit for N-R successive approx", Real(c.NRChgMin)));
}

void ErrorEstimationLines(const ControlFileRecord& c, ControlFileLines& out) {
  out.Line("//");
  out.Line("// Error estimation parameters (advanced)");
  out.Line(
      fmt::sprintf("ErrEstMeth\t%s\tMethod for estimating error in fitted parameters", ErrorMethodName(c.ErrEstMeth)));
  out.Line(fmt::sprintf("nSubsets\t%d\tNumber of data sets to fit in addition to data", c.nSubsets));
  out.Line(fmt::sprintf("monteCarloMean\t%s\tMean if Monte Carlo simulation; else 0.0", Real(c.monteCarloMean)));
  out.Line(fmt::sprintf("monteCarloStdDev\t%s\tStandard deviation if Monte Carlo simulation; else 0.0",
                        Real(c.monteCarloStdDev)));
  out.Line(fmt::sprintf("FStatistics\t%s\tCalculate F-statistics after fitting", Bool(c.FStatistics)));
  out.Line(fmt::sprintf("FFormula\t%s\tWhich F-statistics formula to be used for F", IntTextNone(c.FFormula)));
  out.Line(fmt::sprintf("confidenceLevel\t%s\tconfidence level for F-statistics", Real(c.confidenceLevel)));
  out.Line(fmt::sprintf("FStatErrInConf\t%s\ttolerance in fractional part of confidence level for F-statistics",
                        Real(c.FStatErrInConf)));
  out.Line(fmt::sprintf("triesMax\t%s\tmaximum retries to fit for F-statistics", IntTextNone(c.triesMax)));
  // Written order; the record holds Ks, BM1, Ks2, CM1. Each line is a printf
  // format over the increment's value text.
  struct Increment {
    // Position in the record's FInc array, which is not the position in the table below.
    int index;
    const char* line;
  };
  // The order of the rows is the order in the file: FIncKs2 with index 12 is written before
  // FIncBM1 with index 11. Indexes 0 to 19 occur once each, so the record's FInc must hold at
  // least 20 entries; a new row needs an index of its own.
  static const Increment kIncrements[] = {
      {0, "FIncM\t%s\tinitial fractional increment in F-statistics for parameter type M"},
      {1, "FIncS\t%s\tinitial fractional increment in F-statistics for parameter type s"},
      {2, "FIncD\t%s\tinitial fractional increment in F-statistics for parameter type D"},
      {3, "FIncDensIncr\t%s\tinitial fractional increment in F-statistics for parameter type densIncr"},
      {4, "FIncExtCoeff\t%s\tinitial fractional increment in F-statistics for parameter type ext coeff"},
      {5, "FIncK\t%s\tinitial fractional increment in F-statistics for parameter type kf/kr/K"},
      {6, "FIncLoadConc\t%s\tinitial fractional increment in F-statistics for parameter type load conc"},
      {7, "FIncMb\t%s\tinitial absolute increment in F-statistics for parameter type men,base"},
      {8, "FIncYOff\t%s\tinitial absolute increment in F-statistics for parameter type yOff"},
      {9, "FIncF\t%s\tinitial absolute increment in F-statistics for parameter type f/fo"},
      {10, "FIncKs\t%s\tinitial fractional increment in F-statistics for parameter type Ks"},
      {12, "FIncKs2\t%s\tinitial fractional increment in F-statistics for parameter type Ks2"},
      {11, "FIncBM1\t%s\tinitial fractional increment in F-statistics for parameter type BM1"},
      {13, "FIncCM1\t%s\tinitial fractional increment in F-statistics for parameter type CM1"},
      {14, "FIncTheta\t%s\tinitial fractional increment in F-statistics for parameter type theta"},
      {15, "FIncTemp\t%s\tinitial fractional increment in F-statistics for parameter type temp"},
      {16, "FIncDens\t%s\tinitial fractional increment in F-statistics for parameter type dens"},
      {17, "FIncViscR\t%s\tinitial fractional increment in F-statistics for parameter type viscR"},
      {18, "FIncUserAux1\t%s\tinitial fractional increment in F-statistics for parameter type user aux"},
      {19, "FIncUserAux2\t%s\tinitial fractional increment in F-statistics for parameter type user aux"},
  };
  for (const Increment& i : kIncrements) out.Line(fmt::sprintf(i.line, Real(c.FInc[i.index].value)));
}

// Decides whether a cell's value departs from the common one and so needs a line. The comparison
// is left to ControlDoubleEqual rather than to ==.
bool Differs(double a, double b) { return !ControlDoubleEqual(a, b); }

void MolecularLines(ControlData& data, bool kinetic, ControlFileLines& out) {
  const ControlFileRecord& c = data.record();
  const ModelParamTable& table = data.CurrentRecordGet();
  const int32_t nSpecies = data.currentModel().speciesCount;
  // Keeps the cell loop inside the per-cell arrays: a negative count gives no cells, and a count
  // above kControlDataSets stops there. ComponentSectionLines writes the count with the same
  // clamp, so both sections agree on the number of sets.
  const int32_t nSets = std::clamp(c.numDataSets, 0, kControlDataSets);
  out.Line("//");
  out.Line("// Molecular parameters");
  for (int32_t p = 0; p < table.paramCount; ++p) {
    // In a kinetic file only the row c.paramRowM is written, and of that row just the value line,
    // since the test further down skips the rest.
    if (kinetic && p != c.paramRowM) continue;
    const std::string& name = table.names[p];
    for (int32_t s = 0; s < nSpecies; ++s) {
      const std::string& species = c.speciesName[s];
      // This two-subscript line gives the value common to all cells and comes before the lines for
      // single cells. Parameter and species both count from 1 in the file, so molPar[0][1] is
      // written as molPar(1,2).
      out.Line(fmt::sprintf("molPar(%d,%d)\t%s %s \t%s for %s", p + 1, s + 1, Real(c.molPar[p][s]),
                            State(c.molParHeld[p][s], c.molParLog[p][s]), name, species));
      if (kinetic) continue;
      out.Line(
          fmt::sprintf("molParLo(%d,%d)\t%s\t%s for %s, minimum", p + 1, s + 1, Real(c.molParLo[p][s]), name, species));
      out.Line(
          fmt::sprintf("molParHi(%d,%d)\t%s\t%s for %s, maximum", p + 1, s + 1, Real(c.molParHi[p][s]), name, species));
      out.Line(fmt::sprintf("molParFStatConfLev(%d,%d)\t%s\t>0 is F-statistics confidence level for %s", p + 1, s + 1,
                            Real(c.molParFStatConfLev[p][s]), name));
      // Only the row c.extCoeffPar has values per cell, which is why the molParCell arrays are
      // indexed by species and cell without a parameter index.
      if (p != c.extCoeffPar) continue;
      for (int32_t d = 0; d < nSets; ++d) {
        const int32_t f = d + 1;
        // A cell gets its own line only where it departs from the common value or held state. If
        // the common value is 1.2 and only cell 3 differs, with 1.5, only the line with third
        // subscript 3 is added.
        if (Differs(c.molParCell[s][d], c.molPar[p][s]) || c.molParCellHeld[s][d] != c.molParHeld[p][s]) {
          out.Line(fmt::sprintf("molPar(%d,%d,%d)\t%s %s \t%s for %s in cell %d", p + 1, s + 1, f,
                                Real(c.molParCell[s][d]), State(c.molParCellHeld[s][d], c.molParCellLog[s][d]), name,
                                species, f));
        }
        // Each limit is judged by itself, so a cell may write its minimum alone and leave its
        // value and maximum to the common lines.
        if (Differs(c.molParCellLo[s][d], c.molParLo[p][s])) {
          out.Line(fmt::sprintf("molParLo(%d,%d,%d)\t%s\t%s for %s in cell %d, minimum", p + 1, s + 1, f,
                                Real(c.molParCellLo[s][d]), name, species, f));
        }
        if (Differs(c.molParCellHi[s][d], c.molParHi[p][s])) {
          out.Line(fmt::sprintf("molParHi(%d,%d,%d)\t%s\t%s for %s in cell %d, maximum", p + 1, s + 1, f,
                                Real(c.molParCellHi[s][d]), name, species, f));
        }
        if (Differs(c.molParCellFStatConfLev[s][d], c.molParFStatConfLev[p][s])) {
          out.Line(
              fmt::sprintf("molParFStatConfLev(%d,%d,%d)\t%s\t>0 is F-statistics confidence level for %s in cell %d",
                           p + 1, s + 1, f, Real(c.molParCellFStatConfLev[s][d]), name, f));
        }
      }
    }
  }
}

void DeveloperLines(const ControlFileRecord& c, ControlFileLines& out) {
  out.Line("//");
  out.Line("// Developer options");
  // Tells whether the group wrote a line; if not, a comment line stands in its place. It has to be
  // cleared again before each of the following groups.
  bool any = false;
  for (int32_t i = 0; i < kDeveloperOptions; ++i) {
    // Only checked boxes are written. ControlStatementsApply sets the defaults before it applies a
    // file, so a box without a line takes its default there.
    if (!c.developerOptions[i]) continue;
    out.Line(fmt::format("developerOptions({})\t1\tbox {} is checked", i + 1, i + 1));
    any = true;
  }
  if (!any) out.Line("// [no developer options]");
  any = false;
  for (int32_t i = 0; i < kDebugOutputs; ++i) {
    if (!c.debugOutputs[i]) continue;
    out.Line(fmt::format("debugOutputs({})\t1\tbox {} is checked", i + 1, i + 1));
    any = true;
  }
  if (!any) out.Line("// [no debug outputs]");
  any = false;
  for (size_t i = 0; i < c.developerParams.size(); ++i) {
    // NO_VALUE marks an unset parameter; 0 is a real value and is written.
    if (c.developerParams[i] == NO_VALUE) continue;
    // Uses the shortest text that reads back to the same double instead of Real, so the parameter
    // keeps its exact value.
    out.Line(fmt::sprintf("developerParams(%d)\t%s", i + 1, DeveloperParamText(c.developerParams[i])));
    any = true;
  }
  if (!any) out.Line("// [no developer params]");
  any = false;
  for (size_t i = 0; i < c.developerPaths.size(); ++i) {
    if (c.developerPaths[i].empty()) continue;
    out.Line(fmt::format("developerPaths({})\t{}", i + 1, out.Quoted(c.developerPaths[i], "developerPaths")));
    any = true;
  }
  if (!any) out.Line("// [no developer paths]");
}

void ComponentSectionLines(ControlData& data, const std::string& path, ControlFileLines& out) {
  const ControlFileRecord& c = data.record();
  const ModelRecord& model = data.currentModel();
  out.Line("//");
  out.Line("// Component information");
  for (int32_t k = 0; k < model.componentCount; ++k) {
    // The record holds a species index from 0 while the file counts from 1: component[0] = 2 is
    // written as component(1) with value 3.
    out.Line(fmt::sprintf("component(%d)\t%d\tComponent %d is species %d", k + 1, c.component[k] + 1, k + 1,
                          c.component[k] + 1));
    out.Line(fmt::sprintf("constantRatio(%d)\t%s\tForce ratio for this component to be same as for run #1", k + 1,
                          Bool(c.constantRatio[k])));
  }
  out.Line("//");
  // The clamp gives the range that NumDataSets accepts on reading, so the count written here
  // raises no warning there.
  out.Line(
      fmt::sprintf("numDataSets\t%i\tNumber of datasets to be fit", std::clamp(c.numDataSets, 0, kControlDataSets)));
  out.Line("//");
  out.Line("// Parameters for each individual run (numDataSets sets, 13+4(# components)+2(# grid densities)+(1 if same "
           "cell) lines per set)");
  out.Line("//");
  // The lines of the single runs follow the count that says how many sets there are.
  ControlDataSetLinesWrite(data, path, out);
}

void ScheduleLines(const std::vector<SimScheduleEntry>& schedule, ControlFileLines& out) {
  // An empty schedule writes no "simSched" line at all, not a line with an empty value.
  if (schedule.empty()) return;
  const char* comment = "\t// Delays in writing MWL scans";
  std::string line = "simSched\t";
  // Becomes true once the description has been written; it belongs on the first line only, however
  // many lines the schedule takes.
  bool closedBefore = false;
  for (size_t i = 0; i < schedule.size(); ++i) {
    const SimScheduleEntry& e = schedule[i];
    // Undoes the storing done by Schedule in the reader: tenths 2805 is written as 280.5 by
    // division and remainder, and position 2 as 3. This needs no floating-point formatting of the
    // wavelength.
    const auto tenths = static_cast<int32_t>(e.values[1]);
    // Doubled braces stand for literal ones in a fmt format, so a group comes out as
    // {280.5,3,10,20}. Both delays are cast to whole numbers.
    line += fmt::format("{{{}.{},{},{},{}}}", tenths / 10, tenths % 10, static_cast<int32_t>(e.values[0]) + 1,
                        static_cast<int32_t>(e.values[2]), static_cast<int32_t>(e.values[3]));
    // Leaves before the comma is added, so the schedule does not end in one, and the line in hand
    // always holds at least one group when it is written below the loop.
    if (i + 1 == schedule.size()) break;
    line += ",";
    // Tested only after a complete group, so a group is never split; a line may therefore run past
    // 80 characters. The line breaks after its comma and the next one starts with "&" and a TAB.
    if (line.size() > 80) {
      if (!closedBefore) line += comment;
      closedBefore = true;
      out.Line(line);
      line = "&\t";
    }
  }
  // Reached without the description when the schedule fits on a single line.
  if (!closedBefore) line += comment;
  out.Line(line);
}

// Takes the record as non-const because it trims the first run description in place, so writing a
// file also changes the data held in memory.
void SimulationLines(ControlFileRecord& c, ControlFileLines& out) {
  SimSettings& m = c.simSettings;
  std::string& description = c.runDescription[0];
  // Cuts after the last character that is not blank: for "abc  " that is index 2, so the erase
  // starts at 3. For a text of blanks only, find_last_not_of returns npos, npos + 1 wraps to 0,
  // and the whole text goes.
  description.erase(std::min(description.size(), description.find_last_not_of(" \t\r\n") + 1));
  out.Line("// Parameters for simulated data (not used unless 'simulation' is true)");
  out.Line(fmt::sprintf("simulation\t%s\tThis run is to produce simulated data", Bool(c.simulation)));
  out.Line(fmt::sprintf("simType\t%c\tV=sed vel  E=sed equil", m.type));
  out.Line(fmt::sprintf("isFlotation\t%s\tsimulation is flotation, not sedimentation", Bool(m.isFlotation)));
  out.Line(fmt::sprintf("multiWavelength\t%s\tThis run is to produce multiwavelength scans", Bool(m.multiWavelength)));
  // The cast to a signed byte fixes the range printed, -128 to 127; simDataLength and simDataType
  // below are treated the same way.
  out.Line(fmt::sprintf("MWLScanFormat\t%d\tscan file multiwavelength format", static_cast<int8_t>(m.mwlScanFormat)));
  out.Line("description\t" + out.Quoted(description, "description"));
  out.Line(fmt::sprintf("time0\t%s\tTime for initial scan, in sec", Real(m.time0)));
  out.Line(fmt::sprintf("timeInterval\t%s\tTime between simulated scans, in sec", Real(m.timeInterval)));
  out.Line(fmt::sprintf("totalScans\t%i\tNumber of simulated scans", m.totalScans));
  out.Line(fmt::sprintf("optics\t%s\tChoice of optical measurement", m.optics != 0 ? "ABSORB" : "INTERF"));
  out.Line(fmt::sprintf("meniscus\t%s\tPosition of meniscus, in cm", Real(m.meniscus)));
  out.Line(fmt::sprintf("base\t%s\tPosition of base, in cm", Real(m.base)));
  out.Line(fmt::sprintf("speed\t%s\tRotational speed in RPM", Real(m.speed)));
  out.Line(fmt::sprintf("nOutputGridPts\t%i\tNumber of points in simulated scan output", m.nOutputGridPts));
  out.Line(fmt::sprintf("outputGridError\t%s\tStd dev of random error added to radius", Real(m.outputGridError)));
  out.Line(
      fmt::sprintf("noiseStdDev\t%s\tStd dev of noise to be added (for MWL, ignored if noiseSpectrumPath is present)",
                   Real(m.noiseStdDev)));
  out.Line("noiseSpectrumPath\t" + out.Quoted(c.noiseSpectrumPath, "noiseSpectrumPath") +
           "\tfile containing the noise spectrum to be added (multi-wavelength only)");
  out.Line(fmt::sprintf("temperature\t%s\tTemperature", Real(m.temperature)));
  out.Line(fmt::sprintf("simDensity\t%s\tSolution density", Real(m.density)));
  out.Line(fmt::sprintf("simViscRatio\t%s\tViscosity ratio", Real(m.viscRatio)));
  out.Line(fmt::sprintf("simpH\t%s\tpH", Real(m.pH)));
  out.Line(fmt::sprintf("simCompressibility\t%s\tSolvent compressibility", Real(m.compressibility)));
  out.Line(fmt::sprintf("simPSV\t%s\tPartial specific volume", Real(m.psv)));
  out.Line(fmt::sprintf("simulationWritesAbr\t%s\tOutput of the simulation will include run file",
                        Bool(c.simulationWritesAbr)));
  out.Line("simulationAbrPath\t" + out.Quoted(c.simulationAbrPath, "simulationAbrPath") +
           "\tPath of the simulation output run file");
  out.Line(fmt::sprintf("simulationAbrCompressed\t%s\tOutput of the simulation run file will be compressed",
                        Bool(m.abrCompressed)));
  out.Line(fmt::sprintf("simulationWritesScans\t%s\tOutput of the simulation will include individual scan files",
                        Bool(c.simulationWritesScans)));
  out.Line(fmt::sprintf("simulationWritesControl\t%s\tOutput of the simulation will include a prototype control file",
                        Bool(c.simulationWritesControl)));
  out.Line(fmt::sprintf("simSignalLimit0\t%s\tlower limit for signal", Real(m.signalLimit0)));
  out.Line(fmt::sprintf("simSignalLimit1\t%s\tupper limit for signal", Real(m.signalLimit1)));
  out.Line(fmt::sprintf("simDataLength\t%d\tsimulation data length", static_cast<int8_t>(m.dataLength)));
  out.Line(fmt::sprintf("simDataType\t%d\tsimulation data type: 1 = integer 2 = signed integer 3 = float",
                        static_cast<int8_t>(m.dataType)));
  // The data type decides which one of the two reference lines is written. The same cast as in the
  // line above keeps the decision in step with the printed type.
  if (static_cast<int8_t>(m.dataType) >= 3) {
    out.Line(fmt::sprintf("simIRefFloat\t%s\treference intensity as float", Real(static_cast<double>(m.iRefFloat))));
  } else {
    int32_t asInteger = 0;
    // For types below 3 the bytes of iRefFloat hold an integer, so they are copied and not
    // converted. The two readings differ widely: the bytes of 1.0f, read as an integer, are
    // 1065353216.
    std::memcpy(&asInteger, &m.iRefFloat, sizeof asInteger);
    out.Line(fmt::sprintf("simIRefInt\t%d\treference intensity as an integer", asInteger));
  }
  ScheduleLines(m.schedule, out);
  out.Line("// End Parameters for simulated data");
  out.Line(fmt::sprintf("controlFileCopy\t%s\tfitting data makes a numbered copy of the control file",
                        Bool(c.controlFileCopy)));
}

void OutputLines(const ControlFileRecord& c, ControlFileLines& out) {
  out.Line("");
  out.Line("// Output files");
  const OutputFileSpec& report = c.reportOutput;
  // The second word shows only the lowest bit of PRODUCE2, so 3 counts as set and 2 as not set.
  out.Line(fmt::sprintf("reportOutput\t%s %s %s %s\tReport file: produce [unused] textType numberSeq",
                        Bool(report.PRODUCE != 0), Bool((report.PRODUCE2 & 1) != 0), report.TYPE != 0 ? "ASCII" : "RTF",
                        Bool(report.NUMBERSEQ != 0)));
  const OutputFileSpec& minimum = c.minOutput;
  out.Line(fmt::sprintf("minOutput\t%s %s %s %s\tMinimum file: produce brief concUnits numberSeq",
                        Bool(minimum.PRODUCE != 0), Bool((minimum.PRODUCE2 & 1) != 0), ConcUnitsKeyword(minimum.TYPE),
                        Bool(minimum.NUMBERSEQ != 0)));
  // The literal 16 announces how many values follow, so it must stay equal to the size of
  // minScanPairPrint.
  std::string pairs = "minScanPairPrint\t16";
  for (int32_t v : c.minScanPairPrint) pairs += fmt::sprintf(" %d", v);
  out.Line(pairs + "\tMinimum file: scan pairs to be printed");
  // The stored count is held within the array, and the same number is used for the written count
  // and for the loop, so the two cannot disagree.
  const int32_t nDcdt = std::clamp(c.dcdtInMinCount, 0, static_cast<int32_t>(c.dcdtInMin.size()));
  std::string dcdt = fmt::sprintf("dcdtInMin\t%d", nDcdt);
  // Scans are stored one lower than written: 0 becomes 1, and a stored -2 becomes -1, which the
  // description gives as the middle scan.
  for (int32_t i = 0; i < nDcdt; ++i) dcdt += fmt::sprintf(" %d", c.dcdtInMin[i] + 1);
  out.Line(dcdt + "\tdc/dt scans to be saved in minimum files: # loScan (-1=middle, -2=last)");
  const OutputFileSpec& concR = c.concROutput;
  // The UNUSED words hold the places of fields this output does not have, so that the words after
  // them keep their positions.
  out.Line(fmt::sprintf("concROutput\t%s UNUSED %s UNUSED %le %le %d\tConc(r) file: produce [unused] concUnits [unused] r0 "
                        "r1 freq",
                        Bool(concR.PRODUCE != 0), ConcUnitsKeyword(concR.TYPE), concR.R0, concR.R1, concR.FREQ));
  out.Line(fmt::format("concTOutput\t{} UNUSED {}\tConc(t) file: produce [unused] concUnits", Bool(c.concTOutput.PRODUCE != 0),
                       ConcUnitsKeyword(c.concTOutput.TYPE)));
  out.Line(fmt::format("logsOutput\tUNUSED {}\tLog files: unused produceLogs", c.logsOutput.PRODUCE2));
}

void SelfAssociationLines(ControlData& data, ControlFileLines& out) {
  const ModelRecord& model = data.currentModel();
  // Bounds the loop over the self-association arrays even when the model's count is out of range;
  // 0 leaves out the heading as well.
  const int32_t count = std::clamp(model.selfAssociationCount, 0, kMaxSelfAssociations);
  if (count == 0) return;
  out.Line("");
  out.Line("// Parameters for infinite self-association (only used for certain models)");
  for (int32_t a = 0; a < count; ++a) {
    const SelfAssociationSpec& spec = data.record().selfAssociation[a];
    // The model stores the reaction from 0; the descriptions number it from 1, as the rxnName
    // lines do.
    const int32_t reaction = model.selfAssociationReaction[a] + 1;
    std::string coefficients;
    // Joins the fractions with single blanks and puts none before the first. Each text is trimmed
    // because blanks part the values: CheckValue splits a fraction field at them and takes at most
    // four.
    for (const FRACTION& f : spec.expCoeffsS) coefficients += (coefficients.empty() ? "" : " ") + FRACTION_TO_TEXT(f).trimmed();
    out.Line(fmt::format("expCoeffsS({})\t{}\ta0, a1, a2 a3 in dependence of s on n-mer, rxn {}", a + 1, coefficients, reaction));
    out.Line(fmt::sprintf("maxNMers(%d)\t%d\tmaximum n-mers to be computed, rxn %d", a + 1, spec.maxNMers, reaction));
    out.Line(fmt::sprintf("polyMeth(%d)\t%s\tpolymerization method, rxn %d", a + 1, PolymerizationName(spec.polyMeth),
                          reaction));
  }
}

void AddendumLines(const ControlFileRecord& c, ControlFileLines& out) {
  for (const AddendumEntry& a : c.addendum) {
    // An entry of kind 0 counts as empty and writes nothing, not even its begin and end lines.
    if (a.kind == 0) continue;
    out.Line("");
    out.Line("AddendumBegin \t" + out.Quoted(a.title, "AddendumBegin"));
    // This line and the matrix lines after it carry no key; they are marked off only by
    // AddendumBegin and AddendumEnd.
    out.Line(fmt::format("{} {} {} {} {} {} {}", a.kind, a.second, a.values[0], a.values[1], a.values[2], a.values[3],
                         a.values[4]));
    size_t start = 0;
    // Writes the matrix text line by line. "a\nb" gives two lines, a text ending in a line end
    // gives one more empty line, and an empty matrix gives a single empty line, because the test
    // for the end comes after the writing.
    while (true) {
      const size_t end = a.matrix.find('\n', start);
      out.Line(std::string_view(a.matrix).substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    out.Line("AddendumEnd \t" + out.Quoted(a.title, "AddendumEnd"));
  }
}

}  // namespace

// Builds the whole text in memory and reports through the result whether every value could be
// written. The text is handed over in both cases, so a caller must test the result before using
// it.
bool ControlFileTextBuild(ControlData& data, const std::string& path, std::time_t when, std::string& text,
                          std::string& refusedField) {
  ControlFileRecord& c = data.record();
  // Comes first, because the header and the choice of sections use analysisLetter as the record
  // holds it after this call.
  AnalysisTypeCodeSet(c, true);
  const bool kinetic = c.analysisLetter == 'K';
  ControlFileLines out;
  ControlFileHeaderWrite(path, c.analysisLetter, out.text(), when);
  if (!kinetic) FitSettingsLines(c, out);
  ModelLines(data, out);
  KineticLines(data, kinetic, out);
  DisplayLines(c, out);
  if (!kinetic) MinimiserLines(c, out);
  IntegrationLines(c, out);
  if (!kinetic) ErrorEstimationLines(c, out);
  MolecularLines(data, kinetic, out);
  DeveloperLines(c, out);
  if (!kinetic) ComponentSectionLines(data, path, out);
  out.Line("// Custom parameter equations");
  for (const std::string& equation : c.eqnU) {
    // Equations are written without quotes, so only line ends are refused: one would break the
    // statement in two. Quotes and TABs may stay, since EquationLine takes everything after the
    // first TAB as the equation.
    out.Check(equation, "\r\n", "eqnU");
    out.Line("eqnU\t" + equation);
  }
  out.Line("");
  if (kinetic) {
    out.Line("// Initial concentrations of all species");
    for (int32_t s = 0; s < data.currentModel().speciesCount; ++s) {
      // The name stands in the description without quotes. ModelLines has already passed the same
      // names through Quoted, so a name with a line end makes the build fail.
      out.Line(fmt::sprintf("initConc(%d)\t%s\t%s", s + 1, Real(c.initConc[s]), c.speciesName[s]));
    }
  } else {
    SimulationLines(c, out);
  }
  OutputLines(c, out);
  SelfAssociationLines(data, out);
  AddendumLines(c, out);
  out.Line("// End of control file");
  // Read only after the last section, since any of them may have met a value that cannot be
  // written.
  refusedField = out.refusedField();
  text = std::move(out.text());
  return refusedField.empty();
}

bool ControlFileWrite(ControlData& data, const std::string& path) {
  std::string text;
  std::string refused;
  // The text is complete before the path is touched, so a refused value cannot cost the user an
  // existing file.
  if (!ControlFileTextBuild(data, path, std::time(nullptr), text, refused)) {
    CoreMessageShow(PromptIcon::Error, "Error attempting to open file " + path + " for writing: the value of " + refused +
                                           " holds a double quote, tab or line end, which a control file cannot hold");
    return false;
  }
  // Asked before the writer is created, so the answer concerns a file from an earlier save; the
  // failure message below depends on it.
  const bool earlierFile = std::filesystem::exists(path);
  WholeFileWriter writer(path);
  if (!writer.ok()) {
    CoreMessageShow(PromptIcon::Error, "Error attempting to open file " + path + " for writing\n" + writer.error());
    return false;
  }
  // commit is reached only if the text was written in full; a failure of either step ends in the
  // same message and a false result.
  if (!writer.write(text) || !writer.commit()) {
    // Told as every store tells a full disk: the file, why, and what is left.
    CoreMessageShow(PromptIcon::Error, WriteFailureText(path, writer.errorNumber()) +
                                           (earlierFile ? "\nThe earlier file is kept unchanged." : ""));
    return false;
  }
  return true;
}

}  // namespace brunvel
