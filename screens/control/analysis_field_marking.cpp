// Fit marking, limits and colours of the analysis page's fields.
#include "screens/control/analysis_field_marking.h"

#include <cstdio>

#include "util/value_text_formats.h"

namespace brunvel {

// Turns the fit state kept in the control record into what the analysis page shows, and turns
// right clicks back into changes of that state. A click goes through AnalysisFieldRightClick,
// which edits the record at once and returns a FieldMarkChange for the window to apply. Meniscus
// and base first pass MeniscusBaseFitToggle, which may ask the user and switch between an own
// value and the preprocessor's. The colour functions read the same flags and change nothing. The
// chain functions work from the master cell links alone.
const std::array<int32_t, 16> kChainGroupColours = {0x8080FF, 0x00FF00, 0xFFA0A0, 0x00FFFF, 0x00C0FF, 0xFFFF00,
                                                   0xA0A0FF, 0x40FF40, 0xFFC0C0, 0x00D8D8, 0x20D8FF, 0xFFFF40,
                                                   0xC0C0FF, 0x80FF80, 0xFFD8D8, 0x00C0C0};

namespace {

// Callers pass 0 as comp for fields other than a loading concentration, so a meaningless component
// number cannot reject them.
bool Valid(int cell, int comp) {
  return cell >= 0 && cell < kControlDataSets && comp >= 0 && comp < kControlComponents;
}

// Formats twice: the first call only measures, the second writes. The size given to the second
// call is one more than the length, because snprintf also writes the closing zero, which lands on
// the string's own terminator.
std::string Printed(const char* format, const std::string& name, int run) {
  const int n = std::snprintf(nullptr, 0, format, name.c_str(), run);
  std::string text(static_cast<size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, format, name.c_str(), run);
  return text;
}

// The common ending of a right click: the flag toggles and the limit list learns which way.
void Toggle(bool& flag, FieldMarkChange& change) {
  // Must be read before the flip, since the kind reports the old state.
  change.refreshKind = flag ? 19 : 18;
  flag = !flag;
  change.toggled = true;
}

}  // namespace

FieldFont FieldFitFont(bool held, bool log) {
  if (log) return FieldFont::kLog;
  return held ? FieldFont::kHeld : FieldFont::kFit;
}

// A true result always leads the caller to flip held, so each switch stores the opposite of the
// state it wants. The fields are references, so every assignment here lands directly in the
// control record.
bool MeniscusBaseFitToggle(bool allowFit, const std::string& name, int cell, double fraction, float preprocessorValue,
                           RadiusFields f, FieldMarkChange& change, const YesNoAsk& ask) {
  if (allowFit) {
    // The field already has its own value, so no question is needed and the click is a plain
    // change between held and fitted.
    if (f.fittable) return true;
    if (!ask(Printed("Do you want to allow fitting of %s in run %d?", name, cell + 1))) return false;
    f.value = preprocessorValue;
    // The limits lie symmetrically around the start value. With the meniscus fraction 0.05 / 5.9,
    // a value of 5.9 gets limits 5.85 and 5.95; other radii scale in proportion.
    f.lo = f.value - f.value * fraction;
    f.hi = f.value + f.value * fraction;
    change.readOnly = false;
    // Set so that the caller's flip clears it: the newly allowed position starts out fitted, not
    // held.
    f.held = true;
    f.locked = false;
    f.fittable = true;
    return true;
  }
  if (!f.fittable) return true;
  if (!ask(Printed("Do you want to use %s values from the preprocessor, and NOT allow fitting, in run %d?", name,
                   cell + 1)))
    return false;
  // NO_VALUE records that the data set has no radius of its own. The preprocessor's number goes
  // only into the window's text, with six decimals, for example 5.900000.
  f.value = f.lo = f.hi = NO_VALUE;
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(preprocessorValue));
  change.text = text;
  change.readOnly = true;
  f.fittable = false;
  f.locked = true;
  // Cleared so that the caller's flip leaves the preprocessor's position held.
  f.held = false;
  return true;
}

// Edits the record directly and returns only what the window must redraw. A bad index, a missing
// file, a locked concentration or a declined question leaves toggled false.
FieldMarkChange AnalysisFieldRightClick(ControlFileRecord& c, AnalysisField field, int cell, int comp, bool shift,
                                        float preprocessorValue, const YesNoAsk& ask) {
  FieldMarkChange change;
  if (!Valid(cell, field == AnalysisField::kLoadConc ? comp : 0)) return change;
  const size_t d = static_cast<size_t>(cell);
  switch (field) {
    case AnalysisField::kMeniscus:
    case AnalysisField::kBase: {
      if (c.cellFile[d].baseName.empty()) return change;
      const bool meniscus = field == AnalysisField::kMeniscus;
      RadiusFields fields = meniscus ? RadiusFields{c.meniscus[d], c.meniscusLo[d], c.meniscusHi[d], c.meniscusHeld[d],
                                                    c.meniscusGiven[d], c.meniscusReadOnly[d]}
                                     : RadiusFields{c.base[d], c.baseLo[d], c.baseHi[d], c.baseHeld[d], c.baseGiven[d],
                                                    c.baseReadOnly[d]};
      // A plain click asks for fitting, a Shift click for the preprocessor's value. After a No the
      // flags stay as they were.
      if (MeniscusBaseFitToggle(!shift, meniscus ? "meniscus" : "cell base", cell, meniscus ? 0.05 / 5.9 : 0.05 / 7.2,
                                preprocessorValue, fields, change, ask))
        Toggle(fields.held, change);
      break;
    }
    case AnalysisField::kYOffset:
      if (!shift) {
        // The font is worked out before the flip, so it is given the negated flag, which is the
        // state to come.
        change.font = FieldFitFont(!c.yOffsetHeld[d], c.yOffsetLog[d]);
        // The log flag is left alone here, so an offset in log form keeps the log font whether
        // held or not.
        Toggle(c.yOffsetHeld[d], change);
      } else if (!c.yOffsetHeld[d]) {
        change.font = FieldFitFont(false, !c.yOffsetLog[d]);
        Toggle(c.yOffsetLog[d], change);
      }
      break;
    case AnalysisField::kLoadConc: {
      const size_t k = static_cast<size_t>(comp);
      // A concentration tied to another run or to a constant ratio is not the user's to mark, so
      // the click is ignored.
      if (c.loadConcReadOnly[d][k]) break;
      // Shift switches the log form only while the value is fitted. On a held concentration it
      // acts like a plain click, whereas on a held y offset it does nothing.
      if (shift && !c.loadConcHeld[d][k]) {
        change.font = FieldFitFont(false, !c.loadConcLog[d][k]);
        Toggle(c.loadConcLog[d][k], change);
      } else {
        // The log form is dropped on each change of held, so a concentration comes back from being
        // held as a plain fitted value.
        c.loadConcLog[d][k] = false;
        change.font = FieldFitFont(!c.loadConcHeld[d][k], false);
        Toggle(c.loadConcHeld[d][k], change);
      }
      break;
    }
  }
  return change;
}

LimitsDialogFill LimitsDialogFillFor(const std::string& caption, double lo, double hi, double confidence,
                                     double defaultLevel) {
  LimitsDialogFill fill;
  fill.caption = caption;
  fill.low = DoubleTextCompact(lo, 6);
  fill.high = DoubleTextCompact(hi, 6);
  // Zero and NO_VALUE both mean that no level was set. The default level then goes into the
  // number, while the text stays empty and the F statistics choice stays off.
  fill.fStatistics = confidence > 0.0 && confidence != NO_VALUE;
  fill.level = fill.fStatistics ? confidence : defaultLevel;
  fill.levelText = fill.fStatistics ? DoubleTextCompact(confidence, 6) : "";
  return fill;
}

bool LimitsDialogApply(const std::string& low, const std::string& high, bool fStatistics, const std::string& levelText,
                       double& lo, double& hi, double& confidence) {
  const double newLo = TextToDouble(low), newHi = TextToDouble(high);
  // Compared before the assignments below, because lo and hi are the caller's own variables and
  // still hold the old limits here.
  const bool changed = !(newLo == lo) || !(newHi == hi);
  lo = newLo;
  hi = newHi;
  // Zero is the stored form of no F statistics, which LimitsDialogFillFor reads back as the choice
  // being off.
  confidence = fStatistics ? TextToDouble(levelText) : 0.0;
  return changed;
}

std::string AnalysisFieldLimitsCaption(AnalysisField field, int cell, int comp, int type, int units) {
  const std::string run = std::to_string(cell + 1);
  switch (field) {
    case AnalysisField::kYOffset: return "y offset in cell " + run;
    case AnalysisField::kMeniscus: return "Meniscus in cell " + run;
    case AnalysisField::kBase: return "Base in cell " + run;
    case AnalysisField::kLoadConc: break;
  }
  return std::string("Load conc ") + (type == 3 ? "ratio " : "") + "(" + (units == 1 ? "mol/L" : "g/L") +
         ") of component " + std::to_string(comp + 1) + " in cell " + run;
}

bool AnalysisFieldLocked(const ControlFileRecord& c, AnalysisField field, int cell, int comp) {
  // An index outside the record counts as locked, so nothing can be edited through it.
  if (!Valid(cell, field == AnalysisField::kLoadConc ? comp : 0)) return true;
  const size_t d = static_cast<size_t>(cell);
  switch (field) {
    case AnalysisField::kYOffset: return c.yOffsetReadOnly[d];
    // A radius without its own value shows the preprocessor's.
    case AnalysisField::kMeniscus: return c.meniscusReadOnly[d] || !c.meniscusGiven[d];
    case AnalysisField::kBase: return c.baseReadOnly[d] || !c.baseGiven[d];
    case AnalysisField::kLoadConc: return c.loadConcReadOnly[d][static_cast<size_t>(comp)];
  }
  return true;
}

FieldColours AnalysisFieldColours(bool locked, bool held, bool logText, bool fromBestFit) {
  FieldColours colours;
  // A locked field shows only its lock: held, log and best fit are ignored and the text keeps its
  // default colour.
  if (locked) {
    colours.background = kLockedColour;
    return colours;
  }
  colours.background = held ? kHeldColour : kFittedColour;
  if (!held && logText) colours.text = kLogTextColour;
  // Comes after the log colour so that it wins: a fitted log value taken from a best fit has red
  // text, not green.
  if (fromBestFit) colours.text = kBestFitTextColour;
  return colours;
}

FieldColours AnalysisFieldColoursOf(const ControlFileRecord& c, AnalysisField field, int cell, int comp) {
  if (!Valid(cell, field == AnalysisField::kLoadConc ? comp : 0)) return {};
  const size_t d = static_cast<size_t>(cell);
  const bool locked = AnalysisFieldLocked(c, field, cell, comp);
  switch (field) {
    case AnalysisField::kMeniscus:
      return AnalysisFieldColours(locked, c.meniscusHeld[d], false, c.meniscusFromFit[d]);
    case AnalysisField::kBase: return AnalysisFieldColours(locked, c.baseHeld[d], false, c.baseFromFit[d]);
    case AnalysisField::kYOffset: return AnalysisFieldColours(locked, c.yOffsetHeld[d], false, c.yOffsetFromFit[d]);
    case AnalysisField::kLoadConc: {
      const size_t k = static_cast<size_t>(comp);
      return AnalysisFieldColours(locked, c.loadConcHeld[d][k], c.loadConcLog[d][k], c.loadConcFromFit[d][k]);
    }
  }
  return {};
}

std::optional<int> ChainGroupOf(const std::array<int32_t, 32>& masterCell, int cell) {
  if (cell < 0 || cell >= 32) return std::nullopt;
  // The first run of a chain has no link itself and is recognised by the link of the run below it.
  // The test against 31 keeps that look-ahead inside the array.
  const bool linked = masterCell[static_cast<size_t>(cell)] >= 0 ||
                      (cell < 31 && masterCell[static_cast<size_t>(cell) + 1] >= 0);
  if (!linked) return std::nullopt;
  int group = 0;
  // A chain ends where a linked run is followed by an unlinked one. With links -1, 0, -1, -1, 3
  // the step from run 2 to run 3 is the only such end, so runs 4 and 5 are in group 1 and run 3
  // has no group.
  for (int i = 1; i <= cell; ++i)
    if (masterCell[static_cast<size_t>(i) - 1] >= 0 && masterCell[static_cast<size_t>(i)] < 0) ++group;
  return group;
}

std::optional<int32_t> RowNumberColour(const std::array<int32_t, 32>& masterCell, int cell) {
  const std::optional<int> group = ChainGroupOf(masterCell, cell);
  if (!group) return std::nullopt;
  // Sixteen pairs fill the 32 runs and give groups 0 to 15, and the remainder keeps the index
  // inside the colour table.
  return kChainGroupColours[static_cast<size_t>(*group % 16)];
}

}  // namespace brunvel
