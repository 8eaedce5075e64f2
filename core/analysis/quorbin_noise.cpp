// The seven-point windows of the noise estimate and their listing.
#include "core/analysis/quorbin_noise.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analysis/quorbin_listings.h"
#include "core/analysis/quorbin_range_fit.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/windows_1252.h"

namespace QUORBIN {

// Slides a seven-point window along the profile, fits a quadratic to each through QUORBIN_RANGEFIT
// and averages the square roots of the variances. Listing does not change the result. The sums are
// kept in thousandths, the unit of the listed values, and divided by 1000 at the end.
void QUORBIN_NOISE(int32_t writeList, int32_t nPoints, float& noise) {
  if (writeList != 0) {
    QuorbinTablesWrite(std::string(19, ' ') + " STANDARD DEVIATION AROUND EACH POINT");
    QuorbinTablesWrite("");
    QuorbinTablesWrite("");
  }
  int32_t count = 0;
  float sum = 0.0f, sumSq = 0.0f;
  std::string line;
  for (int32_t k = 0; k <= nPoints - 8; ++k) {
    float b1 = 0, b2 = 0, e1 = 0, e2 = 0, variance = 0;
    QUORBIN_RANGEFIT(k + 1, k + 7, 2, 1, b1, b2, e1, e2, variance, 0);
    const float s = 1000.0f * std::sqrt(variance);
    // Takes k = 0 to 29, the 30 windows centred on points 4 to 33; later windows are listed but
    // not averaged.
    if (k + 4 < 34) {
      ++count;
      sum += s;
      sumSq += s * s;
    }
    if (writeList != 0) {
      // Starts a new record after every ten values; at k = 0 the line is still empty and gives a
      // blank record.
      if (k % 10 == 0) {
        QuorbinTablesWrite(line);
        line.clear();
      }
      line += brunvel::FortranWrite("(F8.2)", s);
    }
  }
  const float mean = count > 0 ? sum / static_cast<float>(count) : 0.0f;
  // Rounding can make the difference slightly negative when the values are nearly equal, so it is
  // held at zero before the square root.
  const float spread = count > 1 ? std::sqrt(std::max(0.0f, sumSq - sum * sum / static_cast<float>(count))) /
                                       static_cast<float>(count - 1)
                                 : 0.0f;
  if (writeList != 0) {
    if (!line.empty()) QuorbinTablesWrite(line);
    QuorbinTablesWrite(
        "Average std deviation over first 30 points=" + brunvel::FortranWrite("(F10.5)", mean / 1000.0f) +
        brunvel::Windows1252FromUtf8(" ±") + brunvel::FortranWrite("(F10.5)", spread / 1000.0f));
  }
  noise = mean / 1000.0f;
}

}  // namespace QUORBIN
