// One cell data file per deconvolved species.
#include "files/deconvolution/deconvolution_output.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include <fmt/printf.h>

#include "core/analysis/deconvolution_arrays.h"

namespace brunvel {

std::string DeconvolutionOutputNameWarning(const std::string& typed) {
  if (typed.find_first_of("\\/") == std::string::npos) return std::string();
  return fmt::sprintf(
      "The output run (.abr) filename \"%s\" must be a filename only (no directories or subdirectories).\nSpecify the "
      "remainder of the path in the Output directory window.",
      typed);
}

void DeconvolutionRunSingleWavelength(CellScanData2& run) {
  run.MwlFormatSet(0);
  run.fileIndex.fileFormatFlags &= ~(kIndexRawRadiiEquispaced | kIndexRawSignalInteger | kIndexRadiiEveryWavelength);
  run.cellInfo.dataType = 'R';
  run.cellInfo.flags |= kCellMwlDeconvolved;
  run.cellInfo.flags &= static_cast<uint8_t>(~(kCellMultiWavelength | kCellSingleRunAllWavelengths));
  run.cellInfo.waveLengthNm = 0.0f;
  run.WavelengthsSetFromVector({});
  run.WavelengthColumnGetOrAdd(0);
}

bool DeconvolutionOutputsWrite(const DeconvolutionJob& job, const CellDataWriteRequest& base,
                               const std::function<void(int)>& progress, std::string& error) {
  error.clear();
  const std::filesystem::path folder(job.outputDirectory);
  std::error_code code;
  if (!std::filesystem::is_directory(folder, code) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
    std::string names;
    for (const DeconvolutionSpecies& species : job.species) names += "\n" + (folder / species.outputFileName).string();
    error = "The deconvolved runs could not be written, because the folder " + job.outputDirectory +
            " does not exist or cannot be written:" + names;
    return false;
  }
  CellScanData2& run = *job.run;
  DeconvolutionRunSingleWavelength(run);
  // Every deleted point was replaced before the solve; the species files keep none.
  const CellScanData2 noDeletedPoints(run.cellInfo);
  std::vector<std::string> failed;
  for (size_t i = 0; i < job.species.size(); ++i) {
    if (progress) progress(static_cast<int>(i));
    CellDataWriteRequest request = base;
    request.speciesIndex = static_cast<int>(i);
    request.speciesValues = [species = static_cast<int32_t>(i)](int scan, std::vector<float>& values,
                                                                 std::vector<float>& radii) {
      const size_t n = static_cast<size_t>(std::max(DECONVOLUTION::DECONVNPOINTS, 0));
      values.assign(n, 0.0f);
      radii.clear();
      std::vector<float> grid(n, 0.0f);
      DECONVOLUTION::DECONVRESULT_GET(species, scan, grid.data(), values.data());
      if (DECONVOLUTION::DECONVRADII_COLUMN(scan) != nullptr) radii = std::move(grid);
    };
    std::string message;
    const std::string path = (folder / job.species[i].outputFileName).string();
    if (!CellDataFileWrite(request, run, noDeletedPoints, path, message)) failed.push_back(path + ": " + message);
  }
  if (!failed.empty()) {
    error = "Not every deconvolved run was written:";
    for (const std::string& line : failed) error += "\n" + line;
    return false;
  }
  return true;
}

}  // namespace brunvel
