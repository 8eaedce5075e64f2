// The single-value checks of the store (limits, positive, filled in), the
// run-data check, the loading-concentration conversion and the path rules.
#include "screens/control/store_checks.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "core/fit/setup/fit_parameter_list.h"
#include "files/control/data_set_geometry.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/load_conc_values.h"

namespace brunvel {

namespace {

// Each check answers with a bool, having shown its own message box before it returns false, so a
// caller only has to stop. RunDataCheck differs: it gathers missing items from the runs into one
// list and shows them together, while limits and log failures inside RadiusCheck end it at once.
// The path rules build on ControlFilePlaceAcceptable: ControlFileNameWanted applies it to both
// data folders, and ControlFileSaveFolder tests candidate folders through that, so a proposed
// folder passes the same rule as a stored path. Blank numbers are recognised with HasValue, blank
// integers by -1.
constexpr const char* kLimitsTail = "\n\nYou can change the limits by shift-left-clicking on the parameter.";
// Compared once per run, after that run's lines are added, so the box can hold more than seven
// problems: six after one run and two from the next give eight, then the closing line.
constexpr int kRunDataErrorLimit = 7;

bool Asked(const std::string& text) { return CoreYesNo(text); }

// The run's meniscus or base as stored in its header: unset when it holds the
// unset mark rounded to single precision.
bool HeaderValueSet(float value) { return value != static_cast<float>(NO_VALUE); }

// One radius of a data set (meniscus or base) for the run-data check. False
// when a limits or log check failed (their messages are shown).
struct RadiusFields {
  // RunDataCheck fills these by position, so the order of the fields must match its brace lists.
  // The header value matters only when given is false; value, limits and log only when it is true.
  bool given, log;
  double value, low, high;
  float header;
};

// A missing radius is added to lines and still returns true, so the remaining checks go on; false
// means a box has already been shown and the caller must stop. The three texts with a %d receive
// the run number counted from 1.
bool RadiusCheck(const RadiusFields& f, int dataSet, int32_t type, const char* name, const char* mustText,
                 const char* logLabel, const char* missingText, bool storeOnly, std::vector<std::string>& lines) {
  if (f.given) {
    if (!HasValue(f.value)) {
      lines.push_back(fmt::sprintf(mustText, dataSet));
      return true;
    }
    if (!LimitsCheck(type, f.value, f.low, f.high, name, true, "")) return false;
    // The value is known to be filled in here, so the test comes down to value > 0: a radius of 0
    // may lie within its limits but has no logarithm.
    if (f.log && !PositiveCheck(fmt::sprintf(logLabel, dataSet), f.value, storeOnly)) return false;
  } else if (!HeaderValueSet(f.header)) {
    lines.push_back(fmt::sprintf(missingText, dataSet));
  }
  return true;
}

}  // namespace

// The tests do not stop at the first failure, so one call can show several boxes. With minimum 8,
// maximum 6 and guess 7, both the limits and the guess (7 < 8) are reported.
bool LimitsCheck(int32_t type, double guess, double minimum, double maximum, const std::string& name, bool nonNegative,
                 const std::string& suffix) {
  // Only the unset side is replaced. A minimum typed by the user can therefore meet a default
  // maximum below it, which the next test reports.
  if (!HasValue(minimum) || !HasValue(maximum)) {
    double low = 0.0, high = 0.0;
    PARAMETERLIMITS_DEFAULT(type, low, high);
    if (!HasValue(minimum)) minimum = low;
    if (!HasValue(maximum)) maximum = high;
  }
  bool valid = true;
  if (minimum > maximum) {
    CoreErrorShow(fmt::sprintf("Limits for %s are incorrect\n\nYou have minimum = %lg and maximum = %lg %s", name,
                               minimum, maximum, suffix) +
                  kLimitsTail);
    valid = false;
  }
  // A blank guess passes here, so a caller that needs a value must check for that itself, as
  // RadiusCheck does before calling.
  if (HasValue(guess) && (guess < minimum || guess > maximum)) {
    CoreErrorShow(
        fmt::sprintf("Your initial guess for %s is incorrect\n\nYou have minimum = %lg, maximum = %lg,\nbut your "
                     "initial guess = %lg %s",
                     name, minimum, maximum, guess, suffix) +
        kLimitsTail);
    valid = false;
  }
  // Asked even after an error above. Equal limits such as 5 and 5 leave the parameter no room to
  // move; a negative minimum matters only when the caller passes nonNegative.
  if (minimum == maximum || (minimum < 0 && nonNegative)) {
    const bool yes = Asked(fmt::sprintf("Your limits for %s are suspicious\n\nYou have minimum = %lg and maximum = %lg "
                                        "%s\n\nProceed anyway?",
                                        name, minimum, maximum, suffix) +
                           kLimitsTail);
    // A "Yes" accepts suspicious limits, never wrong ones.
    return valid && yes;
  }
  return valid;
}

// blankAllowed excuses only the unset mark; a typed 0 or negative number is refused either way.
bool PositiveCheck(const std::string& label, double value, bool blankAllowed) {
  if (value > 0 || (!HasValue(value) && blankAllowed)) return true;
  CoreErrorShow(label + " must be >0 (you cannot leave it blank)");
  return false;
}

// For integers -1 is the blank mark, so with blankAllowed -1 passes while 0 and -2 are still
// refused.
bool PositiveIntCheck(const std::string& label, int32_t value, bool blankAllowed) {
  if ((value != -1 && value > 0) || (value == -1 && blankAllowed)) return true;
  CoreErrorShow(label + " must be >0 (you cannot leave it blank)");
  return false;
}

// Tests only for blankness; sign and range are left to the other checks.
bool FilledInCheck(const std::string& label, double value) {
  if (HasValue(value)) return true;
  CoreErrorShow(label + " must be filled in; you cannot leave it blank");
  return false;
}

// Only an empty string counts as blank; a text made of spaces passes.
bool TextFilledInCheck(const std::string& label, const std::string& value) {
  if (!value.empty()) return true;
  CoreErrorShow(label + " must be filled in; you cannot leave it blank");
  return false;
}

// Goes through the runs in order. When RadiusCheck returns false the function leaves at once, and
// lines gathered up to then are not shown; they appear at the next attempt, once the limits are
// right.
bool RunDataCheck(ControlScreenModel& screen, bool storeOnly) {
  ControlFileRecord& c = screen.record();
  std::vector<std::string> lines;
  // Bounds the count to the size of the per-run arrays, which are indexed below without further
  // tests.
  const int sets = std::clamp(c.numDataSets, 0, kControlDataSets);
  for (int d = 0; d < sets; ++d) {
    const size_t i = static_cast<size_t>(d);
    const int number = d + 1;
    const CellScanData2* run = c.cellRun[i].get();
    const CellInfo info = run ? run->cellInfo : CellInfo{};
    const float unset = static_cast<float>(NO_VALUE);
    // Without a loaded run the header value is the unset mark, so a meniscus not given by the user
    // is listed as missing.
    if (!RadiusCheck({c.meniscusGiven[i], c.meniscusLog[i], c.meniscus[i], c.meniscusLo[i], c.meniscusHi[i],
                      run ? DataSetFileMeniscus(*run, c.scansToFit[i]) : unset},
                     number, 16, "meniscus", "You must specify the meniscus for run %d",
                     "Because you are doing a log fit, meniscus for run %d",
                     "Meniscus is missing for run %d (use preprocessor to locate it)", storeOnly, lines))
      return false;
    if (!RadiusCheck({c.baseGiven[i], c.baseLog[i], c.base[i], c.baseLo[i], c.baseHi[i], run ? DataSetFileBase(*run, c.scansToFit[i]) : unset},
                     number, 17, "cell base", "You must specify the cell base for run %d",
                     "Because you are doing a log fit, cell base for run %d",
                     "Cell base is missing for run %d (use preprocessor to locate it)", storeOnly, lines))
      return false;
    // One missing end is enough for the line, because a range needs both.
    if (!HasValue(c.fitRangeStart[i]) || !HasValue(c.fitRangeEnd[i]))
      lines.push_back(fmt::sprintf("Range to fit is missing for run %d (use preprocessor to choose range)", number));
    const int scans = info.numScansTaken;
    // Count is called only with at least one scan; a run with none counts as nothing selected.
    const int selected = scans < 1 ? 0 : c.scansToFit[i].Count(scans);
    if (selected == 0)
      lines.push_back(fmt::sprintf("No scans were selected for run %d", number));
    else if (selected == 1 && (info.flags & kCellEquilibrium) == 0)
      lines.push_back(fmt::sprintf("Only one scan was selected for run %d; a minimum of two are required", number));
    // An equilibrium run is fitted as one gradient at one speed: scans of
    // several speeds in one run would be fitted at the speed of its last scan.
    const bool equilibriumRun = run != nullptr && (info.flags & kCellEquilibrium) != 0;
    // Stays 0 for other runs and for a run that is not loaded, which keeps the speed line out and
    // avoids dereferencing a null run.
    const int speeds = equilibriumRun ? DataSetSpeedCount(*run, c.scansToFit[i]) : 0;
    if (!storeOnly && speeds > 1)
      lines.push_back(fmt::sprintf("The scans selected for run %d are at %d speeds, but a run is fitted at one speed: "
                                   "choose the scans of one speed (\"Select scans to fit\") and add the cell data "
                                   "file again as another run for each other speed",
                                   number, speeds));
    if (static_cast<int>(lines.size()) >= kRunDataErrorLimit) {
      lines.push_back("Maximum errors reached; no more checking will be done");
      break;
    }
  }
  if (lines.empty()) return true;
  std::string text = "You cannot fit this data, because\n";
  for (const std::string& line : lines) text += "\n" + line;
  CoreErrorShow(text);
  return false;
}

// Works in two steps: find the species' molar mass, then multiply or scale by it according to
// type. For type 0, a value of 0.00001 mol/L with a mass of 50000 gives 0.5 g/L.
double LoadConcConvert(const ControlScreenModel& screen, int32_t units, int32_t type, int species, double value,
                       bool isRatio) {
  if (!HasValue(value) || units != 1) return value;
  const ControlFileRecord& c = screen.record();
  std::string note;
  // A negative paramRowM means the table has no such row, so the mass is computed instead.
  const double mass = c.paramRowM >= 0 ? screen.MolParValueGet(c.paramRowM, species, kControlDataSets, 2, false)
                                       : HydroQuantityCompute(screen, 0, species, note);
  // Comes before the type is looked at, so in these units a missing mass makes the result unset
  // even for types that would be returned unchanged below.
  if (!HasValue(mass) || mass == 0.0) return NO_VALUE;
  if (type == 0) return value * mass;
  if (type != 3 || !isRatio) return value;
  const int first = std::clamp(screen.currentModel().componentSpecies[0], 0, kControlSpecies - 1);
  const double firstMass = DerivedQuantityGet(screen, 0, first, note);
  if (!HasValue(firstMass) || firstMass == 0.0) return NO_VALUE;
  // With a value of 2, a mass of 30000 and a first mass of 60000 the result is 1.
  return value * mass / firstMass;
}

// Counts path parts. A root /data/runs has three ("/", "data", "runs"), so a file needs at least
// five: /data/runs/exp1/a.abc passes, /data/runs/a.abc with four does not. An empty argument or a
// path that cannot be resolved is refused.
bool ControlFilePlaceAcceptable(const std::string& path, const std::string& root) {
  if (path.empty() || root.empty()) return false;
  std::error_code error;
  // The weak form accepts a file that does not exist yet, and resolves ".." and links first, so a
  // path that climbs out of the root is compared by where it really leads.
  const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(root, error);
  if (error) return false;
  std::vector<std::filesystem::path> fileParts, folderParts;
  // A trailing separator yields an empty last part; counting it would shift the depth test.
  for (const auto& part : file)
    if (!part.empty()) fileParts.push_back(part);
  for (const auto& part : folder)
    if (!part.empty()) folderParts.push_back(part);
  // An experiment folder and the file name follow the root's names.
  if (fileParts.size() < folderParts.size() + 2) return false;
  // Comparing whole names keeps /data2 from matching a root /data, which a plain text prefix would
  // allow.
  for (size_t k = 0; k < folderParts.size(); ++k)
    if (fileParts[k] != folderParts[k]) return false;
  return true;
}

// Being under one of the folders is enough. An empty folder accepts nothing, so with both empty a
// name is wanted for every path.
bool ControlFileNameWanted(const std::string& path, const std::string& actualPathData, const std::string& defPathData) {
  return path.empty() ||
         (!ControlFilePlaceAcceptable(path, actualPathData) && !ControlFilePlaceAcceptable(path, defPathData));
}

std::string ControlFileSaveFolder(const ControlFileRecord& c, const ControlFileFolders& folders) {
  // The path rule judges files, so a made-up file name is appended to the folder; that file need
  // not exist.
  const auto accepted = [&](const std::filesystem::path& folder) {
    return !folder.empty() &&
           !ControlFileNameWanted((folder / "control.abc").string(), folders.actualPathData, folders.defPathData);
  };
  if (accepted(c.cellFile[0].directory)) return c.cellFile[0].directory;
  const std::filesystem::path recent = std::filesystem::path(folders.recentControlFile).parent_path();
  if (!folders.recentControlFile.empty() && accepted(recent)) return recent.string();
  std::error_code error;
  std::filesystem::path latest;
  std::filesystem::file_time_type latestTime;
  // The error-code forms keep an unreadable or absent data folder from throwing: the loop just
  // ends, with the best folder found so far.
  for (std::filesystem::directory_iterator it(folders.dataFolder, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    std::error_code entryError;
    if (!entry.is_directory(entryError) || !accepted(entry.path())) continue;
    // Compares the folders themselves rather than their spelling, so a differently written path to
    // the model folder is still skipped.
    if (!folders.modelFolder.empty() && std::filesystem::equivalent(entry.path(), folders.modelFolder, entryError))
      continue;
    const auto changed = entry.last_write_time(entryError);
    // latestTime has no meaning until latest is set, hence the empty test first. A folder whose
    // time cannot be read is passed over, and on equal times the first one met stays.
    if (!entryError && (latest.empty() || changed > latestTime)) latest = entry.path(), latestTime = changed;
  }
  return latest.empty() ? folders.dataFolder : latest.string();
}

std::string ControlFilePlaceForms(const std::string& actualPathData, const std::string& defPathData) {
  std::string forms;
  for (std::string folder : {actualPathData, defPathData}) {
    if (folder.empty()) continue;
    // A folder given with a final separator would show it doubled.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const std::string form = folder + "/<experiment folder>/<control filename>.abc";
    // On the second pass forms holds just the first folder's line, so equality finds a repeated
    // folder, even if one was written with a final separator.
    if (forms == form) continue;
    forms += (forms.empty() ? "" : "\nOR\n") + form;
  }
  return forms;
}

// Steps through names until one is free: run.abr, run_001.abr, run_002.abr. A path without ".abr"
// comes back unchanged, whether or not it exists.
std::string SimulationOutputNumbered(const std::string& path) {
  const size_t at = path.rfind(".abr");
  if (at == std::string::npos) return path;
  std::string name = path;
  std::error_code error;
  const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  // If existence cannot be determined, exists returns false and the current name is returned.
  while (std::filesystem::exists(name, error)) {
    const size_t end = name.rfind(".abr");
    // The test on end comes first so that the indexes below it stay inside the string. The size
    // test leaves a bare "_001.abr" (eight characters) unnumbered, so it becomes "_001_001.abr".
    const bool numbered = end >= 4 && name.size() > 8 && name[end - 4] == '_' && isDigit(name[end - 3]) &&
                          isDigit(name[end - 2]) && isDigit(name[end - 1]);
    if (numbered) {
      const int value = std::stoi(name.substr(end - 3, 3));
      // Three digits are a minimum width: 007 becomes 008, but 999 becomes 1000. That name no
      // longer matches the pattern, so if it is taken too, "_001" is put after it.
      name = name.substr(0, end - 3) + fmt::format("{:03}", value + 1) + name.substr(end);
    } else {
      name.insert(end, "_001");
    }
  }
  return name;
}

}  // namespace brunvel
