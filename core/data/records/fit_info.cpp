// The criterion and minimiser names that the fit log and the reports print.
#include "core/data/records/fit_info.h"

#include <array>
#include <string_view>

namespace brunvel {

void FitTypeNamesSet() {
  // "Chi2" is stored with three trailing blanks, like every other short name
  // that is shorter than the field.
  static constexpr std::array<std::string_view, 4> kShort{"Std dev", "Abs dev", "Var'nce", "Chi2"};
  static constexpr std::array<std::string_view, 4> kLong{"standard deviation", "average of absolute deviations",
                                                         "variance", "chi^2"};
  const int32_t type = FITINFO::FITTYPE;
  const bool known = type >= 1 && type <= 4;
  FITINFO::FITTYPENAME = known ? kShort[static_cast<size_t>(type - 1)] : std::string_view();
  FITINFO::FITCRITERION = known ? kLong[static_cast<size_t>(type - 1)] : std::string_view();
}

void FitMethodNameSet() {
  switch (FITINFO::FITMETHOD) {
    case 1: FITINFO::FITMETHODNAME = "Simplex"; break;
    case 2: FITINFO::FITMETHODNAME = "Levenberg-Marquardt"; break;
    default: FITINFO::FITMETHODNAME.clear(); break;
  }
}

}  // namespace brunvel
