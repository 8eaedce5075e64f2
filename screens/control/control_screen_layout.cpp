// The control screen's layout decisions by kind of work, its size, criterion
// choice, shown control-file path and start-up timing report.
#include "screens/control/control_screen_layout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "util/program_texts.h"

namespace brunvel {

namespace {

// Work-area numbers of the help topics that title the screen.
constexpr int kFittingTopic = 2, kEquilibriumTopic = 4, kKineticTopic = 6;

void AppendRange(std::vector<int>& ids, int first, int last) {
  for (int id = first; id <= last; ++id) ids.push_back(id);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The path's components with the offset at which each begins.
std::vector<std::pair<std::string, size_t>> Components(const std::string& path) {
  std::vector<std::pair<std::string, size_t>> parts;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    const size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    if (i > start) parts.emplace_back(path.substr(start, i - start), start);
  }
  return parts;
}

std::string Format(const char* format, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

std::string ControlScreenTitle(bool equilibriumCalculator, bool kineticCalculator, const std::string& dateStamp) {
  const int topic = equilibriumCalculator ? kEquilibriumTopic : kineticCalculator ? kKineticTopic : kFittingTopic;
  return HelpTopicTitle(topic) + "   Brunvel " + dateStamp;
}

std::string DefaultButtonCaption(int analysisType) {
  switch (analysisType) {
    case 0: return "Store control file and start fit";
    case 1: return "Store control file and simulate";
    case 2: return "Store control file, do equilibrium calculation";
    case 3: return "Store control file, do kinetic calculation";
    default: return "Program error-please report it";
  }
}

AnalysisTypeLayout AnalysisTypeLayoutFor(int analysisType) {
  AnalysisTypeLayout layout;
  layout.criterionEnabled = analysisType == 0;
  layout.simulationPageShown = analysisType == 1;
  layout.analysisPageShown = analysisType == 0 || analysisType == 2;
  layout.extByCellShown = analysisType == 0;
  layout.defaultButton = DefaultButtonCaption(analysisType);
  return layout;
}

std::vector<int> FittingControlIds() {
  std::vector<int> ids = {1043, 1042, 1171, 1170, 1236, 1237, 3046, 1390, 1391};
  AppendRange(ids, 1289, 1296);
  AppendRange(ids, 1312, 1367);
  return ids;
}

// The molecular-parameter group stays: it holds the row where the molar
// masses are typed, under the species names that say whose mass each box is.
std::vector<int> KineticCalculatorHiddenIds() {
  std::vector<int> ids = FittingControlIds();
  ids.insert(ids.end(), {2947, 3125});
  ids.insert(ids.end(), {1048, 1049, 1046, 1047});
  return ids;
}

// "New" stays enabled: starting a new control file is the calculator's own
// first step, and the new file keeps the calculator's layout.
std::vector<int> RateConstantIds() {
  std::vector<int> ids = {1310, 1311};
  AppendRange(ids, 1277, 1288);
  return ids;
}

int ScaledDimension(int designed, float factor) {
  if (!(factor > 0.0f)) return designed;
  const float product = static_cast<float>(designed) * factor;
  return static_cast<int>(std::lround(product));
}

std::array<int, 2> PageMargins(int frameWidth, int pageWidth) {
  const int difference = frameWidth - pageWidth;
  const int left = difference / 2;
  return {left, difference - left};
}

PaneHeights PaneHeightsShare(int total, int parametersWanted, int pageWanted) {
  const int pageLeast = total * 3 / 5;
  const int page = total - parametersWanted >= std::min(pageLeast, pageWanted)
                       ? total - parametersWanted
                       : std::min(pageWanted, pageLeast);
  return {total - page, page};
}

int CriterionChoiceFromMinimize(int32_t minimize) {
  switch (minimize) {
    case 4: return 0;
    case 1: return 1;
    case 2: return 2;
    default: return -1;
  }
}

int32_t MinimizeFromCriterionChoice(int choice, int32_t storedMinimize) {
  switch (choice) {
    case 0: return 4;
    case 1: return 1;
    case 2: return 2;
    default: return storedMinimize;
  }
}

ControlPathShown ControlFilePathShown(const std::string& dataDirectory, const std::string& controlFilePath) {
  const auto folder = Components(dataDirectory);
  const auto path = Components(controlFilePath);
  if (folder.empty() || path.size() != folder.size() + 2) return {controlFilePath, 0};
  // A path from the root keeps its root: "/data" and "data" are different folders.
  if (IsSeparator(dataDirectory.front()) != IsSeparator(controlFilePath.front())) return {controlFilePath, 0};
  for (size_t i = 0; i < folder.size(); ++i)
    if (folder[i].first != path[i].first) return {controlFilePath, 0};
  const size_t prefix = path[folder.size()].second;
  return {controlFilePath.substr(prefix), static_cast<int32_t>(prefix)};
}

std::string ControlFilePathFromShown(const std::string& oldPath, int32_t prefixLength, const std::string& shown) {
  // The hidden prefix goes before a name below the data folder, never before a whole path.
  if (prefixLength <= 0 || shown.starts_with('/')) return shown;
  return oldPath.substr(0, std::min(oldPath.size(), static_cast<size_t>(prefixLength))) + shown;
}

int64_t StartupClockMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::vector<std::string> StartupTimingLines(const std::array<int64_t, 3>& launchTicks,
                                            const std::vector<int64_t>& readings) {
  std::vector<std::string> lines;
  lines.push_back(Format("%3s %8s %s", "LOC", "TICKS", "SEC"));
  int64_t total = 0;
  double totalSeconds = 0.0;
  const auto add = [&](const std::string& label, int64_t difference) {
    total += difference;
    totalSeconds += static_cast<double>(difference) / 1000.0;
    lines.push_back(label + Format(" %8d %.3f", static_cast<int>(difference), static_cast<double>(difference) / 1000.0));
  };
  for (size_t k = 0; k < launchTicks.size(); ++k)
    add(Format("Mn%d", static_cast<int>(k)), k == 0 ? 0 : launchTicks[k] - launchTicks[k - 1]);
  for (size_t k = 0; k < readings.size(); ++k)
    add(Format("%3d", static_cast<int>(k)), k == 0 ? 0 : readings[k] - readings[k - 1]);
  lines.push_back(Format("TOT %8d %.3f", static_cast<int>(total), totalSeconds));
  return lines;
}

}  // namespace brunvel
