// Derived values of the control data: which values follow from others (model
// sources, the set-up, user equations), their recomputation, and the user
// equations evaluated through the expression evaluator's global symbol table.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <mutex>

#include "equations/eqn_services.h"
#include "equations/symbol_table.h"
#include "screens/control/control_screen_model.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

// Screen edits of the visible part: 6 reactions, 7 species, 10 data rows, 4 components.
constexpr int kKeqEdit = 1271, kKfEdit = 1277, kKrEdit = 1283;
// First box of the parameter grid. Ids run on by 7 per parameter row, so row 2, column 3 is 1312 +
// 14 + 3 = 1329.
constexpr int kMolParEdit = 1312;
// The boxes of these three columns are numbered one per visible data row, so a data set's box is
// the base id plus its index less firstRow.
constexpr int kMeniscusEdit = 1088, kBaseEdit = 1140, kYOffsetEdit = 3035;
// Ids run on by 4 per data row: row 3, column 2 is 2800 + 12 + 2 = 2814.
constexpr int kLoadConcEdit = 2800;
// These must match the number of boxes on the pages. They decide whether a value is read from a
// box or from the record, and which box receives a result.
constexpr int kVisibleReactions = 6, kVisibleSpecies = 7, kVisibleRows = 10, kVisibleComponents = 4;
// Used for the text put into a box; the record keeps the unrounded value.
constexpr int kDisplayDigits = 6;

// An exact comparison with the one marker value. Code that scales or divides has to test for it
// first, because a marker that has been multiplied may no longer be recognised as unset.
bool IsUnset(double x) { return x == NO_VALUE; }

// An edit's text as a value: empty or "[none]" is unset.
double EditValue(const std::string& text) {
  // Leading blanks and tabs are skipped; a text with nothing else in it is unset.
  size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos || text.compare(a, 6, "[none]") == 0) return NO_VALUE;
  double x = NO_VALUE;
  const char* end = text.data() + text.size();
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (text[a] == '+') ++a;
  // Only the start of the text has to be a number: "2.5 x" gives 2.5, while "x" gives NO_VALUE. A
  // number outside the range of a double is unset as well.
  if (std::from_chars(text.data() + a, end, x).ec != std::errc()) return NO_VALUE;
  return x;
}

// Element access to the evaluator's real arrays by name; subscripts outside
// the declared bounds read and write nothing.
bool SymbolElementOffset(std::string_view name, std::initializer_list<int32_t> subscripts, int32_t& index,
                         int32_t& offset) {
  // Takes no lock itself. The caller must hold SymbolTableMutex until it has finished with index
  // and offset, as SymbolRealSet and SymbolRealGet do.
  index = SymbolFind(name);
  if (index < 0) return false;
  const SymbolArrayBlock* block = SymbolBlock(index);
  // The number of subscripts must match the declaration, so a name declared per data set cannot be
  // reached with a species subscript alone.
  if (!block || block->subscriptCount() != static_cast<int32_t>(subscripts.size())) return false;
  int32_t k = 0;
  int64_t at = 0;
  for (int32_t s : subscripts) {
    if (s < block->low[k] || s > block->high[k]) return false;
    // The last subscript varies fastest. With bounds 0 to 4 and 1 to 3, the element (2,3) gives 2
    // after the first step and 2 * 3 + 2 = 8 after the second.
    at = at * (static_cast<int64_t>(block->high[k]) - block->low[k] + 1) + (s - block->low[k]);
    ++k;
  }
  offset = static_cast<int32_t>(at);
  return true;
}

// One lock covers both the lookup and the store, so the table cannot change in between. An
// undeclared name or a subscript out of bounds is ignored without a message, so callers need not
// check the model's size first.
void SymbolRealSet(std::string_view name, std::initializer_list<int32_t> subscripts, double x) {
  std::lock_guard lock(SymbolTableMutex());
  int32_t index = 0, offset = 0;
  if (SymbolElementOffset(name, subscripts, index, offset)) SymbolElementSet(index, offset, ExprValue::Real(x));
}

// On false x is left as it was, and the callers then leave the field alone. An element that does
// not hold a real counts as not found.
bool SymbolRealGet(std::string_view name, std::initializer_list<int32_t> subscripts, double& x) {
  std::lock_guard lock(SymbolTableMutex());
  int32_t index = 0, offset = 0;
  if (!SymbolElementOffset(name, subscripts, index, offset)) return false;
  ExprValue value;
  SymbolElementGet(index, offset, value);
  if (value.type != kExprReal) return false;
  x = value.real;
  return true;
}

// Empty names are turned away here because a parameter row may have no symbol. The lock is
// released on return, so each later store looks the name up again.
bool SymbolKnown(std::string_view name) {
  std::lock_guard lock(SymbolTableMutex());
  return !name.empty() && SymbolFind(name) >= 0;
}

// Symbols of these types take the data set as first subscript and the species as second. The
// perDataSet flags given to KineticSymbolTableBuild must agree with this, or the subscript counts
// will not match and values are neither published nor read back.
bool PerDataSetType(int32_t type) { return type == 5 || type == 6 || type == 15; }

// Evaluates one equation as the evaluator wants it ended; false on an error,
// with cancelled set when the user answered its error box with Cancel and
// failure (when given) holding the error's text.
bool EquationEvaluate(const std::string& text, bool* cancelled, std::string* failure) {
  int32_t position = 1;
  ExprValue result;
  ExprToken terminator;
  std::string message;
  // Evaluated as written: the evaluator makes an integer result real itself,
  // and a refusal's reason is the equation's own.
  const int32_t answer = EqnEvaluateText(text + "@", 1, position, result, terminator, message);
  // Set to true on answer 2 but never reset, so the caller has to start it at false.
  if (cancelled != nullptr && answer == 2) *cancelled = true;
  if (failure != nullptr) *failure = message;
  // Success needs both the good answer and an empty message; a result that comes with a message
  // counts as a failure.
  return answer == 1 && message.empty();
}

}  // namespace

// Clears the table and declares every array anew, so it has to run before
// KineticRelationsEvaluate, which skips names it does not find. It declares bounds only; the
// values are published by the evaluation.
void KineticSymbolTableBuild(int nParams, int nReactions, int nSpecies, const std::array<std::string, 8>& symbols,
                             const std::array<bool, 8>& perDataSet) {
  EqnSymbolsClear();
  // A model without reactions or species still gets arrays with the bounds 1 to 1, so the upper
  // bound never falls below the lower one.
  const int32_t reactionsHigh = std::max(nReactions, 1), speciesHigh = std::max(nSpecies, 1);
  const auto declare1 = [](const char* name, int32_t lo, int32_t hi) {
    EqnSymbolDeclareArray(name, 1, &lo, &hi, kExprReal);
  };
  const auto declare2 = [](const std::string& name, int32_t lo0, int32_t hi0, int32_t lo1, int32_t hi1) {
    const int32_t low[2] = {lo0, lo1}, high[2] = {hi0, hi1};
    EqnSymbolDeclareArray(name, 2, low, high, kExprReal);
  };
  for (const char* name : {"K", "kf", "kr"}) declare1(name, 1, reactionsHigh);
  for (int p = 0; p < std::clamp(nParams, 0, kControlParams); ++p) {
    if (symbols[p].empty()) continue;
    // Subscript 0 stands for the value not tied to a data set and 1 upwards for the sets
    // themselves, so (0,2) is species 2 in general and (3,2) is species 2 in data set 3.
    if (perDataSet[p])
      declare2(symbols[p], 0, kControlDataSets, 1, speciesHigh);
    else
      EqnSymbolDeclareArray(symbols[p], 1, std::array<int32_t, 1>{1}.data(), &speciesHigh, kExprReal);
  }
  // These exist only per data set, so unlike the parameters above they have no subscript 0.
  for (const char* name : {"L", "r", "rw"}) declare2(name, 1, kControlDataSets, 1, speciesHigh);
  for (const char* name : {"m", "b", "y", "p", "v", "T"}) declare1(name, 1, kControlDataSets);
}

// Tells whether a box currently shows this reaction. With firstReaction 4 the boxes show reactions
// 4 to 9, as far as the model has them. Without a view nothing is visible, and callers fall back
// on the record.
bool ControlScreenModel::ReactionVisible(int i) const {
  const int row = i - record_->firstReaction;
  return view_ && row >= 0 && row < kVisibleReactions && i < currentModel().reactionCount;
}
bool ControlScreenModel::SpeciesVisible(int j) const {
  const int col = j - record_->firstSpecies;
  return view_ && col >= 0 && col < kVisibleSpecies && j < currentModel().speciesCount;
}
// Checks the scroll position only, not whether the data set is in use.
bool ControlScreenModel::DataRowVisible(int d) const {
  const int row = d - record_->firstRow;
  return view_ && row >= 0 && row < kVisibleRows;
}
bool ControlScreenModel::ComponentVisible(int k) const {
  const int col = k - record_->firstComponent;
  return view_ && col >= 0 && col < kVisibleComponents;
}
// Without a view the text is empty, which EditValue turns into NO_VALUE.
std::string ControlScreenModel::ViewText(ControlPage page, int id) const { return view_ ? view_->Text(page, id) : ""; }

// The mode chooses the source: 0 reads the box when the species is visible and the record
// otherwise, 1 reads the box only and is unset when there is none, 2 reads the record only. Mode 0
// lets calculations use a number that has been typed but not yet stored.
double ControlScreenModel::MolParValueGet(int row, int species, int dataSet, int mode, bool scaled) const {
  const ControlFileRecord& c = *record_;
  const ModelParamTable& table = CurrentRecordGet();
  if (row < 0 || row >= std::clamp(table.paramCount, 0, kControlParams) || species < 0 || species >= kControlSpecies)
    return NO_VALUE;
  if (mode < 0 || mode > 2) return NO_VALUE;
  double value = NO_VALUE;
  // The boxes of the extinction coefficient row show one data set at a time. For any other set the
  // box holds the wrong number, so the record is read instead.
  if (row == c.extCoeffPar && dataSet != c.extCoeffShownCell) {
    // An index outside the data sets, such as the 32 that callers pass for the general value,
    // reads the row shared by all sets.
    if (mode != 1)
      value = dataSet >= 0 && dataSet < kControlDataSets ? c.molParCell[species][dataSet] : c.molPar[row][species];
  } else {
    const int col = species - c.firstSpecies;
    const bool visible = view_ && col >= 0 && col < kVisibleSpecies;
    if (visible && mode != 2)
      value = EditValue(ViewText(ControlPage::kScreen, kMolParEdit + 7 * row + col));
    else if (mode == 2 || (mode == 0 && !visible))
      value = c.molPar[row][species];
  }
  // An unset value is returned without scaling so that it stays recognisable. With a scale of 1000
  // a box showing 50 gives 50000, and CellFieldValueShow divides by the same scale on the way
  // back.
  return scaled && !IsUnset(value) ? value * table.scales[row] : value;
}

// Code 10 is kf, 11 is kr and 12 is Keq. As in MolParValueGet a visible box takes precedence over
// the record, but no scale is applied, and a reaction out of range gives 0.0 instead of NO_VALUE.
double ControlScreenModel::KineticParamValueGet(int code, int reaction) const {
  const ControlFileRecord& c = *record_;
  if (reaction < 0 || reaction >= kControlReactions) return 0.0;
  const int row = reaction - c.firstReaction;
  if (view_ && row >= 0 && row < kVisibleReactions) {
    const int edit = code == 10 ? kKfEdit : code == 11 ? kKrEdit : kKeqEdit;
    return EditValue(ViewText(ControlPage::kScreen, edit + row));
  }
  if (code == 10) return c.kf[reaction];
  if (code == 11) return c.kr[reaction];
  if (code == 12) return c.Keq[reaction];
  return 0.0;
}

// Sets the flags afresh from the model's copy sources, where a negative index means no source.
// This wipes the marks left by user equations, so KineticRelationsBuild has to run afterwards.
void ControlScreenModel::KineticFitFlagsUpdate() {
  ControlFileRecord& c = *record_;
  const ModelRecord& model = currentModel();
  for (int i = 0; i < kControlReactions; ++i) {
    c.KeqDerived[i] = model.copyFrom[0][i] >= 0;
    c.kfDerived[i] = model.copyFrom[1][i] >= 0;
    c.krDerived[i] = model.copyFrom[2][i] >= 0;
  }
}

void ControlScreenModel::MolParDerivedUpdate(const ModelParamTable& table) {
  ControlFileRecord& c = *record_;
  const int nSpecies = std::clamp(currentModel().speciesCount, 0, kControlSpecies);
  for (int i = 0; i < kControlParams; ++i)
    for (int j = 0; j < nSpecies; ++j) {
      // A row governed by its addendum entry is derived for every species; otherwise the model's
      // own calculation type decides species by species.
      const bool derived = (i == c.paramRowBM1 && c.addendum[1].kind == 2) ||
                           (i == c.paramRowKs && c.addendum[0].kind == 1) || table.calcType[i][j] != 0;
      c.molParDerived[i][j] = derived;
      // The extinction coefficient also has a flag per data set, and a species derived by the
      // model is derived in all of them.
      if (i == c.extCoeffPar) c.molParCellDerived[j].fill(derived);
    }
}

void ControlScreenModel::RowDerivedFlagsUpdate() {
  ControlFileRecord& c = *record_;
  const int nComponents = std::clamp(currentModel().componentCount, 0, kControlComponents);
  for (int a = 0; a < kControlDataSets; ++a) {
    // Data set 1 (a = 0) keeps its own entry even for a component with a constant ratio; with
    // constantRatio set for component 1, the sets from a = 1 on are derived. A synthetic boundary
    // or a master cell locks every component of its set, the first set included.
    for (int k = 0; k < nComponents; ++k)
      c.loadConcReadOnly[a][k] = c.loadConcDerived[a][k] =
          c.syntheticBoundary[a] != -1 || c.masterCell[a] >= 0 || (a > 0 && c.constantRatio[k]);
    c.meniscusReadOnly[a] = !c.meniscusGiven[a];
    c.baseReadOnly[a] = !c.baseGiven[a];
    // Y offsets start out editable; an equation for "y" may lock them later in
    // KineticRelationsBuild.
    c.yOffsetReadOnly[a] = false;
  }
}

// Reads only the left side of each user equation and marks the field it sets; nothing is
// evaluated. Flags are only ever switched on here, so the three update methods that reset them
// must run first. Returns the number of equations before the first text without an equals sign,
// including those that could not be matched to a field.
int ControlScreenModel::KineticRelationsBuild(const ModelParamTable& table,
                                              std::vector<UnresolvedEquation>* unresolved) {
  ControlFileRecord& c = *record_;
  const ModelRecord& model = currentModel();
  const int nSpecies = std::clamp(model.speciesCount, 0, kControlSpecies);
  const int nReactions = std::clamp(model.reactionCount, 0, kControlReactions);
  const int nParams = std::clamp(table.paramCount, 0, kControlParams);
  int count = 0;
  for (size_t n = 0; n < c.eqnU.size(); ++n) {
    const std::string& text = c.eqnU[n];
    const size_t equals = text.find('=');
    // The first text without an equals sign ends the list, so equations after an empty line are
    // not looked at.
    if (equals == std::string::npos) break;
    ++count;
    const std::string left = text.substr(0, equals);
    const size_t open = left.find('(');
    // A left side without a bracket, or with a name longer than five characters, names no field
    // known here; it is counted but not listed as unresolved.
    if (open == std::string::npos || open > 5) continue;
    const std::string name = left.substr(0, open);
    int i = 0, j = 0;
    // One subscript is enough: "K(2)" gives i = 2 and leaves j at 0, which fails the species test
    // wherever a second subscript is needed.
    if (std::sscanf(left.c_str() + open + 1, "%d,%d", &i, &j) < 1) continue;
    const auto listUnresolved = [&] {
      if (unresolved) unresolved->push_back({static_cast<int32_t>(n), text, left});
    };
    // Subscripts in equations count from 1 and array indexes from 0, hence the "- 1" in every
    // assignment below.
    const bool species_i = i >= 1 && i <= nSpecies, species_j = j >= 1 && j <= nSpecies;
    int param = -1;
    // The model's own symbols are tried before the fixed names, so a parameter called "m" would
    // win over the meniscus.
    for (int p = 0; p < nParams && param < 0; ++p)
      if (!table.symbols[p].empty() && table.symbols[p] == name) param = p;
    if (param >= 0) {
      if (param == c.extCoeffPar) {
        // Subscript 0 is the general value of a species. Any other first subscript must name a
        // data set, and the second must name a species.
        if (i != 0 && (i < 1 || i > kControlDataSets || !species_j)) {
          listUnresolved();
        } else if (i != 0) {
          c.molParCellDerived[j - 1][i - 1] = true;
        } else if (!species_j) {
          listUnresolved();
        } else {
          c.molParDerived[param][j - 1] = true;
          // An equation for the general value covers every data set, because storing that value
          // also fills all of them.
          c.molParCellDerived[j - 1].fill(true);
        }
      } else if (param == c.paramRowDensInc || param == c.paramRowPSV) {
        // The species is the second subscript here. The first, the data set, is not kept, since
        // these rows have one flag per species: an equation for a single set locks the field for
        // all.
        if (species_j) c.molParDerived[param][j - 1] = true; else listUnresolved();
      } else {
        if (species_i) c.molParDerived[param][i - 1] = true; else listUnresolved();
      }
      continue;
    }
    if (name == "K" || name == "kf" || name == "kr") {
      if (i < 1 || i > nReactions) {
        listUnresolved();
        continue;
      }
      (name == "K" ? c.KeqDerived : name == "kf" ? c.kfDerived : c.krDerived)[i - 1] = true;
    } else if (name == "L" || name == "r" || name == "rw") {
      // An equation for a data set that is not in use is passed over without being listed, so it
      // can wait until the set is added.
      if (i < 1 || i > std::min(c.numDataSets, kControlDataSets)) continue;
      // The species must be a loaded component. The link is checked in both directions, so an old
      // entry in componentOfSpecies that component no longer confirms is refused.
      const int k = species_j ? c.componentOfSpecies[j - 1] : -1;
      if (k < 0 || k >= kControlComponents || c.component[k] != j - 1) {
        listUnresolved();
        continue;
      }
      // Concentration and ratio share one box, so "L", "r" and "rw" lock the same field.
      c.loadConcReadOnly[i - 1][k] = true;
    } else if (name == "m" || name == "b" || name == "y") {
      if (i < 1 || i > std::min(c.numDataSets, kControlDataSets)) continue;
      (name == "m" ? c.meniscusReadOnly : name == "b" ? c.baseReadOnly : c.yOffsetReadOnly)[i - 1] = true;
    }
  }
  return count;
}

// Gives DerivedSpeciesValue two ways to read other species: the parameter itself and the molar
// mass, both scaled and both taken from a visible box first. The result is therefore scaled as
// well, as CellFieldValueShow expects.
double ControlScreenModel::SourceValueCompute(int param, int species, int code, int cell) const {
  return DerivedSpeciesValue(
      currentModel(), species, code, [&](int k) { return MolParValueGet(param, k, cell, 0, true); },
      [&](int k) { return MolParValueGet(record_->paramRowM, k, cell, 0, true); });
}

// Does two jobs. With a negative reaction, code is a parameter row and the species that depend on
// others are recomputed for the given cell. Otherwise code is 10, 11 or 12 and the rate or
// equilibrium constants copied from another reaction are refreshed.
bool ControlScreenModel::KineticParamTextSet(int species, int code, int reaction, int cell) {
  const ModelRecord& model = currentModel();
  if (reaction < 0) {
    const ModelParamTable& table = CurrentRecordGet();
    if (code < 0 || code >= kControlParams) return true;
    for (int i = 0; i < std::clamp(model.speciesCount, 0, kControlSpecies); ++i) {
      const int source = table.calcType[code][i];
      // The species the call is made for is left out so that its own entry is not overwritten.
      // FocusedFieldCheck calls once per species, so with two or more species each derived one is
      // still reached.
      if (i == species || source == 0) continue;
      CellFieldValueShow(code, i, cell, SourceValueCompute(code, i, source, cell), false, 0);
    }
    return true;
  }
  if (cell < 0) {
    // Turns the code into the row of copyFrom, which is also the order CellFieldValueShow uses: 0
    // for Keq, 1 for kf, 2 for kr.
    const int kind = code == 12 ? 0 : code == 10 ? 1 : 2;
    for (int i = 0; i < std::clamp(model.reactionCount, 0, kControlReactions); ++i) {
      const int s = model.copyFrom[kind][i];
      if (i == reaction || s < 0) continue;
      const double value = s < model.reactionCount ? KineticParamValueGet(code, s) : 0.0;
      CellFieldValueShow(-3, kind, i, value, false, 0);
    }
  }
  return true;
}

bool ControlScreenModel::FocusedFieldCheck() {
  ControlFileRecord& c = *record_;
  const int focused = view_ ? view_->FocusId() : 0;
  const int shownCell = c.extCoeffShownCell;
  const int nSpecies = std::clamp(currentModel().speciesCount, 0, kControlSpecies);
  if (c.extCoeffPar >= 0) {
    // The general extinction coefficient goes first. Storing it fills every data set with the same
    // number, so the values per data set must be computed after it.
    for (int s = 0; s < nSpecies; ++s) KineticParamTextSet(s, c.extCoeffPar, -1, 32);
    const int nParams = std::clamp(CurrentRecordGet().paramCount, 0, kControlParams);
    for (int p = 0; p < nParams; ++p)
      for (int cell = 0; cell < (p == c.extCoeffPar ? kControlDataSets : 1); ++cell)
        for (int s = 0; s < nSpecies; ++s) KineticParamTextSet(s, p, -1, cell);
  }
  c.extCoeffShownCell = shownCell;
  // Copied constants are refreshed before the user equations run, so the equations start from
  // current values and have the last word.
  for (int code : {12, 10, 11})
    for (int i = 0; i < std::clamp(currentModel().reactionCount, 0, kControlReactions); ++i)
      KineticParamTextSet(-1, code, i, -1);
  return KineticRelationsEvaluate(c.eqnU, focused, -1);
}

// Works in three steps: publish boxes and record to the symbol table, evaluate the equations, then
// read the results back into record and boxes. The first failing equation returns false before
// anything is read back, so the fields keep their values. The symbol table must already have been
// built for this model.
bool ControlScreenModel::KineticRelationsEvaluate(const std::vector<std::string>& equations, int focusedId,
                                                  int leaveOut, bool* cancelled, std::string* failure) {
  ControlFileRecord& c = *record_;
  if (currentSlot >= kModelSlots || equations.empty() || equations.front().empty()) return true;
  const ModelRecord& model = currentModel();
  const ModelParamTable& table = CurrentRecordGet();
  const int nSpecies = std::clamp(model.speciesCount, 0, kControlSpecies);
  const int nReactions = std::clamp(model.reactionCount, 0, kControlReactions);
  const int nParams = std::clamp(table.paramCount, 0, kControlParams);
  const int nComponents = std::clamp(model.componentCount, 0, kControlComponents);
  // A visible row is read from its box, so an entry not yet stored takes part in the equations.
  const auto rowValue = [&](int editBase, int d, double stored) {
    return DataRowVisible(d) ? EditValue(ViewText(ControlPage::kAnalysis, editBase + d - c.firstRow)) : stored;
  };
  const auto loadConcValue = [&](int d, int k) {
    if (DataRowVisible(d) && ComponentVisible(k))
      return EditValue(ViewText(ControlPage::kAnalysis, kLoadConcEdit + 4 * (d - c.firstRow) + k - c.firstComponent));
    return c.loadConc[d][k];
  };
  const auto molarMass = [&](int s, int cell) {
    return c.paramRowM >= 0 ? MolParValueGet(c.paramRowM, s, cell, 0, true) : NO_VALUE;
  };

  for (int i = 0; i < nReactions; ++i) {
    SymbolRealSet("K", {i + 1}, KineticParamValueGet(12, i));
    SymbolRealSet("kf", {i + 1}, KineticParamValueGet(10, i));
    SymbolRealSet("kr", {i + 1}, KineticParamValueGet(11, i));
  }
  for (int p = 0; p < nParams; ++p) {
    const std::string& symbol = table.symbols[p];
    if (!SymbolKnown(symbol)) continue;
    for (int j = 0; j < nSpecies; ++j) {
      if (!PerDataSetType(table.types[p])) {
        SymbolRealSet(symbol, {j + 1}, MolParValueGet(p, j, 0, 0, true));
        continue;
      }
      // Subscript 0 receives the general value; the loop after it fills subscripts 1 upwards with
      // the values of the data sets.
      SymbolRealSet(symbol, {0, j + 1}, MolParValueGet(p, j, 32, 0, true));
      for (int d = 0; d < kControlDataSets; ++d) SymbolRealSet(symbol, {d + 1, j + 1}, MolParValueGet(p, j, d, 0, true));
    }
  }
  // The first component is the reference for ratios. This index counts from 0, so 1 is added
  // wherever it enters an equation's text.
  const int referenceSpecies = nComponents > 0 ? c.component[0] : -1;
  for (int d = 0; d < kControlDataSets; ++d) {
    SymbolRealSet("m", {d + 1}, rowValue(kMeniscusEdit, d, c.meniscus[d]));
    SymbolRealSet("b", {d + 1}, rowValue(kBaseEdit, d, c.base[d]));
    if (c.fitType) SymbolRealSet("y", {d + 1}, rowValue(kYOffsetEdit, d, c.yOffset[d]));
    // Clears all species first, so that one which is not a component reads as 0 and not as the
    // result of an earlier evaluation.
    for (int j = 0; j < nSpecies; ++j) SymbolRealSet("L", {d + 1, j + 1}, 0.0);
    // Entries in mol/L are published on the g/L basis that the read-back
    // (CellFieldUnscale) converts from, so that a value no equation changes
    // comes back as it was.
    const double m1 = referenceSpecies >= 0 ? molarMass(referenceSpecies, d) : NO_VALUE;
    // Both carry over from one component to the next: an entry of type 0 sets them and a later
    // ratio entry uses them. A ratio that comes before any type 0 entry finds them unset and is
    // published as unset.
    double f = NO_VALUE, referenceWeight = NO_VALUE;
    for (int k = 0; k < nComponents; ++k) {
      const int s = c.component[k];
      if (s < 0 || s >= nSpecies) continue;
      const double m = molarMass(s, d);
      const bool molar = c.loadConcUnits[d][k] == 1;
      // Guards the divisions below: an unset or zero mass gives an unset result.
      const bool massKnown = !IsUnset(m) && m != 0.0;
      double e = loadConcValue(d, k);
      if (c.loadConcType[d][k] == 0) {
        if (molar) e = IsUnset(e) || !massKnown ? NO_VALUE : e * m;
        f = e;
        referenceWeight = m;
      } else if (c.loadConcType[d][k] == 3) {
        if (molar) e = IsUnset(e) || !massKnown || IsUnset(m1) || m1 == 0.0 ? NO_VALUE : e * m / m1;
        const bool known = !IsUnset(e) && !IsUnset(f) && massKnown && !IsUnset(referenceWeight) && f != 0.0 &&
                           referenceWeight != 0.0;
        // For a reference of 1 g/L with mass 50000 and a weight ratio of 0.5 for mass 25000, this
        // gives 0.5 * 1 / 25000 / (1 / 50000) = 1, the molar ratio. "rw" receives 0.5 and "L"
        // receives 0.5 g/L.
        SymbolRealSet("r", {d + 1, s + 1}, known ? e * f / m / (f / referenceWeight) : NO_VALUE);
        SymbolRealSet("rw", {d + 1, s + 1}, e);
        e = IsUnset(e) || IsUnset(f) ? NO_VALUE : e * f;
      }
      SymbolRealSet("L", {d + 1, s + 1}, e);
    }
  }

  // The equations run in the order they were entered and share one symbol table, so a later one
  // can use what an earlier one has set.
  for (const std::string& text : equations) {
    if (text.empty()) break;
    if (!EquationEvaluate(text, cancelled, failure)) return false;
    int a = 0, s = 0;
    char name[3] = {};
    // Picks out equations for "L" and "r" only. "rw(1,2)" does not match, since a bracket must
    // follow the single letter.
    if (std::sscanf(text.c_str(), "%1[rL](%d,%d)=", name, &a, &s) != 3 || a <= 0 || s <= 0) continue;
    if (a > kControlDataSets || s > nSpecies) continue;
    const int k = c.componentOfSpecies[s - 1];
    if (k >= 0 && k < kControlComponents) c.loadConcDerived[a - 1][k] = true;
    // A new concentration would leave the ratio to the reference out of date. With reference
    // species index 0, an equation for L(2,3) is followed by "r(2,3)=L(2,3)/L(2,1)".
    if (name[0] == 'L' && referenceSpecies >= 0 && s - 1 != referenceSpecies) {
      char ratio[96];
      std::snprintf(ratio, sizeof ratio, "r(%d,%d)=L(%d,%d)/L(%d,%d)", a, s, a, s, a, referenceSpecies + 1);
      if (!EquationEvaluate(ratio, cancelled, failure)) return false;
    }
  }

  for (int i = 0; i < nReactions; ++i) {
    if (i == leaveOut) continue;
    const char* names[3] = {"K", "kf", "kr"};
    for (int kind = 0; kind < 3; ++kind) {
      double x = NO_VALUE;
      if (SymbolRealGet(names[kind], {i + 1}, x)) CellFieldValueShow(-3, kind, i, x, false, 0);
    }
  }
  const auto perCellParam = [&](int p) { return p == c.paramRowDensInc || p == c.paramRowPSV || p == c.extCoeffPar; };
  // Runs before the data rows, so a molar mass changed by an equation is already stored when
  // CellFieldUnscale converts concentrations with it. Cell -1 selects subscript 0, the general
  // value.
  for (int j = 0; j < nSpecies; ++j) {
    if (j == leaveOut) continue;
    for (int p = 0; p < nParams; ++p)
      if (!perCellParam(p)) MolParFromSymbolSet(table, p, j, -1, focusedId);
  }
  for (int d = 0; d < kControlDataSets; ++d) {
    const char* rowNames[3] = {"m", "b", "y"};
    // "y" is read back only for the fits that published it above; otherwise the stored offsets
    // would be overwritten by whatever the table holds.
    for (int v = 0; v < (c.fitType ? 3 : 2); ++v) {
      double x = NO_VALUE;
      if (SymbolRealGet(rowNames[v], {d + 1}, x)) CellFieldValueShow(-2, v, d, x, false, focusedId);
    }
    for (int k = 0; k < nComponents; ++k) {
      const int s = c.component[k];
      if (s < 0 || s >= nSpecies) continue;
      const bool isRatio = c.loadConcType[d][k] == 3;
      double x = NO_VALUE;
      if (SymbolRealGet(isRatio ? "rw" : "L", {d + 1, s + 1}, x)) CellFieldValueShow(-1, d, k, x, isRatio, focusedId);
    }
    for (int j = 0; j < nSpecies; ++j)
      for (int p = 0; p < nParams; ++p)
        if (perCellParam(p)) MolParFromSymbolSet(table, p, j, d, focusedId);
  }
  return true;
}

void ControlScreenModel::MolParFromSymbolSet(const ModelParamTable& table, int param, int species, int cell,
                                             int focusedId) {
  if (param < 0 || param >= kControlParams) return;
  const std::string& symbol = table.symbols[param];
  double x = NO_VALUE;
  // Cell counts from 0 and the symbol's data sets from 1, so cell -1 lands on subscript 0.
  const bool found = PerDataSetType(table.types[param]) ? SymbolRealGet(symbol, {cell + 1, species + 1}, x)
                                                        : SymbolRealGet(symbol, {species + 1}, x);
  if (found) CellFieldValueShow(param, species, cell, x, false, focusedId);
}

// Turns a value on the g/L basis of the symbol table back into what the box holds. isRatio tells
// what x is, the stored type what the box expects, and base is the reference entry used to go from
// one to the other. A missing mass or base gives NO_VALUE.
double ControlScreenModel::CellFieldUnscale(int d, int k, double x, bool isRatio, double base) const {
  const ControlFileRecord& c = *record_;
  if (d < 0 || d >= kControlDataSets || k < 0 || k >= kControlComponents) return NO_VALUE;
  const int u = c.loadConcUnits[d][k], t = c.loadConcType[d][k];
  const auto molarMass = [&](int component) {
    const int s = c.component[component];
    const double m = c.paramRowM >= 0 && s >= 0 ? MolParValueGet(c.paramRowM, s, d, 0, true) : NO_VALUE;
    return IsUnset(m) || m == 0.0 ? NO_VALUE : m;
  };
  if (IsUnset(x)) return NO_VALUE;
  if (u == 1) {
    const double mk = molarMass(k);
    if (IsUnset(mk)) return NO_VALUE;
    // A weight ratio of 0.5 with masses 25000 and 50000 becomes 0.5 / 25000 * 50000 = 1, the molar
    // ratio, which undoes the conversion made when the entry was published.
    x /= mk;
    if (isRatio) {
      const double factor = t == 0 ? base : molarMass(0);
      return IsUnset(factor) ? NO_VALUE : x * factor;
    }
    if (t == 3) {
      const double m1 = molarMass(0);
      return IsUnset(m1) || IsUnset(base) || base == 0.0 ? NO_VALUE : x * m1 / base;
    }
    return x;
  }
  // In g/L units only a mismatch needs work: with base 2, a ratio of 0.5 becomes the concentration
  // 1, and a concentration of 1 becomes the ratio 0.5.
  if (isRatio && t == 0) return IsUnset(base) ? NO_VALUE : x * base;
  if (!isRatio && t == 3) return IsUnset(base) || base == 0.0 ? NO_VALUE : x / base;
  return x;
}

// Stores a value and shows it if its box is visible. The first argument chooses the meaning of i
// and j: -3 is kind and reaction, -2 is kind and data set, -1 is data set and component, and 0
// upwards is a parameter row with species and cell. A value equal to the stored one changes
// neither record nor box.
void ControlScreenModel::CellFieldValueShow(int what, int i, int j, double value, bool isRatio, int focusedId,
                                            double* baseUsed) {
  ControlFileRecord& c = *record_;
  const auto show = [&](ControlPage page, int id, double shown) {
    // The box with the focus is not rewritten, so the user's typing is not disturbed, though the
    // record has already taken the new value.
    if (view_ && id != focusedId) view_->TextSet(page, id, DoubleTextCompact(shown, kDisplayDigits));
  };
  if (what == -3) {
    if (i < 0 || i > 2 || j < 0 || j >= kControlReactions) return;
    double& stored = (i == 0 ? c.Keq : i == 1 ? c.kf : c.kr)[j];
    if (ControlDoubleEqual(stored, value)) return;
    stored = value;
    if (ReactionVisible(j)) show(ControlPage::kScreen, (i == 0 ? kKeqEdit : i == 1 ? kKfEdit : kKrEdit) + j - c.firstReaction, value);
    return;
  }
  if (what == -2) {
    if (i < 0 || i > 2 || j < 0 || j >= kControlDataSets) return;
    double& stored = (i == 0 ? c.meniscus : i == 1 ? c.base : c.yOffset)[j];
    if (ControlDoubleEqual(stored, value)) return;
    stored = value;
    if (DataRowVisible(j))
      show(ControlPage::kAnalysis, (i == 0 ? kMeniscusEdit : i == 1 ? kBaseEdit : kYOffsetEdit) + j - c.firstRow, value);
    return;
  }
  if (what == -1) {
    if (i < 0 || i >= kControlDataSets || j < 0 || j >= kControlComponents) return;
    // A simulation shows its loading concentrations on its own page in a single row, so only data
    // set 1 can be visible there.
    const ControlPage page = c.simulation ? ControlPage::kSimulation : ControlPage::kAnalysis;
    const int row = c.simulation ? 0 : i - c.firstRow;
    const bool visible = view_ && row >= 0 && row < kVisibleRows && (!c.simulation || i == 0);
    const double base = visible && ComponentVisible(0) && c.firstComponent == 0
                            ? EditValue(ViewText(page, kLoadConcEdit + 4 * row))
                            : c.loadConc[i][0];
    // Reported before the equality test, so the caller gets it even when nothing changes.
    if (baseUsed) *baseUsed = base;
    const double x = CellFieldUnscale(i, j, value, isRatio, base);
    if (ControlDoubleEqual(c.loadConc[i][j], x)) return;
    c.loadConc[i][j] = x;
    if (visible && ComponentVisible(j)) show(page, kLoadConcEdit + 4 * row + j - c.firstComponent, x);
    return;
  }
  if (what >= kControlParams || i < 0 || i >= kControlSpecies) return;
  const double scale = CurrentRecordGet().scales[what];
  // Undoes the scaling of MolParValueGet: 50000 with a scale of 1000 is stored as 50. A scale of 0
  // gives unset, not a division by zero.
  const double x = IsUnset(value) || scale == 0.0 ? NO_VALUE : value / scale;
  const bool perCell = what == c.extCoeffPar && j >= 0 && j < kControlDataSets;
  double& stored = perCell ? c.molParCell[i][j] : c.molPar[what][i];
  if (ControlDoubleEqual(stored, x)) return;
  stored = x;
  // The general extinction coefficient applies to every data set, so it replaces the species'
  // individual values.
  if (what == c.extCoeffPar && !perCell) c.molParCell[i].fill(x);
  const bool matrix = (what == c.paramRowKs && c.addendum[0].kind == 1) || (what == c.paramRowBM1 && c.addendum[1].kind == 2);
  const int id = kMolParEdit + 7 * what + i - c.firstSpecies;
  // Must come before the id is used: for a species scrolled out of view the id would be that of
  // another box. Column 7 of row 0, for example, has the same id as column 0 of row 1.
  if (!SpeciesVisible(i)) return;
  if (matrix) {
    if (view_) view_->Redraw(ControlPage::kScreen, id);
  } else if (what != c.extCoeffPar || (perCell ? j : 32) == c.extCoeffShownCell) {
    show(ControlPage::kScreen, id, x);
  }
}

// The order matters. The first three calls reset the flags from model and set-up,
// KineticRelationsBuild adds the marks of the user equations, and only then are the boxes locked
// or released to match. Without a view the flags and values are still brought up to date.
void ControlScreenModel::KineticRelationsUpdate(const ModelParamTable& table) {
  ControlFileRecord& c = *record_;
  KineticFitFlagsUpdate();
  MolParDerivedUpdate(table);
  RowDerivedFlagsUpdate();
  KineticRelationsBuild(table, nullptr);
  if (view_) {
    for (int row = 0; row < kVisibleReactions; ++row) {
      const int i = c.firstReaction + row;
      // Boxes past the model's last reaction are left in the state they have.
      if (i >= currentModel().reactionCount) continue;
      view_->ReadOnlySet(ControlPage::kScreen, kKeqEdit + row, c.KeqDerived[i]);
      view_->ReadOnlySet(ControlPage::kScreen, kKfEdit + row, c.kfDerived[i]);
      view_->ReadOnlySet(ControlPage::kScreen, kKrEdit + row, c.krDerived[i]);
    }
    for (int p = 0; p < std::clamp(table.paramCount, 0, kControlParams); ++p)
      for (int col = 0; col < kVisibleSpecies; ++col) {
        const int j = c.firstSpecies + col;
        if (j < currentModel().speciesCount) view_->ReadOnlySet(ControlPage::kScreen, kMolParEdit + 7 * p + col, c.molParDerived[p][j]);
      }
    for (int row = 0; row < kVisibleRows; ++row) {
      const int d = c.firstRow + row;
      if (d >= kControlDataSets) break;
      view_->ReadOnlySet(ControlPage::kAnalysis, kMeniscusEdit + row, c.meniscusReadOnly[d]);
      view_->ReadOnlySet(ControlPage::kAnalysis, kBaseEdit + row, c.baseReadOnly[d]);
      view_->ReadOnlySet(ControlPage::kAnalysis, kYOffsetEdit + row, c.yOffsetReadOnly[d]);
      for (int col = 0; col < kVisibleComponents; ++col) {
        const int k = c.firstComponent + col;
        if (k < kControlComponents)
          view_->ReadOnlySet(ControlPage::kAnalysis, kLoadConcEdit + 4 * row + col, c.loadConcReadOnly[d][k]);
      }
    }
  }
  // The values come last, after the flags are settled: copied and computed fields first, then the
  // user equations.
  FocusedFieldCheck();
}

}  // namespace brunvel
