// The screen's run answering the core as its run source.
#include "files/dcdt_cell_data_source.h"

#include <algorithm>

namespace brunvel {

DcdtCellHeader CellScanDataSource::Header() const {
  const CellInfo& info = run_.cellInfo;
  DcdtCellHeader header;
  header.nSpeeds = CellInfoStageCount(info);
  std::copy(std::begin(info.xMeniscus), std::end(info.xMeniscus), header.meniscus);
  std::copy(std::begin(info.xCellBase), std::end(info.xCellBase), header.base);
  std::copy(std::begin(info.scanAtSpeed), std::end(info.scanAtSpeed), header.firstScan);
  header.viscosityRatio = info.viscRatio;
  header.density = info.density;
  header.partialSpecificVolume = info.psv;
  header.speedRpm = info.speedRpm;
  header.flags = info.flags;
  header.dataType = info.dataType;
  return header;
}

int32_t CellScanDataSource::ScanPoints(int32_t scan, int32_t column, int32_t capacity, float* radius, float* signal,
                                       float* weight) const {
  const int32_t columns = run_.ScanWavelengthCount(scan);
  if (columns < 0) return -1;
  if (column < 0 || column >= columns) return -2;
  // The points as the fit reads them: every stored adjustment (fringe count
  // and jitter offset of the column) subtracted, deleted points left out and
  // intensities taken as absorbances, so an analysis over scans that straddle
  // a fringe jump sees one continuous signal.
  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  int marks = 0;
  const int32_t n = run_.ScanPointsGet(scan, column, true, true, true, points, indices, marks);
  if (n > capacity) return -3;
  for (int32_t k = 0; k < n; ++k) {
    radius[k] = points[static_cast<size_t>(k)].radius;
    signal[k] = points[static_cast<size_t>(k)].signal;
    weight[k] = points[static_cast<size_t>(k)].stdDev;
  }
  return n;
}

bool CellScanDataSource::ScanValues(int32_t scan, DcdtScanValues& values) const {
  const CentrifugeParams* params = run_.ScanParams(scan);
  if (params == nullptr) return false;
  values.rpm = params->speedRpm;
  values.elapsedSeconds = params->elapsedSec;
  values.scanNumber = params->scanNum;
  values.temperature = params->tempDegC;
  values.omegaSqT = params->w2t;
  return true;
}

}  // namespace brunvel
