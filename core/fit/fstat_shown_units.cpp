// The held parameter of an F-statistics search in the units it is shown in.
#include "core/fit/fstat_shown_units.h"

#include <algorithm>

#include "core/data/records/parameter_table.h"
#include "core/fit/fstat_refit.h"
#include "core/fit/fstatistics_module.h"

namespace brunvel {

namespace M = FSTATISTICSMODULE;

double FStatHeldShown(double value) {
  const auto& table = COMMON_PARAMETERS::PARAMTABLE;
  const int32_t row = M::nParamsActual;
  const auto count = static_cast<int32_t>(table.size());
  if (row < 1 || row > count) return value;
  // The other fitted parameters at their saved best values (a refit moves
  // BESTVALUE, and a ratio's divisor is one of them), the rest as they are.
  std::vector<double> values(static_cast<size_t>(count));
  for (int32_t i = 1; i <= count; ++i)
    values[static_cast<size_t>(i - 1)] = i < row ? M::paramBestValSave(FStatSourceIndex(i)) : table(i).BESTVALUE;
  values[static_cast<size_t>(row - 1)] = value;
  const ArrayView<const double, 1> view(values.data(), static_cast<int64_t>(values.size()));
  const int32_t run = std::max(1, table(row).ID / 1000);
  return PARAMVECTOR_VALUE(view, row, run, 0, 0);
}

std::vector<double> FStatOffsetsShown(std::span<const double> offsets) {
  const double best = M::paramBestValSave(M::iParamFix);
  const double bestShown = FStatHeldShown(best);
  std::vector<double> shown(offsets.size());
  std::transform(offsets.begin(), offsets.end(), shown.begin(),
                 [&](double offset) { return FStatHeldShown(best + offset) - bestShown; });
  return shown;
}

}  // namespace brunvel
