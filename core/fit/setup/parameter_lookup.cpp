// Parameter look-ups: model slots, report order, labels, log limits and the
// defining equations of derived parameters.
#include "core/fit/setup/parameter_lookup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_model_arrays.h"
#include "core/data/services/equation_services.h"
#include "core/data/text/blank_trim.h"

using COMMON_PARAMETERS::NPARAMS;
using COMMON_PARAMETERS::NPARAMTABLE;
using COMMON_PARAMETERS::PARAMTABLE;

namespace {

// The rank is the 1-based place in kOrder: type 4 gives 1, type 30 gives 2 and type 9 gives 19.
// Moving an entry changes the order of the report.
int32_t ReportCategory(int32_t type) {
  static constexpr int32_t kOrder[] = {4, 30, 15, 20, 21, 12, 10, 11, 80, 78, 81, 79, 40, 5, 6, 7, 16, 17, 9};
  const auto* found = std::find(std::begin(kOrder), std::end(kOrder), type);
  return static_cast<int32_t>(found - std::begin(kOrder)) + 1;  // 20 for any other type
}

constexpr int32_t kMaxEquations = 999;

// A symbol as the equations read it: blanks carry no meaning there, so
// "L(1,2)" as typed names the same parameter as "L(1, 2)" as the parameter
// names itself.
std::string SymbolWithoutBlanks(std::string_view symbol) {
  std::string kept;
  for (const char c : symbol)
    if (c != ' ' && c != '\t') kept += c;
  return kept;
}

}  // namespace

int32_t FITTEDPARAM_POSITION(const int32_t& ptype) {
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  const int32_t slots = std::clamp(model.PARPERSPECIES, 0, brunvel::kMaxSpeciesParameters);
  // The first matching slot wins when a type occurs twice; 0 means that the model has no such
  // slot.
  for (int32_t slot = 1; slot <= slots; ++slot)
    if (model.PTYPE(slot) == ptype) return slot;
  return 0;
}

void PARAMETERREPORTORDER() {
  using COMMON_PARAMETERS::REPORTORDER;
  const int32_t n = std::clamp<int64_t>(NPARAMS, 0, std::min<int64_t>(PARAMTABLE.size(), brunvel::kMaxFitParameters));
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) order[static_cast<size_t>(i - 1)] = i;
  // Records sort by category, then by ID, then by table position. The position makes every key
  // different, so the result does not depend on how std::sort treats equal elements.
  const auto key = [](int32_t i) {
    const PARAMETERDATATYPE& record = PARAMTABLE(i);
    return std::tuple(ReportCategory(record.PTYPE), record.ID, i);
  };
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
  // The list holds n + 2 entries, and record i appears as i + 1 because 1 and n + 2 are taken by
  // the two leading entries. Three records of types 7, 4 and 30 sort as 2, 3, 1 and give 1, 5, 3,
  // 4, 2.
  REPORTORDER(1) = 1;
  REPORTORDER(2) = static_cast<int16_t>(n + 2);
  for (int32_t k = 1; k <= n; ++k) REPORTORDER(k + 2) = static_cast<int16_t>(order[static_cast<size_t>(k - 1)] + 1);
}

void PARAMETERLABEL(brunvel::FixedText<61>& label, const PARAMETERDATATYPE& record, const int32_t& ratioFlag) {
  std::string brief = record.BRIEFNAME.trimmed();
  const int32_t cell = PARAMID_CELL(record);
  const int32_t n = PARAMID_INDEX(record);
  char cellText[16];
  std::snprintf(cellText, sizeof cellText, "%02d", cell);
  // The lambda reads brief when it is called and cuts the result to 6 characters, so a brief name
  // of up to four characters keeps both digits: "ab" in cell 3 becomes "ab03".
  const auto withCell = [&] { return (brief + cellText).substr(0, 6); };

  switch (record.PTYPE) {
    case 9:
    case 16:
    case 17:
      label = withCell();
      return;
    case 10:
    case 11:
    case 12:
      // A positive index gives the brief name with the number, a negative one the bare name. Index
      // 0 goes on to the common ending, which yields empty brackets.
      if (n > 0) {
        label = brief + "(" + std::to_string(n) + ")";
        return;
      }
      if (n < 0) {
        label = brief;
        return;
      }
      break;
    case 6:
      brief = withCell();
      break;
    case 7:
      if (cell > 0 && ratioFlag == 0) brief = withCell();
      break;
    default:
      break;
  }
  std::string name;
  if (n >= 1 && n <= brunvel::kMaxSpecies) {
    name = std::string(brunvel::TrailingBlanksTrimmed(MODELINFO::MODEL.SPECIESNAME(n).view()));
    // A ratio is labelled with its species over species 1, such as "B/A", cut to 25 characters.
    if (record.PTYPE == 7 && record.CALCTYPE == 3)
      name = (name + "/" + std::string(brunvel::TrailingBlanksTrimmed(MODELINFO::MODEL.SPECIESNAME(1).view())))
                 .substr(0, 25);
  }
  label = brief + "(" + std::string(brunvel::TrailingBlanksTrimmed(name)) + ")";
}

// A limit of 0 or below has no logarithm, so the lowest finite double stands in for it and leaves
// that side practically open.
double LIMITLOG(const double& x) { return x > 0 ? std::log(x) : -std::numeric_limits<double>::max(); }

void DERIVEDEQN_ASSIGN() {
  const int32_t records = static_cast<int32_t>(std::min<int64_t>(NPARAMTABLE, PARAMTABLE.size()));
  const int32_t length = DATAXFERCONTROL::kEquationsLength;
  for (int32_t k = 1; k <= kMaxEquations; ++k) {
    brunvel::FixedText<200> text;
    // A result of 0 is taken as the end of the list, so nothing after it is read.
    if (CSTRINGLIST_TO_FSTRINGS(DATAXFERCONTROL::XF_EQUATIONS.data(), length, k, text) == 0) return;
    const std::string_view equation = text.view();
    const size_t equals = equation.find('=');
    // A line without "=" is passed over but still uses up its number, so DERIVEDEQN stays the
    // position in the list.
    if (equals == std::string_view::npos) continue;
    const std::string left = SymbolWithoutBlanks(equation.substr(0, equals));
    // The search starts after the fitted records, so an equation is not attached to a fitted
    // parameter.
    for (int32_t r = NPARAMS + 1; r <= records; ++r) {
      PARAMETERDATATYPE& record = PARAMTABLE(r);
      const std::string symbol = brunvel::CoreEqnSymbolNameForParam(
          record.PTYPE, record.ID, record.CALCTYPE, record.CONCUNITS, record.SYMBOL.view().substr(0, 8));
      if (SymbolWithoutBlanks(std::string_view(symbol).substr(0, 18)) == left) {
        // Only the first matching record takes the equation. If two equations define the same
        // symbol, the later number replaces the earlier one.
        record.DERIVEDEQN = k;
        break;
      }
    }
  }
}
