// Reading and writing the preferences file of the current user.
#include "config/preferences_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iterator>
#include <numeric>
#include <optional>
#include <sstream>
#include <vector>

#include <fmt/printf.h>

#include "config/developer_mode.h"
#include "config/key_value_reader.h"
#include "config/key_value_writer.h"
#include "config/preference_set.h"
#include "config/preference_table.h"
#include "config/preference_text_merge.h"
#include "config/run_dates.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/services/whole_file_read.h"
#include "core/data/text/number_text.h"
#include "files/control/bit_set_text.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "util/program_texts.h"
#include "util/text_helpers.h"
#include "util/tracked_files.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// More radii than any WDA grid needs; a file asking for more gets none.
constexpr int64_t kMaxGridRadii = 100000;

int64_t GridRadii(double first, double last, double increment) {
  if (!(increment > 0.0) || !(last >= first)) return 0;
  const double count = std::round((last - first) / increment) + 1.0;
  return count > static_cast<double>(kMaxGridRadii) ? 0 : static_cast<int64_t>(count);
}

// Files before version 4 listed the WDA radii themselves, a negative value
// marking a plotted radius.
void RadiiListConvert(PreferenceSet& p, const std::vector<double>& list) {
  std::vector<int64_t> radii;  // units of 1e-4 cm
  std::vector<bool> plotted;
  const int32_t count = std::min<int32_t>(std::max<int32_t>(p.WDAradiiCount, 0), PreferenceValues::kWdaRadiiStorage);
  for (int32_t k = 0; k < count; ++k) {
    const double value = list[static_cast<size_t>(k)];
    if (value == NO_VALUE) break;
    const auto radius = static_cast<int64_t>(std::llround(std::fabs(value) * 10000.0));
    if (radius == 0) break;
    radii.push_back(radius);
    plotted.push_back(value < 0.0);
  }
  if (radii.empty()) return;
  int64_t step = 0;
  for (size_t k = 1; k < radii.size(); ++k) step = std::gcd(step, radii[k] - radii[k - 1]);
  PlotOptionsBlock& o = p.plotOptions;
  o.WDARadius0 = static_cast<double>(radii.front()) / 1e4;
  o.WDARadius1 = static_cast<double>(radii.back()) / 1e4;
  if (step > 0) o.WDARadiusInc = static_cast<double>(step) / 1e4;
  const int64_t gridCount = step > 0 ? (radii.back() - radii.front()) / step + 1 : 1;
  if (gridCount > kMaxGridRadii || gridCount < 1) return;
  o.computeBits[0].assign(static_cast<size_t>(gridCount), false);
  o.plotBits[0].assign(static_cast<size_t>(gridCount), false);
  // Every listed radius that lies on the grid is selected, with its plot flag.
  for (size_t k = 0; k < radii.size(); ++k) {
    const int64_t offset = radii[k] - radii.front();
    if (offset < 0 || (step > 0 && offset % step != 0)) continue;
    const auto j = static_cast<size_t>(step > 0 ? offset / step : 0);
    if (j >= o.computeBits[0].size()) continue;
    o.computeBits[0][j] = true;
    o.plotBits[0][j] = plotted[k];
  }
}

double StdDevFromWeight(double weight) {
  // Unset (or impossible) old weights give 1, as a zero root does.
  if (!(weight > 0.0)) return 1.0;
  return 1.0 / std::sqrt(weight);
}

void ScanFileExtensionsRebuild(PreferenceSet& p) {
  if (p.scanFileExts.empty()) p.scanFileExts = "RA?,RI?,IP?,FI?,MW?,mwrs";
  p.scanFileExtensions.clear();
  for (const std::string& piece : StringSplit(p.scanFileExts, ',')) {
    if (piece.find('?') == std::string::npos) {
      p.scanFileExtensions.insert(piece);
      continue;
    }
    for (const char* replacement : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "S"}) {
      std::string extension = piece;
      StringReplaceAll(extension, "?", replacement);
      p.scanFileExtensions.insert(extension);
    }
  }
}

// A stored directory: absolute as it stands, otherwise below base. A
// drive-letter path from another system stays as it is and will not be found.
std::string AbsoluteDirectory(const std::string& stored, const std::string& base) {
  const std::string local = StoredPathToLocal(stored);
  const bool drive = local.size() >= 2 && std::isalpha(static_cast<unsigned char>(local[0])) && local[1] == ':';
  if ((!local.empty() && local[0] == '/') || drive) return local;
  return base + "/" + local;
}

// A folder inside the base folder is stored relative to it (prefix is the base
// and a "/"); with no base folder known, every folder stays as it is.
std::string RelativeDirectory(const std::string& absolute, const std::string& prefix) {
  if (prefix.size() < 2) return absolute;
  return absolute.compare(0, prefix.size(), prefix) == 0 ? absolute.substr(prefix.size()) : absolute;
}

void DebugOutputIdentitiesSet(PreferenceSet& p) {
  DebugOutputFile& approach = p.debugOutputFiles[0];
  approach.description = "Approach equilibrium calculation details";
  approach.baseFileName = "AppEq_Detail";
  approach.number = 0;
  approach.params[0].name = "Scan freq";
  approach.params[0].kind = 1;
  approach.params[1].name = "Point freq";
  approach.params[1].kind = 1;
  approach.params[2].name = "[unused]";
  approach.params[2].kind = 0;
  DebugOutputFile& deconvolution = p.debugOutputFiles[1];
  deconvolution.description = "Deconvolution calculation details";
  deconvolution.baseFileName = "Deconv_Detail";
  deconvolution.number = 0;
  deconvolution.params[0].name = "Scan";
  deconvolution.params[0].kind = 1;
  deconvolution.params[0].intValue = 20;
  deconvolution.params[1].name = "WL seq";
  deconvolution.params[1].kind = 1;
  deconvolution.params[2].name = "Center r of 11";
  deconvolution.params[2].kind = 2;
  deconvolution.params[2].doubleValue = 0.0;
}

void WorkingStateReset(PreferenceSet& p) {
  p.workingText.clear();
  for (float& value : p.workingValues) value = -1.0f;
  const float solvent[6] = {-1.0f, -1.0f, 1.0f, static_cast<float>(kWaterDensity), 0.725f, 1.0f};
  std::copy(solvent, solvent + 6, p.solventValues);
  p.workingFlag = 1;
}

void MissingKeysDerive(PreferenceSet& p, int32_t version) {
  if (p.gridTypeX == 3) p.gridTypeX = p.gridTypeY = p.plotTicks ? 1 : 0;
  if (p.initialEquilKinMeth[0] == -1) {
    const int32_t method = p.useNREquilibration ? 3 : 2;
    p.initialEquilKinMeth[0] = p.runEquilKinMeth[0] = method;
    p.initialEquilKinMeth[1] = p.runEquilKinMeth[1] = 1;
    p.equilibFitEquilKinMeth[0] = 3;
    p.equilibFitEquilKinMeth[1] = 1;
  }
  if (version < 3) p.expCoeffsS[1] = FRACTION{2, 3};
}

const PreferenceUser& CurrentUser(const PreferenceSet& p) {
  return p.preferenceUsers[std::clamp(p.preferenceUserIndex, 0, PreferenceValues::kMaxUsers - 1)];
}

}  // namespace

bool ParamFormatValid(const char* format) {
  const size_t length = strnlen(format, PreferenceValues::kParamFmtSize);
  if (length == 0 || length >= static_cast<size_t>(PreferenceValues::kParamFmtSize) || format[0] != '%') return false;
  const std::string text(format, length);
  const char letter = text.back();
  if (std::string("eEfFgG").find(letter) == std::string::npos) return false;
  const std::string body = text.substr(1, text.size() - 2);
  const size_t point = body.find('.');
  if (point == std::string::npos) return false;
  std::string width = body.substr(0, point);
  const std::string decimals = body.substr(point + 1);
  if (!width.empty() && (width[0] == '+' || width[0] == '-')) width.erase(0, 1);
  auto digits = [](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(width) || !digits(decimals)) return false;
  const int w = std::stoi(width);
  const int d = std::stoi(decimals);
  return w >= 7 && w >= d + 3;
}

bool FileHeaderCheck(const std::string& path, std::ifstream& file, int32_t& version, int32_t& itemsRead) {
  version = 0;
  itemsRead = 0;
  if (int error = 0; !RegularFileOpen(file, path, error)) return false;
  std::string first;
  if (!std::getline(file, first)) return false;
  std::istringstream words(first);
  std::string word;
  if (words >> std::setw(7) >> word) {
    ++itemsRead;
    // The version is a whole word of digits: "1O" (a letter O) is no version.
    std::string versionWord;
    if (words >> versionWord) {
      if (const std::optional<long long> number = ParseIntegerC(versionWord)) {
        version = static_cast<int32_t>(*number);
        ++itemsRead;
      }
    }
  }
  return itemsRead == 2 && word == "Brunvel";
}

bool PreferenceFileRead(int32_t userIndex, const std::string& baseDirectory, std::string& dataDirectory,
                        std::string& modelDirectory, const AppProfile& profile) {
  PreferenceSet& p = thePreferences;
  std::ifstream file;
  int32_t version = 0;
  int32_t items = 0;
  const bool good = userIndex >= 0 && userIndex < PreferenceValues::kMaxUsers &&
                    FileHeaderCheck(p.preferenceUsers[userIndex].path, file, version, items);
  if (good) {
    // The file as read, for telling later whether another copy changed it.
    const std::streampos second = file.tellg();
    file.seekg(0);
    p.preferenceFileKnownText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    p.preferenceFileKnownPath = p.preferenceUsers[userIndex].path;
    file.clear();
    file.seekg(second);
    p.gridTypeX = 3;  // kept through the defaults: still 3 afterwards means the file lacks it
    std::vector<double> radiiList(PreferenceValues::kWdaRadiiStorage, NO_VALUE);
    PreferenceSecondPointerSet("WDAradii", radiiList.data());

    KeyTableReader reader;
    reader.kindName = "preferences";
    reader.file = &file;
    reader.path = p.preferenceUsers[userIndex].path;
    reader.fileVersion = version;
    reader.highestVersion = kPreferencesFileVersion;
    reader.table = PreferencesTable;
    reader.reportUnknownKeys = true;
    reader.checkRanges = true;
    KeyTableReaderState state;
    KeyTableReaderReset(state);
    PreferenceFileParse(reader, state);
    KeyTableMessagesShow(state);

    DebugOutputIdentitiesSet(p);
    if (version < 4) RadiiListConvert(p, radiiList);
    PreferenceSecondPointerSet("WDAradii", nullptr);
    PlotOptionsBlock& o = p.plotOptions;
    if (version >= 4) {
      const int64_t radii = GridRadii(o.WDARadius0, o.WDARadius1, o.WDARadiusInc);
      const size_t characters = static_cast<size_t>((radii + 5) / 6);
      for (std::string* text : {&p.WDARadiiCalc[0], &p.WDARadiiPlot[0]}) {
        if (text->size() < characters) text->append(characters - text->size(), '#');
      }
      o.computeBits[0] = BitVectorDecode(static_cast<int32_t>(radii), p.WDARadiiCalc[0]);
      o.plotBits[0] = BitVectorDecode(static_cast<int32_t>(radii), p.WDARadiiPlot[0]);
    }
    if (version < 5) {
      p.stdDevAbsorbanceScans = StdDevFromWeight(p.wtAbsorbanceScans);
      p.stdDevInterferenceScans = StdDevFromWeight(p.wtInterferenceScans);
      p.stdDevIntensityScans = StdDevFromWeight(p.wtIntensityScans);
      p.stdDevFluorescenceScans = StdDevFromWeight(p.wtFluorescenceScans);
      p.stdDevOtherScans = StdDevFromWeight(p.wtOtherScans);
      if (p.weightingChoice != 1 && p.weightingChoice != 2) p.weightingChoice = 0;
      p.weightingValue = 0.002;
    }
    if (o.dcdtSmoothingPercent == NO_VALUE) o.dcdtSmoothingPercent = 0.0;
    WorkingStateReset(p);
    MissingKeysDerive(p, version);
    // The format is handed to number formatting later; anything but a plain
    // width.decimals conversion becomes the standard one.
    if (!ParamFormatValid(p.paramFmt)) std::strcpy(p.paramFmt, "%15.8E");
    file.close();
  }
  ScanFileExtensionsRebuild(p);
  p.developerMode = DeveloperModeOn(p.key, profile);
  if (good) {
    dataDirectory = AbsoluteDirectory(p.dataDir, baseDirectory);
    modelDirectory = AbsoluteDirectory(p.modelDir, baseDirectory);
  }
  return good;
}

std::string PreferenceFileText() {
  PreferenceSet& p = thePreferences;
  const PreferenceUser& user = CurrentUser(p);
  p.nPreferenceUsers = p.preferenceUserCount;
  p.preferenceUserCurrent = p.preferenceUserIndex;
  p.userName = user.name;
  p.preferenceFilePath = user.path;
  p.preferencesameDir = user.sameDir;

  const std::string prefix = p.preferencesDirectory + "/";
  p.dataDir = RelativeDirectory(p.defPathData, prefix);
  p.modelDir = RelativeDirectory(p.defPathModel, prefix);

  p.WDARadiiCalc[0] = BitVectorToText(static_cast<int32_t>(p.plotOptions.computeBits[0].size()), p.plotOptions.computeBits[0]);
  p.WDARadiiPlot[0] = BitVectorToText(static_cast<int32_t>(p.plotOptions.plotBits[0].size()), p.plotOptions.plotBits[0]);
  if (PreferenceRecord* radii = PreferenceRecordFind(PreferencesTable, "WDAradii")) radii->notWritten = true;

  std::ostringstream body;
  body << fmt::sprintf("Brunvel %d file format, written by Brunvel %s on %s (Brunvel.exe is in %s)\n",
                       kPreferencesFileVersion, VersionText(), LocalTimeText(std::time(nullptr), "%Y-%m-%d %H:%M:%S"), ProgramDirectory().string());
  PreferenceTableWrite(PreferencesTable, body);
  return body.str();
}

namespace {

WholeFileResult TextWrite(const std::string& text, const AppProfile& profile) {
  PreferenceSet& p = thePreferences;
  const std::string path = CurrentUser(p).path;
  SessionLogWrite(false, "PreferenceFileWrite to %s (data \"%s\", models \"%s\")", path, p.dataDir, p.modelDir);
  // Preferences are per user: nobody else reads or plants them.
  const WholeFileResult result = WriteFileWhole(path, text, 0600);
  if (result.ok) {
    p.preferenceFileKnownPath = path;
    p.preferenceFileKnownText = text;
  }
  p.developerMode = DeveloperModeOn(p.key, profile);
  return result;
}

}  // namespace

WholeFileResult PreferenceFileWrite(const AppProfile& profile) { return TextWrite(PreferenceFileText(), profile); }

bool PreferenceFileChangedElsewhere() {
  const PreferenceSet& p = thePreferences;
  const std::string& path = CurrentUser(p).path;
  if (path != p.preferenceFileKnownPath) return false;
  const std::optional<std::string> now = ReadFileWhole(path);
  return now.has_value() && *now != p.preferenceFileKnownText;
}

bool PreferenceFileReadAgain(const AppProfile& profile) {
  PreferenceSet& p = thePreferences;
  std::string dataDirectory;
  std::string modelDirectory;
  if (!PreferenceFileRead(p.preferenceUserIndex, p.preferencesDirectory, dataDirectory, modelDirectory, profile))
    return false;
  p.defPathData = p.actualPathData = dataDirectory;
  p.defPathModel = p.actPathModel = modelDirectory;
  return true;
}

std::filesystem::path PreferenceFileLockPath(const std::string& preferencesPath) { return preferencesPath + ".lock"; }

WholeFileResult PreferenceFileWriteChanges(const std::string& opened, const AppProfile& profile,
                                           FileLock::Wait wait) {
  const std::string path = CurrentUser(thePreferences).path;
  // Reading the file, merging and writing are one step: a copy that saved
  // between this one's read and its write would otherwise lose its change.
  // A lock that cannot be had (a read-only folder) does not stop the write,
  // which then says why it failed.
  const FileLock lock(PreferenceFileLockPath(path), wait);
  if (lock.state() == FileLock::State::Held)
    return {false,
            "Another copy of Brunvel is saving the preferences file " + path + " (it holds " +
                PreferenceFileLockPath(path).string() + ")",
            EWOULDBLOCK};
  const bool elsewhere = PreferenceFileChangedElsewhere();
  const std::string ours = PreferenceFileText();
  // A file that is no preferences file any more (emptied, overwritten) has
  // nothing to merge: the set this copy holds is written whole.
  std::ifstream identified;
  int32_t version = 0;
  int32_t items = 0;
  const std::optional<std::string> now =
      elsewhere && FileHeaderCheck(path, identified, version, items) ? ReadFileWhole(path) : std::nullopt;
  if (!now) return TextWrite(ours, profile);
  SessionLogWrite(true, "The preferences file %s was changed by another copy of Brunvel: only the changes made "
                        "here are written onto it", path);
  const WholeFileResult result = TextWrite(PreferenceTextMerge(ours, opened, *now), profile);
  // What the other copy saved holds here too from now on.
  if (result.ok) PreferenceFileReadAgain(profile);
  return result;
}

}  // namespace brunvel
