// The letter ranges and the clearing of the Quorbin analysis's module data.
#include "core/analysis/quorbin_data.h"

#include <algorithm>
#include <string_view>

namespace QUORBIN {

// Each letter's position in kLetters, counted from 1, is its slot, so "nw" widens slots 2 and 1;
// letters not listed there are ignored. Only the two ends are kept: 4..6 followed by 7..24 becomes
// 4..24, and a gap between two ranges would be covered as well.
void QUORBIN_LETTERRANGE(int32_t lo, int32_t hi, const char* letters) {
  const std::string_view all(kLetters);
  for (const char letter : std::string_view(letters)) {
    const size_t k = all.find(letter);
    if (k == std::string_view::npos) continue;
    const auto slot = static_cast<int32_t>(k) + 1;
    LETTERFIRST(slot) = std::min(LETTERFIRST(slot), lo);
    LETTERLAST(slot) = std::max(LETTERLAST(slot), hi);
  }
}

void QuorbinDataClear() {
  for (PointArray* array : {&CWORK,    &LNCSMOOTH, &CSMOOTHERR, &SIGW,     &SIGWFITERR, &SIGWERR, &GRADIENT, &NWINDOW,
                            &SIGZ,     &SIGZERR,   &SIGZ1,      &SIGZ1ERR, &SIGN,       &SIGNERR, &SIGY1,    &SIGY1ERR,
                            &SIGY2,    &SIGY2ERR,  &SIGY3,      &SIGY3ERR, &SIGNERRH,   &SIGY0,   &SIGY0ERR, &SIGY4,
                            &SIGY4ERR, &SIGY5,     &SIGY5ERR,   &SIGY6,    &SIGY6ERR,   &SIGY7,   &SIGY7ERR, &SIGY8,
                            &SIGY8ERR, &XSAVE,     &WSAVE,      &FITX,     &FITWT}) {
    array->fill(0.0f);
  }
  // First beyond last marks an empty range, and the first range recorded replaces both ends
  // through min and max.
  LETTERFIRST.fill(kExtent);
  LETTERLAST.fill(0);
}

}  // namespace QUORBIN
