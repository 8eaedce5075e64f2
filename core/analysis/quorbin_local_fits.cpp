// Window configurations A (mode 0), B (mode 1) and C (mode 3), the search over
// them, and the growing windows of the local fits.
#include "core/analysis/quorbin_local_fits.h"

#include <algorithm>
#include <cstdio>

#include "core/analysis/quorbin_data.h"
#include "core/data/records/common_unclassified.h"
#include "core/analysis/quorbin_listings.h"

namespace QUORBIN {

namespace {

// Finds a window size k and a concentration range that the profile can support, then gives each
// point its own window for a local fit. QuorbinSearchStart picks the first usable point and a
// configuration, QuorbinWindowSearch relaxes k, range and configuration until both tests pass, and
// QuorbinSearchSucceeded derives the end shortening m from the accepted k. QuorbinLocalFits then
// depends on k, range, m and mode in the shared state, so the calls must come in that order.
void ConfigurationB(QuorbinState& st) {
  st.mode = 1;
  st.lo = st.i0 + 2, st.hi = st.n - 2, st.step = 3;
}

void ConfigurationC(QuorbinState& st) {
  st.mode = 3;
  // A step of -1 lets k reach the full count of points: with i0 = 1 and n = 20, k = 20 passes the
  // size test and 21 does not.
  st.lo = st.i0, st.hi = st.n, st.step = -1;
  // Starts again from the full range and window size, undoing what the earlier configurations gave
  // up.
  st.range = st.rangeStart;
  st.k = st.kStart;
}

}  // namespace

bool QuorbinSearchStart(QuorbinState& st) {
  const float cMin = std::min(CWORK(std::min(st.q, st.n)), 0.05f);
  st.i0 = 0;
  for (int32_t i = 1; i <= st.n; ++i) {
    if (CWORK(i) - cMin >= 0.0f) {
      st.i0 = i;
      break;
    }
  }
  if (st.i0 == 0) {
    char text[120];
    std::snprintf(text, sizeof text, "no point reaches the lowest concentration analysed, %.3g", cMin);
    st.shortfall = text;
    return false;
  }
  const int32_t i0 = st.i0, n = st.n;
  // With i0 = 1, configuration A needs n of at least 12 and B at least 7; shorter profiles use C.
  if (i0 + 3 < n - 2 && i0 + 5 < n - 5) {
    st.mode = 0;
    st.lo = i0 + 4, st.hi = n - 5, st.step = 8;
  } else if (i0 + 3 < n - 2) {
    ConfigurationB(st);
  } else {
    st.mode = 3;
    st.lo = i0, st.hi = n, st.step = -1;
  }
  // Mode 1 keeps QuorbinPointWindow at degree 2; the limits and step chosen above stay.
  if (st.mode == 0 && st.quad == 1) st.mode = 1;
  return true;
}

bool QuorbinWindowSearch(QuorbinState& st) {
  while (true) {
    if (COMMON_UNCLASSIFIED::StopWanted()) return false;
    // The size test comes before the range test. Every turn that does not return lowers k or the
    // range or moves to C, which is never left, so the loop ends.
    if (st.n - st.i0 - st.k < st.step) {
      if (st.mode == 3) {
        if (st.k < 5) {
          char text[120];
          std::snprintf(text, sizeof text, "only %d points are analysed; a window needs at least 5",
                        st.n - st.i0 + 1);
          st.shortfall = text;
          return false;
        }
        --st.k;
      } else if (st.k < 10) {
        ConfigurationC(st);
      } else {
        --st.k;
        ConfigurationB(st);
      }
      continue;
    }
    if (CWORK(st.hi) - CWORK(st.lo) >= st.range) return true;
    if (st.mode == 3) {
      // From 0.45, A and B try 0.45, 0.35 and 0.25; C then starts again at 0.45 and gives up after
      // 0.15.
      if (st.range < 0.2f) {
        // The range the search asked for last is the smallest it tried: the
        // "Range of data" lowered by 0.1 at a time.
        char text[200];
        std::snprintf(text, sizeof text,
                      "the points analysed span a concentration range of %.3g; a fit needs at least %.2g (the range "
                      "of data %.3g, lowered by 0.1 at a time)",
                      CWORK(st.hi) - CWORK(st.lo), st.range, st.rangeStart);
        st.shortfall = text;
        return false;
      }
      st.range -= 0.1f;
    } else if (st.range >= 0.3f) {
      st.range -= 0.1f;
      ConfigurationB(st);
    } else {
      ConfigurationC(st);
    }
  }
}

void QuorbinSearchSucceeded(QuorbinState& st) {
  if (st.writeFiles) QuorbinTablesWrite(QuorbinWindowLine(st.k, st.range));
  const int32_t third = st.k / 3 + 1;
  // k = 14 gives m = 5, since 14 - 5 is 9; k = 13 leaves only 8 and gives m = 1.
  st.m = st.k - third >= 9 ? third : 1;
}

QuorbinWindow QuorbinPointWindow(const QuorbinState& st, int32_t i, int32_t first, int32_t last) {
  const int32_t span = last - first + 1;
  for (int32_t s = std::max(st.k, 1);; ++s) {
    QuorbinWindow w{i - s / 2, i - s / 2 + s - 1, st.mode == 0 ? 3 : 2};
    int32_t testLo = w.lo, testHi = w.hi;
    if (w.lo < first) {
      w.degree = 2;
      w.lo = first;
      // Near an end the window is mirrored about i: first = 1 and i = 3 give 1..5.
      w.hi = std::min(2 * i - first, last);
      testLo = w.lo, testHi = w.hi;
      if (w.hi - w.lo + 1 < s) {
        testLo = first, testHi = first + s - 1;
        // The range is tested over s full points, but the fit stops short by m: s = 14, m = 5 and
        // first = 1 test 1..14 and fit 1..10.
        if (w.hi - first <= s - st.m) w.hi = first + s - st.m;
      }
    } else if (w.hi > last) {
      w.degree = 2;
      w.lo = 2 * i - last;
      w.hi = last;
      testLo = w.lo, testHi = w.hi;
      if (w.hi - w.lo + 1 < s) {
        testLo = last - s + 1, testHi = last;
        if (last - w.lo <= s - st.m) w.lo = last - s + st.m;
      }
    }
    // A window as wide as the whole range is the widest there is.
    const bool widest = s >= span;
    // k may exceed the span first..last, so the limits are brought inside before CWORK is read.
    w.lo = std::clamp(w.lo, first, last);
    w.hi = std::clamp(w.hi, first, last);
    testLo = std::clamp(testLo, first, last);
    testHi = std::clamp(testHi, first, last);
    if (widest || CWORK(testHi) - CWORK(testLo) >= st.range) return w;
  }
}

bool QuorbinLocalFits(QuorbinState& st, int32_t first, int32_t last, int32_t inflate,
                      const std::function<bool(int32_t, const QuorbinWindow&, bool)>& point) {
  // No real window has degree -1, so the first point is always fitted.
  QuorbinWindow previous{-1, -1, -1};
  for (int32_t i = first; i <= last; ++i) {
    if (COMMON_UNCLASSIFIED::StopWanted()) return false;  // the user's stop ends the analysis
    const QuorbinWindow w = QuorbinPointWindow(st, i, first, last);
    const bool reused = w == previous;
    // A reused window relies on the previous fit still standing in st, so `point` must not run
    // another fit there.
    if (!reused && !QuorbinFit(st, w.lo, w.hi, w.degree, 0, inflate)) return false;
    if (!point(i, w, reused)) return false;
    previous = w;
  }
  return true;
}

}  // namespace QUORBIN
