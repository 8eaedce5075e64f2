// The script commands on the fitting control screen and the MODIFY variables.
#include "screens/control/control_script_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "config/control_file_path.h"
#include "core/data/text/blank_trim.h"
#include "screens/control/control_file_choice.h"
#include "screens/control/control_screen_model.h"
#include "screens/shell/script_line_failure.h"
#include "util/script_file.h"
#include "util/script_playback.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Carries out the script lines meant for the control screen. ControlScriptCommand reads one line
// after another: Load brings in a control file, Modify changes a setting or passes an equation on,
// and a fit command presses OK and ends the loop. The helpers write straight into the screen's
// control record and report by text, where an empty string means success and anything else is the
// reason. The first such reason goes through Fail and ends the loop, but changes made by earlier
// lines stay.
constexpr size_t kSymbolLength = 8;

std::string Upper(std::string text) {
  // toupper is defined only for unsigned char values and EOF, so a negative char must be cast
  // first; Lower does the same.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IntegerIn(const std::string& text, int lo, int hi, int& value) {
  int read = 0;
  // The target is written only after the range test, so a refused text leaves the earlier setting
  // in place.
  if (std::sscanf(text.c_str(), "%d", &read) != 1 || read < lo || read > hi) return false;
  value = read;
  return true;
}

bool RealIn(const std::string& text, double lo, double hi, double& value) {
  double read = 0.0;
  // The range test is written as a negated "inside" because sscanf can read "nan": each comparison
  // with NaN is false, so it is refused here, while read < lo || read > hi would let it pass.
  if (std::sscanf(text.c_str(), "%le", &read) != 1 || !(read >= lo && read <= hi)) return false;
  value = read;
  return true;
}

// The reason a value was not taken; empty when it was.
std::string CellBaseSet(ControlFileRecord& c, const std::string& arguments, const std::string& value) {
  // The arguments still carry their closing parenthesis, so "npoints)" is cut to "npoints".
  // Without a blank or parenthesis the whole text is the keyword.
  std::string keyword = arguments.substr(0, std::min(arguments.find_first_of(" )"), arguments.size()));
  keyword = Lower(keyword.substr(0, 19));
  BaseAdjParams& b = c.baseAdj;
  bool taken = true;
  const char* wanted = "";
  // The comma makes both assignments one statement, which the else-if chain needs. The wanted
  // range is text of its own, so it must be changed together with the limits passed beside it.
  if (keyword == "npoints") taken = IntegerIn(value, 1, 2500, b.nPoints), wanted = "a whole number from 1 to 2500";
  else if (keyword == "fracpoints") taken = RealIn(value, 0.01, 0.25, b.pointFraction), wanted = "a number from 0.01 to 0.25";
  else if (keyword == "concmax") taken = RealIn(value, 0.0, 100.0, b.concLimitHi), wanted = "a number from 0 to 100";
  else if (keyword == "concmin") taken = RealIn(value, 0.0, 100.0, b.concLimitLo), wanted = "a number from 0 to 100";
  else if (keyword == "smooth") taken = IntegerIn(value, 2, 21, b.nSmooth), wanted = "a whole number from 2 to 21";
  else if (keyword == "polydeg") taken = IntegerIn(value, 2, 5, b.polyDegree), wanted = "a whole number from 2 to 5";
  else if (keyword == "exp") taken = ScriptLogicalParse(value, b.flags[0]), wanted = "true or false";
  else return "$CELLBASE knows no setting \"" + keyword + "\"";
  return taken ? std::string() : "$CELLBASE(" + keyword + ") takes " + wanted + ", not \"" + value + "\"";
}

// The held flag a parameter type and its zero-based indices address; null
// when the type takes another number of indices or one lies outside its table.
bool* HeldFlag(ControlScreenModel& screen, int32_t param, int32_t type, const std::vector<int32_t>& at) {
  ControlFileRecord& c = screen.record();
  const ModelRecord& model = screen.currentModel();
  const auto in = [](int32_t i, int32_t n) { return i >= 0 && i < n; };
  // The count is clamped to the size of the tables, so an index that passes the test stays inside
  // them whatever the record holds.
  const int32_t sets = std::clamp(c.numDataSets, 0, kControlDataSets);
  switch (type) {
    case 4: case 15: case 30:
      // Only these types use the parameter's own row in the table; the others have a separate flag
      // array for each kind.
      if (at.size() == 1 && in(at[0], model.speciesCount)) return &c.molParHeld[param][at[0]];
      return nullptr;
    case 6:
      // The species comes first and the data set second here, while types 7 and 42 take the data
      // set first and then the component.
      if (at.size() == 2 && in(at[0], model.speciesCount) && in(at[1], sets)) return &c.molParCellHeld[at[0]][at[1]];
      return nullptr;
    case 7: case 42:
      if (at.size() != 2 || !in(at[0], sets) || !in(at[1], kControlComponents)) return nullptr;
      return type == 7 ? &c.loadConcHeld[at[0]][at[1]] : &c.synBndyFracHeld[at[0]][at[1]];
    case 9: case 16: case 17:
      if (at.size() != 1 || !in(at[0], sets)) return nullptr;
      return type == 9 ? &c.yOffsetHeld[at[0]] : type == 16 ? &c.meniscusHeld[at[0]] : &c.baseHeld[at[0]];
    case 10: case 11: case 12:
      if (at.size() != 1 || !in(at[0], model.reactionCount)) return nullptr;
      return type == 10 ? &c.kfHeld[at[0]] : type == 11 ? &c.krHeld[at[0]] : &c.KeqHeld[at[0]];
    default:
      return nullptr;
  }
}

// The reason the flag was not set; empty when it was.
std::string FitFlagSet(ControlScreenModel& screen, const std::string& arguments, const std::string& value) {
  const size_t open = arguments.find('(');
  const std::string symbol = std::string(WhitespaceTrimmed(arguments.substr(0, open)));
  if (symbol.size() > kSymbolLength) return "A parameter symbol has at most 8 characters";
  const ModelParamTable& table = screen.CurrentRecordGet();
  int32_t param = -1;
  for (int32_t p = 0; p < table.paramCount && param < 0; ++p) {
    // Table symbols may be padded with trailing blanks, which are removed before comparing. An
    // all-blank symbol becomes empty, since npos + 1 is 0. Case matters in the comparison.
    std::string own = table.symbols[p];
    own.erase(own.find_last_not_of(' ') + 1);
    if (own == symbol) param = p;
  }
  if (param < 0) return "The model has no parameter \"" + symbol + "\"";
  std::vector<int32_t> at;
  if (open != std::string::npos) {
    size_t i = open + 1;
    // Anything but a digit separates indices, so "2,3" and "2 3" read alike. Reading goes up to
    // three although HeldFlag takes one or two: the third makes an overlong list fail there
    // instead of being quietly shortened.
    while (i < arguments.size() && arguments[i] != ')' && at.size() < 3) {
      if (!std::isdigit(static_cast<unsigned char>(arguments[i]))) {
        ++i;
        continue;
      }
      int32_t n = 0;
      // Stopping once n reaches 100000 keeps it below a million, so the multiplication cannot
      // overflow.
      while (i < arguments.size() && std::isdigit(static_cast<unsigned char>(arguments[i])) && n < 100000) {
        n = n * 10 + (arguments[i++] - '0');
      }
      // Scripts count from 1 and the tables from 0: "2,3" becomes {1, 2}. A written 0 becomes -1,
      // which HeldFlag refuses.
      at.push_back(n - 1);
    }
  }
  const int32_t type = table.types[param];
  // These are the types HeldFlag has a case for, listed again so that a wrong type gets a
  // different message from wrong indices. A new type has to be added in both places.
  static const int32_t kTypesWithFlags[] = {4, 6, 7, 9, 10, 11, 12, 15, 16, 17, 30, 42};
  if (std::find(std::begin(kTypesWithFlags), std::end(kTypesWithFlags), type) == std::end(kTypesWithFlags))
    return "\"" + symbol + "\" is no parameter that can be fitted or held";
  bool* held = HeldFlag(screen, param, type, at);
  if (held == nullptr) return "The indices do not address a parameter \"" + symbol + "\" of the model";
  if (!ScriptLogicalParse(value, *held)) return "$FIT takes true or false, not \"" + value + "\"";
  return {};
}

// The reason the line could not be applied; empty when it was.
std::string Modify(ControlScreen& screen, const std::string& argument) {
  // A line without a leading "$", an empty one included, is handed on as a parameter equation.
  if (argument.empty() || argument[0] != '$') return screen.KineticRelationsEvaluate(argument);
  const size_t equals = argument.find('=');
  if (equals == std::string::npos) return "A variable needs \"=\" and a value";
  const std::string value = argument.substr(equals + 1);
  const std::string head = argument.substr(1, equals - 1);
  // For "$CELLBASE(npoints)=500" the head is "CELLBASE(npoints)", the name CELLBASE and the
  // arguments "npoints)". The name may be in either case and have blanks around it.
  const size_t open = head.find('(');
  const std::string name = Upper(std::string(WhitespaceTrimmed(head.substr(0, open))));
  const std::string arguments = open == std::string::npos ? std::string() : head.substr(open + 1);
  ControlFileRecord& c = screen.Model().record();
  if (name == "POINTS") {
    if (!IntegerIn(value, 100, 10000, c.ptsMenToBase))
      return "$POINTS takes a whole number from 100 to 10000, not \"" + value + "\"";
  } else if (name == "DO") {
    int option = 0;
    bool set = false;
    // Both parts are read into locals first, so the option changes only when number and value are
    // both accepted. Option 1 is stored at index 0.
    if (!IntegerIn(arguments, 1, kDeveloperOptions, option) || !ScriptLogicalParse(value, set))
      return "$DO takes an option from 1 to " + std::to_string(kDeveloperOptions) + " and true or false";
    c.developerOptions[option - 1] = set;
  } else if (name == "CELLBASE") {
    return CellBaseSet(c, arguments, value);
  } else if (name == "FIT") {
    return FitFlagSet(screen.Model(), arguments, value);
  } else {
    return "There is no script variable \"$" + name + "\"";
  }
  return {};
}

// The reason the control file could not be loaded; empty when it was. A
// file that is not there is named here and never handed to the reader; a
// file the reader refuses comes with the reader's reason, so the user meets
// one box either way.
std::string Load(ControlScreen& screen, const std::string& argument) {
  // The mark is set before the path is checked, so it is there even when the load then fails.
  screen.ScriptLoadedMark();
  std::string path;
  if (argument == "$LAST") {
    path = LastControlFilePath(screen.Model().record().kineticCalculator);
    if (path.empty()) return "No control file has been used yet, so \"$LAST\" names none.";
  } else {
    // A name with a folder part is found below the user data directory, as
    // the chooser's help says; the data root a scan-file pick has moved to
    // belongs to that pick, not to the script.
    path = argument;
    ControlFilePathResolve(screen.RecentControlFileReference(), screen.Model().preferences().defPathData, path);
  }
  // With an error code the check does not throw: a path that cannot be examined counts as not
  // being there.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return "There is no control file " + path;
  std::string refusal;
  // For "$LAST" the path found above serves only the check and the messages; OnLast does the
  // loading itself.
  const bool loaded = argument == "$LAST" ? screen.OnLast(refusal) : screen.ControlFileChoose(path, refusal);
  if (loaded) return {};
  return "The control file " + path + " could not be loaded" + (refusal.empty() ? "." : ":\n\n" + refusal);
}

void Fail(int32_t line, const std::string& reason) {
  // The log gets just the line number, while the reason goes to ScriptLineFail.
  SessionLogWrite(true, "Script line %d failed", line);
  ScriptLineFail(line, reason);
}

}  // namespace

// Only the listed spellings count, so "True" or a text with a blank is refused. A refusal leaves
// value untouched, which FitFlagSet relies on when it passes a flag of the record directly.
bool ScriptLogicalParse(const std::string& text, bool& value) {
  if (text == ".TRUE." || text == ".true." || text == "true" || text == "1") {
    value = true;
    return true;
  }
  if (text == ".FALSE." || text == ".false." || text == "false" || text == "0") {
    value = false;
    return true;
  }
  return false;
}

void ControlScriptCommand(ControlScreen& screen) {
  while (true) {
    int32_t code = 0;
    std::string argument;
    int32_t line = 0;
    if (NextScriptLine(code, argument, &line) < 0) return;
    switch (code) {
      case kScriptLoad: {
        SessionLogWrite(true, "Script Load");
        const std::string failure = Load(screen, argument);
        if (!failure.empty()) return Fail(line, failure);
        break;
      }
      case kScriptModify: {
        SessionLogWrite(true, "Script Modify");
        const std::string failure = Modify(screen, argument);
        // Shown before the result is tested, so the screen matches the record even when the line
        // was refused.
        screen.ShowControlData();
        if (!failure.empty()) return Fail(line, failure);
        break;
      }
      case kScriptFit:
        SessionLogWrite(true, "Script Fit");
        screen.ModelComboFocus();
        screen.OnOK();
        // Lines after the fit are not read by this call.
        return;
      default:
        // An unknown command ends the loop with a log entry only; Fail is not called.
        SessionLogWrite(true, "Script Unknown");
        return;
    }
  }
}

}  // namespace brunvel
