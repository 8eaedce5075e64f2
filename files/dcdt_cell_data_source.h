// The run held by the dc/dt screen as the core's run source.
#pragma once

#include <vector>

#include "core/data/services/cell_data_source.h"
#include "files/cell_scan_data.h"

namespace brunvel {

// Reads the screen's run and its dc/dt wavelength mask; both must stay
// unchanged while a computation that was handed this source runs.
class CellScanDataSource : public CellDataSource {
 public:
  CellScanDataSource(const CellScanData2& run, const std::vector<bool>& dcdtWavelengths)
      : run_(run), dcdtWavelengths_(dcdtWavelengths) {}

  int32_t WavelengthColumns() const override { return run_.IsMultiWavelength() ? run_.WavelengthCount() : 1; }
  int32_t MaxPoints() const override { return run_.MaxPointCount(); }
  int32_t SelectedScanCount() const override { return run_.SelectedScanCount(); }
  int32_t NextSelectedWavelength(int32_t after) const override {
    return run_.NextSelectedWavelength(dcdtWavelengths_, after).column;
  }
  int32_t NextSelectedScan(int32_t after) const override { return run_.NextSelectedScan(after); }
  int32_t ScanHasWavelength(int32_t scan, int32_t column) const override {
    return run_.ScanHasWavelength(scan, column);
  }
  DcdtCellHeader Header() const override;
  int32_t ScanPoints(int32_t scan, int32_t column, int32_t capacity, float* radius, float* signal,
                     float* weight) const override;
  bool ScanValues(int32_t scan, DcdtScanValues& values) const override;

 private:
  const CellScanData2& run_;
  const std::vector<bool>& dcdtWavelengths_;
};

}  // namespace brunvel
