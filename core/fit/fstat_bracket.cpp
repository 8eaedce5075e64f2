// The bracket of one F-statistics limit and the recording of each refit.
#include "core/fit/fstat_bracket.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/fstat_log.h"
#include "core/fit/fstat_shown_units.h"
#include "core/fit/fstatistics_module.h"
#include "core/fit/status_table.h"

namespace brunvel {

namespace M = FSTATISTICSMODULE;

namespace {

// Records each refit of an F-statistics search and narrows or widens the interval in which the F
// ratio reaches its target. FStatBracketOpen sets the interval for a direction, then
// FSTAT_BRACKETUPDATE runs after each refit, storing the point, redrawing through
// FSTAT_PLOTREFRESH and moving one end. The state lives in FSTATISTICSMODULE, so the refit must
// have set fLast and the held VALUE before the update.
void Line(int32_t orientation, double position, int32_t style, std::string_view label) {
  FStatParamStatusPost(orientation, position, kFStatGrey, style, label.data(), static_cast<int32_t>(label.size()));
}

void Mark(int32_t count, std::span<const double> x, std::span<const double> y, int32_t first, int32_t colour) {
  // The guard also keeps an empty group from indexing x and y at a start that may lie past the
  // last point.
  if (count > 0) FStatPointsPost(count, &x[static_cast<size_t>(first)], &y[static_cast<size_t>(first)], colour);
}

}  // namespace

void FStatBracketOpen(double f0) {
  const PARAMETERDATATYPE& held = M::HeldRecord();
  const double best = M::paramBestValSave(M::iParamFix);
  double step = held.FINITIALGUESS.VALUE;
  // A relative step scales with the best value: best -4 and setting 0.1 give 0.4, so direction -1
  // opens the bracket from -4 to -4.4. A best value of 0 would give a zero step, hence the 1.0.
  if (!held.FINITIALGUESS.ABSOLUTE) step = best == 0.0 ? 1.0 : std::fabs(best) * step;
  M::inc = M::direction * step;
  M::nearLimit = best;
  M::fNearLimit = f0;
  M::farLimit = M::nearLimit + M::inc;
  // No refit has been made at the far limit yet, so 10.0 stands in until a measured ratio replaces
  // it.
  M::fFarLimit = 10.0;
  M::bracketFound = 0;
  FStatDetailWrite("Initial inc =" + FStatSci25(M::inc) + "\nCloser: nearLimit =" + FStatSci25(M::nearLimit));
  FStatDetailWrite("Initial: farLimit =" + FStatSci25(M::farLimit));
}

void FSTAT_PLOTREFRESH(int32_t lowerCount, int32_t count, std::span<double> x, std::span<double> y, double target) {
  const auto m = static_cast<size_t>(count);
  // The extra slot only serves the curve; the next refit overwrites it with its own point, as
  // count is not raised here.
  x[m] = x[0];
  y[m] = target;
  const std::vector<double> shown = FStatOffsetsShown(x.first(m + 1));
  FStatCurvePost(count + 1, shown.data(), y.data());
  Line(0, 0.0, 0, "");
  Line(1, 0.0, 0, "");
  Mark(1, shown, y, 0, kFStatBlack);
  // Points are stored as the best fit, then the lower direction, then the upper. The newest is
  // left out of its group because it is drawn blue: with lowerCount 3 and count 6, indices 1 to 3
  // are red, 4 is green and 5 is blue.
  const int32_t upper = count - lowerCount - 1;
  if (lowerCount > 0) Mark(upper >= 1 ? lowerCount : lowerCount - 1, shown, y, 1, kFStatRed);
  if (upper > 0) Mark(upper - 1, shown, y, lowerCount + 1, kFStatGreen);
  if (count > 1) Mark(1, shown, y, count - 1, kFStatBlue);
  Line(1, target, 1, "F to match");
}

void FSTAT_BRACKETUPDATE(std::span<double> x, std::span<double> y, int32_t& searchDone) {
  const int32_t n = M::nPlotPoints;
  PARAMETERDATATYPE& held = M::HeldRecord();
  const double value = held.VALUE;
  const double target = M::fToMatch(M::iParamFix);
  if (FITINFO::GNLOG) {
    std::string text = "Best fit for pt " + std::to_string(n + 1) + ":\n" +
                       FortranWrite("(I3,I8,I2)", n, M::refitIterations, M::minimizerInfo) + FStatSci25(value) +
                       FStatSci25(M::refitCriterion(M::iParamFix)) + FStatSci25(M::fLast);
    for (int32_t i = 1; i <= COMMON_PARAMETERS::NPARAMS; ++i) text += FStatSci25(M::refitParams(i));
    UNITTABLE::GeneralLogWrite(text);
  }
  FStatLogWrite(FStatPointLine(n, value));

  // The plot holds offsets from the best value, while the bracket below works with the parameter
  // value itself.
  x[static_cast<size_t>(n)] = value - M::paramBestValSave(M::iParamFix);
  y[static_cast<size_t>(n)] = M::fLast;
  M::nPlotPoints = n + 1;
  if (M::direction == -1) ++M::nLowerPoints;
  FSTAT_PLOTREFRESH(M::nLowerPoints, M::nPlotPoints, x, y, target);

  STATUSTABLE_UPDATE(2, M::statusRow, 4, FortranWrite("(I3)", M::nPlotPoints - M::plotPointsAtDirStart + 1));
  STATUSTABLE_UPDATE(2, M::statusRow, 5, FStatSci25(FStatHeldShown(value)));
  STATUSTABLE_UPDATE(2, M::statusRow, 6, FStatSci25(M::fLast));

  searchDone = std::fabs(M::fLast - target) <= M::fTol ? 1 : 0;
  if (searchDone != 0) return;
  // A ratio above the target proves the crossing lies nearer, so this value becomes the far end
  // and the bracket counts as found from here on.
  if (M::fLast > target) {
    M::farLimit = value;
    FStatDetailWrite(" F is too large: farLimit =" + FStatSci25(M::farLimit));
    M::fFarLimit = M::fLast;
    M::bracketFound = 1;
    return;
  }
  // Until a ratio exceeds the target the far end moves outward, and the increment doubles after
  // use. From a best value of 10 with inc 1, successive far limits are 11, 12, 14 and 18.
  if (M::bracketFound == 0) {
    M::nearLimit = value;
    M::fNearLimit = M::fLast;
    M::farLimit += M::inc;
    FStatDetailWrite(" Didn't choose initial far limit far enough out: farLimit =" + FStatSci25(M::farLimit) +
                     " Also, nearLimit =" + FStatSci25(M::nearLimit));
    // Both limits are tested because inc may have either sign; the search must not leave the
    // parameter's permitted range.
    if (M::farLimit > held.PARAMLIMITHI) {
      M::farLimit = held.PARAMLIMITHI;
      FStatDetailWrite(" Hi limit: farLimit =" + FStatSci25(M::farLimit));
    }
    if (M::farLimit < held.PARAMLIMITLO) {
      M::farLimit = held.PARAMLIMITLO;
      FStatDetailWrite(" Lo limit: farLimit =" + FStatSci25(M::farLimit));
    }
    M::fFarLimit = 10.0;
    M::inc *= 2.0;
    FStatDetailWrite(" New inc =" + FStatSci25(M::inc));
  }
  // With a bracket already found, a ratio of 1 or less leaves the near end where it was.
  if (M::fLast > 1.0) {
    M::nearLimit = value;
    FStatDetailWrite(" Normal case: nearLimit =" + FStatSci25(M::nearLimit));
    M::fNearLimit = M::fLast;
  }
}

}  // namespace brunvel
