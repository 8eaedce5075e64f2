// The weights dialog's read-out: standard deviation x and weight 1/x².
#include "screens/control/weight_display.h"

#include "util/value_text_formats.h"

namespace brunvel {

WeightDisplay WeightDisplayFor(int choice, bool useErrors, double typed, double typeDefault) {
  if (choice == 4) return {"by wavelength", "by wavelength"};
  if (useErrors) return {"data-dependent", "data-dependent"};
  const double x = choice == 1 ? typeDefault : choice == 3 ? typed : 1.0;
  if (!(x > 0.0)) return {"ERROR", "must be >0"};
  return {DoubleTextCompact6(x), DoubleTextCompact6(1.0 / (x * x))};
}

}  // namespace brunvel
