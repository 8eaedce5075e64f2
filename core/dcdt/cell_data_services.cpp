// Adapters from the core's calling convention to the run's data source.
#include "core/dcdt/cell_data_services.h"

#include <cstddef>

#include "core/data/numerics/physical_constants.h"

int32_t CellDataScanGet(const brunvel::CellDataSource* cellData, int32_t scan, int32_t wavelength, int32_t capacity,
                        float* radius, float* signal, float* weight, int32_t* rpm, int32_t* seconds, double* time,
                        int32_t* scanNumber, double* temperature, double* omegaSqT) {
  int32_t count = 0;
  if (radius != nullptr && signal != nullptr && weight != nullptr)
    count = cellData->ScanPoints(scan - 1, wavelength - 1, capacity, radius, signal, weight);
  if (rpm != nullptr) {
    brunvel::DcdtScanValues values;
    if (!cellData->ScanValues(scan - 1, values)) return -1;
    const double omega = brunvel::AngularVelocityFromRpm(values.rpm);
    *rpm = values.rpm;
    *seconds = values.elapsedSeconds;
    *scanNumber = values.scanNumber;
    *temperature = values.temperature;
    *omegaSqT = values.omegaSqT;
    *time = values.rpm != 0 ? values.omegaSqT / (omega * omega) : 0.0;
  }
  return count;
}

int32_t CellDataMaxPointsGet(const brunvel::CellDataSource* cellData, brunvel::DcdtCellHeader& header) {
  header = cellData->Header();
  return cellData->MaxPoints();
}

int32_t CellDataDimensionsGet(const brunvel::CellDataSource* cellData, int32_t& nColumns, int32_t& nPairs,
                              int32_t& maxPoints) {
  nColumns = cellData->WavelengthColumns();
  nPairs = cellData->SelectedScanCount() / 2;
  maxPoints = cellData->MaxPoints();
  return nColumns * nPairs * maxPoints;
}

int32_t CellDataNextSelectedWavelength(const brunvel::CellDataSource* cellData, const int32_t& i) {
  return cellData->NextSelectedWavelength(i);
}

int32_t CellDataScanHasWavelength(const brunvel::CellDataSource* cellData, const int32_t& scan, const int16_t& column) {
  if (scan < 0) return 0;
  return cellData->ScanHasWavelength(scan, column);
}

int32_t CellDataSelectedScanCount(const brunvel::CellDataSource* cellData) { return cellData->SelectedScanCount(); }

int32_t CellDataNextSelectedScan(const brunvel::CellDataSource* cellData, const int32_t& i) {
  return cellData->NextSelectedScan(i);
}

int32_t CellDataSelectedScansCopy(const brunvel::CellDataSource* cellData, std::vector<uint32_t>& words) {
  words.clear();
  for (int32_t s = cellData->NextSelectedScan(-1); s >= 0; s = cellData->NextSelectedScan(s)) {
    const size_t word = static_cast<size_t>(s) / 32;
    if (words.size() <= word) words.resize(word + 1, 0u);
    words[word] |= uint32_t{1} << (s % 32);
  }
  return 0;
}
