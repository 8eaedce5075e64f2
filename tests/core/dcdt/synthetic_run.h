// An in-memory run for the dc/dt core's tests: scans with their centrifuge
// values and points per wavelength column, a scan selection and a dc/dt
// wavelength selection, serving the core as its run source, as the screen's run does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/data/services/cell_data_source.h"

namespace brunvel::testing {

struct SyntheticScan {
  DcdtScanValues values;
  bool selected = true;
  // Per wavelength column: radii, signals, weights (an empty column holds no points).
  std::vector<std::vector<float>> r, y, w;
};

class SyntheticRun : public CellDataSource {
 public:
  DcdtCellHeader header;
  int32_t columns = 1;
  std::vector<int32_t> wavelengths{2800};  // 0.1 nm per column
  std::vector<int32_t> dcdtColumns{0};     // columns selected for dc/dt
  std::vector<SyntheticScan> scans;

  int32_t WavelengthColumns() const override { return columns; }
  int32_t MaxPoints() const override {
    size_t most = 0;
    for (const SyntheticScan& s : scans)
      for (const auto& column : s.r) most = std::max(most, column.size());
    return static_cast<int32_t>(most);
  }
  int32_t SelectedScanCount() const override {
    return static_cast<int32_t>(std::count_if(scans.begin(), scans.end(), [](const auto& s) { return s.selected; }));
  }
  int32_t NextSelectedWavelength(int32_t after) const override {
    for (int32_t c : dcdtColumns)
      if (c > after) return c;
    return -1;
  }
  int32_t NextSelectedScan(int32_t after) const override {
    for (int32_t s = std::max(after + 1, 0); s < static_cast<int32_t>(scans.size()); ++s)
      if (scans[static_cast<size_t>(s)].selected) return s;
    return -1;
  }
  int32_t ScanHasWavelength(int32_t scan, int32_t column) const override {
    if (scan < 0 || scan >= static_cast<int32_t>(scans.size()) || column < 0 ||
        column >= static_cast<int32_t>(wavelengths.size()))
      return 0;
    const auto& r = scans[static_cast<size_t>(scan)].r;
    return column < static_cast<int32_t>(r.size()) && !r[static_cast<size_t>(column)].empty()
               ? wavelengths[static_cast<size_t>(column)]
               : 0;
  }
  DcdtCellHeader Header() const override { return header; }
  int32_t ScanPoints(int32_t scan, int32_t column, int32_t capacity, float* radius, float* signal,
                     float* weight) const override {
    if (scan < 0 || scan >= static_cast<int32_t>(scans.size())) return -1;
    const SyntheticScan& s = scans[static_cast<size_t>(scan)];
    if (column < 0 || column >= static_cast<int32_t>(s.r.size())) return -2;
    const size_t c = static_cast<size_t>(column);
    const int32_t n = static_cast<int32_t>(s.r[c].size());
    if (n > capacity) return -3;
    std::copy(s.r[c].begin(), s.r[c].end(), radius);
    std::copy(s.y[c].begin(), s.y[c].end(), signal);
    std::copy(s.w[c].begin(), s.w[c].end(), weight);
    return n;
  }
  bool ScanValues(int32_t scan, DcdtScanValues& values) const override {
    if (scan < 0 || scan >= static_cast<int32_t>(scans.size())) return false;
    values = scans[static_cast<size_t>(scan)].values;
    return true;
  }
};

}  // namespace brunvel::testing
