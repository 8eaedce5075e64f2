// A user fits one interference velocity run as 32 runs at once: the
// instrument's scans (whole-fringe jumps, radial jitter) preprocessed and
// stored by the program, the control screen's Browse taking that cell data
// file 32 times, M and s marked to fit, the control file stored and the
// screen closed; then a script (MENU FIT, LOAD, FIT) fits it with the fit
// screen shown, the script's road closing the control screen before the fit.
// The screen takes the fit's frames while the objective's team posts from
// every run, the job making no more frames than the screen takes, and the
// report the fit saved gives the s and M the scans were made with.
// scripts/sanitize-address and scripts/sanitize run it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_global_fit.h"
#include "tests/support/rtf_decode.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kStoredRuns = 32;

// A number as the report writes it: "4.40123", or a mantissa, a raised dot
// and a power of ten ("6.65\xB7" "104" once its superscript is read as text).
double ReportNumber(const std::string& field) {
  const size_t dot = field.find("\xB7" "10");
  const double mantissa = std::stod(field);
  return dot == std::string::npos ? mantissa : mantissa * std::pow(10.0, std::stoi(field.substr(dot + 3)));
}

// The number in the column headed `heading` of the report's table row that
// begins with `name`; NaN when the report has no such row.
double ReportTableValue(const std::string& report, const std::string& name, const std::string& heading) {
  std::istringstream lines(report);
  std::vector<std::string> headings;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) {
      const size_t first = cell.find_first_not_of(' ');
      fields.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    if (!fields.empty() && fields.front() == "Name") headings = fields;
    if (headings.empty() || fields.empty() || fields.front().rfind(name, 0) != 0) continue;
    for (size_t k = 0; k < headings.size() && k < fields.size(); ++k)
      if (headings[k] == heading) return ReportNumber(fields[k]);
  }
  return NAN;
}

class GlobalVelocityScriptFitJourney : public GlobalFitJourneyTest {};

TEST_F(GlobalVelocityScriptFitJourney, JourneyThirtyTwoRunsOfOneInterferenceRunFitByScriptGiveItsSAndM) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "global";
  GlobalFitStore(experiment, "fit32.abc", kStoredRuns);
  ASSERT_FALSE(HasFailure());

  const fs::path script = DataFolder() / "fit32.abs";
  FitScriptWrite(script, "global/fit32.abc");
  ASSERT_TRUE(ScriptRun(script)) << "the script's fit ends";
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  // The objective's team posted from every run at every evaluation; the job
  // made no more frames than the screen took, and one at its end.
  const FitScreenEngine& engine = CFitScreen::Of(*App().mainWindow()).engine();
  EXPECT_LE(engine.frame()->number, engine.takes() + 1) << "frames made, against the screen's takes";

  fs::path report;
  for (const auto& entry : fs::directory_iterator(experiment))
    if (entry.path().extension() == ".rtf") report = entry.path();
  ASSERT_FALSE(report.empty()) << "the fit saved no report";
  const std::string text = RtfDecode(FileText(report));
  EXPECT_NEAR(ReportTableValue(text, "Sedimentation", "Best fit"), kBsaS * 1e13, 0.02 * kBsaS * 1e13) << text.substr(0, 4000);
  // M rests on the boundaries' spreading alone (D), over eight scans made by
  // Faxen's approximation of the Lamm equation: the data hold it to a few
  // per cent, not to the 2 % of s.
  EXPECT_NEAR(ReportTableValue(text, "Molar mass", "Best fit"), kBsaM, 0.05 * kBsaM) << text.substr(0, 4000);
}

}  // namespace
}  // namespace brunvel
