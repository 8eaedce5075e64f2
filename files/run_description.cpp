// Building the run description and the simulation addendum as plain texts.
#include "files/run_description.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/data/values/core_capacities.h"
#include "files/cell_scan_data.h"
#include "util/program_texts.h"
#include "util/text_helpers.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Composes the multi-line text that describes a run: its scans, speeds, cell, optics and solvent
// values, followed by optional sections. RunDescriptionBuild appends the pieces in a fixed order,
// taking the speed stages from SpeedStagesOf and, when the run carries simulation info, the
// closing part from SimulationAddendumBuild. Optional sections bring their own leading line break,
// so leaving one out leaves no gap. Nothing is kept between calls.
struct SpeedStage {
  int firstScan = 0;
  int lastScan = 0;
  int speed = 0;
};

// Holds at most 95 characters and cuts the rest, so it suits short numeric pieces; names and paths
// of open length are joined as strings instead. The arguments must match the format exactly, as
// with printf.
template <class... Args>
std::string Formatted(const char* format, Args... args) {
  char text[96];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// The stages of the run under the given tolerance, by scan number: at most
// as many as a run's header holds, the last ending where the next would begin.
std::vector<SpeedStage> SpeedStagesOf(const CellScanData2& run, int32_t speedTolerance) {
  // The starts are scan indexes from 0, not scan numbers; ScanNumber translates them below.
  const std::vector<int> starts = SpeedStageStarts(run, speedTolerance);
  const size_t count = std::min(starts.size(), static_cast<size_t>(CellInfo::kMaxSpeeds));
  std::vector<SpeedStage> stages;
  for (size_t k = 0; k < count; ++k) {
    // The end is one past the stage's last scan. Starts 0 and 5 in a run of 12 scans give indexes
    // 0-4 and 5-11.
    const int end = k + 1 < starts.size() ? starts[k + 1] : run.ScanCount();
    stages.push_back({run.ScanNumber(starts[k]), run.ScanNumber(end - 1), run.ScanSpeed(starts[k])});
  }
  return stages;
}

// Intensity is asked first because it takes precedence over the data type letter. An unlisted
// letter gives an empty word.
std::string OpticsWord(const CellScanData2& run) {
  if (run.IsIntensity()) return "intensity";
  switch (run.cellInfo.dataType) {
    case 'E':
    case 'P':
      return "interference";
    case 'F':
      return "fluorescence";
    case 'R':
      return "absorbance";
    default:
      return "";
  }
}

std::string OrUnknown(const std::string& text) { return text.empty() ? "[unknown]" : text; }

}  // namespace

std::string RunDescriptionBuild(const CellScanData2& run, const std::string& description, int speciesCount,
                                const std::function<std::string(int species)>& sigmaText,
                                const RunDescriptionSettings& settings) {
  const CellInfo& info = run.cellInfo;
  const int scans = run.ScanCount();
  std::string text = description + "\nFirst scan is " + std::to_string(info.scan0Number) + "; " +
                     std::to_string(scans) + " scan" + (scans == 1 ? "" : "s") + " taken";
  const std::vector<SpeedStage> stages = SpeedStagesOf(run, settings.speedTolerance);
  // A single stage shows the speed from the run's header, or 0 when the header lists none. Several
  // stages are listed further down instead.
  if (stages.size() == 1) text += " at " + Formatted("%d RPM", info.nSpeeds > 0 ? info.speedForScans[0] : 0);
  text += std::string(".  ") + ((info.flags & kCellEquilibrium) ? "Equilibrium" : "Sedimentation velocity") + " run.";
  if (info.flags & kCellMwlDeconvolved) text += " Scans deconvolved from MWL input";

  text += "\n" + Formatted("Cell %d", info.cellNum) + ", " + OpticsWord(run);
  // The temperature shares this condition, so without a positive wavelength neither is shown.
  if (info.waveLengthNm > 0.0f)
    text += Formatted(", %.1f nm  Temp = %.1f deg C", static_cast<double>(info.waveLengthNm),
                      static_cast<double>(info.tempDegC));
  const double compressibility = run.ExperimentFieldValue(41, settings.databaseKinds);
  // NO_VALUE marks an absent compressibility and must be caught before formatting, or the marker
  // would be printed as a number.
  text += ".  Density = " + FloatTextCompact(info.density) + "  Viscosity ratio = " +
          FloatTextCompact(info.viscRatio) + "  Compressibility = " +
          (compressibility == NO_VALUE ? std::string("[none]") : DoubleTextCompact6(compressibility));
  if (stages.size() > 1) {
    text += "\nScans";
    for (size_t k = 0; k < stages.size(); ++k) {
      // Three stages go on a line: the fourth (k = 3) starts a new one, while k = 0 stays behind
      // the word "Scans".
      if (k > 0 && k % 3 == 0) text += "\n";
      text += Formatted("  %d-%d: %d RPM", stages[k].firstScan, stages[k].lastScan, stages[k].speed);
    }
  }
  // Trimming works on a copy because the run is const; a name of white space alone then adds no
  // line.
  std::string source = run.sourceName;
  StringTrim(source);
  if (!source.empty()) text += "\nScans from " + source;
  // An empty function leaves the section out. Its results are joined without separators, so each
  // must bring its own spacing or line break.
  if (sigmaText) {
    text += "\nSigma:";
    for (int l = 0; l < speciesCount; ++l) text += sigmaText(l);
  }
  SimInfoRecord record;
  std::string controlFile, modelName;
  if (run.SimInfoGet(record, controlFile, modelName) != nullptr)
    text += SimulationAddendumBuild(record, controlFile, modelName);
  return text;
}

// The text starts with a line break so that it can be appended directly to the description.
std::string SimulationAddendumBuild(const SimInfoRecord& info, const std::string& controlFile,
                                    const std::string& modelName) {
  // A version number outside 1 to 199999 is left out and the sentence ends after the program name.
  const bool versionKnown = info.BrunvelVersion >= 1 && info.BrunvelVersion <= 199999;
  std::string text = "\n---------------------------------------------------\nThis data was simulated by Brunvel " +
                     (versionKnown ? VersionNumberText(info.BrunvelVersion) : std::string());
  text += "\nThe control file was " + OrUnknown(controlFile);
  text += "\nThe model was " + OrUnknown(modelName);
  if (info.nRadii >= 1) text += "   simulated at " + std::to_string(info.nRadii) + " radii";
  if (info.nGrid > 0) text += "   interpolated onto grid of " + std::to_string(info.nGrid);
  text += "\nClaverie: ";
  for (const double x : {info.fracConcChg, info.fracTot, info.dtAdj0, info.dtAdj}) text += DoubleTextCompact6(x) + " ";
  text += "\nLoad g/L:";
  // Clamping the stored count keeps the index inside the array: a negative count prints no values
  // and one that is too large stops at kMaxComp. The reaction, parameter and species counts below
  // are bounded likewise.
  for (int k = 0; k < std::clamp(info.nComp, 0, SimInfoRecord::kMaxComp); ++k)
    text += " " + DoubleTextCompact6(info.loadConc[k]);
  if (info.noiseStdDev != 0.0) text += "    Noise: " + DoubleTextCompact6(info.noiseStdDev);
  const int reactions = std::clamp(info.nRxns, 0, SimInfoRecord::kMaxRxns);
  if (reactions > 0) {
    text += "\nKeq,kf,kr: ";
    for (int r = 0; r < reactions; ++r)
      text += " " + DoubleTextCompact6(info.Keq[r]) + "," + DoubleTextCompact6(info.kf[r]) + "," +
              DoubleTextCompact6(info.kr[r]);
  }
  const int params = std::clamp(info.parPerSpecies, 0, SimInfoRecord::kMaxParPerSpecies);
  for (int s = 0; s < std::clamp(info.nSpecies, 0, SimInfoRecord::kMaxSpecies); ++s) {
    // The record keeps a name slot of 7 bytes for each of its first eight
    // entries; the bytes come from a file, so no terminator is relied on.
    std::string name;
    if (s < SimInfoRecord::kMaxParPerSpecies)
      name.assign(info.parNames[s], strnlen(info.parNames[s], SimInfoRecord::kParNameBytes));
    text += "\n" + name + ":";
    // The first index of molPars is the parameter and the second the species, so this prints one
    // species' values across the line.
    for (int p = 0; p < params; ++p) text += " " + DoubleTextCompact6(info.molPars[p][s]);
  }
  const double t = info.temperatureDegC;
  // The missing-value marker may have been stored as a float and widened, so both forms are
  // compared. A NaN fails the upper bound and also reads as not available, while 20 gives "20.0
  // C".
  const bool temperatureSet = t != NO_VALUE && t != static_cast<double>(NO_VALUE_FLOAT) && t <= 100.0;
  text += "\nTemperature: " + (temperatureSet ? Formatted("%4.1f C", t) : std::string("[not available]"));
  return text;
}

}  // namespace brunvel
