// The widget-free side of the equations dialog: the editor text with its
// three blocks, the rows of the symbol key, and the custom equations read
// back from the editor's lines.
#include "equations/eqn_dlg_model.h"

#include "equations/eqn_symbol_names.h"

namespace brunvel {

namespace {

// Turns the equation lists and the parameter table into editor text and key rows, and edited lines
// back into custom equations. EqnDlgEditorBuild comes first, because its two flags tell
// EqnDlgKeyRows whether to add rows for molar mass and density increment. EqnDlgKeyRowsSplit then
// breaks wide rows in place. Nothing is kept between calls.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "K(1" becomes "K(iRxn)": everything after the "(" replaced by the words.
std::string SubscriptWords(std::string name, const char* words) {
  const size_t open = name.find('(');
  if (open == std::string::npos) return name;
  // The "(" is kept and a new ")" added, so an unfinished name such as "m(0" works as well.
  name.resize(open + 1);
  return name + words + ")";
}

std::string Built(const char* base, const char* words) {
  std::string name = base;
  // The subscript 1 is only a placeholder to give the name its "("; SubscriptWords replaces it.
  EqnSubscriptAppend(name, 1);
  return SubscriptWords(name, words);
}

}  // namespace

EqnDlgEditor EqnDlgEditorBuild(const EqnDlgInput& input) {
  EqnDlgEditor editor;
  const std::vector<std::string>* lists[3] = {&input.modelEquations, &input.controlEquations, &input.customEquations};
  int32_t lines = 0;
  for (int block = 0; block < 3; ++block) {
    editor.blockStartChar[block] = static_cast<int32_t>(editor.text.size());
    editor.blockStartLine[block] = lines;
    for (const std::string& equation : *lists[block]) {
      if (block == kEqnModelBlock) {
        // Only model equations set these flags, and the match is case-sensitive.
        if (equation.find('=') != std::string::npos && StartsWith(equation, "M(")) editor.definesMolarMass = true;
        if (StartsWith(equation, "d(")) editor.definesDensityIncrement = true;
      }
      editor.text += equation + "\n";
      ++lines;
    }
  }
  return editor;
}

std::vector<EqnKeyRow> EqnDlgKeyRows(const EqnDlgInput& input, const EqnDlgEditor& editor) {
  std::vector<EqnKeyRow> rows = {{"", "Key for symbols:"}, {"", ""}};
  if (input.hasReactions) {
    rows.emplace_back(Built("K", "iRxn"), "Equilibrium constant");
    rows.emplace_back(Built("kf", "iRxn"), "Forward rate constant");
    rows.emplace_back(Built("kr", "iRxn"), "Reverse rate constant");
  }
  bool molarMassParam = false, densityParam = false;
  for (const EqnDlgParam& p : input.params) {
    // These types are subscripted by run and species, the others by species alone.
    const bool perRun = p.type == 5 || p.type == 6 || p.type == 15;
    rows.emplace_back(SubscriptWords(EqnSymbolNameForParamText(p.type, 1, 0, 0, p.symbol),
                                     perRun ? "iRun,iSpecies" : "iSpecies"),
                      p.name);
    molarMassParam = molarMassParam || p.type == 4;
    densityParam = densityParam || p.type == 15;
  }
  // The flags from the loop prevent a second row when the parameter table already supplied one.
  if (!molarMassParam && editor.definesMolarMass) rows.emplace_back("M(iSpecies)", "Molar mass, g/mol");
  if (!densityParam && editor.definesDensityIncrement) rows.emplace_back("d(iRun,iSpecies)", "Density increment");
  rows.emplace_back(Built("L", "iRun,iSpecies"), "Loading concentration, g/L");
  rows.emplace_back(Built("r", "iRun,iSpecies"), "Ratio of loading concentration to that of component 1, molar");
  rows.emplace_back(Built("rw", "iRun,iSpecies"), "Ratio of loading concentration to that of component 1, weight");
  const auto runRow = [&rows](const char* letter, const char* description) {
    rows.emplace_back(SubscriptWords(std::string(letter) + "(0", "iRun"), description);
  };
  runRow("m", "Meniscus");
  runRow("b", "Cell base");
  if (input.equilibriumAnalysis) runRow("y", "y-offset to be used");
  runRow("p", "Density of the solution");
  runRow("v", "Viscosity ratio of the solution");
  runRow("T", "Temperature of the solution");
  return rows;
}

void EqnDlgKeyRowsSplit(std::vector<EqnKeyRow>& rows, int room, const std::function<int(const std::string&)>& width) {
  for (size_t i = 0; i < rows.size(); ++i) {
    // A copy is needed, as the row is overwritten before the second half is taken from it.
    const std::string text = rows[i].second;
    if (width(text) <= room) continue;
    const size_t blank = text.find(' ', text.size() / 2);
    if (blank == std::string::npos) continue;
    rows[i].second = text.substr(0, blank);
    // The remainder becomes the next row, which the loop then measures and splits again if it is
    // still too wide. The blank at the break is dropped.
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i) + 1, EqnKeyRow{"", text.substr(blank + 1)});
  }
}

std::optional<std::vector<std::string>> EqnDlgCustomEquations(const std::vector<std::string>& lines) {
  std::vector<std::string> equations;
  size_t used = 1;  // the empty text that ends the list
  for (const std::string& whole : lines) {
    // The cut comes before the line end is removed, so the "\n" counts towards the 200 characters.
    std::string line = whole.substr(0, kCustomLineMaxChars);
    // "\n" goes before "\r", because in "\r\n" the "\r" is last only once the "\n" is gone.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    used += line.size() + 1;
    equations.push_back(std::move(line));
  }
  // Equations of 10 and 20 characters use 1 + 11 + 21 = 33. Exactly 9000 still fits; beyond that
  // the whole list is refused, not shortened.
  if (used > kCustomEquationsCapacity) return std::nullopt;
  return equations;
}

}  // namespace brunvel
