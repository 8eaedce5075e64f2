// The widget-free side of the equations dialog: the editor text with its
// three blocks, the rows of the symbol key, and the custom equations read
// back from the editor's lines.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brunvel {

// One parameter of the model's parameter table, as the key shows it.
struct EqnDlgParam {
  int32_t type = 0;    // parameter type code
  std::string symbol;  // the model's symbol for it
  std::string name;    // its name in the table
};

// What the opener hands over: the three equation lists, the model's
// parameters and whether it has reactions, and the analysis type.
struct EqnDlgInput {
  std::vector<std::string> modelEquations;
  std::vector<std::string> controlEquations;
  std::vector<std::string> customEquations;
  std::vector<EqnDlgParam> params;
  bool hasReactions = false;
  bool equilibriumAnalysis = false;
};

enum EqnBlock { kEqnModelBlock = 0, kEqnControlBlock = 1, kEqnCustomBlock = 2 };

struct EqnDlgEditor {
  std::string text;                      // one equation a line, each ended by "\n"
  int32_t blockStartChar[3] = {0, 0, 0};  // model, control, custom
  int32_t blockStartLine[3] = {0, 0, 0};
  bool definesMolarMass = false;         // a model equation "M(...) = ..."
  bool definesDensityIncrement = false;  // a model equation "d(...) ..."
};

using EqnKeyRow = std::pair<std::string, std::string>;  // symbol, description

inline constexpr size_t kCustomEquationsCapacity = 9000;  // characters, one NUL per equation and the end
inline constexpr size_t kCustomLineMaxChars = 200;

EqnDlgEditor EqnDlgEditorBuild(const EqnDlgInput& input);

// The rows of the symbol key, before any split.
std::vector<EqnKeyRow> EqnDlgKeyRows(const EqnDlgInput& input, const EqnDlgEditor& editor);

// Splits descriptions wider than the room left beside column 0 at the first
// blank at or after their middle; width measures a text.
void EqnDlgKeyRowsSplit(std::vector<EqnKeyRow>& rows, int room, const std::function<int(const std::string&)>& width);

// The custom equations from the editor's lines from the custom block's first
// line on: each cut to 200 characters, one final "\n" and one final "\r"
// removed, empty lines skipped. Nothing when they do not fit the custom list.
std::optional<std::vector<std::string>> EqnDlgCustomEquations(const std::vector<std::string>& lines);

inline constexpr const char* kCustomEquationsTooLong = "Custom equations exceed 9000 characters";

}  // namespace brunvel
