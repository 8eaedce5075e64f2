// Writing a parameter table of a model record: descriptions, per-species
// values, the independent symbols and the dependent-parameter equations that
// the equation evaluator runs (copied constants, copied species, stoichiometric
// sums and weight averages, density increments and molar masses).
#include <algorithm>
#include <cstdlib>

#include "equations/eqn_symbol_names.h"
#include "models/model_checks.h"
#include "models/model_record_io.h"
#include "util/line_file.h"

namespace brunvel {

namespace {

// The evaluator's name of a parameter of type for species (or reaction) id.
std::string SymbolName(int type, int id, const std::string& symbol) {
  return EqnSymbolNameForParamText(type, id, 0, 0, symbol);
}

// These codes are compared with ModelParamTable::types, which is written to the model file as a
// number, so changing one would change the meaning of stored models.
constexpr int kTypeMolarMass = 4;
constexpr int kTypePsv = 5;
constexpr int kTypeDensityIncrement = 15;
constexpr int kTypeDiffusion = 20;
constexpr int kTypeSedimentation = 30;

// The default brief name and symbol of each parameter type; type 18 (a
// user-defined parameter) takes its symbol for both.
struct TypeDefaults {
  int type;
  const char* briefName;
  const char* symbol;
};
constexpr TypeDefaults kTypeDefaults[] = {
    {4, "MW", "M"},     {5, "PSV", "psv"}, {6, "ex", "e"},     {15, "DenInc", "d"}, {20, "D", "D"},
    {30, "s", "s"},     {40, "l/r", "th"}, {78, "Ks2", "Ks2"}, {79, "CM1", "CM1"},  {80, "Ks", "Ks"},
    {81, "BM1", "BM1"},
};
constexpr int kTypeUserDefined = 18;

const TypeDefaults* TypeDefaultsOf(int type) {
  for (const TypeDefaults& entry : kTypeDefaults)
    if (entry.type == type) return &entry;
  return nullptr;
}

std::string BriefNameDefault(int type, const std::string& symbol) {
  if (type == kTypeUserDefined) return symbol;
  const TypeDefaults* entry = TypeDefaultsOf(type);
  return entry != nullptr ? entry->briefName : "???";
}

std::string SymbolDefault(int type, const std::string& symbol) {
  if (type == kTypeUserDefined) return symbol;
  const TypeDefaults* entry = TypeDefaultsOf(type);
  return entry != nullptr ? entry->symbol : "???";
}

// The error codes of a table: up to 10, all of them written.
struct ErrorList {
  std::vector<int> codes;
  void Add(int code) {
    // Codes after the tenth are dropped. Repeats are kept, so two parameters failing for the same
    // reason give the same code twice.
    if (codes.size() < 10) codes.push_back(code);
  }
};

// Turns the calcType and copyFrom codes into equation text. It holds references, so record and
// table must outlive it, and the table's empty symbols must be filled in beforehand because they
// go straight into the names. Lines come out in order: density increments, copied constants,
// copied parameters, then sums and averages.
class EquationBuilder {
 public:
  EquationBuilder(const ModelRecord& record, const ModelParamTable& table) : record_(record), table_(table) {}

  // densityLines: the table has no density increment, which is then derived.
  std::vector<std::string> Build(bool densityLines, ErrorList& errors) {
    lines_.clear();
    // One place more than there are species, because it is indexed by species number from 1.
    molarMassGiven_.assign(static_cast<size_t>(record_.speciesCount) + 1, false);
    const int species = record_.speciesCount;
    if (densityLines) {
      for (int j = 1; j <= species; ++j)
        lines_.push_back(Sym(kTypeDensityIncrement, j, "d") + "=1-" + Sym(Last(kTypePsv), j, kTypePsv) + "*p(0)");
    }
    for (int r = 0; r < record_.reactionCount; ++r) {
      // Type codes for the three rows of copyFrom. ModelParamTableWrite has the same list in the
      // same order and prints the constants whose copyFrom is negative, so each constant is either
      // listed there as independent or given a line here. The two lists must stay in step.
      static const int kKinds[3] = {12, 10, 11};
      for (int kind = 0; kind < 3; ++kind) {
        const int from = record_.copyFrom[kind][r];
        if (from >= 0)
          lines_.push_back(SymbolName(kKinds[kind], r + 1, "") + "=" + SymbolName(kKinds[kind], from + 1, ""));
      }
    }
    const int params = std::min(table_.paramCount, kModelParamsPerSpecies);
    for (int p = 0; p < params; ++p) {
      for (int k = 0; k < species; ++k) {
        const int calc = table_.calcType[p][k];
        // Codes 10 to 105 hold the source species number plus 9: 12 copies from species 3, and 105
        // from species 96.
        if (calc >= 10 && calc <= 105) lines_.push_back(Sym(p, k + 1) + "=" + Sym(p, calc - 9));
      }
    }
    for (int p = 0; p < params; ++p) {
      for (int k = 0; k < species; ++k) {
        const int calc = table_.calcType[p][k];
        // Zero marks an independent parameter, which gets no equation. Of the other codes outside
        // the copy range, 2 asks for the weight average and the rest for the plain sum. This
        // second pass puts the sums after all copies.
        if (calc != 0 && (calc < 10 || calc > 105)) StoichiometricLine(p, k, calc == 2, errors);
      }
    }
    return lines_;
  }

 private:
  // The last parameter of a type in table order, -1 when none.
  int Last(int type) const {
    int found = -1;
    for (int p = 0; p < std::min(table_.paramCount, kModelParamsPerSpecies); ++p) {
      // No break, so a later parameter of the same type replaces an earlier one.
      if (table_.types[p] == type) found = p;
    }
    return found;
  }
  std::string Sym(int param, int species) const {
    return SymbolName(table_.types[param], species, table_.symbols[param]);
  }
  // A parameter's symbol, or the default symbol of the type when the table has none.
  std::string Sym(int param, int species, int type) const {
    return param >= 0 ? Sym(param, species) : SymbolName(type, species, SymbolDefault(type, ""));
  }
  // The first argument is a type here but a parameter index in the other two overloads. The third
  // argument picks the overload: text selects this one, a type code the one above.
  std::string Sym(int type, int species, const char* symbol) const { return SymbolName(type, species, symbol); }
  std::string MolarMass(int species) const { return Sym(Last(kTypeMolarMass), species, kTypeMolarMass); }

  // Without a molar mass parameter in the table, adds lines deriving it from sedimentation,
  // diffusion and density increment. The species except is passed over but not marked, so a later
  // call can still add it: with three species, a call with 3 adds lines for 1 and 2, and a
  // following call with 1 adds only the one for 3.
  void SvedbergLines(int except) {
    if (Last(kTypeMolarMass) >= 0) return;
    const int d = Last(kTypeDensityIncrement);
    // Falls back to "d", the symbol Build uses when it derives the density increments itself.
    const std::string dSymbol = d >= 0 ? table_.symbols[d] : "d";
    for (int m = 1; m <= record_.speciesCount; ++m) {
      if (m == except || molarMassGiven_[m]) continue;
      molarMassGiven_[m] = true;
      char gas[32];
      // Gives the text 8.314472e+07, since %g turns to exponent form once the exponent reaches the
      // precision of 7.
      std::snprintf(gas, sizeof gas, "%.7g", 83144720.0);
      lines_.push_back(SymbolName(kTypeMolarMass, m, "M") + "=" +
                       Sym(Last(kTypeSedimentation), m, kTypeSedimentation) + "*" + gas + "*T(1)/(" +
                       Sym(Last(kTypeDiffusion), m, kTypeDiffusion) + "*" +
                       SymbolName(kTypeDensityIncrement, m, dSymbol) + ")");
    }
  }

  // Expresses parameter p of species k through the species on the other side of the chosen
  // reaction. In the plain sum, a row {-1, -1, 1} makes the third species the first plus the
  // second. A row {-2, 1} makes the second species 2 times the first, or the first species the
  // second divided by 2.
  void StoichiometricLine(int p, int k, bool weightAverage, ErrorList& errors) {
    const int species = record_.speciesCount;
    const int reaction = ReactionWithSpeciesAlone(record_, k);
    if (reaction < 0) {
      // The line is still written, so the equation stays visible in the file. Code 6 ends up on
      // the closing line, where ModelParamTableRead turns it into errorFlag.
      lines_.push_back(Sym(p, k + 1) + "=*ERROR*");
      errors.Add(6);
      return;
    }
    // Must come before this equation is added, so that the molar mass lines it may refer to stand
    // above it.
    SvedbergLines(k + 1);
    const int a = record_.stoichiometry[reaction][k];
    std::vector<std::string> terms;
    std::vector<std::string> denominators;
    for (int i = 0; i < species; ++i) {
      const int c = record_.stoichiometry[reaction][i];
      // Drops species k itself, species absent from the reaction and those whose coefficient has
      // the same sign as that of k.
      if (i == k || c == 0 || (c > 0) == (a > 0)) continue;
      const int n = std::abs(c);
      if (weightAverage) {
        terms.push_back(MolarMass(i + 1) + "*" + Sym(p, i + 1));
        denominators.push_back(MolarMass(i + 1));
      } else {
        terms.push_back(n == 1 ? Sym(p, i + 1) : std::to_string(n) + "*" + Sym(p, i + 1));
      }
    }
    auto joined = [](const std::vector<std::string>& parts) {
      std::string text;
      for (const std::string& part : parts) text += (text.empty() ? "" : "+") + part;
      return text;
    };
    const int magnitude = std::abs(a);
    const bool division = weightAverage || magnitude != 1;
    std::string right = joined(terms);
    // A sum of two or more terms needs brackets before a divisor; otherwise only its last term
    // would be divided.
    if (terms.size() >= 2 && division) right = "(" + right + ")";
    if (!weightAverage) {
      if (magnitude != 1) right += "/" + std::to_string(magnitude);
    } else {
      right += "/";
      if (magnitude != 1) right += "(" + std::to_string(magnitude) + "*";
      const std::string below = joined(denominators);
      right += denominators.size() >= 2 ? "(" + below + ")" : below;
      if (magnitude != 1) right += ")";
    }
    lines_.push_back(Sym(p, k + 1) + "=" + right);
  }

  const ModelRecord& record_;
  const ModelParamTable& table_;
  std::vector<std::string> lines_;
  std::vector<bool> molarMassGiven_;
};

void FormattedLine(FILE* stream, const std::string& value, const std::string& comment) {
  CommentedLineWrite(value.c_str(), comment.c_str(), stream, 40);
}

}  // namespace

// Changes the table as well as writing it: missing brief names and symbols are filled in first,
// because the lines, the symbol list and EquationBuilder all use them. The order of the sections
// is the order in which ModelParamTableRead consumes them.
void ModelParamTableWrite(bool newModel, bool check, const ModelRecord& record, const char* analysisText,
                          ModelParamTable& table, FILE* stream) {
  std::fprintf(stream, "// Parameter names and info for %s run\n", analysisText);
  const int params = std::min(table.paramCount, kModelParamsPerSpecies);
  for (int p = 0; p < params; ++p) {
    // In a new model, the brief name of a user-defined parameter is made afresh: its name if that
    // has at most 6 characters, else its symbol.
    if (table.types[p] == 18 && newModel)
      table.briefNames[p] = table.names[p].size() < 7 ? table.names[p] : table.symbols[p];
    if (table.briefNames[p].empty()) table.briefNames[p] = BriefNameDefault(table.types[p], table.symbols[p]);
    if (table.symbols[p].empty()) table.symbols[p] = SymbolDefault(table.types[p], table.symbols[p]);
    const std::string quoted =
        "\"" + table.names[p] + "\" \"" + table.briefNames[p] + "\" \"" + table.symbols[p] + "\"";
    FormattedLine(stream, quoted, "name, brief name, eqn symbol for parameter " + std::to_string(p + 1));
    char line[385];
    // Sixteen digits after the point make 17 significant ones, enough for a double to be read back
    // unchanged.
    std::snprintf(line, sizeof line, "%d %24.16le", table.types[p], table.scales[p]);
    FormattedLine(stream, line, "type of, scale for parameter " + std::to_string(p + 1));
  }
  std::fprintf(stream, "// Molecular parameters: species, param, fit, calc type, rq, default, range\n");
  ErrorList errors;
  const int checked = ModelParamTableCheck(record, table, check);
  // A negative result is kept as a positive error code. The result 1 is no error: it makes Build
  // add the density increment lines below.
  if (checked < 0) errors.Add(-checked);
  for (int s = 0; s < record.speciesCount; ++s) {
    for (int p = 0; p < params; ++p) {
      std::fprintf(stream, "%d %d %d %d %d %24.16le %24.16lg %24.16le\n", s, p, table.fit[p][s], table.calcType[p][s],
                   table.rq[p][s], table.defaultValue[p][s], table.rangeLow[p][s], table.rangeHigh[p][s]);
    }
  }
  std::fprintf(stream, "// Independent parameters for %s run\n", analysisText);
  static const int kKinds[3] = {12, 10, 11};
  for (int r = 0; r < record.reactionCount; ++r) {
    for (int kind = 0; kind < 3; ++kind) {
      if (record.copyFrom[kind][r] < 0) std::fprintf(stream, "%s ", SymbolName(kKinds[kind], r + 1, "").c_str());
    }
  }
  for (int p = 0; p < params; ++p) {
    for (int s = 0; s < record.speciesCount; ++s) {
      if (table.calcType[p][s] == 0)
        std::fprintf(stream, "%s ", SymbolName(table.types[p], s + 1, table.symbols[p]).c_str());
    }
  }
  // Ends the symbol line even when no symbol was printed, since the reader skips exactly one line
  // here.
  std::fprintf(stream, "\n");
  // Built before the heading is printed, because the heading states the number of lines and their
  // characters, with one added per line end. Build may also add to errors, so the codes can only
  // be written after it.
  const std::vector<std::string> equations = EquationBuilder(record, table).Build(checked == 1, errors);
  size_t characters = 0;
  for (const std::string& equation : equations) characters += equation.size() + 1;
  std::fprintf(stream, "// Dependent parameters for %s run (%d,%d)\n", analysisText, static_cast<int>(equations.size()),
               static_cast<int>(characters));
  for (const std::string& equation : equations) std::fprintf(stream, "%s\n", equation.c_str());
  std::string codes;
  for (int code : errors.codes) codes += std::to_string(code) + " ";
  FormattedLine(stream, codes, "non-zero values are errors in the above model");
}

}  // namespace brunvel
