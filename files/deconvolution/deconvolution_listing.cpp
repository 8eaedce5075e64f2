// The worker listing and the detail output of the deconvolution.
#include "files/deconvolution/deconvolution_listing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "util/value_text_formats.h"

namespace brunvel {

namespace {

std::string Centred(std::string text, int width) {
  text.resize(std::max<size_t>(text.size(), static_cast<size_t>(width)) + 1, '\0');
  TextCentre(text.data(), width);
  return std::string(text.c_str());
}

std::string Printf(const char* format, auto... values) {
  const int size = std::snprintf(nullptr, 0, format, values...);
  std::string out(static_cast<size_t>(std::max(size, 0)) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, values...);
  out.resize(static_cast<size_t>(std::max(size, 0)));
  return out;
}

}  // namespace

std::string DeconvolutionScanListing(const CellScanData2& run, int s, const std::vector<std::vector<float>>& columns,
                                     const std::vector<int32_t>& wavelengths, int speciesCount, int radiusStep) {
  std::string out;
  const int nPoints = columns.empty() ? 0 : static_cast<int>(columns.front().size());
  const int step = std::max(radiusStep, 1);
  for (int radius = 0; radius < nPoints - 1; radius += step) {
    float r = 0.0f;
    if (run.PointRadiusGet(s, 0, radius, r) < 0) r = 0.0f;
    out += Printf("\niScan=%d iRadius=%d r=%f\n", s, radius, static_cast<double>(r));
    out += Printf("%3s %3s %s", "i", "WL", Centred("Data", 14).c_str());
    for (int k = 0; k < speciesCount; ++k) {
      for (const char* head : {"c[%d]", "e[%d]"}) out += " " + Centred(Printf(head, k), 14);
      out += " " + Centred(Printf("c[%d]*e[%d]", k, k), 14);
    }
    out += " " + Centred("Sum", 14) + "\n";
    for (size_t i = 0; i < columns.size(); ++i) {
      const int32_t wavelength = i < wavelengths.size() ? wavelengths[i] : 0;
      const std::string text = fmt::format("{}.{}", wavelength / 10, wavelength % 10);
      out += Printf("%3d %5s %14e", static_cast<int>(i), text.c_str(), static_cast<double>(columns[i][static_cast<size_t>(radius)]));
      out += " C[] etc not implemented yet in DeconvolutionDlg ll 586\n";
    }
  }
  return out;
}

std::string DeconvolutionDetailText(const CellScanData2& run, int s, int column, double centre,
                                    const std::vector<InterpolationRecord>& records) {
  const auto first = std::find_if(records.begin(), records.end(),
                                  [column](const InterpolationRecord& record) { return record.column == column; });
  if (first == records.end())
    return fmt::format("Scan {}: no time-interpolation records for wavelength column {}\n", s + 1, column);
  size_t nearest = static_cast<size_t>(first - records.begin());
  double distance = std::abs(first->result.radius - centre);
  for (size_t i = nearest; i < records.size() && records[i].column == column; ++i) {
    const double d = std::abs(records[i].result.radius - centre);
    if (d < distance) {
      distance = d;
      nearest = i;
    }
    if (records[i].result.radius > centre) break;
  }
  std::string out = fmt::format("Scan {} Wavelength = {} nm ({}) Nominal scan time = {} sec\n", s + 1,
                                run.WavelengthTextAt(column), column, run.ScanTimeAtColumn(s, 0));
  out += fmt::format("{:>8} {:>9} {:>9} {:>12} {:>12} {:>12} {:>12} \n", "r", "t0", "t1", "y0", "y1", "f", "Result y");
  const size_t from = nearest >= 5 ? nearest - 5 : 0;
  const size_t to = std::min(nearest + 5, records.size());
  for (size_t i = from; i < to; ++i) {
    const InterpolationRecord& r = records[i];
    out += fmt::format("{:8.5f} {:9.2f} {:9.2f} {:12.6f} {:12.6f} {:12.6f} {:12.6f} \n", r.result.radius,
                       r.timePrevious, r.timeThis, r.signalPrevious, r.signalThis, r.fraction, r.result.signal);
  }
  return out;
}

}  // namespace brunvel
