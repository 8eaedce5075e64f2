// Cell-data fetch of one run and the scan-pair differences of its scans.
#include "core/data/services/cell_data_fetch.h"

#include <algorithm>
#include <string>

#include "core/data/numerics/physical_constants.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/run_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/run_data_services.h"

namespace CELLDATA {
namespace {

// Copies the run's wavelength list into column `run` of WAVELENGTHFLAGS and
// returns that column's filled part; empty when either array cannot hold it.
std::span<const int32_t> WavelengthColumn(int32_t run) {
  auto& lists = RUNINFO::WLFITTEMP;
  auto& flags = RUNINFO::WAVELENGTHFLAGS;
  if (!lists.allocated() || run < lists.lbound(1) || run > lists.ubound(1)) return {};
  const auto& list = lists(run).WAVELENGTHS;
  if (!list.allocated() || !flags.allocated() || run < flags.lbound(2) || run > flags.ubound(2)) return {};
  const int64_t count = std::min(list.size(), flags.extent(1));
  const int64_t first = flags.lbound(1);
  for (int64_t i = 0; i < count; ++i) flags(first + i, run) = list(list.lbound(1) + i);
  return std::span<const int32_t>(&flags(first, run), static_cast<size_t>(count));
}

void ClearIfAllocated(auto& array) {
  if (array.allocated()) array.fill(0.0f);
}

}  // namespace

void CELLDATA_FETCH(int32_t run, std::string_view path, std::span<const int32_t> scanSelection, int32_t option,
                    int32_t equilibriumFit, int32_t useDeletedPoints, int32_t readFlag,
                    RUNINFO::CELLWEIGHTTYPE* settings, int32_t& status, CellDataRunValues& values,
                    CellDataReaderWords& words, brunvel::BlankInfo* multiWavelengthBlock) {
  if (run < 1 || run > brunvel::kMaxRuns) {
    status = kFetchBadRun;
    return;
  }
  const auto& reader = brunvel::runDataServices().cellDataFileRead;
  if (!reader) {
    status = kFetchNoReader;
    return;
  }
  ClearIfAllocated(R_XL);
  ClearIfAllocated(Y_XL);
  ClearIfAllocated(W_XL);

  CellDataFileReadArgs args;
  args.run = run;
  // The core's blank-padded path up to its first NUL, without trailing blanks.
  path = path.substr(0, std::min(path.find('\0'), path.size()));
  args.path = path.substr(0, path.find_last_not_of(' ') + 1);
  args.option = option;
  args.equilibriumFit = equilibriumFit;
  args.scanSelection = scanSelection;
  args.wavelengths = WavelengthColumn(run);
  args.settings = settings;
  if (Y_XL.allocated()) {
    args.pointArraysCleared = 1;
    args.pointExtents = {Y_XL.extent(1), Y_XL.extent(2), Y_XL.extent(3)};
  }
  args.radii = &R_XL;
  args.values = &Y_XL;
  args.weights = &W_XL;
  args.words = &words;
  args.useDeletedPoints = useDeletedPoints;
  args.readFlag = readFlag;
  args.multiWavelengthBlock = multiWavelengthBlock;
  reader(args);
  status = args.status;
  if (status != 0) return;

  // The file decides the scan count: more than the run's arrays hold is an
  // error of the file, not an overrun.
  const CELLDATAXFERTYPE& x = CELLDATAXFER;
  const int32_t e = x.NSCANSREAD;
  const size_t room = std::min({values.temperatures.size(), values.speeds.size(), values.scanNumbers.size(),
                                values.elapsedSeconds.size(), values.times.size()});
  if (e < 0 || e > brunvel::kMaxScans || static_cast<size_t>(e) > room) {
    brunvel::CoreTrace("Cell data: run " + std::to_string(run) + " has " + std::to_string(e) +
                       " scans, more than the run's arrays hold");
    status = kFetchTooManyScans;
    return;
  }

  RUNINFO::NSCANS(run) = e;
  // The data type of the cell read last is the one the fit's texts name.
  DATAXFERCONTROL::XF_DATATYPE = x.XF_DATATYPE;
  double temperatureSum = 0.0;
  for (int32_t k = 1; k <= e; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    RUNINFO::NPOINTSEXP(k, run) = x.SCANNPOINTS(k);
    RUNINFO::OMSQT(k, run) = x.SCANW2T(k);
    values.temperatures[i] = x.SCANTEMPDEGC(k);
    values.speeds[i] = x.SCANSPEEDRPM(k);
    values.scanNumbers[i] = x.SCANNUMBER(k);
    values.elapsedSeconds[i] = x.SCANELAPSEDSEC(k);
    // t = omega-squared-t / omega^2.
    const double omega = brunvel::AngularVelocityFromRpm(x.SCANSPEEDRPM(k));
    if (omega == 0.0) {
      brunvel::CoreTrace("Cell data: run " + std::to_string(run) + " scan " + std::to_string(k) +
                         " has speed 0; its time is taken as 0");
      values.times[i] = 0.0;
    } else {
      values.times[i] = x.SCANW2T(k) / (omega * omega);
    }
    temperatureSum += x.SCANTEMPDEGC(k);
  }
  RUNINFO::TAVG(run) = e > 0 ? temperatureSum / e + brunvel::kKelvinAtZeroCelsius : NO_VALUE;
  RUNINFO::WAVELENGTHNM(run) = e > 0 ? x.SCANWAVELENGTHNM(1) : NO_VALUE;

  values.scan0Number = x.SCAN0NUMBER;
  values.numScansTaken = x.NUMSCANSTAKEN;
  values.cellNumber = x.CELLNUM;
  for (int32_t s = 1; s <= 20; ++s) {
    values.meniscusBySpeed[static_cast<size_t>(s - 1)] = static_cast<float>(x.MENISCUSBYSPEED(s));
    values.baseBySpeed[static_cast<size_t>(s - 1)] = static_cast<float>(x.BASEBYSPEED(s));
  }
  values.speedStage = std::clamp(x.SPEEDSTAGEREAD, 0, static_cast<int32_t>(values.meniscusBySpeed.size()) - 1);
  values.fitRange0 = static_cast<float>(x.FITRANGE0READ);
  values.fitRange1 = static_cast<float>(x.FITRANGE1READ);
}

void SCANPAIR_DIFFERENCES(int32_t nscans, std::span<const int32_t> npoints, const ArrayView<const double, 2>& x,
                          const ArrayView<const float, 2>& y, const ArrayView<const float, 2>& w, double lo,
                          double hi, const ArrayView<double, 2>& diff, const ArrayView<float, 2>& pairw,
                          std::span<float> dmin, std::span<int32_t> dminat, std::span<float> dmax,
                          std::span<int32_t> dmaxat) {
  const int32_t half = nscans / 2;
  const size_t pairs = std::min({static_cast<size_t>(std::max(half, 0)), npoints.size(), dmin.size(), dminat.size(),
                                 dmax.size(), dmaxat.size()});
  for (size_t p = 0; p < pairs; ++p) {
    const int32_t i = static_cast<int32_t>(p) + 1;
    const int32_t later = i + half;
    float low = 1e30f;
    float high = -1e30f;
    int32_t lowAt = 0;
    int32_t highAt = 0;
    // Points beyond the arrays' rows are not there to pair.
    const int64_t points = std::min<int64_t>({npoints[p], x.extent(1), y.extent(1), w.extent(1), diff.extent(1),
                                              pairw.extent(1)});
    for (int32_t j = 1; j <= points; ++j) {
      const float d = y(j, i) - y(j, later);
      diff(j, i) = d;
      pairw(j, i) = static_cast<float>(1.0 / (1.0 / static_cast<double>(w(j, i)) +
                                              1.0 / static_cast<double>(w(j, later))));
      const double r = x(j, i);
      if (r >= lo && r <= hi) {
        if (d < low) {
          low = d;
          lowAt = j;
        }
        if (d > high) {
          high = d;
          highAt = j;
        }
      }
    }
    dmin[p] = low;
    dminat[p] = lowAt;
    dmax[p] = high;
    dmaxat[p] = highAt;
  }
}

}  // namespace CELLDATA
