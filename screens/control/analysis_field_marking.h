// The fit marking of the analysis page's fields without widgets: what a right
// click (with or without Shift) does to a meniscus, base, loading
// concentration or y offset, the limits dialog's fill and read-back, the
// fields' colours and fonts by state, and the colour group of runs that are
// one physical cell.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/control/control_file_record.h"

namespace brunvel {

enum class AnalysisField { kMeniscus, kBase, kLoadConc, kYOffset };

// The font a field shows its fit state with.
enum class FieldFont { kFit, kHeld, kLog };
// Log form first, then held: the screen's own font; else the fit font.
FieldFont FieldFitFont(bool held, bool log);

// A Yes/No question; true for Yes.
using YesNoAsk = std::function<bool(const std::string& text)>;

// What a right click changed, for the window to show.
struct FieldMarkChange {
  bool toggled = false;             // a held or log flag changed
  int refreshKind = 0;              // 18: the flag was clear before, 19: set
  std::optional<FieldFont> font;    // the field's new font
  std::optional<bool> readOnly;     // the field became editable or read-only
  std::optional<std::string> text;  // the field's new text
};

// The meniscus or base of one data set between its own (fittable) value and
// the preprocessor's. allowFit: a plain right click; else Shift + right click.
// Returns false when the user declines; true when the caller is to toggle held.
struct RadiusFields {
  double& value;
  double& lo;
  double& hi;
  bool& held;
  bool& fittable;  // the data set uses its own value; else the preprocessor's
  bool& locked;    // the field is read-only
};
bool MeniscusBaseFitToggle(bool allowFit, const std::string& name, int cell, double fraction, float preprocessorValue,
                           RadiusFields fields, FieldMarkChange& change, const YesNoAsk& ask);

// A right click on a field of data set cell (component comp for a loading
// concentration). A meniscus or base needs a file and the preprocessor's value.
FieldMarkChange AnalysisFieldRightClick(ControlFileRecord& c, AnalysisField field, int cell, int comp, bool shift,
                                        float preprocessorValue, const YesNoAsk& ask);

// The limits dialog of a field: its caption and the texts it starts with.
struct LimitsDialogFill {
  std::string caption;
  std::string low, high;  // empty for NO_VALUE
  bool fStatistics = false;
  double level = 0.0;     // the field's level, or the default level when it has none
  std::string levelText;  // empty when the field has no level
};
LimitsDialogFill LimitsDialogFillFor(const std::string& caption, double lo, double hi, double confidence,
                                     double defaultLevel);
// What the dialog gave back on OK: true when a limit changed (a new
// confidence level alone is no change).
bool LimitsDialogApply(const std::string& low, const std::string& high, bool fStatistics, const std::string& levelText,
                       double& lo, double& hi, double& confidence);
// "y offset in cell 3", "Meniscus in cell 3", "Base in cell 3",
// "Load conc ratio (mol/L) of component 2 in cell 3".
std::string AnalysisFieldLimitsCaption(AnalysisField field, int cell, int comp, int type, int units);
// The field's lock: limits of a locked field are not edited.
bool AnalysisFieldLocked(const ControlFileRecord& c, AnalysisField field, int cell, int comp);

// Colours are 0x00BBGGRR words; -1 keeps the default.
inline constexpr int32_t kLockedColour = 0xC0FFFF;
inline constexpr int32_t kHeldColour = 0xFFC0A0;
inline constexpr int32_t kFittedColour = 0xE0E0E0;
inline constexpr int32_t kLogTextColour = 0x008000;
inline constexpr int32_t kBestFitTextColour = 0x0000FF;
inline constexpr int32_t kBrowsedFileColour = 0x80C4FF;
extern const std::array<int32_t, 16> kChainGroupColours;

struct FieldColours {
  int32_t background = -1;
  int32_t text = -1;
};
// A meniscus, base, loading concentration or y offset by its state; log
// (dark green text) applies to loading concentrations only.
FieldColours AnalysisFieldColours(bool locked, bool held, bool logText, bool fromBestFit);
FieldColours AnalysisFieldColoursOf(const ControlFileRecord& c, AnalysisField field, int cell, int comp);

// The group (0-based) of the chain of runs that are one physical cell that
// data set cell belongs to: the number of chains that end before it; none
// when the data set is a distinct cell.
std::optional<int> ChainGroupOf(const std::array<int32_t, 32>& masterCell, int cell);
// The row number's background: the group's colour (groups repeat after 16).
std::optional<int32_t> RowNumberColour(const std::array<int32_t, 32>& masterCell, int cell);

}  // namespace brunvel
