// The simulation the journeys type, and the scan files it writes.
#include "tests/support/gui/journey_simulation.h"

#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"

namespace brunvel::testing {

namespace fs = std::filesystem;

// Types one fixed velocity simulation, then finds, reads and measures the scan files it leaves.
// The order of typing matters: the model, then the simulate mode, then the fields, with waiting
// events served in between. A scan read from its file goes on to ScanMean or ScanMidpoint, which
// both answer NAN when they find nothing to measure. The folder helpers give names or whole
// contents, so that a test can compare a folder before and after a step.
void SimulationType(CFitParamsDlg& screen, const fs::path& controlFile) {
  ModelChoose(screen, "Ideal");
  Child<QRadioButton>(screen, 1391)->click();  // Simulate data
  Settle();
  JourneyTest::Type(screen, 1312, "400000");     // M of A
  // Each further parameter's box lies 7 identifiers on: 1312, 1319, 1326, 1333.
  JourneyTest::Type(screen, 1312 + 7, "8");      // s, in S
  JourneyTest::Type(screen, 1312 + 14, "0.27");  // density increment
  JourneyTest::Type(screen, 1312 + 21, "1");     // extinction coefficient
  QWidget& page = *screen.SimulationPage();
  Child<QRadioButton>(page, 1399)->click();  // absorbance
  JourneyTest::Type(page, 2948, "Journey simulation");
  JourneyTest::Type(page, 1088, "6.0");
  JourneyTest::Type(page, 1140, "7.2");
  JourneyTest::Type(page, 1405, "40000");
  JourneyTest::Type(page, 2800, "0.8");  // loading concentration of A
  JourneyTest::Type(page, 1408, "1200");
  JourneyTest::Type(page, 1396, "1200");
  JourneyTest::Type(page, 1393, "8");
  JourneyTest::Type(page, 2930, "0.005");
  Child<QLineEdit>(screen, 1128)->setText(QString::fromStdString(controlFile.string()));
  Settle();
}

SimulatedScan SimulatedScanRead(const fs::path& path) {
  SimulatedScan scan;
  std::ifstream in(path);
  std::string line;
  // The description line is read only to get past it; the next getline replaces it with the
  // header.
  std::getline(in, line);
  std::getline(in, line);
  std::istringstream header(line);
  std::string kind;
  double cell = 0, temperature = 0, rpm = 0;
  // Read by position. A field that does not parse stops the chain, and the numbers after it stay
  // 0.
  header >> kind >> cell >> temperature >> rpm >> scan.seconds >> scan.w2t;
  for (double r, v; std::getline(in, line);) {
    std::istringstream fields(line);
    // Both numbers must parse before either is stored, so radii and values keep the same length.
    // The spread after them is not read.
    if (fields >> r >> v) scan.radii.push_back(r), scan.values.push_back(v);
  }
  return scan;
}

std::vector<fs::path> SimulatedScansFind(const fs::path& folder) {
  std::vector<fs::path> scans;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string stem = entry.path().stem().string();
    // The stem must be five digits whole: 00012 counts, 0012 and 00012a do not.
    if (stem.size() == 5 && std::all_of(stem.begin(), stem.end(), ::isdigit)) scans.push_back(entry.path());
  }
  // Directory iteration has no set order. Names of equal length sort as their numbers do within
  // one folder.
  std::sort(scans.begin(), scans.end());
  return scans;
}

std::set<std::string> FileNamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  return names;
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode keeps the line ends as stored, so contents compare byte for byte.
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

void FilesPut(const fs::path& folder, const std::map<std::string, std::string>& files) {
  fs::create_directories(folder);
  // A file already there under the same name is replaced.
  for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
}

double ScanMean(const SimulatedScan& scan, double from, double to) {
  double sum = 0.0;
  int count = 0;
  for (size_t k = 0; k < scan.radii.size(); ++k)
    if (scan.radii[k] >= from && scan.radii[k] <= to) sum += scan.values[k], ++count;
  return count > 0 ? sum / count : NAN;
}

double ScanMidpoint(const SimulatedScan& scan, double plateau) {
  // The mean runs over 11 points, so k stays 5 away from both ends; a scan of fewer than 11 points
  // gives NAN. The test adds 5 to k because size() - 5 would wrap round for a short scan.
  for (size_t k = 5; k + 5 < scan.radii.size(); ++k) {
    double local = 0.0;
    for (size_t j = k - 5; j <= k + 5; ++j) local += scan.values[j];
    // With a plateau of 0.8, the first k whose 11 points average 0.4 or more gives the radius.
    // Averaging keeps a single noisy point from passing for the boundary.
    if (local / 11.0 >= plateau / 2.0) return scan.radii[k];
  }
  return NAN;
}

}  // namespace brunvel::testing
