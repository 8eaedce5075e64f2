// CheckBeforeStore: the store's steps as a table in their fixed order, each
// returning 0 or the number of the check that stopped it, then the writing of
// the control file, its companion, the recent list and the last control file.
#include <fmt/format.h>
#include <fmt/printf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_read.h"
#include "core/claverie/writers/scan_files_write.h"
#include "core/claverie/writers/earlier_simulation_files.h"
#include "core/claverie/writers/simulated_replace_consents.h"
#include "core/fit/setup/fit_parameter_list.h"
#include "files/cell_data_core_read.h"
#include "files/cell_data_file_messages.h"
#include "files/cell_data_file_reader.h"
#include "files/control/control_file_writer.h"
#include "files/control/control_handover.h"
#include "files/control/data_set_geometry.h"
#include "files/file_job_settings.h"
#include "files/recent_file_list.h"
#include "models/model_file.h"
#include "screens/control/companion_file.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/developer_values.h"
#include "screens/control/last_control_file.h"
#include "screens/control/load_conc_values.h"
#include "screens/control/model_constraint.h"
#include "screens/control/store_checks.h"
#include "screens/fit/fit_job_values.h"
#include "util/program_texts.h"

namespace brunvel {

namespace {

// Checks a set-up before it is stored as a control file, then writes it. CheckBeforeStore builds
// one StoreState over the screen's record and calls the functions of kStoreSteps in turn; the
// first non-zero code ends the store and goes back to the caller. The steps also change the
// record, setting held flags and completing the path, and gather counts and weights that later
// steps read, so their order matters. A store-only request relaxes many checks, so that an
// unfinished set-up can be saved. Once the steps pass, Store writes the file and updates the
// recent list and the last control file.
void Warn(const std::string& text) { CoreMessageShow(PromptIcon::Warning, text); }


// "1,002": the number with a comma between groups of three digits.
std::string Thousands(int64_t n) {
  // The sign is left off here and put back at the end, so it is not counted as a digit: -100 gets
  // no comma.
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Works from the right, so an inserted comma does not shift the places still to come: 1234567
  // has seven digits, k = 4 gives 1234,567 and k = 1 gives 1,234,567.
  for (int k = static_cast<int>(digits.size()) - 3; k > 0; k -= 3) digits.insert(static_cast<size_t>(k), ",");
  return n < 0 ? "-" + digits : digits;
}

// What the steps share: the set-up, the request and the counts the later
// questions use.
struct StoreState {
  // The references point at the caller's objects. A step that writes through c changes the
  // screen's own record at once, and a refusal by a later step does not undo it.
  ControlScreenModel& screen;
  ControlFileRecord& c;
  const ModelRecord& model;
  const ModelParamTable& table;
  const StoreRequest& request;
  StoreOutcome& outcome;
  // Parameters with an F-statistics confidence level. KineticConstants, MolecularParameters and
  // LoadConcentrations add to it, and ErrorEstimation reads it, so it has to run after them.
  int fStatCount = 0;
  // Reactions that have a rate constant beside Keq, or no Keq at all. A reaction given by Keq
  // alone does not count, and zero triggers the warning about concentrations as a function of
  // time.
  int kineticReactions = 0;
  bool skipToStore = false;  // the kinetic calculator's checks are done
  struct WeightNote {
    char letter;
    int dataSet;
    double stdDev;
  };
  // Filled by DataSets with one note for each loaded run of a fit, and grouped by data type in
  // WeightConsistency, which therefore has to come later.
  std::vector<WeightNote> weightNotes;

  bool storeOnly() const { return request.storeOnly; }
  bool simulation() const { return c.simulation; }
  bool equilibriumCalculator() const { return c.equilibriumCalculator; }
  // The counts are clamped to the capacity of the record's arrays, here and in the three functions
  // below, because the steps use them as loop bounds when indexing those arrays. A negative count
  // becomes an empty loop.
  int reactions() const { return std::clamp(model.reactionCount, 0, kControlReactions); }
  int species() const { return std::clamp(model.speciesCount, 0, kControlSpecies); }
  int components() const { return std::clamp(model.componentCount, 0, kControlComponents); }
  int params() const { return std::clamp(table.paramCount, 0, kControlParams); }
  // Data sets of the set-up: a simulation has its one simulated run.
  int dataSets() const { return c.simulation ? 1 : std::clamp(c.numDataSets, 0, kControlDataSets); }
  // A reaction without a name of its own is called by the text the screen shows for it, so that
  // the messages can still point to it.
  std::string reactionName(int k) const {
    const std::string& name = c.rxnName[static_cast<size_t>(k)];
    return name.empty() ? screen.ControlTextItemGet(k) : name;
  }
  const std::string& speciesName(int s) const { return c.speciesName[static_cast<size_t>(s)]; }
  // A run that is not loaded counts as not being an equilibrium run; the pointer is tested before
  // the flags are read.
  bool equilibriumRun(int d) const {
    const auto& run = c.cellRun[static_cast<size_t>(d)];
    return run && (run->cellInfo.flags & kCellEquilibrium) != 0;
  }
};

using StoreStep = int (*)(StoreState&);

// Preparation: the simulation's multi-wavelength settings and the developer
// options that are gone.
int Preparation(StoreState& s) {
  ControlFileRecord& c = s.c;
  if (c.simulation && c.simSettings.multiWavelength) {
    if (c.simSettings.mwlScanFormat != 3 && c.simSettings.mwlScanFormat != 4) {
      CoreErrorShow(fmt::format(
          "The only multi-wavelength scan file formats available at present are {} (Varnholt v1.2) and {} (Beckman-Optima)",
          4, 3));
      return 73;
    }
    if (!c.simSettings.schedule.empty()) {
      // One pass over the wavelengths takes the sum of the scan and wait times. Two entries of 5 +
      // 1 and 4 + 0 seconds need 10: an interval of 9 is refused with 78, while 10 is accepted. An
      // empty schedule makes no demand on the interval.
      double needed = 0.0;
      for (const SimScheduleEntry& entry : c.simSettings.schedule)
        needed += static_cast<float>(entry.values[2]) + static_cast<float>(entry.values[3]);
      if (c.simSettings.timeInterval < needed) {
        CoreErrorShow(
            fmt::format("Scanning all {} wavelengths requires {} sec.\n\nThe time between scans, {} sec, must be at "
                        "least as large as the time required to scan all wavelengths\n\nEither increase the time "
                        "between scans, or use the 'MWL schedule' button to decrease the scan and wait times.",
                        c.wavelengthsToFit[0].Count(), needed, c.simSettings.timeInterval));
        return 78;
      }
    }
  } else {
    // Reached by fits and by simulations without multi-wavelength, so that a format left from an
    // earlier choice is not stored with them.
    c.simSettings.mwlScanFormat = 0;
  }
  for (const std::string& warning : DeveloperOptionStoreWarnings(ControlDeveloperValues(c))) Warn(warning);
  return 0;
}

// The model, the name and the place of the file.
int NameAndPlace(StoreState& s) {
  ControlFileRecord& c = s.c;
  if (s.screen.currentSlot == kWorkingSlot) {
    CoreErrorShow("A model must be chosen before you can store a control file");
    return 1;
  }
  if (s.request.controlFileName.empty()) {
    CoreErrorShow(
        "You need to specify a name for the new control file (use \"Cancel\" to exit without writing a control "
        "file)");
    return 2;
  }
  // The length is tested first because size() - 4 would wrap around for a shorter path. "run1"
  // becomes "run1.abc". The extension is added before the length check that follows, so its four
  // characters count towards the limit.
  if (c.controlFilePath.size() < 4 || c.controlFilePath.compare(c.controlFilePath.size() - 4, 4, ".abc") != 0)
    c.controlFilePath += ".abc";
  // A longer path would reach the fit cut short, and the fit would not find its file.
  if (c.controlFilePath.size() > kMaxControlPath) {
    CoreErrorShow(fmt::format("The path of the control file is {} characters long, but a fit can use at most {}:\n{}"
                              "\n\nChoose a shorter name, or a folder with a shorter path.",
                              c.controlFilePath.size(), kMaxControlPath, c.controlFilePath));
    return kControlPathTooLong;
  }
  if (!ControlFilePlaceAcceptable(c.controlFilePath, s.request.actualPathData) &&
      !ControlFilePlaceAcceptable(c.controlFilePath, s.request.defPathData)) {
    // The path may well be complete: what is wrong is where it leads.
    CoreErrorShow("A control file must sit in an experiment folder one level below the data folder.\n\nThe path you "
                  "have given is\n" +
                  c.controlFilePath + "\nbut the path must look like\n" +
                  ControlFilePlaceForms(s.request.actualPathData, s.request.defPathData) +
                  "\n\nUse \"Cancel\" to exit without writing a control file.");
    return 3;
  }
  // From here on the path is settled: it carries its extension, fits the length limit and lies in
  // a place accepted under at least one of the two data folders.
  c.pathPrefixLength = 0;
  // Set only after the checks of this step have passed, so the caller can tell a refused path from
  // a refusal by a later step.
  s.outcome.controlPathAccepted = true;
  return 0;
}

// Gives the exported check the signature the step table needs. The check itself takes just the
// screen and the flag, so it can also be called without a StoreState.
int EquilibriumCalculatorSetUp(StoreState& s) { return EquilibriumCalculatorSetUpCheck(s.screen, s.storeOnly()); }

// The kinetic constants of every reaction, then the model's rules for them.
int KineticConstants(StoreState& s) {
  ControlFileRecord& c = s.c;
  const bool blank = s.storeOnly();
  for (int k = 0; k < s.reactions(); ++k) {
    const size_t i = static_cast<size_t>(k);
    const std::string name = s.reactionName(k);
    struct Constant {
      double value, low, high;
      bool log;
      int rangeCode, logCode;
      const char* rangeMessage;  // reaction, low, high
      const char* logMessage;    // reaction; the positivity check completes it
    };
    // The three constants of a reaction go through the same two checks, so each row brings its own
    // limits, message texts and return codes: 4 and 5 for Keq, 6 and 7 for kf, 8 and 9 for kr. The
    // rows copy the values, so later changes to the record do not show in them.
    const Constant constants[] = {
        {c.Keq[i], c.KeqLo[i], c.KeqHi[i], c.KeqLog[i], 4, 5,
         "The equilibrium constant for the reaction %s must be in the range %g - %g",
         "Because you are doing a log fit, the equilibrium constant for the reaction %s"},
        {c.kf[i], c.kfLo[i], c.kfHi[i], c.kfLog[i], 6, 7,
         "The forward rate constant for the reaction %s must be in the range %g - %g",
         "Because you are doing a log fit, the forward rate constant for the reaction %s"},
        {c.kr[i], c.krLo[i], c.krHi[i], c.krLog[i], 8, 9,
         "The reverse rate constant for the reaction %s must be in the range %g - %g",
         "Because you are doing a log fit, the reverse rate constant for the reaction %s"},
    };
    for (const Constant& k3 : constants) {
      // The limits themselves are allowed values, and a blank constant skips the test, since
      // whether it may be blank depends on the other two constants and is decided further down.
      if (HasValue(k3.value) && (k3.value < k3.low || k3.value > k3.high)) {
        CoreErrorShow(fmt::sprintf(k3.rangeMessage, name, k3.low, k3.high));
        return k3.rangeCode;
      }
      if (k3.log && !PositiveCheck(fmt::sprintf(k3.logMessage, name), k3.value, blank)) return k3.logCode;
    }
    // A level other than zero marks a constant for F-statistics, so one reaction can add up to
    // three to the count.
    for (double level : {c.KeqFStatConfLev[i], c.kfFStatConfLev[i], c.krFStatConfLev[i]})
      if (level != 0) ++s.fStatCount;
    // A constant that is blank or derived by the model cannot be varied by a fit, so it is marked
    // held. This has to come before the test for kinetic models below, which would otherwise
    // refuse a model whose rate constants are just blank.
    if (!HasValue(c.kf[i]) || c.kfDerived[i]) c.kfHeld[i] = true;
    if (!HasValue(c.kr[i]) || c.krDerived[i]) c.krHeld[i] = true;
    if (c.KeqDerived[i]) c.KeqHeld[i] = true;
    // Both rate constants must be held in a kinetic model. It is enough that one of them is free
    // to stop the store with 75.
    if (s.model.isKinetic && !(c.kfHeld[i] && c.krHeld[i])) {
      CoreErrorShow(fmt::sprintf("For kinetic models such as %s, rate constants are not yet fittable", s.model.name));
      return 75;
    }
    // Keq, kf and kr are tied by Keq = kf / kr, so two of them fix the third. Accepted are Keq
    // alone, Keq with one rate constant, or both rate constants without Keq. All three together
    // give 11; no Keq with fewer than two rate constants gives 10, unless the request is
    // store-only.
    if (HasValue(c.Keq[i])) {
      if (HasValue(c.kf[i]) && HasValue(c.kr[i])) {
        CoreErrorShow(
            fmt::sprintf("You cannot specify an equilibrium constant and both forward and reverse rate constants for "
                         "the reaction %s, ",
                         name));
        return 11;
      }
      if (HasValue(c.kf[i]) || HasValue(c.kr[i])) ++s.kineticReactions;
    } else {
      // A blank Keq is held for the same reason as a blank rate constant. The reaction is counted
      // as kinetic even when its rate constants are still missing in a store-only request.
      c.KeqHeld[i] = true;
      ++s.kineticReactions;
      if (!(HasValue(c.kf[i]) && HasValue(c.kr[i])) && !s.storeOnly()) {
        CoreErrorShow(
            fmt::sprintf("Since no equilibrium constant was given for the reaction %s,  you need to specify both a "
                         "forward and a reverse rate constant",
                         name));
        return 10;
      }
    }
  }
  // A notice and not a refusal: the store goes on after it.
  if (c.concTOutput.PRODUCE && s.kineticReactions == 0)
    CoreMessageShow(PromptIcon::None,
                    "WARNING: You have requested concentrations as a function of time during equilibration, \nbut have "
                    "not specified any kinetic constants.\n\nNo fitting will be done, and no output files will be "
                    "produced.");
  // The count comes from the model and is clamped to the number of texts the array holds before it
  // is used to build the range.
  const int count = std::clamp(s.model.constraintCount, 0, kMaxModelConstraints);
  const std::vector<std::string> constraints(s.model.constraintTexts.begin(), s.model.constraintTexts.begin() + count);
  // The constants are copied into the form the rule evaluation takes. An empty message means that
  // no rule objects; otherwise the text is shown as it is and the store stops with 74.
  KineticValues values;
  values.Keq.assign(c.Keq.begin(), c.Keq.end());
  values.kf.assign(c.kf.begin(), c.kf.end());
  values.kr.assign(c.kr.begin(), c.kr.end());
  const std::string message = ModelConstraintMessage(constraints, values, s.model.reactionCount);
  if (!message.empty()) {
    CoreMessageShow(PromptIcon::None, message);
    return 74;
  }
  return 0;
}

// The first reaction whose molar masses, as the calculator will take them,
// do not balance (mass on the left differs from mass on the right by more
// than one part in a million): "<name>: 2 x 25000 = 50000 g/mol on the left,
// 25000 g/mol on the right". Empty when every reaction balances or a mass is
// derived by the model or not given.
std::string MolarMassImbalance(const StoreState& s, int massRow) {
  const ControlFileRecord& c = s.c;
  const size_t row = static_cast<size_t>(massRow);
  for (int r = 0; r < s.reactions(); ++r) {
    const auto& coefficients = s.model.stoichiometry[static_cast<size_t>(r)];
    double left = 0.0, right = 0.0;
    std::string leftText, rightText;
    // Turns false at the first species whose mass cannot be used, which also ends the species
    // loop. The reaction is then passed over without a report, since a sum over part of its
    // species would say nothing.
    bool usable = true;
    for (int sp = 0; sp < s.species() && usable; ++sp) {
      // The sign gives the side: a negative coefficient puts the species on the left, a positive
      // one on the right, and zero means it takes no part.
      const int n = coefficients[static_cast<size_t>(sp)];
      if (n == 0) continue;
      const double mass = c.molPar[row][static_cast<size_t>(sp)];
      // A coefficient below kSelfAssociationMark is not used as a plain count of molecules, so
      // such a reaction is left out of the balance as well.
      usable = n >= kSelfAssociationMark && !c.molParDerived[row][static_cast<size_t>(sp)] && HasValue(mass) && mass > 0;
      std::string& text = n < 0 ? leftText : rightText;
      // Builds the sum as it will be read. A coefficient of -2 with mass 25000 adds "2 x 25000" to
      // the left text, while a coefficient of 1 or -1 adds the bare mass.
      text += (text.empty() ? "" : " + ") + (std::abs(n) == 1 ? "" : fmt::format("{} x ", std::abs(n))) +
              fmt::format("{:g}", mass);
      (n < 0 ? left : right) += std::abs(n) * mass;
    }
    // The tolerance is relative to the larger side. At 50000 g/mol it is 0.05, so 50000 against
    // 50000.01 passes and 50000 against 50001 is reported. A reaction in which no species takes
    // part has zero on both sides and passes too.
    if (!usable || std::abs(left - right) <= 1e-6 * std::max(left, right)) continue;
    return fmt::format("{}: {} = {:g} g/mol on the left, {} = {:g} g/mol on the right", s.reactionName(r), leftText,
                       left, rightText, right);
  }
  return {};
}

int KineticCalculator(StoreState& s) {
  if (!s.c.kineticCalculator) return 0;
  // The mass row is looked up in the model's velocity parameters and not in the current table that
  // s.params() counts. MolarMassImbalance uses the same row number to index molPar.
  const ModelParamTable& velocity = s.model.velocityParams;
  // Becomes the first row of type 4, which is the molar mass; -1 means the model has none, and the
  // step refuses with 12 before the row is used as an index.
  int massRow = -1;
  for (int p = 0; p < std::clamp(velocity.paramCount, 0, kControlParams); ++p)
    if (massRow < 0 && velocity.types[static_cast<size_t>(p)] == 4) massRow = p;
  const bool hasMass = massRow >= 0;
  if (!hasMass) {
    CoreErrorShow(
        "For the kinetic calculator, molar mass (M) must be one of the molecular parameters.\n\nChoice of molecular "
        "parameters is made in the model editor");
    return 12;
  }
  if (s.c.initialEquilKinMeth[0] == 3) {
    CoreErrorShow(
        "For the kinetic calculator, you have to choose one of the kinetic calculation methods, not "
        "Newton-Raphson.\n\nAdvanced / Kinetics/equilibrium control / Initial equilibration");
    return 13;
  }
  // Reactions conserve mass; molar masses that do not balance (species that
  // kept one shared default, say) make the total g/L drift with time.
  const std::string imbalance = MolarMassImbalance(s, massRow);
  // An imbalance is a question and not a refusal. The prompt appears only when there is a text to
  // show, and declining it returns 80.
  if (!imbalance.empty() &&
      !CoreYesNo(fmt::format("The molar masses do not balance the reaction\n{}\n\nso the total g/L will not stay "
                             "constant during the calculation. Type the molar masses in the {} row, or let the model "
                             "editor calculate a species' molar mass as the sum over its reaction.\n\nDo you want "
                             "to continue?",
                             imbalance, velocity.names[static_cast<size_t>(massRow)]),
                 PromptIcon::Warning))
    return 80;
  // Ends the table loop in CheckBeforeStore after this step and goes straight to Store. Checks
  // placed later in the table therefore do not run for the kinetic calculator; one that it needs
  // has to come before this step or inside it.
  s.skipToStore = true;
  return 0;
}

int RunKind(StoreState& s) {
  const ControlFileRecord& c = s.c;
  // The limits are compared only when both are given. Equal limits are refused as well, since they
  // leave no range between them.
  if (c.simulation && HasValue(c.simSettings.signalLimit0) && HasValue(c.simSettings.signalLimit1) &&
      c.simSettings.signalLimit0 >= c.simSettings.signalLimit1) {
    CoreErrorShow(
        "Signal limits are incorrect; upper limit must be higher than lower, or one of the limits left blank.");
    return 72;
  }
  // The equilibrium calculator fits nothing and its Compute group is
  // disabled: asking it for a measure of fit would be a dead end.
  const bool fits = !c.simulation && !s.equilibriumCalculator();
  if (fits && c.minimize == 0) {
    CoreErrorShow("Select one of the measures of fit to compute");
    return 14;
  }
  // Method 2 is Levenberg-Marquardt, and 1 and 4 are the two measures it can work with. The test
  // for 0 above has already dealt with a missing choice.
  if (fits && c.fitMethod == 2 && c.minimize != 1 && c.minimize != 4) {
    CoreErrorShow(
        "Levenberg-Marquardt can only fit using chi^2 or standard deviation\n\nEither change the fit method "
        "(Advanced.../Fitting), or the choice under Compute");
    return 15;
  }
  return 0;
}

int ModelErrors(StoreState& s) {
  // The equilibrium calculator goes on even with an errorFlag in the current table.
  if (s.equilibriumCalculator() || !s.table.errorFlag) return 0;
  const std::string text = "This model has one or more errors in its specification;\nyou must use the model editor to "
                           "correct them before you can fit using this model";
  // For a store-only request the same text is shown as a warning and the store continues, so that
  // a set-up can be kept while its model still needs work.
  if (s.storeOnly()) {
    CoreErrorShow("Warning: " + text);
    return 0;
  }
  CoreErrorShow(text);
  return 16;
}

int MolecularParameters(StoreState& s) {
  if (s.equilibriumCalculator()) return 0;
  ControlFileRecord& c = s.c;
  const bool blank = s.storeOnly();
  for (int p = 0; p < s.params(); ++p) {
    const size_t pi = static_cast<size_t>(p);
    // The extinction coefficient is the one parameter with values of its own for each data set.
    // With three data sets its row is checked for d = 0, 1 and 2, while any other row passes the
    // inner loop once with d = 0.
    const bool perSet = p == c.extCoeffPar;
    const std::string& pname = s.table.names[pi];
    for (int sp = 0; sp < s.species(); ++sp) {
      const size_t si = static_cast<size_t>(sp);
      for (int d = 0; d < (perSet ? s.dataSets() : 1); ++d) {
        const size_t di = static_cast<size_t>(d);
        // A value given for the cell takes precedence over the one shared by the cells. The
        // confidence level is taken from the same place as the value, so the two belong together.
        const bool cellValue = perSet && HasValue(c.molParCell[si][di]);
        const double value = cellValue ? c.molParCell[si][di] : c.molPar[pi][si];
        const double level = cellValue ? c.molParCellFStatConfLev[si][di] : c.molParFStatConfLev[pi][si];
        // A blank value cannot be fitted and is marked held even when the parameter is not
        // required. Only a required one stops the store, and not for a store-only request. The
        // continue skips the limit and log checks, which need a number.
        if (!HasValue(value)) {
          c.molParHeld[pi][si] = true;
          if (perSet) c.molParCellHeld[si][di] = true;
          if (s.table.rq[pi][si] && !blank) {
            CoreErrorShow(
                perSet ? fmt::sprintf("%s is missing for the species %s in cell %d", pname, s.speciesName(sp), d + 1)
                       : fmt::sprintf("%s is missing for the species %s", pname, s.speciesName(sp)));
            return 17;
          }
          continue;
        }
        // Counted inside the loop over the data sets, so an extinction coefficient with a level
        // can add one for each data set.
        if (level > 0) ++s.fStatCount;
        // Unset limits are the type's defaults, as the fit itself takes them.
        double low = 0.0, high = 0.0;
        PARAMETERLIMITS_DEFAULT(s.table.types[pi], low, high);
        if (HasValue(c.molParLo[pi][si])) low = c.molParLo[pi][si];
        if (HasValue(c.molParHi[pi][si])) high = c.molParHi[pi][si];
        if (value < low || value > high) {
          CoreErrorShow(perSet ? fmt::sprintf("%s for the species %s in cell %d must be in the range %g - %g", pname,
                                              s.speciesName(sp), d + 1, low, high)
                               : fmt::sprintf("%s for the species %s must be in the range %g - %g", pname,
                                              s.speciesName(sp), low, high));
          return 18;
        }
        if (perSet && c.molParCellLog[si][di] &&
            !PositiveCheck(fmt::sprintf("Because you are doing a log fit, %s for the species %s in cell %d", pname,
                                        s.speciesName(sp), d + 1),
                           value, blank))
          return 19;
        if (!perSet && c.molParLog[pi][si] &&
            !PositiveCheck(fmt::sprintf("Because you are doing a log fit, %s for the species %s", pname,
                                        s.speciesName(sp)),
                           value, blank))
          return 20;
        // The signal depends on the product of extinction coefficient and concentration, so a fit
        // cannot tell the two apart when both are free. The species' component is looked up first;
        // a species whose component number is out of range is not tested.
        if (perSet && !c.molParHeld[pi][si]) {
          const int k = c.componentOfSpecies[si];
          if (k >= 0 && k < kControlComponents && !c.loadConcHeld[di][static_cast<size_t>(k)]) {
            CoreErrorShow(
                fmt::sprintf("You cannot fit both the extinction coefficient and the load concentration for the "
                             "species %s in run %d",
                             s.speciesName(sp), d + 1));
            return 70;
          }
        }
        // A derived value follows from others, so it is held in its shared flag and, for the
        // extinction coefficient, in the flags of the cells. NothingFitted and MassAndDensity read
        // these flags later.
        if (c.molParDerived[pi][si]) {
          c.molParHeld[pi][si] = true;
          if (perSet) c.molParCellHeld[si].fill(true);
        }
        if (perSet && c.molParCellDerived[si][di]) c.molParCellHeld[si][di] = true;
      }
    }
  }
  return 0;
}

int SyntheticBoundary(StoreState& s) {
  if (s.equilibriumCalculator()) return 0;
  const ControlFileRecord& c = s.c;
  for (int d = 0; d < s.dataSets(); ++d) {
    const size_t di = static_cast<size_t>(d);
    const int32_t kind = c.syntheticBoundary[di];
    // The value does double duty. -1 means no synthetic boundary, -2 an initial scan from a file,
    // -3 initial concentrations from a file, and 0 or more the number of a scan in the run itself,
    // up to kMaxScans.
    if (kind == -1) continue;
    if ((kind == -3 || kind == -2) && c.syntheticBoundaryInit[di].empty()) {
      CoreErrorShow(fmt::sprintf("The synthetic boundary path to initial %s file for cell %d is missing",
                                 kind == -3 ? "concentration" : "scan", d + 1));
      return 61;
    }
    // With a concentration file the ratios below are not needed, so the rest of the checks for
    // this data set is skipped.
    if (kind == -3) continue;
    if (kind != -2 && (kind < 0 || kind > kMaxScans)) {
      CoreErrorShow(fmt::sprintf("The synthetic boundary scan number for cell %d is missing or invalid", d + 1));
      return 62;
    }
    // The ratios need not be the data set's own: this gives the data set they are taken from. The
    // values and limits are read there, while the messages name the cell being checked.
    const size_t from = SynBndyFracSource(c, di);
    // Starts at the second component, so the first has no ratio to fill in and a model with a
    // single component passes without one.
    for (int k = 1; k < s.components(); ++k) {
      const size_t ki = static_cast<size_t>(k);
      const double f = c.synBndyFrac[from][ki];
      if (!HasValue(f)) {
        CoreErrorShow(fmt::sprintf("The synthetic boundary ratio for cell %d, component %d is missing", d + 1, k + 1));
        return 63;
      }
      if (f <= 0) {
        CoreErrorShow(fmt::sprintf("The synthetic boundary ratio %le for cell %d, component %d must be positive", f,
                                   d + 1, k + 1));
        return 64;
      }
      if (f < c.synBndyFracLo[from][ki] || f > c.synBndyFracHi[from][ki]) {
        CoreErrorShow(
            fmt::sprintf("The synthetic boundary ratio %lf for cell %d, component %d must be in the range %lf - "
                         "%lf.\n\nYou can change the limits by shift-left-clicking on the ratio.",
                         f, d + 1, k + 1, c.synBndyFracLo[from][ki], c.synBndyFracHi[from][ki]));
        return 65;
      }
    }
  }
  return 0;
}

int GridPoints(StoreState& s) {
  if (s.equilibriumCalculator()) return 0;
  const ControlFileRecord& c = s.c;
  // An equilibrium fit does not use this grid and is not asked for it. A simulation is checked
  // whatever its type.
  if (c.fitType && !c.simulation) return 0;
  // -1 stands for an empty box. It is accepted for a store-only request; otherwise it fails the
  // range test like any other number below 100.
  const bool blankPoints = c.ptsMenToBase == -1 && s.storeOnly();
  if (!blankPoints && (c.ptsMenToBase < 100 || c.ptsMenToBase > 10000)) {
    CoreErrorShow(fmt::sprintf("The number of points between meniscus and base of cell must be in the range %d - %d",
                               100, 10000));
    return 21;
  }
  // The output is interpolated from the calculated grid, so it cannot have more points than that
  // grid. With 400 points between meniscus and base, 100 to 400 are accepted and 401 is refused
  // with 57.
  if (c.simulation && !(c.simSettings.nOutputGridPts == -1 && s.storeOnly()) &&
      (c.simSettings.nOutputGridPts < 100 || c.simSettings.nOutputGridPts > c.ptsMenToBase)) {
    CoreErrorShow(
        fmt::sprintf("The number of points for simulation output must be at least %d,\nand can't exceed the number "
                     "of points between meniscus and base of cell (%d)",
                     100, c.ptsMenToBase));
    return 57;
  }
  return 0;
}

// What is wrong with a cell data file that is there but was not loaded, in
// the reader's own words (its first error, or the text of its code); empty
// when no file is at path (it is missing, not damaged) or it reads whole.
// Reads the whole file and shows nothing.
std::string CellDataFileDamageText(const std::string& path) {
  struct stat status {};
  // A missing file, or a path that leads to something other than a regular file, gives the empty
  // text. The caller then counts it as missing and not as damaged.
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  const std::optional<std::string> bytes = ReadFileWhole(path);
  if (!bytes) return "The file " + path + " cannot be read: " + std::strerror(errno);
  const CellDataLoadResult read = CellDataFileLoadBytes(
      path, std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), CellDataReadOptions{});
  if (read.code == kCellReadOk) return {};
  // The first message marked as an error is taken, passing over warnings before it. When the
  // reader gave a failure code without such a message, the text of the code is used.
  for (const PromptRequest& message : read.diagnostics)
    if (message.icon == PromptIcon::Error) return message.text;
  return CellDataReadCodeText(read.code, path);
}

int WeightsAndRuns(StoreState& s) {
  if (s.equilibriumCalculator() || s.simulation()) return 0;
  const ControlFileRecord& c = s.c;
  for (int d = 0; d < s.dataSets(); ++d) {
    const WeightSpec& w = c.weighting[static_cast<size_t>(d)];
    // Choice 3 weights the cell by a fixed standard deviation. The weight is one over its square,
    // so zero cannot be used. There is no exception for store-only requests here.
    if (w.weightingChoice == 3 && w.stdDevUser <= 0) {
      CoreErrorShow(
          fmt::sprintf("The weighting for cell %d is invalid; for weighting a cell by a fixed standard deviation, "
                       "that standard deviation must be > 0.\n\nTo fix, right-click the cell data file and choose "
                       "\"Weights for this cell\".\n\nThis must be corrected before you can store or fit.",
                       d + 1));
      return 69;
    }
  }
  // Runs that are not loaded fall into two groups, since the remedy differs: files that cannot be
  // found are counted, and files that are there but do not read are listed with their reasons.
  // Both end with 54, and the unreadable ones are reported first.
  int missing = 0;
  std::string unreadable;
  for (int d = 0; d < s.dataSets(); ++d) {
    if (c.cellRun[static_cast<size_t>(d)]) continue;
    const CFileInfo& file = c.cellFile[static_cast<size_t>(d)];
    const std::string path =
        file.directory + "/" + file.baseName + (file.extension.empty() ? "" : "." + file.extension);
    // Without a base name there is no file to look at, so the data set counts as missing.
    const std::string damage = file.baseName.empty() ? std::string() : CellDataFileDamageText(path);
    if (damage.empty())
      ++missing;
    else
      unreadable += fmt::format("\n\nCell {}: {}", d + 1, damage);
  }
  if (!unreadable.empty()) {
    CoreErrorShow("These cell data files were found but cannot be read:" + unreadable +
                  "\n\nThey must be mended or replaced before you can store or fit.");
    return 54;
  }
  if (missing > 0) {
    CoreErrorShow(
        fmt::sprintf("Brunvel was unable to locate %d of the %d specified datasets.\nThese must be located before "
                     "you can store or fit.",
                     missing, c.numDataSets));
    return 54;
  }
  return 0;
}

int IntervalAndIterations(StoreState& s) {
  if (s.equilibriumCalculator()) return 0;
  ControlFileRecord& c = s.c;
  const bool blank = s.storeOnly();
  // An equilibrium run does not step through time and needs no time interval.
  if (!c.fitType && !PositiveCheck("Time interval for simulation", c.claverie.clavDtInitial, blank)) return 22;
  // A simulation has nothing to estimate errors for, so both settings are switched off in the
  // record. ErrorEstimation runs later and then finds neither of them to check. The return also
  // skips the iteration and data set counts, which belong to fits.
  if (c.simulation) {
    c.ErrEstMeth = 0;
    c.FStatistics = false;
    return 0;
  }
  if (!PositiveIntCheck("Maximum number of iterations", c.maxIter, blank)) return 23;
  // A store-only request may have no data sets yet; a count of zero is accepted there and refused
  // otherwise.
  if (!(c.numDataSets == 0 && blank) && !PositiveIntCheck("The number of data sets (runs)", c.numDataSets, blank))
    return 24;
  return 0;
}

// The components of one data set: held flags, the synthetic-boundary
// question and the filled-in checks.
int DataSetComponents(StoreState& s, int d, bool equilibriumSoFar) {
  ControlFileRecord& c = s.c;
  const size_t di = static_cast<size_t>(d);
  // Runs over the full capacity and not just the model's components. Slots beyond them are set to
  // zero and held, so that values left from a model with more components are neither stored nor
  // taken for fitted ones.
  for (int k = 0; k < kControlComponents; ++k) {
    const size_t ki = static_cast<size_t>(k);
    if (k >= s.components()) {
      c.loadConc[di][ki] = 0.0;
      c.loadConcHeld[di][ki] = true;
      continue;
    }
    // The flag is settled before the question below, which is asked only for a concentration that
    // is still free to be fitted. A derived concentration is held in a fit but not in a
    // simulation.
    if (!HasValue(c.loadConc[di][ki]) || (!c.simulation && c.loadConcDerived[di][ki])) c.loadConcHeld[di][ki] = true;
    const std::string label = fmt::sprintf("load conc for component %d, run %d", k + 1, d + 1);
    if (c.syntheticBoundary[di] != -1 && !c.loadConcHeld[di][ki] &&
        !CoreYesNo("For synthetic boundary, fitting\n" + label + "\nhas no effect\n\nDo you want to proceed?",
             PromptIcon::Warning))
      return 58;
    if (!s.storeOnly() && !FilledInCheck(label, c.loadConc[di][ki])) return 27;
    if (c.loadConcLog[di][ki] &&
        !PositiveCheck("Because you are doing a log fit, " + label, c.loadConc[di][ki], s.storeOnly()))
      return 28;
    // From the first equilibrium run on, the y offset must be filled in as well, and positive when
    // it is fitted as a logarithm. Store-only requests skip this block.
    if (!s.storeOnly() && equilibriumSoFar) {
      if (!FilledInCheck(label, c.loadConc[di][ki])) return 29;
      const std::string offset = fmt::sprintf("y offset for run %d", d + 1);
      if (!FilledInCheck(offset, c.yOffset[di])) return 30;
      if (c.yOffsetLog[di] && !PositiveCheck("Because you are doing a log fit, " + offset, c.yOffset[di], false))
        return 31;
    }
  }
  return 0;
}

// The multi-wavelength settings of one data set.
int DataSetWavelengths(StoreState& s, int d) {
  const ControlFileRecord& c = s.c;
  const size_t di = static_cast<size_t>(d);
  const int selected = c.wavelengthsToFit[di].Count();
  if (!s.storeOnly() && selected == 0) {
    CoreErrorShow(c.simulation
                      ? std::string("You haven't selected any wavelengths to simulate.")
                      : fmt::sprintf("You haven't selected any wavelengths to fit for cell data file %d", d + 1));
    return 55;
  }
  // A spectrum is needed for each species in each multi-wavelength data set, since one
  // wavelength's extinction coefficient does not give the others. A store-only request may leave
  // the paths empty.
  if (!s.storeOnly()) {
    for (int sp = 0; sp < s.species(); ++sp) {
      if (c.extCoeffPath[static_cast<size_t>(sp)][di].empty()) {
        CoreErrorShow(fmt::sprintf("You have not specified a spectrum file for the species %s in cell data file %d.",
                                   s.speciesName(sp), d + 1));
        return 56;
      }
    }
  }
  if (c.simulation && c.simulationWritesScans) {
    const int format = c.simSettings.mwlScanFormat;
    // These formats write two files for a scan, sample and reference, whatever the number of
    // wavelengths; the other format writes one file for each wavelength.
    const bool paired = format == 1 || format == 2 || format == 4;
    // Widened to 64 bits before multiplying. With 100 scans and 20 wavelengths, format 3 gives 100
    // x 20 = 2000 files and asks the user, while format 4 gives 100 x 2 = 200 and does not.
    const int64_t files = static_cast<int64_t>(c.simSettings.totalScans) * (paired ? 2 : selected);
    if (files > 1000 &&
        !CoreYesNo(fmt::format("This simulation will output {} scan files ({} wavelengths x {} scans{}). Are you sure you "
                         "want to do that?\n\nYou can disable the output of scan files using Advanced / "
                         "Simulating.\n\nYou can reduce the number of scan files reducing the number of scans or by "
                         "selecting fewer wavelengths to simulate.\n\nNote that only wavelengths which are integral nm "
                         "will be simulated.",
                         Thousands(files), selected, c.simSettings.totalScans,
                         paired ? " x 2 (sample + reference)" : ""),
             PromptIcon::Warning))
      return 70;
  }
  return 0;
}

int DataSets(StoreState& s) {
  if (s.equilibriumCalculator()) return 0;
  ControlFileRecord& c = s.c;
  // Becomes true at the first equilibrium run and stays true for the data sets after it. In a fit
  // with both kinds of run the result depends on their order, but RunKinds refuses such a mixture
  // later.
  bool equilibriumSoFar = false;
  PreferenceSet preferences;
  static_cast<PreferenceValues&>(preferences) = s.screen.preferences();
  // Built once before the loop from the user's preferences; StdDevDefaultForCell needs them for
  // each run.
  const ScanReadSettings readSettings = ScanReadSettingsFromPreferences(preferences);
  for (int d = 0; d < s.dataSets(); ++d) {
    const size_t di = static_cast<size_t>(d);
    const CellScanData2* run = c.cellRun[di].get();
    const int32_t sb = c.syntheticBoundary[di];
    // Here sb is a scan number in the loaded run. The scans to fit must begin after it: with sb =
    // 3 a selection starting at 3 is refused and one starting at 4 is accepted.
    if (sb >= 0 && run) {
      int first = -1, last = -1;
      run->SelectedScanBounds(first, last);
      if (sb >= first) {
        Warn(fmt::sprintf("Cell data file %d is a synthetic boundary fit; you can only fit for scans following the "
                          "I-scan",
                          d + 1));
        return 59;
      }
    }
    if (sb == -2 && !(c.syntheticBoundaryInit[di].empty() && s.storeOnly())) {
      const std::string& path = c.syntheticBoundaryInit[di];
      std::error_code error;
      // The overload with an error code does not throw. A file that is simply absent leaves that
      // code clear, which is why ENOENT is put in its place for the message below.
      const bool exists = !path.empty() && std::filesystem::exists(path, error);
      if (!exists) {
        std::string text = c.simulation ? std::string("Error in I-scan path for synthetic boundary simulation")
                                        : fmt::sprintf("Error in I-scan path for synthetic boundary fit, cell %d", d + 1);
        text += "\n\n";
        const int number = error ? error.value() : ENOENT;
        text += path.empty() ? std::string("Path was missing")
                             : fmt::sprintf("Path: %s\nError code %d: %s", path, number,
                                            std::error_code(number, std::generic_category()).message().substr(0, 255));
        Warn(text);
        return 60;
      }
    }
    // A simulation has no cell data file to name, no weights and no offsets to hold, so this block
    // and the one after the components are for fits.
    if (!c.simulation) {
      equilibriumSoFar = equilibriumSoFar || s.equilibriumRun(d);
      if (!s.storeOnly() &&
          !TextFilledInCheck(fmt::sprintf("Cell data file %d", d + 1), c.cellFile[di].baseName))
        return 25;
      if (run) {
        const WeightSpec& w = c.weighting[di];
        // The standard deviation is the one that follows from the cell's weighting choice, so
        // WeightConsistency compares what the choices lead to and not the choices themselves.
        s.weightNotes.push_back(
            {run->cellInfo.dataType, d, StdDevDefaultForCell(run->cellInfo.dataType, w.weightingChoice, w.stdDevUser,
                                                             readSettings)});
      }
    }
    // A simulation's run holds no scans yet: its settings say what it will be.
    if ((run && run->IsMultiWavelength()) || (c.simulation && c.simSettings.multiWavelength))
      if (const int code = DataSetWavelengths(s, d)) return code;
    // The component checks need equilibriumSoFar to include this data set already, so the call has
    // to stay below the line that updates it.
    if (const int code = DataSetComponents(s, d, equilibriumSoFar)) return code;
    if (!c.simulation) {
      // Values that are read-only, and a y offset that is blank, cannot be varied by the fit.
      // NothingFitted counts what is still free and relies on these flags.
      if (c.meniscusReadOnly[di]) c.meniscusHeld[di] = true;
      if (c.baseReadOnly[di]) c.baseHeld[di] = true;
      if (!HasValue(c.yOffset[di]) || c.yOffsetReadOnly[di]) c.yOffsetHeld[di] = true;
    }
  }
  return 0;
}

int WeightConsistency(StoreState& s) {
  if (s.equilibriumCalculator() || s.simulation()) return 0;
  std::vector<StoreState::WeightNote> notes = s.weightNotes;
  // Brings the cells of one data type together. Because the sort is stable, they keep their data
  // set order within a group, so the lowest-numbered cell is the one the others are compared with.
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.letter < b.letter; });
  // Each round handles one group, the notes from g up to but not including end, and then moves on
  // to the next letter.
  for (size_t g = 0; g < notes.size();) {
    size_t end = g + 1;
    while (end < notes.size() && notes[end].letter == notes[g].letter) ++end;
    const auto& first = notes[g];
    // Each later cell is compared with the first of its group and not with the others. For
    // deviations 0.01, 0.02 and 0.02 the user is asked about cells 2 and 1, then about 3 and 1,
    // but not about 3 and 2.
    for (size_t k = g + 1; k < end; ++k) {
      const auto& later = notes[k];
      if (later.stdDev == first.stdDev) continue;
      // The weight is one over the squared deviation, so 0.01 gives 10000 and 0.02 gives 2500. It
      // is worked out for the message only.
      const float laterWeight = 1.0f / (static_cast<float>(later.stdDev) * static_cast<float>(later.stdDev));
      const float firstWeight = 1.0f / (static_cast<float>(first.stdDev) * static_cast<float>(first.stdDev));
      const std::string text = fmt::sprintf(
          "WARNING: Cells %d and %d have the same data type, %c, but different std deviations, and so will be weighted "
          "differently\r\nCell  Std dev  Weight\r\n%d  %f  %f\r\n%d  %f  %f\r\nDo you want to proceed?\r\n\nTo change "
          "the weighting of a cell for fitting, load the control file, right-click on a cell, and select \"Weights "
          "for this cell\".",
          later.dataSet + 1, first.dataSet + 1, later.letter, later.dataSet + 1, later.stdDev, laterWeight,
          first.dataSet + 1, first.stdDev, firstWeight);
      if (!CoreYesNo(text, PromptIcon::Warning)) return 68;
    }
    g = end;
  }
  return 0;
}

int RunKinds(StoreState& s) {
  if (s.equilibriumCalculator() || s.simulation()) return 0;
  int equilibrium = 0;
  // A run that is not loaded would count as a velocity run here, but WeightsAndRuns has already
  // stopped a fit that has one.
  for (int d = 0; d < s.dataSets(); ++d) equilibrium += s.equilibriumRun(d) ? 1 : 0;
  if (equilibrium > 0 && equilibrium < s.dataSets()) {
    CoreErrorShow(
        fmt::sprintf("All %d runs must be either equilibrium (you chose %d) or sedimentation velocity (you chose %d)",
                     s.c.numDataSets, equilibrium, s.dataSets() - equilibrium));
    return 32;
  }
  return 0;
}

// Whether the simulation writes a scan set with its information file: a
// single-wavelength run for its scan files or its cell data file (made from
// them), a multi-wavelength run only in the formats with scan files of their own.
bool SimulationWritesScanSet(const ControlFileRecord& c) {
  if (!c.simSettings.multiWavelength) return c.simulationWritesAbr || c.simulationWritesScans;
  return c.simulationWritesScans && (c.simSettings.mwlScanFormat == 3 || c.simSettings.mwlScanFormat == 4);
}

// The run's scan files go into the folder of its cell data file. An earlier
// simulation's set there would be left mixed with this run's scans wherever
// the new run writes fewer: the run removes that set as it begins (the
// simulated-data writers do), so the user is asked first. 0 to go on.
int SimulationScanSetReplaced(const ControlFileRecord& c) {
  if (!SimulationWritesScanSet(c)) return 0;
  // The folder comes from the same placement the hand-over uses, so the place searched for earlier
  // scans is the one the simulation will write to.
  const std::string folder = handover::SimulatedCellFilePlaceGet(c, c.controlFilePath).directory;
  const std::vector<std::string> earlier = EarlierSimulationFiles(folder);
  if (earlier.empty()) return 0;
  ChoiceRequest request;
  request.caption = "Writing simulation output scan files";
  request.texts = {fmt::format("The folder\n{}\nholds the scan files of an earlier simulation ({} files, {} to {}). "
                               "What do you want to do?",
                               folder, earlier.size(), std::filesystem::path(earlier.front()).filename().string(),
                               std::filesystem::path(earlier.back()).filename().string()),
                   "\"Overwrite\" will remove them when the simulation starts, so that the folder holds this "
                   "simulation's scans only",
                   "\n\"Go back\" will return to the simulation setup screen so you can edit the output filename."};
  request.buttons = {"Overwrite", "Go back"};
  // Button 0 is "Overwrite". Any other answer is taken as going back, so nothing is agreed to by
  // closing the prompt.
  return CoreChoice(request).button == 0 ? 0 : 71;
}

// The simulation's output file, folder, scans, cell and experiment values.
int SimulationOutput(StoreState& s) {
  if (s.equilibriumCalculator() || !s.simulation()) return 0;
  ControlFileRecord& c = s.c;
  SimSettings& sim = c.simSettings;
  const bool blank = s.storeOnly();
  std::error_code error;
  // The file the simulation will write, placed as the hand-over places it (a
  // relative name lies in the control file's folder, ".abr" added).
  const std::string path = handover::SimulatedCellFilePlaceGet(c, c.controlFilePath).testedPath;
  // "Overwrite" of the cell data file also lets the run remove its earlier
  // scan set beside it (files a simulation wrote, by identity: a rerun into
  // its own folder asks once); it answers for no other file of the user's,
  // which the run asks about itself.
  bool outputReplaceAgreed = false;
  // Asked only when the user named an output file and a regular file already lies at that place;
  // with no name there is no question about the cell data file.
  if (!c.simulationAbrPath.empty() && !path.empty() && std::filesystem::is_regular_file(path, error)) {
    const std::string numbered = SimulationOutputNumbered(path);
    // A preference of 1 means number the new file and 2 means overwrite; any other value leaves
    // -1, which brings up the question. The results 0 and 1 match the button numbers of the
    // prompt, so both ways lead into the same code below.
    int choice = s.screen.preferences().simulationAbrExists == 1 ? 1 : s.screen.preferences().simulationAbrExists == 2 ? 0 : -1;
    if (choice < 0) {
      ChoiceRequest request;
      request.caption = "Writing simulation output .abr file";
      request.texts = {"The simulation output file\n" + path + "\nalready exists. What do you want to do?",
                       "\"Overwrite\" will overwrite " + path,
                       "\n\"Number\" will keep the existing file; the new filename will be\n   " + numbered,
                       "\n\"Go back\" will return to the simulation setup screen so you can edit the output filename."};
      request.buttons = {"Overwrite", "Number", "Go back"};
      choice = CoreChoice(request).button;
      if (choice != 0 && choice != 1) return 71;
    }
    // The new name goes into the record itself and will be stored with it; the outcome tells the
    // caller that the name is no longer the one that was typed.
    if (choice == 1) {
      c.simulationAbrPath = numbered;
      s.outcome.outputNameNumbered = true;
    }
    // Also true when the preference chose overwriting. It keeps the question about the earlier
    // scan set further down from being asked as well, and the agreement is handed on for the run
    // to use.
    outputReplaceAgreed = choice == 0;
    if (outputReplaceAgreed) SimOutputReplaceAgree(path);
  }
  const size_t cut = c.controlFilePath.find_last_of("/\\");
  const std::string controlDir = cut == std::string::npos ? std::string() : c.controlFilePath.substr(0, cut);
  char stamp[32] = {};
  // Uses the caller's time from the request and the reentrant conversion, which writes to this
  // local struct and not to a shared one.
  std::tm local{};
  localtime_r(&s.request.now, &local);
  // Gives two folder levels, month, day and two-digit year, then hours, minutes and seconds. The
  // simulated data set is thus entered as a file in a folder of its own below the control file's
  // folder.
  std::strftime(stamp, sizeof stamp, "/%m%d%y/%H%M%S", &local);
  CFileInfo& file = c.cellFile[0];
  file.Clear();
  file.TypeSet(8);
  file.PathSet(controlDir + stamp + "/simulated.abr");
  if (!blank && !outputReplaceAgreed && SimulationScanSetReplaced(c) != 0) return 71;
  if (!c.fitType && !PositiveCheck("Time between simulated scans", sim.timeInterval, blank)) return 33;
  if (!PositiveIntCheck("Total simulated scans", sim.totalScans, blank)) return 34;
  // Exactly kMaxScans is still accepted. The count is checked before it sizes the bit set below.
  if (sim.totalScans >= kMaxScans + 1) {
    CoreErrorShow(fmt::sprintf("A maximum of %d scans can be simulated (you requested %d)", kMaxScans, sim.totalScans));
    return 35;
  }
  if (sim.totalScans >= 0) {
    ControlBitSet& scans = c.scansToFit[0];
    scans.bitCount = sim.totalScans;
    // One bit for each scan, rounded up to whole 32-bit words: 32 scans need (32 + 31) / 32 = 1
    // word and 33 scans need 2. Added words start at zero and words already there keep their bits.
    // A negative count, which stands for a blank one, does not get here.
    scans.words.resize(static_cast<size_t>((sim.totalScans + 31) / 32), 0u);
  }
  if (!PositiveCheck("Simulated meniscus", sim.meniscus, blank)) return 36;
  if (!PositiveCheck("Simulated base", sim.base, blank)) return 37;
  if (!PositiveCheck("Simulated speed", sim.speed, blank)) return 38;
  if (HasValue(sim.speed) && sim.speed > kScanFileMostRpm) {
    CoreErrorShow(fmt::sprintf("Simulated speed (the box \"Speed, rpm\") must be in the range 1 - %d rpm: a scan file "
                               "holds no faster speed (you gave %.10g)",
                               kScanFileMostRpm, sim.speed));
    return 38;
  }
  // A store-only request with either radius blank skips the comparison, since there is nothing to
  // compare yet. Equal radii are refused, as they leave no cell between them.
  if (!(blank && (!HasValue(sim.meniscus) || !HasValue(sim.base))) && sim.meniscus >= sim.base) {
    CoreErrorShow("The radius of the meniscus must be less than that of the base");
    return 39;
  }
  // Taken before the proposals, which change the settings as they are listed; this copy is what No
  // and Cancel put back.
  const SimSettings copy = sim;
  std::string list;
  const auto propose = [&list](double& value, double low, double high, double proposal, const char* format) {
    // The limits count as acceptable. A NaN fails both comparisons and so gets a proposal too.
    if (value >= low && value <= high) return;
    // The line must be written before the value is replaced, as it shows the old value beside the
    // new one. A pH of 1 is listed as 1 and 7 and then becomes 7.
    list += fmt::sprintf(format, value, proposal);
    value = proposal;
  };
  propose(sim.density, 0.1, 5, kWaterDensity, "density\t\t%12g\t%12g\n");
  propose(sim.viscRatio, 0.5, 5, 1, "viscosity ratio\t%12g\t%12g\n");
  propose(sim.pH, 2, 14, 7, "pH\t\t%12g\t%12g\n");
  propose(sim.compressibility, 0, 1e-10, 0, "compressibility\t%12g\t%12g\n");
  propose(sim.psv, 0.1, 3, 0.725, "psv\t%12g\t%12g\n");
  if (!list.empty()) {
    const PromptAnswer answer = CoreAsk("Some parameters in experiment information look wrong.\n\nParameter\t\tNow\t\t"
                                        "Proposed change\n" +
                                            list + "\nShould Brunvel make these changes?",
                                        PromptButtons::YesNoCancel, PromptIcon::Warning);
    // Yes keeps the proposed values. No restores the old ones and lets the store go on with them,
    // while Cancel restores them and then stops with 66.
    if (answer != PromptAnswer::Yes) sim = copy;
    if (answer == PromptAnswer::Cancel) return 66;
  }
  return 0;
}

int NothingFitted(StoreState& s) {
  if (s.equilibriumCalculator() || s.simulation() || s.storeOnly()) return 0;
  const ControlFileRecord& c = s.c;
  // One parameter that is not held is enough. The flags were brought up to date by
  // KineticConstants, MolecularParameters and DataSets, so running this step before them would
  // count blank or derived values as fitted.
  bool fitted = false;
  for (int k = 0; k < s.reactions(); ++k) {
    const size_t i = static_cast<size_t>(k);
    fitted = fitted || !c.KeqHeld[i] || !c.kfHeld[i] || !c.krHeld[i];
  }
  for (int p = 0; p < s.params(); ++p)
    for (int sp = 0; sp < s.species(); ++sp) {
      // The extinction coefficient is judged by its flags for the individual cells, the other
      // parameters by their shared flag.
      if (p == c.extCoeffPar) {
        for (int d = 0; d < s.dataSets(); ++d)
          fitted = fitted || !c.molParCellHeld[static_cast<size_t>(sp)][static_cast<size_t>(d)];
      } else {
        fitted = fitted || !c.molParHeld[static_cast<size_t>(p)][static_cast<size_t>(sp)];
      }
    }
  for (int d = 0; d < s.dataSets(); ++d) {
    const size_t di = static_cast<size_t>(d);
    for (int k = 0; k < s.components(); ++k) {
      fitted = fitted || !c.loadConcHeld[di][static_cast<size_t>(k)];
      // The ratios matter only where the data set has a synthetic boundary; elsewhere a free flag
      // is ignored.
      if (c.syntheticBoundary[di] != -1) fitted = fitted || !c.synBndyFracHeld[di][static_cast<size_t>(k)];
    }
    fitted = fitted || !c.meniscusHeld[di] || !c.baseHeld[di] || !c.yOffsetHeld[di];
  }
  if (fitted) return 0;
  CoreMessageShow(PromptIcon::Information,
                  "Since you have not specified any parameters to be fitted,  there is nothing to do.\n\nIf you want to "
                  "simulate data, click the \"Simulate\" choice");
  return 40;
}

int MassAndDensity(StoreState& s) {
  if (s.equilibriumCalculator()) return 0;
  const ControlFileRecord& c = s.c;
  // The partial specific volume row is used when the model has one, otherwise the density
  // increment row. A negative row number means the model lacks that parameter, and without both a
  // mass and a density row there is nothing to test.
  const int density = c.paramRowPSV >= 0 ? c.paramRowPSV : c.paramRowDensInc;
  if (c.paramRowM < 0 || density < 0) return 0;
  for (int sp = 0; sp < s.species(); ++sp) {
    const size_t si = static_cast<size_t>(sp);
    if (!c.molParHeld[static_cast<size_t>(c.paramRowM)][si] && !c.molParHeld[static_cast<size_t>(density)][si]) {
      CoreErrorShow(
          fmt::sprintf("You can't fit both molar mass (MW) and density increment (or partial specific volume) for "
                       "%s, \nbecause only the product MW*densIncr appears in the Svedberg equation.",
                       s.speciesName(sp)));
      return 41;
    }
  }
  return 0;
}

int KineticLimits(StoreState& s) {
  if (s.equilibriumCalculator()) return 0;
  const ControlFileRecord& c = s.c;
  for (int k = 0; k < s.reactions(); ++k) {
    const size_t i = static_cast<size_t>(k);
    const std::string name = s.reactionName(k);
    // The first argument tells the check which kind of quantity it has: 12, 10 and 11 for Keq, kf
    // and kr. MolecularLimits passes the type from the parameter table in the same place.
    if (!LimitsCheck(12, c.Keq[i], c.KeqLo[i], c.KeqHi[i], "Keq for rxn " + name, true, "")) return 42;
    if (!LimitsCheck(10, c.kf[i], c.kfLo[i], c.kfHi[i], "kf for rxn " + name, true, "")) return 43;
    if (!LimitsCheck(11, c.kr[i], c.krLo[i], c.krHi[i], "kr for rxn " + name, true, "")) return 44;
  }
  return 0;
}

int MolecularLimits(StoreState& s) {
  if (s.equilibriumCalculator()) return 0;
  const ControlFileRecord& c = s.c;
  for (int p = 0; p < s.params(); ++p) {
    const size_t pi = static_cast<size_t>(p);
    for (int sp = 0; sp < s.species(); ++sp) {
      const size_t si = static_cast<size_t>(sp);
      const std::string name = s.table.names[pi] + " for " + s.speciesName(sp);
      // The extinction coefficient is checked through its values for each cell, with the fixed
      // kind 6; the other rows have one value for each species and bring their type from the
      // table.
      if (p == c.extCoeffPar) {
        for (int d = 0; d < s.dataSets(); ++d) {
          const size_t di = static_cast<size_t>(d);
          if (!LimitsCheck(6, c.molParCell[si][di], c.molParCellLo[si][di], c.molParCellHi[si][di], name, false, ""))
            return 45;
        }
      } else if (!LimitsCheck(s.table.types[pi], c.molPar[pi][si], c.molParLo[pi][si], c.molParHi[pi][si], name, true,
                              "")) {
        return 46;
      }
    }
  }
  return 0;
}

// The equilibrium calculator works in mol/L: a loading concentration given in
// g/L is divided by its species' molar mass, typed in the model's M row (the
// one molecular parameter the calculator's screen takes). Without one the
// calculation would run on no concentration at all, so the store stops and
// says what to change; a model without an M row leaves only mol/L.
int EquilibriumCalculatorMolarMasses(StoreState& s) {
  if (!s.equilibriumCalculator() || s.storeOnly()) return 0;
  const ControlFileRecord& c = s.c;
  for (int k = 0; k < s.components(); ++k) {
    const size_t ki = static_cast<size_t>(k);
    // Only units 0 together with type 0 is the g/L case that needs a molar mass; any other
    // combination is passed over.
    if (c.loadConcUnits[0][ki] != 0 || c.loadConcType[0][ki] != 0) continue;
    // The model names the species that stands for the component. The number is clamped so that it
    // can index the species arrays below.
    const int species = std::clamp(s.model.componentSpecies[ki], 0, kControlSpecies - 1);
    std::string note;
    const double mass = DerivedQuantityGet(s.screen, 0, species, note);
    if (HasValue(mass) && mass > 0.0) continue;
    const std::string name = s.speciesName(species);
    // Forms the start of the message's last sentence, which goes on with "the loading
    // concentration in mol/L". Without an M row the user has nowhere to type a mass, so only the
    // change of units is offered.
    const std::string remedy =
        c.paramRowM >= 0 ? fmt::format("Type the molar mass of {} in the {} row, or enter", name,
                                       s.table.names[static_cast<size_t>(c.paramRowM)])
                         : std::string("Enter");
    CoreErrorShow(fmt::format(
        "The loading concentration of component {} ({}) is in g/L, but the molar mass of {} is not known, so it "
        "cannot be converted to mol/L.\n\n{} the loading concentration in mol/L: the square at the lower right "
        "of its heading switches the units.",
        k + 1, name, name, remedy));
    return 79;
  }
  return 0;
}

int LoadConcentrations(StoreState& s) {
  const ControlFileRecord& c = s.c;
  // The equilibrium calculator keeps its concentrations in the first data set, whatever the number
  // of data sets in the record.
  const int sets = s.equilibriumCalculator() ? 1 : s.dataSets();
  for (int d = 0; d < sets; ++d) {
    const size_t di = static_cast<size_t>(d);
    for (int k = 0; k < s.components(); ++k) {
      const size_t ki = static_cast<size_t>(k);
      const int32_t units = c.loadConcUnits[di][ki];
      const int32_t type = c.loadConcType[di][ki];
      const bool ratio = type == 3;
      const std::string suffix = ConcUnitsShortName(units) + (ratio ? " ratio" : "");
      const int species = std::clamp(s.model.componentSpecies[ki], 0, kControlSpecies - 1);
      // The value and both its limits go through the same conversion, so they are compared in the
      // units shown to the user and the suffix in the message fits all three numbers.
      const auto convert = [&](double x) {
        return LoadConcConvert(s.screen, units, type, species, x, ratio);
      };
      const double guess = c.loadConc[di][ki];
      if (!LimitsCheck(7, convert(guess), convert(c.loadConcLo[di][ki]), convert(c.loadConcHi[di][ki]),
                       fmt::sprintf("Loading concentration of component %d in cell %d", k + 1, d + 1), true, suffix))
        return 47;
      // Without a molar mass a molar loading has no limits to meet in g/L, but
      // a negative amount is wrong in any units.
      if (HasValue(guess) && !HasValue(convert(guess)) && guess < 0) {
        CoreErrorShow(fmt::sprintf("The loading concentration of component %d in cell %d must not be negative; you "
                                   "have %lg %s",
                                   k + 1, d + 1, guess, suffix));
        return 47;
      }
      // The last additions to the count before ErrorEstimation, the next step, reads it.
      if (c.loadConcFStatConfLev[di][ki] > 0) ++s.fStatCount;
      if (c.synBndyFracFStatCL[di][ki] > 0) ++s.fStatCount;
    }
    // The units are compared with those of the first component. A mixture is allowed if the user
    // agrees, and declining returns 76.
    bool mixed = false;
    for (int k = 1; k < s.components(); ++k) mixed = mixed || c.loadConcUnits[di][static_cast<size_t>(k)] != c.loadConcUnits[di][0];
    if (mixed && !CoreYesNo(fmt::format("For run {}, the load concentrations of the {} components are not in the same "
                                  "units.\n\nDo want to continue?",
                                  d + 1, s.components()),
                      PromptIcon::Warning))
      return 76;
    // The y offset is checked only for equilibrium analysis, where fitType is set.
    if (c.fitType) {
      if (!LimitsCheck(9, c.yOffset[di], c.yOffsetLo[di], c.yOffsetHi[di], fmt::sprintf("yOffset in cell %d", d + 1),
                       false, ""))
        return 48;
      if (c.yOffsetFStatConfLev[di] > 0) ++s.fStatCount;
    }
  }
  return 0;
}

int ErrorEstimation(StoreState& s) {
  const ControlFileRecord& c = s.c;
  // Method 2 is the Monte Carlo estimate. It needs the minimum files produced, not in their brief
  // form, and with the scan pairs all included; one condition missing is enough to refuse with 49.
  if (c.ErrEstMeth == 2 && (!c.minOutput.PRODUCE || (c.minOutput.PRODUCE2 & 1) != 0 || c.minScanPairPrint[12] != 0)) {
    CoreErrorShow(
        "You have to produce a full \".min\" file to do Monte Carlo error estimation.\n\nUnder Output "
        "files.../Minima:\n   - Check \"Produce concentration files at minima\"\n   - Uncheck \"Brief form of minimum "
        "files\"\n   - Select All for \"Scan pairs to include in minimum\"");
    return 49;
  }
  // F-statistics without a chosen parameter is a question and not an error, as the user may want
  // to go on regardless.
  if (c.FStatistics && s.fStatCount == 0 &&
      !CoreYesNo("You specified that F-statistics was to be used to estimate error, but you did not select any parameters "
           "for F-statistics.\nTo do so, shift-left-click on a parameter and check the F-statistics box.\nProceed "
           "anyway?",
           PromptIcon::Question))
    return 71;
  return 0;
}

// The runs' data and fit ranges: fits only.
int RunDataAndRanges(StoreState& s) {
  ControlFileRecord& c = s.c;
  if (c.simulation || c.equilibriumCalculator) return 0;
  // Placed above the store-only return, so this check also runs for such requests and is told so.
  if (c.exitAction == 1 && !RunDataCheck(s.screen, s.storeOnly())) return 51;
  if (s.storeOnly()) return 0;
  for (int d = 0; d < s.dataSets(); ++d) {
    const size_t di = static_cast<size_t>(d);
    const CellScanData2* run = c.cellRun[di].get();
    // A radius the user gave wins over the one found in the run's selected scans. Without either
    // it stays NO_VALUE.
    const double m = c.meniscusGiven[di] ? c.meniscus[di] : run ? DataSetFileMeniscus(*run, c.scansToFit[di]) : NO_VALUE;
    const double b = c.baseGiven[di] ? c.base[di] : run ? DataSetFileBase(*run, c.scansToFit[di]) : NO_VALUE;
    // Ends within a micrometre of the meniscus or base are taken as lying on it.
    if (std::abs(m - c.fitRangeStart[di]) < 1e-6) c.fitRangeStart[di] = m;
    // With the base at 7.2 and the range ending at 7.2000005 the difference is 5e-7, so the end
    // becomes 7.2 and the question below is not raised by a rounding difference.
    if (std::abs(c.fitRangeEnd[di] - b) < 1e-6) c.fitRangeEnd[di] = b;
    // A range that reaches outside the cell can be accepted by the user, unlike the meniscus lying
    // at or beyond the base, which is refused outright below.
    if ((m > c.fitRangeStart[di] || b < c.fitRangeEnd[di]) &&
        !CoreYesNo(fmt::sprintf("The range to fit is %f - %f for run %d, but meniscus = %f and base = %f\n\nThat looks wrong, "
                          "since part or all of the range is outside the cell.\n\nProceed anyway?",
                          c.fitRangeStart[di], c.fitRangeEnd[di], d + 1, m, b),
             PromptIcon::Question))
      return 52;
    if (m >= b) {
      CoreErrorShow(fmt::sprintf("The radius of the meniscus must be less than that of the base for run %d", d + 1));
      return 53;
    }
  }
  return 0;
}

// In the order the checks run; the kinetic calculator stops after its own.
constexpr StoreStep kStoreSteps[] = {
    Preparation,  NameAndPlace,       EquilibriumCalculatorSetUp, KineticConstants,  KineticCalculator,   RunKind,
    ModelErrors,  MolecularParameters, SyntheticBoundary, GridPoints,  WeightsAndRuns,      IntervalAndIterations, DataSets,
    WeightConsistency,   RunKinds,          SimulationOutput, NothingFitted,  MassAndDensity,   KineticLimits,
    MolecularLimits,     EquilibriumCalculatorMolarMasses, LoadConcentrations, ErrorEstimation, RunDataAndRanges,
};

// Writes the file, a simulation's companion, the recent entry and the last file.
int Store(StoreState& s) {
  ControlFileRecord& c = s.c;
  ControlScreenModel& stored = s.screen.StoredCopy();
  const bool changed = ControlScreenModel::CompareControlData(s.screen, stored) != 0;
  // An unchanged set-up is not written again unless the caller forces it, but the steps after this
  // block still run.
  if (changed || s.request.forceWrite) {
    // The user can keep the file now on disk. Rereading and cancelling have codes of their own, so
    // the caller can tell them apart, and both leave before anything is written.
    switch (StoreOverAsk(s.screen.seenOnDisk, c.controlFilePath)) {
      case StoreOverAnswer::kStore: break;
      case StoreOverAnswer::kReread: return kStoreRereadChosen;
      case StoreOverAnswer::kCancel: return kStoreOverCancelled;
    }
    if (!ControlFileWrite(s.screen, c.controlFilePath)) return kStoreWriteFailed;
    // Has to follow the write, since seenOnDisk is what StoreOverAsk is given next time; left as
    // it was, it would describe the file before this store.
    ControlFileSeenTake(s.screen.seenOnDisk, c.controlFilePath);
  }
  // Does not depend on whether the control file was written just now, so an unchanged simulation
  // gets its companion too. When the companion fails, the control file already written stays on
  // disk although a failure is returned.
  if (c.simulation && !s.request.forceWrite && c.simulationWritesControl) {
    const std::string companion = CompanionFileWrite(s.screen);
    if (companion.empty()) return kStoreWriteFailed;
    s.outcome.companionPath = companion;
  }
  const PreferenceValues& prefs = s.screen.preferences();
  // Also reached when nothing had to be written, so choosing an unchanged file again still brings
  // it into the recent list and makes it the last control file.
  RecentFilesUpdate(kRecentControlFilesList, prefs.actPathModel + "/" + kModelFileName, c.controlFilePath,
                    c.analysisLetter, 0, nullptr);
  TheLastControlFile() = {c.controlFilePath, c.analysisLetter};
  return 0;
}

}  // namespace

int EquilibriumCalculatorSetUpCheck(ControlScreenModel& screen, bool storeOnly) {
  const ControlFileRecord& c = screen.record();
  // Passes when the set-up is not for the equilibrium calculator, when it is only being stored, or
  // when no model is chosen yet; NameAndPlace reports a missing model itself.
  if (!c.equilibriumCalculator || storeOnly || screen.currentSlot == kWorkingSlot) return 0;
  const ModelRecord& model = screen.currentModel();
  if (model.isKinetic) {
    CoreErrorShow(fmt::format(
        "The equilibrium calculator cannot use the model \"{}\": it is a kinetic model, and a kinetic model is "
        "stored with its rate equations only, without the conservation of mass that the equilibrium calculation "
        "solves.\n\nIn the model editor, clear \"Kinetic model\" for this model (or store a copy of it with the "
        "box clear) and choose that model here; use \"Kinetics\" from the main menu to follow the kinetic model "
        "over time.",
        model.name));
    return kKineticModelRefused;
  }
  const int components = std::clamp(model.componentCount, 0, kControlComponents);
  // The calculator uses the first data set, hence the fixed run number 1 in the text. A blank
  // concentration gives 27, the code DataSetComponents uses for the same fault; that step does not
  // run for the calculator.
  for (int k = 0; k < components; ++k)
    if (!FilledInCheck(fmt::sprintf("load conc for component %d, run %d", k + 1, 1),
                       c.loadConc[0][static_cast<size_t>(k)]))
      return 27;
  return 0;
}

int CheckBeforeStore(ControlScreenModel& screen, const StoreRequest& request, StoreOutcome* outcome) {
  StoreOutcome local;
  // The caller may pass no outcome. The steps then write to the local one, so they need no test
  // for null.
  StoreOutcome& out = outcome ? *outcome : local;
  // Cleared at the start, so results of an earlier call with the same object are not mistaken for
  // those of this one.
  out = {};
  // The initializers follow the order of the members: two counts at zero, skipToStore false and no
  // weight notes. A member added in between has to be added here in the same place.
  StoreState state{screen, screen.record(), screen.currentModel(), screen.CurrentRecordGet(), request, out, 0, 0, false, {}};
  for (StoreStep step : kStoreSteps) {
    // The step has already shown its message, so the code is passed on without another one.
    if (const int code = step(state)) return code;
    // Tested after the code, so a refusal by the step that sets the flag still stops the store.
    if (state.skipToStore) break;
  }
  return Store(state);
}

}  // namespace brunvel
