// Bootstrap resampling of one scan of the read buffers.
#include "core/fit/scan_resampling.h"

#include <algorithm>
#include <tuple>

#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_info.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/fit_log_lines.h"

namespace FITDATA {
namespace {

// The words the draws were seeded with (so that a subset can be drawn again),
// 12 characters each; the two words fit on one line.
std::string SeedArrayWords() {
  std::string text;
  for (const uint32_t word : brunvel::UniformRandomSeedWords()) {
    text += brunvel::FortranWrite("(I12)", static_cast<int64_t>(word));
  }
  return text;
}

constexpr int32_t kSeedArraySize = static_cast<int32_t>(std::tuple_size_v<decltype(brunvel::UniformRandomSeedWords())>);

// Debug output 28: the points drawn for one scan and wavelength, each copy of
// a point on a row of its own, before the scan is replaced.
void DrawsList(int32_t iFit, int32_t scan, int32_t w, const std::vector<int32_t>& counts) {
  using brunvel::FortranWrite;
  std::string text = FortranWrite("('Bootstrap ',I0,3X,'Scan ',I0,3X,'Wavelength ',I0,3X,'Seeds:')", iFit - 1, scan, w);
  for (const uint32_t word : brunvel::UniformRandomSeedWords()) text += FortranWrite("(2X,I0)", static_cast<int64_t>(word));
  text += '\n' + FortranWrite("(A5,1X,A5,2X,A10,2X,A16,2X,A16)", "iRad", "Count", "r", "y", "w");
  int32_t total = 0;
  for (int32_t k = 1; k <= static_cast<int32_t>(counts.size()); ++k) {
    const int32_t count = counts[static_cast<size_t>(k - 1)];
    total += count;
    const double r = CELLDATA::R_XL(k, scan), y = CELLDATA::Y_XL(k, w, scan), wt = CELLDATA::W_XL(k, w, scan);
    for (int32_t copy = 1; copy <= count; ++copy) {
      text += '\n' + (copy == 1 ? FortranWrite("(I5,1X,I5)", k, count) : std::string(11, ' ')) +
              FortranWrite("(2X,F10.6,2X,ES16.9,2X,ES16.9)", r, y, wt);
    }
  }
  text += '\n' + FortranWrite("(A5,1X,I5)", "TOTAL", total);
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(28), text);
}

}  // namespace

void ScanResampler::resample(int32_t iFit, int32_t run, int32_t scan) {
  if (scan == 1) {
    GeneralLogLines(brunvel::FortranWrite("('iFit=',I0,2X,'iRun=',I0,2X,'seedArraySize=',I0,2X,'seedArray:')", iFit,
                                          run, kSeedArraySize) +
                    SeedArrayWords());
  }
  const int32_t n = RUNINFO::NPOINTSEXP(scan, run);
  if (n >= 1) {
    counts_.assign(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i) {
      // trunc(n u + 1) lies in 1..n for u in [0, 1); the clamp guards the
      // rounding of n u in single precision.
      const int32_t k = std::clamp(static_cast<int32_t>(static_cast<float>(n) * brunvel::UniformRandom()) + 1, 1, n);
      ++counts_[static_cast<size_t>(k - 1)];
    }
    order_.clear();
    for (int32_t k = 1; k <= n; ++k) order_.insert(order_.end(), static_cast<size_t>(counts_[static_cast<size_t>(k - 1)]), k);
    if (CLAVERIEINFO::DEBUGOUTPUTENABLED(28) != 0) {
      for (int32_t w = 1; w <= RUNINFO::NWL(run); ++w) DrawsList(iFit, scan, w, counts_);
    }
    column_.resize(static_cast<size_t>(n));
    // Each column is built from the old values before it is written back.
    auto replace = [&](auto&& at) {
      for (size_t i = 0; i < order_.size(); ++i) column_[i] = at(order_[i]);
      for (int32_t j = 1; j <= n; ++j) at(j) = column_[static_cast<size_t>(j - 1)];
    };
    replace([&](int32_t j) -> float& { return CELLDATA::R_XL(j, scan); });
    for (int32_t w = 1; w <= RUNINFO::NWL(run); ++w) {
      replace([&](int32_t j) -> float& { return CELLDATA::Y_XL(j, w, scan); });
      replace([&](int32_t j) -> float& { return CELLDATA::W_XL(j, w, scan); });
    }
  }
  GeneralLogLines(brunvel::FortranWrite("('Random subset ioLog = ',I0,2X,'sxLog = ',I0,2X,'lmLog = ',I0,2X,'gnLog = ',"
                                        "I0,2X,'xmlLog = ',I0,2X,'fsLog = ',I0,2X,'iFit = ',I0,2X,'iRun = ',I0,2X,"
                                        "'Scan ',I0,2X,'seedArraySize = ',I0,2X,'seedArray:')",
                                        9, FITINFO::SXLOG, FITINFO::LMLOG, FITINFO::GNLOG, XmlLogOn() ? 1 : 0,
                                        FITINFO::FSLOG, iFit, run, scan, kSeedArraySize) +
                  SeedArrayWords());
}

}  // namespace FITDATA
