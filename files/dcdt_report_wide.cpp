// The WDA report and averages files, built in memory and written in one piece
// each; an append call rewrites the report file with its old text first.
#include "files/dcdt_report_wide.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <optional>

#include "core/data/numerics/physical_constants.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_read.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/report_inputs.h"
#include "core/output/output_header.h"
#include "core/output/report_texts.h"
#include "core/wda/wda_averages.h"
#include "core/wda/wda_settings.h"
#include "files/dcdt_report.h"

using brunvel::FortranWrite;
using brunvel::kLnSvedbergsPerSecond;
using brunvel::kSvedbergsPerSecond;
using namespace DCDT;
using WDA_ANALYSIS::kMaxGridPoints;
using WDA_ANALYSIS::kMaxRadialPoints;

namespace {

constexpr double kLn10 = 2.3025851249694824;  // ln 10 in single precision

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// A file of the report: its lines, written whole when closed.
class ReportUnit {
 public:
  // Opens the file (appending keeps its text); false after a failure, which
  // is shown unless access was denied.
  bool Open(std::string_view path, bool append, int32_t& status) {
    path_ = std::string(path);
    if (append) {
      std::optional<std::string> old = brunvel::ReadFileWhole(path_);
      if (!old) return Failed(errno, status);
      text_ = std::move(*old);
    }
    writer_.emplace(std::filesystem::path(path_));
    if (!writer_->ok()) return Failed(errno, status);
    status = 0;
    return true;
  }
  void Line(const std::string& line) { text_ += line + "\r\n"; }
  void Piece(const std::string& piece) { text_ += piece; }
  // Writes the file whole; false (after a message) when it could not be.
  bool Close(int32_t& status) {
    if (writer_->write(text_) && writer_->commit()) return true;
    status = brunvel::kWdaReportWriteFailed;
    Show("Error writing WDA report file", "File=" + path_ + "  " + writer_->error());
    return false;
  }

 private:
  bool Failed(int error, int32_t& status) {
    status = error == EACCES || error == EPERM ? brunvel::kWdaReportAccessDenied : (error != 0 ? error : 1);
    if (status != brunvel::kWdaReportAccessDenied)
      Show("Error opening WDA report file",
           "File=" + path_ + "  Unit=" + FortranWrite("(I0)", 80) + "  I/O status=" + FortranWrite("(I0)", status));
    return false;
  }
  static void Show(const std::string& caption, const std::string& text) {
    brunvel::PromptRequest request;
    request.caption = caption;
    request.text = text;
    brunvel::CorePrompt(request);
  }
  std::string path_, text_;
  std::optional<brunvel::WholeFileWriter> writer_;
};

struct HeaderArgs {
  int32_t gridData;
  std::string_view inputPath;
  const double* menisci;
  std::vector<uint32_t> selected;
  int32_t firstScan, lastScan;
  std::string_view scanFilePath;
};

std::string Field(int32_t index, const std::string& name, const std::string& ext) {
  return "[" + FortranWrite("(I0)", index) + "]/" + name + ext;
}

// The header block of a new file, then the lines that say which data follow.
void HeaderBlock(ReportUnit& unit, bool append, std::string_view path, const HeaderArgs& a) {
  if (!append) {
    const int32_t n = std::min<int32_t>(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 2);
    for (int32_t i = 1; i <= n; ++i) unit.Line(OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
    if (n < 1) unit.Line("");
    int32_t index = 0;
    std::string name, ext, field;
    OUTPUTFILELIST(0, "", index, name, ext);
    OUTPUTFILELIST(1, path, index, name, ext);
    unit.Line("This is file " + Field(index, name, ext));
    OUTPUTFILELIST(1, a.inputPath, index, name, ext);
    field = Field(index, name, ext);
    const std::string scanPath = std::string(brunvel::TrailingBlanksTrimmed(std::string(a.scanFilePath)));
    if (!scanPath.empty()) {
      OUTPUTFILELIST(1, scanPath, index, name, ext);
      field += " : [" + FortranWrite("(I0)", index) + "]/" + name + "-" + FortranWrite("(I5.5)", a.lastScan) + ext;
    } else {
      field += " : [scan files unknown]";
    }
    unit.Line("Input from " + Padded(field, 350));
    unit.Line(std::string(RunDescriptionText.view()));
    OUTPUTFILELIST(2, "", index, name, ext);
    while (index != 0) {
      unit.Line("[" + FortranWrite("(I0)", index) + "] " + std::string(brunvel::TrailingBlanksTrimmed(name)));
      OUTPUTFILELIST(2, "", index, name, ext);
    }
    unit.Line(std::string(brunvel::TrailingBlanksTrimmed(SCANSELECTIONTEXT(350, a.selected, a.firstScan, a.lastScan))) +
              " are being used");
    unit.Line("   Speed         Scans        Meniscus, cm");
    int32_t next = 1;
    for (int32_t g = 1; g <= std::min(WDA_ANALYSIS::nSpeeds, WDA_ANALYSIS::kMaxSpeeds); ++g) {
      const int32_t scans = nScansAtSpeed.allocated() && g <= nScansAtSpeed.size() ? nScansAtSpeed(g) : 0;
      unit.Line(FortranWrite("(I8,3X,I5,' - ',I5,3X,F10.5)", WDA_ANALYSIS::rpmOfSpeed(g), next, next + scans - 1,
                             a.menisci[g - 1]));
      next += scans;
    }
    unit.Line("Viscosity ratio=" + FortranWrite("(F0.6)", WDA_ANALYSIS::wdaViscosityRatio) +
              "   Partial specific volume (v-bar)=" + FortranWrite("(F0.6)", WDA_ANALYSIS::wdaPsv) +
              "   Density=" + FortranWrite("(F0.6)", WDA_ANALYSIS::wdaDensity) +
              "   sCorrection=" + FortranWrite("(F0.6)", WDA_ANALYSIS::sCorr));
  }
  unit.Line("");
  if (a.gridData != 0) {
    unit.Line("Scans interpolated onto a log-uniform grid of " + FortranWrite("(I0)", nSGridPoints) + " points");
    unit.Line("");
    unit.Line("Smoothing = " + FortranWrite("(I0)", WDA_ANALYSIS::nSmoothPoints) + " points out of " +
              FortranWrite("(I0)", nSGridPoints) + " points =" + FortranWrite("(F6.3)", WDA_ANALYSIS::smoothPct) +
              " %");
  } else {
    unit.Line("Uninterpolated, unsmoothed scan data for " + FortranWrite("(I0)", nScans(1)) + " scans");
  }
}

void WavelengthLine(ReportUnit& unit, const brunvel::CellDataSource* cellData, int32_t column) {
  const float nm = static_cast<float>(CellDataScanHasWavelength(cellData, 0, static_cast<int16_t>(column))) / 10.0f;
  unit.Line("");
  unit.Line("Wavelength = " + FortranWrite("(F0.1)", nm) + " nm");
}

void AverageLine(ReportUnit& unit, const char* name, double value, double error, const char* tail) {
  unit.Line(brunvel::DcdtAverageText(name, value, error, tail));
}

// The averages over the chosen radial points of wavelength w.
void AveragesSection(ReportUnit& unit, int32_t w, const uint8_t log10, const double* radialPositions, double normLow,
                     double normHigh, const double* inter, const double* nonInter) {
  using WDA_ANALYSIS::iGrid0;
  using WDA_ANALYSIS::iGrid1;
  const int32_t nRadial = std::min(nRadialPoints, kMaxRadialPoints);
  int32_t kmin = kMaxGridPoints + 1, kmax = 0;
  for (int32_t j = 1; j <= nRadial; ++j)
    if ((WDA_ANALYSIS::wdaRadiusSelected(j) & 1) != 0) {
      kmin = std::min(kmin, iGrid0(j));
      kmax = std::max(kmax, iGrid1(j));
    }
  kmin = std::max(kmin, 1);
  kmax = std::min<int32_t>(
      {kmax, kMaxGridPoints, static_cast<int32_t>(sStarGrid.size()), static_cast<int32_t>(sStarLogGrid.size())});
  if (kmin > kmax) return;  // no chosen radial point holds data

  constexpr int kCurves = 8;
  std::array<std::vector<double>, kCurves> curves;
  for (int c = 0; c < kCurves; ++c) curves[c].assign(kMaxGridPoints, 1e40 * (c + 1));
  std::vector<int32_t> nAvgd(kMaxGridPoints, 0);
  int32_t first = 0, last = 0;
  WDA_AVERAGEOVERRADII(w, nAvgd.data(), curves[0].data(), curves[1].data(), curves[2].data(), curves[3].data(),
                       curves[4].data(), curves[5].data(), curves[6].data(), curves[7].data(), first, last);
  const auto& [meanGHat, meanG, meanSxGHat, meanSxG, semGHat, semG, semSxGHat, semSxG] = curves;

  double norms[2] = {0, 0};
  const int32_t n = kmax - kmin + 1, start = 1;
  WDA_GRIDINDEX(std::exp(normLow), std::exp(normHigh), &sStarGrid(kmin), &meanG[static_cast<size_t>(kmin - 1)],
                &meanGHat[static_cast<size_t>(kmin - 1)], n, start, norms);
  const double normGHat = norms[0], normG = norms[1];

  unit.Line("");
  unit.Line("");
  unit.Line("Interpolating onto ln(s*) grid from " + FortranWrite("(ES13.6)", sStarLogGrid(kmin)) + " to " +
            FortranWrite("(ES13.6)", sStarLogGrid(kmax)));
  unit.Piece("Averaging the selected radial points");
  for (int32_t j = 1; j <= nRadial; ++j)
    if ((WDA_ANALYSIS::wdaRadiusSelected(j) & 1) != 0) unit.Piece(FortranWrite("(F6.2)", radialPositions[j - 1]));
  unit.Line("");
  unit.Line("normFactor =" + FortranWrite("(ES16.6)", normGHat) + " (gHat), " + FortranWrite("(ES16.6)", normG) +
            " (g)");
  if (normGHat == 0 || normG == 0) {
    unit.Line("");
    unit.Line("Norms shown as 0 because no range for averages was chosen.");
  } else {
    AverageLine(unit, "Sn   =", inter[0], inter[4], "  for interacting systems");
    AverageLine(unit, "Sw   =", inter[1], inter[5], "");
    AverageLine(unit, "Sz   =", inter[2], inter[6], "");
    AverageLine(unit, "Sz+1 =", inter[3], inter[7], "");
    unit.Line("Cp =" + brunvel::DcdtReportNumber(inter[8], "(F8.4)") + "  (i.e. referred to plateau concentration)");
    unit.Line("");
    AverageLine(unit, "Sn   =", nonInter[0], nonInter[4], "  for non-interacting systems");
    AverageLine(unit, "Sw   =", nonInter[1], nonInter[5], "");
    AverageLine(unit, "Sz   =", nonInter[2], nonInter[6], "");
    AverageLine(unit, "Sz+1 =", nonInter[3], nonInter[7], "");
    unit.Line("Co =" + brunvel::DcdtReportNumber(nonInter[8], "(F8.4)") + "  (i.e. referred to load concentration)");
  }

  const std::string label = log10 != 0 ? "log10(s*)" : "ln(s*)";
  const std::string centred = Padded(std::string((16 - label.size()) / 2, ' ') + label, 30);
  unit.Line("");
  if (WDA_ANALYSIS::nSmoothPoints > 0) unit.Line("NOTE: All S.E.M. are for unsmoothed data");
  const std::vector<std::string> heading = {"iGrid",
                                            "nAvgd",
                                            "s*   ",
                                            centred.substr(0, 20),
                                            "gHat(s*) ",
                                            "S.E.M.",
                                            "g(s*) ",
                                            "S.E.M.",
                                            "<s* gHat(s*)> ",
                                            "S.E.M.",
                                            "Norm <s* gHat(s*)>",
                                            "S.E.M.",
                                            "<s* gHat(s*)>*ln 10",
                                            "S.E.M.",
                                            "<s* g(s*)> ",
                                            "S.E.M.",
                                            "Norm <s* g(s*)>",
                                            "S.E.M.",
                                            "<s* g(s*)>*ln 10",
                                            "S.E.M."};
  std::string row;
  for (size_t c = 0; c < heading.size(); ++c)
    row += (c > 0 ? "\t" : "") + FortranWrite(c < 2 ? "(A6)" : "(A20)", heading[c]);
  unit.Line(row);
  const double offset = log10 != 0 ? 13.0 : kLnSvedbergsPerSecond;
  for (int32_t k = kmin; k <= kmax; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    const int32_t count = nAvgd[i];
    const double x = log10 != 0 ? sStarLogGrid(k) / kLn10 : sStarLogGrid(k);
    const auto es = [](double v) { return FortranWrite("(ES20.6)", v); };
    const std::vector<std::string> cells = {FortranWrite("(I6)", k),
                                            FortranWrite("(I6)", count),
                                            es(sStarGrid(k) * kSvedbergsPerSecond),
                                            es(offset + x),
                                            es(meanGHat[i] / kSvedbergsPerSecond),
                                            SEMTEXT(semGHat[i] / kSvedbergsPerSecond, count),
                                            es(meanG[i] / kSvedbergsPerSecond),
                                            SEMTEXT(semG[i] / kSvedbergsPerSecond, count),
                                            es(meanSxGHat[i]),
                                            SEMTEXT(semSxGHat[i], count),
                                            es(normGHat != 0 ? meanSxGHat[i] / normGHat : 0.0),
                                            SEMTEXT(normGHat != 0 ? semSxGHat[i] / normGHat : -1.0, count),
                                            es(meanSxGHat[i] * kLn10),
                                            SEMTEXT(semSxGHat[i] * kLn10, count),
                                            es(meanSxG[i]),
                                            SEMTEXT(semSxG[i], count),
                                            es(normG != 0 ? meanSxG[i] / normG : 0.0),
                                            SEMTEXT(normG != 0 ? semSxG[i] / normG : -1.0, count),
                                            es(meanSxG[i] * kLn10),
                                            SEMTEXT(semSxG[i] * kLn10, count)};
    row.clear();
    for (size_t c = 0; c < cells.size(); ++c) row += (c > 0 ? "\t" : "") + cells[c];
    unit.Line(row);
  }
}

}  // namespace

std::string SEMTEXT(const double& value, const int32_t& n) {
  if (n < 2 || value < 0) return std::string(20, ' ');
  return FortranWrite("(ES20.6)", value);
}

int32_t WDAREPORTROW(const std::vector<int32_t>& listed, const std::vector<bool>& outOfRange, const double* x,
                     const double* y, std::string& row) {
  row.clear();
  int32_t count = 0;
  for (size_t i = 0; i < listed.size(); ++i) {
    const size_t j = static_cast<size_t>(listed[i]);
    std::string piece;
    if (outOfRange[j]) {
      piece = std::string(13, ' ') + "\t" + std::string(13, ' ');
    } else {
      piece = FortranWrite("(ES13.6)", x[j]) + "\t" + FortranWrite("(ES13.6)", y[j]);
      ++count;
    }
    if (i > 0) row = std::string(brunvel::TrailingBlanksTrimmed(row)) + "\t";
    row = std::string(brunvel::TrailingBlanksTrimmed(row)) + piece;
  }
  row = std::string(brunvel::TrailingBlanksTrimmed(row));
  return count;
}

void DCDT_OUTPUTWRITEWIDE(const brunvel::CellDataSource* cellData, const int32_t& append, const int32_t& gridData,
                          std::string_view inputPath, std::string_view reportPath, std::string_view averagesPath,
                          const uint8_t& log10, const double* radialPositions, const uint8_t& chosenOnly,
                          const int32_t& gridRows, const int32_t& firstGridRow, const double& normLow,
                          const double& normHigh, const double* wtInteracting, const double* wtNonInteracting,
                          const double* menisci, const int32_t& firstScan, const int32_t& lastScan,
                          std::string_view scanFilePath, int32_t& status) {
  brunvel::DcdtCellHeader header;
  CellDataMaxPointsGet(cellData, header);
  const bool multi = (header.flags & brunvel::DcdtCellHeader::kMultiWavelength) != 0;
  HeaderArgs args{gridData, inputPath, menisci, {}, firstScan, lastScan, scanFilePath};
  CellDataSelectedScansCopy(cellData, args.selected);

  ReportUnit report;
  if (!report.Open(reportPath, append != 0, status)) return;
  HeaderBlock(report, append != 0, reportPath, args);
  const std::string label = log10 != 0 ? "log10(s*)" : "ln(s*)";

  const int32_t nRadial = std::min(nRadialPoints, kMaxRadialPoints);
  std::vector<int32_t> listed;
  for (int32_t j = 1; j <= nRadial; ++j)
    if (chosenOnly == 0 || (WDA_ANALYSIS::wdaRadiusSelected(j) & 1) != 0) listed.push_back(j);
  const int32_t i0 = WdaInterpolationSetting != 0 ? 1 : 2;
  const int32_t k0 = std::max(i0, firstGridRow);
  const int32_t scansListed = nScans.allocated() && nScans.size() > 0 ? nScans(1) : 0;

  AllocatableArray<double, 2> logSStar, sStarGs;
  if (LogSStarAllocate(logSStar, sStarGs, std::max(nSGridPoints, scansListed), nRadial) != 0) {
    status = brunvel::kWdaReportNoMemory;
    return;
  }
  const int32_t rowsHeld = static_cast<int32_t>(logSStar.extent(1));
  for (int32_t column = CellDataNextSelectedWavelength(cellData, -1); column >= 0;
       column = CellDataNextSelectedWavelength(cellData, column)) {
    const int32_t w = column + 1;
    if (multi) WavelengthLine(report, cellData, column);
    report.Line("");
    std::string heading;
    for (size_t i = 0; i < listed.size(); ++i)
      heading += (i > 0 ? "  \t" : "") + FortranWrite("(3X,A10,A,F11.5)", Padded(label, 30), "\t",
                                                      radialPositions[listed[i] - 1]);  // 2X, then the next cell
    report.Line(heading);

    const uint8_t flotation = 0;
    if (gridData == 0) {
      if (!sStar.allocated() || !sStar_x_gHat.allocated() || w > sStar_x_gHat.extent(3)) continue;
      const int32_t rows = std::min(
          {scansListed, rowsHeld, static_cast<int32_t>(sStar.extent(1)), static_cast<int32_t>(sStar_x_gHat.extent(1))});
      const int32_t a = 1, c = 0;
      for (int32_t j : listed) {
        if (j > sStar.extent(2) || j > sStar_x_gHat.extent(2)) continue;
        KeyedValuesGet(a, rows, c, &sStar(1, j), &sStar_x_gHat(1, j, w), flotation, log10, &logSStar(1, j),
                       &sStarGs(1, j));
        // The WDA keeps an s* of zero or less as its 1e-30 marker, which is shown as 0 like any such s*.
        for (int32_t i = 1; i <= rows; ++i)
          if (sStar(i, j) <= WDA_ANALYSIS::kNoSStar) logSStar(i, j) = sStarGs(i, j) = 0;
      }
      for (int32_t i = i0; i <= rows; ++i) {
        std::string row;
        for (size_t p = 0; p < listed.size(); ++p)
          row += (p > 0 ? "\t" : "") +
                 FortranWrite("(ES13.6,A,ES13.6)", logSStar(i, listed[p]), "\t", sStarGs(i, listed[p]));
        report.Line(row);
      }
    } else {
      if (!sStarLogGrid.allocated() || !sStarGrid_x_gHatGrid.allocated() || w > sStarGrid_x_gHatGrid.extent(3))
        continue;
      const int32_t rows = std::max(0, std::min({gridRows, nSGridPoints - k0 + 1, rowsHeld - k0 + 1,
                                                 static_cast<int32_t>(sStarLogGrid.size()) - k0 + 1}));
      const int32_t a = 1, c = 1;
      for (int32_t j = 1; j <= std::min<int32_t>(nRadial, sStarGrid_x_gHatGrid.extent(2)); ++j)
        KeyedValuesGet(a, rows, c, &sStarLogGrid(k0), &sStarGrid_x_gHatGrid(k0, j, w), flotation, log10,
                       &logSStar(k0, j), &sStarGs(k0, j));
      std::vector<bool> outOfRange(static_cast<size_t>(nRadial) + 1);
      std::vector<double> x(outOfRange.size()), y(outOfRange.size());
      for (int32_t k = k0; k < k0 + rows; ++k) {
        for (int32_t j = 1; j <= nRadial; ++j) {
          outOfRange[static_cast<size_t>(j)] = WDA_ANALYSIS::iGrid0(j) > k || WDA_ANALYSIS::iGrid1(j) < k;
          x[static_cast<size_t>(j)] = logSStar(k, j);
          y[static_cast<size_t>(j)] = sStarGs(k, j);
        }
        std::string row;
        if (WDAREPORTROW(listed, outOfRange, x.data(), y.data(), row) > 0) report.Line(row);
      }
    }
  }
  LogSStarFree(logSStar, sStarGs);
  if (!report.Close(status)) return;

  if (WdaInterpolationSetting == 0 || append != 0) {
    ReportUnit averages;
    if (!averages.Open(averagesPath, false, status)) return;
    HeaderBlock(averages, false, averagesPath, args);
    for (int32_t column = CellDataNextSelectedWavelength(cellData, -1); column >= 0;
         column = CellDataNextSelectedWavelength(cellData, column)) {
      if (multi) WavelengthLine(averages, cellData, column);
      AveragesSection(averages, column + 1, log10, radialPositions, normLow, normHigh, wtInteracting + 9 * column,
                      wtNonInteracting + 9 * column);
    }
    averages.Close(status);
  }
}
