// The dc/dt report, built line by line in memory and written in one piece.
#include "files/dcdt_report.h"

#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/windows_1252.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/report_inputs.h"
#include "core/output/output_header.h"

using brunvel::FortranWrite;
using brunvel::kLnSvedbergsPerSecond;
using brunvel::kSvedbergsPerSecond;
using brunvel::Windows1252FromUtf8;
using namespace DCDT;

namespace {

// One row of tab-separated cells, trailing blanks removed.
std::string Row(const std::vector<std::string>& cells) {
  std::string row;
  for (size_t i = 0; i < cells.size(); ++i) row += (i > 0 ? "\t" : "") + cells[i];
  return std::string(brunvel::TrailingBlanksTrimmed(row));
}

void Show(const std::string& caption, const std::string& text) {
  brunvel::PromptRequest request;
  request.caption = caption;
  request.text = text;
  request.buttons = brunvel::PromptButtons::Ok;
  brunvel::CorePrompt(request);
}

void AverageLine(std::vector<std::string>& lines, const char* name, double value, double error, const char* tail) {
  lines.push_back(brunvel::DcdtAverageText(name, value, error, tail));
}

void WeightAverageBlock(std::vector<std::string>& lines, const DCDT::WeightAverageRecord& r1,
                        const DCDT::WeightAverageRecord& r2, bool computed) {
  if (!computed) {
    lines.emplace_back("[weight averages were not calculated]");
    for (int i = 0; i < 9; ++i) lines.emplace_back(std::string(15, ' ') + ".");
    lines.emplace_back("[end weight averages not calculated]");
    return;
  }
  AverageLine(lines, "Sn   =", r1.sn, r1.snError, "  for     interacting systems");
  AverageLine(lines, "Sw   =", r1.sw, r1.swError, "");
  AverageLine(lines, "Sz   =", r1.sz, r1.szError, "");
  AverageLine(lines, "Sz+1 =", r1.szPlus1, r1.szPlus1Error, "");
  lines.push_back("Cp =" + brunvel::DcdtReportNumber(r1.area, "(F8.4)") + "  (i.e. referred to plateau concentration)");
  lines.emplace_back(" ");
  AverageLine(lines, "Sn   =", r2.sn, r2.snError, "  for non-interacting systems");
  AverageLine(lines, "Sw   =", r2.sw, r2.swError, "");
  AverageLine(lines, "Sz   =", r2.sz, r2.szError, "");
  AverageLine(lines, "Sz+1 =", r2.szPlus1, r2.szPlus1Error, "");
  lines.push_back("Co =" + brunvel::DcdtReportNumber(r2.area, "(F8.4)") + "  (i.e. referred to load concentration)");
}

// The rotor speed of the scans analysed: of a run made at several speeds,
// dc/dt analyses the scans of one, which the run's own speed need not be. A
// scan that records no speed of its own was taken at the run's.
int32_t AnalysedSpeed(const brunvel::CellDataSource* cellData, int32_t runSpeed) {
  brunvel::DcdtScanValues values;
  const int32_t first = cellData->NextSelectedScan(-1);
  return first >= 0 && cellData->ScanValues(first, values) && values.rpm > 0 ? values.rpm : runSpeed;
}

}  // namespace

std::string brunvel::DcdtAverageText(const char* name, double value, double error, const char* tail) {
  return std::string(name) + DcdtReportNumber(value, "(F8.3)", kSvedbergsPerSecond) + Windows1252FromUtf8(" ±") +
         DcdtReportNumber(error, "(F8.3)", kSvedbergsPerSecond) + tail;
}

std::string brunvel::DcdtReportNumber(double value, const char* format, double scale) {
  if (value == NO_VALUE) return "  [none]";
  return FortranWrite(format, value * scale);
}

void KeyedValuesGet(const int32_t& a, const int32_t& count, const int32_t& c, const double* x, const double* y,
                    const uint8_t& flotation, const uint8_t& log10, double* outLog, double* outY) {
  for (int32_t i = 0; i < count; ++i) {
    const double v = flotation != 0 && a == 0 ? -x[i] : x[i];
    if (c == 0 && v <= 0) {
      outLog[i] = 0;
      outY[i] = 0;
      continue;
    }
    outY[i] = y[i];
    if (c == 0)
      outLog[i] = log10 != 0 ? std::log10(v) + 13 : std::log(v) + kLnSvedbergsPerSecond;
    else
      outLog[i] = log10 != 0 ? v * std::log10(std::exp(1.0)) + 13 : v + kLnSvedbergsPerSecond;
  }
}

void DCDT_OUTPUTWRITE(const brunvel::CellDataSource* cellData, std::string_view inputName, std::string_view reportName,
                      const uint8_t& log10, const int32_t& first, const int32_t& firstScan, const double& firstOmegaSqT,
                      const int32_t& lastScan, const double& lastOmegaSqT, const int32_t& count, const double& omegaSq,
                      const double& sedTime, const DCDT::WeightAverageRecord& result1,
                      const DCDT::WeightAverageRecord& result2, const double& dcdtZero, const double& sStarLow,
                      const double& sStarHigh, int32_t& status) {
  brunvel::WholeFileWriter file{std::filesystem::path(std::string(reportName))};
  if (!file.ok()) {
    status = errno != 0 ? errno : 1;
    Show("Error opening dc/dt report file", "File=" + std::string(reportName) + "  Unit=" + FortranWrite("(I0)", 80) +
                                                "  I/O status=" + FortranWrite("(I0)", status));
    return;
  }
  const int32_t n = nDcdtSGridPoints;
  if (!nScans.allocated() || nScans.size() < 1 || !sStarDcdtGrid.allocated() || sStarDcdtGrid.size() < n ||
      !g.allocated() || !gHat.allocated() || !stdDevMeanGs.allocated() || g.extent(1) < n ||
      stdDevMeanGs.extent(1) < n) {
    status = brunvel::kDcdtReportNoResults;
    Show("Error writing dc/dt report file", "File=" + std::string(reportName) + "  no dc/dt results to report");
    return;
  }
  status = 0;

  brunvel::DcdtCellHeader header;
  CellDataMaxPointsGet(cellData, header);
  const bool computed = result2.sz != NO_VALUE;
  const bool flotation = reportFlotation != 0;
  std::vector<std::string> lines;
  for (int32_t i = 1; i <= std::min<int32_t>(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 2); ++i)
    lines.push_back(OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
  lines.push_back("This is file " + std::string(reportName));
  lines.push_back("Input is from file " + std::string(inputName));
  lines.emplace_back(RunDescriptionText.view());
  lines.push_back("dc/dt zero at" + FortranWrite("(G13.3)", dcdtZero) + "     Averages computed from " +
                  FortranWrite("(F0.3)", sStarLow * kSvedbergsPerSecond) + " to " +
                  FortranWrite("(F0.3)", sStarHigh * kSvedbergsPerSecond) + " S");
  const std::string omegaSqT = Windows1252FromUtf8(" (w²t=");
  lines.push_back("Processed scan " + FortranWrite("(I0)", firstScan) + omegaSqT +
                  FortranWrite("(ES14.6)", firstOmegaSqT) + ") to " + FortranWrite("(I0)", lastScan) + omegaSqT +
                  FortranWrite("(ES14.6)", lastOmegaSqT) + ")");
  if (flotation) lines.emplace_back("Flotation experiment");
  lines.push_back("sed time=" + FortranWrite("(F8.0)", sedTime));
  lines.push_back("meniscus=" + FortranWrite("(F8.4)", header.meniscus[0]));
  lines.push_back("integral{w2 dt}=" + FortranWrite("(ES10.4)", omegaSq * sedTime));
  lines.push_back("speed=" + FortranWrite("(F8.0)", static_cast<double>(AnalysedSpeed(cellData, header.speedRpm))));
  lines.push_back("skip=" + FortranWrite("(I4)", nScans(1) / 2));
  lines.push_back("number of scans used=" + FortranWrite("(I4)", nScans(1)));
  lines.emplace_back("smoothing window (fraction of total number of points) = none");
  lines.push_back("Viscosity ratio=" + FortranWrite("(F0.6)", header.viscosityRatio) +
                  "   Partial specific volume (v-bar)=" + FortranWrite("(F0.6)", header.partialSpecificVolume) +
                  "   Density=" + FortranWrite("(F0.6)", header.density) +
                  "   sCorrection=" + FortranWrite("(F0.6)", reportSCorrection));
  WeightAverageBlock(lines, result1, result2, computed);

  const std::string units = header.dataType == 'P' ? "fringes/svedberg" : "A.U./svedberg";
  const std::string logLabel = std::string(log10 != 0 ? "log10(" : "ln(") + (flotation ? "-s*)" : "s*)");
  const bool multi = (header.flags & brunvel::DcdtCellHeader::kMultiWavelength) != 0;
  // Rows from the zero-based range start taken as a one-based index, kept inside the grid.
  const int32_t j0 = std::max(1, first), j1 = std::min(n, j0 + count - 1);
  const double co = result2.area, cp = result1.area;
  for (int32_t k = CellDataNextSelectedWavelength(cellData, -1); k >= 0;
       k = CellDataNextSelectedWavelength(cellData, k)) {
    const int32_t w = k + 1;
    if (w > g.extent(3) || w > stdDevMeanGs.extent(2)) break;
    if (multi) {
      lines.emplace_back("");
      const double nm = CellDataScanHasWavelength(cellData, 0, static_cast<int16_t>(k)) / 10.0;
      lines.push_back("Wavelength = " + FortranWrite("(F0.1)", nm) + " nm");
    }
    std::vector<std::string> heading = {"s*  (svedbergs)", "<g(s*)> (" + units + ")",      "S.E.M.",
                                        "S.E.M./5",        "<g^(s*)> (" + units + ")",     "S.E.M./5",
                                        logLabel,          Windows1252FromUtf8("s*·g(s*)")};
    if (computed) {
      heading.push_back(Windows1252FromUtf8("s*·g(s*)/Co (1/svedberg)"));
      heading.push_back(Windows1252FromUtf8("s*·S.E.M./5"));
      heading.insert(heading.end(), {"<g(s*)/Co> (1/svedberg)", "<g^(s*)/Cp> (1/svedberg)", "S.E.M.N./5"});
    }
    lines.push_back(Row(heading));

    const int32_t rows = std::max(0, j1 - j0 + 1);
    std::vector<double> s(static_cast<size_t>(rows)), products(s.size()), logs(s.size()), ys(s.size());
    for (int32_t j = j0; j <= j1; ++j) {
      s[static_cast<size_t>(j - j0)] = sStarDcdtGrid(j);
      products[static_cast<size_t>(j - j0)] = sStarDcdtGrid(j) * gHat(j, 1, w);
    }
    const int32_t a = 0, c = 0;
    const uint8_t flot = reportFlotation;
    KeyedValuesGet(a, rows, c, s.data(), products.data(), flot, log10, logs.data(), ys.data());
    for (int32_t j = j0; j <= j1; ++j) {
      const size_t i = static_cast<size_t>(j - j0);
      const double sigma5 = j % 5 == 0 ? stdDevMeanGs(j, w) : 0.0;
      std::vector<double> values = {s[i] * kSvedbergsPerSecond,
                                    g(j, 1, w) / kSvedbergsPerSecond,
                                    stdDevMeanGs(j, w) / kSvedbergsPerSecond,
                                    sigma5 / kSvedbergsPerSecond,
                                    gHat(j, 1, w) / kSvedbergsPerSecond,
                                    sigma5 / kSvedbergsPerSecond,
                                    logs[i],
                                    ys[i]};
      // The error of s*·g(s*)/Co: the S.E.M. per svedberg times s* in svedbergs, like the column it goes with.
      const double sSemOverCo = sigma5 / kSvedbergsPerSecond * values[0] / co;
      if (computed)
        values.insert(values.end(), {ys[i] / co, sSemOverCo, g(j, 1, w) / kSvedbergsPerSecond / co,
                                     gHat(j, 1, w) / kSvedbergsPerSecond / cp, sigma5 / kSvedbergsPerSecond / cp});
      std::vector<std::string> cells;
      for (double v : values) cells.push_back(FortranWrite("(ES15.6)", v));
      lines.push_back(Row(cells));
    }
  }

  for (const std::string& line : lines) file.write(line + "\r\n");
  if (!file.commit()) {
    status = brunvel::kDcdtReportWriteFailed;
    Show("Error writing dc/dt report file", "File=" + std::string(reportName) + "  " + file.error());
  }
}
