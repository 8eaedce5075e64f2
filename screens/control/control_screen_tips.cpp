// Tip texts of the control screen and the loading-concentration headers.
#include "screens/control/control_screen_tips.h"

#include <cstdio>
#include <ctime>
#include <map>

#include <fmt/printf.h>

#include "core/data/values/core_capacities.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Composes the texts the control screen shows as tips and as loading-concentration headers. Fixed
// explanations are looked up by control identifier in a constant table; the rest are put together
// on each call from the values passed in, so a caller must ask again after a value changes.
// NO_VALUE stands for an empty box or an unset coefficient: it is tested before the one division,
// and Compact turns it into empty text. The functions share no changing state and need no order of
// calls.
std::string Compact(double x) { return x == NO_VALUE ? "" : DoubleTextCompact6(x); }

// The format arrives as a variable, so each one passed must hold exactly one %d for the argument.
// snprintf cuts text beyond 199 characters; the reaction texts stay well below that.
std::string Format(const char* format, int a) {
  char text[200];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

const std::map<int, std::string>& FixedTips() {
  // Built on the first call and shared as a constant afterwards. If two entries had the same
  // identifier, std::map would silently keep only the first, so a new entry needs an identifier
  // not yet listed.
  static const std::map<int, std::string> tips = {
      {1, "Store the entries on the screen and start the fit, simulation, or equilibrium computation.\nThis is the "
          "normal step after all the choices for model, parameters, etc have been made.\nYour entries are recorded in "
          "the control file for later use."},
      {2, "Abandon any changes to the control file and exit to the main menu.\nNo fitting or simulation will be done, "
          "and no output produced.\nNothing will be stored."},
      {1042, "Sets the number of points used for the simulated curves.\nThese points are equally spaced by default, but "
             "the spacing may be changed with Advanced/Claverie control."},
      {1046, "The fitting criterion will be to minimize the standard deviation (root-mean-square) between the "
             "experimental and calculated points.\nThis criterion is available for either simplex or "
             "Levenberg-Marquardt fitting methods (see Advanced/Fitting)."},
      {1047, "The fitting criterion will be to minimize the sum of the absolute value of differences between the "
             "experimental and calculated points.\nThis criterion is only available when the simplex fitting method "
             "is used (see Advanced/Fitting)."},
      {1048, "Selects the fitting criterion (function to be minimized for the best fit of the experimental data."},
      {1130, "Click here to locate an existing control file to load for editing and/or fitting.\nThe control file "
             "contains your choices for the fitting parameters and controls."},
      {1224, "To create a new control file, click here. Values you have filled in will be lost."},
      {1309, "Equilibrium constant for each of the reactions, in molar units.\r\nEither the equilibrium constant or the "
             "pair of rate constants kf and kr must be given for each reaction."},
      {1310, "Forward rate constant for each of the reactions, in molar units.\r\nEither the equilibrium constant or the "
             "pair of rate constants kf and kr must be given for each reaction."},
      {1311, "Reverse rate constant for each of the reactions, in molar units.\r\nEither the equilibrium constant or the "
             "pair of rate constants kf and kr must be given for each reaction."},
      {1385, "Accesses a number of lower-level control parameters for the fitting process.\nSome of the choices "
             "override the defaults you set using Preferences."},
      {1386, "If the model specifies an indefinite self-association reaction, you can set the variables relating to it "
             "here.\nSome of these choices override the defaults you set using Preferences."},
      {1390, "Select this to fit experimental data\r\nto a sedimentation and kinetic model."},
      {1391, "Select this to generate simulated data using\r\nthe specified sedimentation and kinetic model."},
      {2950, "Click once to reload the control file last used for fitting.\r\nDouble-click to reload the control file "
             "and update the parameters with the best fit."},
      {3066, "Allows you to control which output files Brunvel will produce for a fit or simulation.\nThese include "
             "reports, logs for trouble-shooting, and calculated scans in tabular form."},
      {3110, "Store the entries on the screen for future use.\r\nNo fitting or simulation will be done."},
      {3125, "Normally, points that have been deleted in the preprocessing step removed for fitting;\nhowever, if you "
             "check this box, they will be included."},
      {3313, "Use this button to generate a \"package\", which is a zip file containing your control file plus the "
             "model and data files to which it refers.\nIf you are having trouble with a fit, Brunvel's developers may "
             "ask you to send a package so they can debug the problem."},
      {3340, "Invokes the \"equation editor\", which allows you to set non-standard constraints on the parameters being "
             "fitted.\nCertain constraints are determined by your choices in the Model editor, and others by your "
             "linking of cells.\nThe equation editor allows you to enter other constraints."},
      {3365, "Click here to edit extinction coefficients by cell number (run).\nThe values in the boxes are for all "
             "cells; you can leave them blank if they differ by cell.\nMouse over any extinction coefficient box to "
             "see per-cell values."},
  };
  return tips;
}

}  // namespace

std::optional<std::string> FixedControlTip(int controlId, bool developerMode) {
  // Seven identifiers have one text, so a range test replaces seven equal table entries. This
  // range and the button below, whose text depends on the mode, are decided before the lookup
  // because the table holds neither.
  if (controlId >= 1375 && controlId <= 1381)
    return "Enter a different name for this species by typing here. The new name is only for this fit.";
  if (controlId == 3568)
    return developerMode ? "Your preference file indicates you are a developer of Brunvel; this button gives access to "
                           "experimental options for fitting\nIf not, you can ignore them, or remove the developer "
                           "key using Preferences/General."
                         : "These button is used by the developers of Brunvel, and is not available to you.";
  const auto it = FixedTips().find(controlId);
  // A missing entry is reported as none rather than as empty text, so the caller can tell that it
  // has to build the tip from values.
  if (it == FixedTips().end()) return std::nullopt;
  return it->second;
}

// An end without a value leaves its place blank but keeps the dash: NO_VALUE with a high end h
// gives "Limits:  - h".
std::string LimitsTip(double low, double high) { return "Limits: " + Compact(low) + " - " + Compact(high); }

std::string KeqTip(int reaction, double keqShown, double kfShown, double krShown, double low, double high) {
  std::string tip = Format("Equilibrium constant for rxn %d;\r\n", reaction);
  // The quotient appears only when the Keq box is empty and both rate boxes are filled, which also
  // keeps NO_VALUE out of the division: kf 1000 and kr 10 give 100. A value in the Keq box takes
  // precedence even when both rates are present.
  if (keqShown != NO_VALUE || kfShown == NO_VALUE || krShown == NO_VALUE)
    tip += "If filled in, rapid equilibrium will be assumed";
  else
    tip += "Keq = kf/kr = " + Compact(kfShown / krShown);
  return tip + "\n" + LimitsTip(low, high);
}

std::string RateTip(bool reverse, int reaction, double low, double high) {
  // Both alternatives must keep a single %d, since Format passes just the reaction number.
  return Format(reverse ? "Reverse rate constant for rxn %d;\r\nIf filled in, kinetics will be used"
                        : "Forward rate constant for rxn %d;\r\nIf filled in, kinetics will be used",
                reaction) +
         "\n" + LimitsTip(low, high);
}

std::string ExtinctionTip(const std::string& speciesName, double allCells, const std::vector<double>& perDataSet) {
  std::string tip = speciesName + "\nCell  Extinction coeff";
  // Without a common value there is nothing to fall back on, so each data set gets a row, an unset
  // one marked as unspecified. An empty list leaves just the heading.
  if (allCells == NO_VALUE) {
    for (size_t d = 0; d < perDataSet.size(); ++d) {
      const int cell = static_cast<int>(d + 1);
      // The width of 2 lines up cells 1 to 99. fmt::sprintf accepts the std::string from Compact
      // for %s, which the C function would not.
      tip += perDataSet[d] == NO_VALUE ? fmt::sprintf("\n%2d       unspecified", cell)
                                       : fmt::sprintf("\n%2d       %s", cell, Compact(perDataSet[d]));
    }
    return tip;
  }
  tip += fmt::sprintf("\nall       %s", Compact(allCells));
  bool anyOwn = false;
  for (double x : perDataSet) anyOwn = anyOwn || x != NO_VALUE;
  // When no data set has its own value, the "all" line already says everything, so the rows are
  // left out. An empty list ends here too.
  if (!anyOwn) return tip;
  bool defaultUsed = false;
  for (size_t d = 0; d < perDataSet.size(); ++d) {
    const int cell = static_cast<int>(d + 1);
    const bool own = perDataSet[d] != NO_VALUE;
    // A starred row borrows the common value. With 5 for all cells and the list {NO_VALUE, 7},
    // cell 1 shows 5 with a star and cell 2 shows 7 without one.
    tip += own ? fmt::sprintf("\n%2d       %s", cell, Compact(perDataSet[d]))
               : fmt::sprintf("\n%2d *     %s", cell, Compact(allCells));
    defaultUsed = defaultUsed || !own;
  }
  // The footnote explains the star, so it appears only when at least one row has borrowed the
  // common value.
  if (defaultUsed) tip += "\n* From all-cells default";
  return tip;
}

std::string ExtinctionLabelTip(int numDataSets) {
  return std::string("Click button below to change the cell number for which extinction coefficients are being shown") +
         (numDataSets == 0 ? ", after cells to fit have been chosen" : "") + ".";
}

std::string ModelTip(const std::string* modelName, const std::array<int32_t, 6>& date) {
  std::string tip =
      "Chooses a \"model\" to be fit to the experimental data, or for simulation.\nA model specifies species, the "
      "chemical reactions, and constraints on the parameters.\nModel information is entered using the Model editor.";
  if (!modelName) return tip;
  char line[400];
  // A name too long for the 400-character buffer is cut, and the date behind it is lost with it.
  // The day, month and year are not padded, while the time has two digits each: 9, 5, 0 becomes
  // 09:05:00.
  std::snprintf(line, sizeof line, "\nModel %s, last stored %d-%d-%d at %02d:%02d:%02d", modelName->c_str(), date[0],
                date[1], date[2], date[3], date[4], date[5]);
  return tip + line;
}

std::string BestFitTip(const std::string& controlFileName) {
  if (controlFileName.empty())
    return "After you select a control file, clicking this button will load the best-fit parameters.";
  return "Click to load the best-fit parameters for the control file " + controlFileName;
}

std::string DateTimeTip(std::int64_t secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  // localtime_r fills this function's own variable, where localtime would use storage shared by
  // the process. The text follows the machine's time zone.
  localtime_r(&t, &local);
  char text[100];
  std::strftime(text, sizeof text, "%A %B %d %Y  %H:%M:%S", &local);
  return text;
}

std::string LoadConcHeaderText(int32_t type, int32_t units, const std::string& speciesName,
                               const std::string& firstComponentName) {
  if (type == 3)
    return std::string("Loading conc\n") + (units == 1 ? "M" : units == 0 ? "W" : "") + "ratio " + speciesName + "/" +
           firstComponentName;
  return "Loading conc of " + speciesName + ",\n" + (units == 1 ? "mol/L" : units == 0 ? "g/L" : "???");
}

}  // namespace brunvel
