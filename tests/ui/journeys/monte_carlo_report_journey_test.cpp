// A new user fits an equilibrium run once as it is and once with Monte Carlo
// error estimation (noise added to the best fit, three refits), both from the
// control screen. The report of the Monte Carlo run must give under "Best fit"
// the fit to the measured data, the value the plain fit reports, and each
// refit under its own "Monte Carlo" heading: a reader who takes "Best fit"
// never takes a random refit. The refits' noise does not reach the values
// compared: the fit to the measured data is made before any noise is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The report a fit saved beside its control file.
std::string ReportOf(const fs::path& folder, const std::string& stem) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem + "_Report", 0) == 0) return FileText(entry.path());
  }
  return {};
}

// The report's lines, its rich-text tab and line marks made plain and its
// powers of ten ("1.5\'b710" with a raised "4") written as "1.5e4".
std::vector<std::string> PlainLines(std::string text) {
  text = std::regex_replace(text, std::regex("\r?\n"), "");
  text = std::regex_replace(text, std::regex(R"(\\'b710\}\{[^}]*\\up6 (-?[0-9]+)\})"), "e$1");
  text = std::regex_replace(text, std::regex(R"(\\tab ?)"), "\t");
  text = std::regex_replace(text, std::regex(R"(\\par(?![a-z]) ?)"), "\n");
  text = std::regex_replace(text, std::regex(R"(\\[a-z]+-?[0-9]* ?|[{}])"), "");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) {
    const size_t first = field.find_first_not_of(' ');
    fields.push_back(first == std::string::npos ? "" : field.substr(first, field.find_last_not_of(' ') - first + 1));
  }
  return fields;
}

// The column headed `heading` in the row of the parameter whose name starts
// with `name`, in the table under the first line that holds every heading.
std::string TableValue(const std::vector<std::string>& lines, const std::string& name, const std::string& heading) {
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::vector<std::string> headings = Fields(lines[k]);
    const auto column = std::find(headings.begin(), headings.end(), heading);
    if (headings.empty() || headings.front() != "Name" || column == headings.end()) continue;
    for (size_t r = k + 1; r < lines.size() && !lines[r].empty(); ++r) {
      const std::vector<std::string> row = Fields(lines[r]);
      const auto at = static_cast<size_t>(column - headings.begin());
      if (!row.empty() && row.front().rfind(name, 0) == 0 && at < row.size()) return row[at];
    }
    return {};
  }
  return {};
}

class MonteCarloReportJourney : public FitJourneyTest {};

TEST_F(MonteCarloReportJourney, JourneyTheMonteCarloReportsBestFitIsTheFitToTheMeasuredData) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "montecarlo";
  fs::create_directories(experiment);
  const double madeWithM = 30000.0;  // the molar mass the scans are made with
  const fs::path stored = EquilibriumRunPreprocessed(experiment, madeWithM, "montecarlo");
  ASSERT_FALSE(stored.empty());

  FitSetUp setUp{.model = "Ideal",
                 .cellData = stored,
                 .controlFile = experiment / "plain",
                 .values = {{MolecularBox(0), "18000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
                 .loadingConcentrations = {"0.2"},
                 .yOffset = "0",
                 .fitted = {MolecularBox(0)},
                 .name = "monte_carlo_plain"};
  const std::map<std::string, double> plain = Fit(setUp);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(plain.contains("MW(A)"));
  EXPECT_NEAR(plain.at("MW(A)"), madeWithM, 0.02 * madeWithM);
  CMainMenu& menu = *App().mainWindow();
  MouseClick(&CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
  Settle();

  setUp.controlFile = experiment / "montecarlo";
  setUp.name = "monte_carlo";
  setUp.beforeStart = [](CFitParamsDlg& screen) { MonteCarloChoose(screen, "3", "0.003"); };
  Fit(setUp);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  const std::vector<std::string> plainReport = PlainLines(ReportOf(experiment, "plain"));
  const std::vector<std::string> monteCarlo = PlainLines(ReportOf(experiment, "montecarlo"));
  ASSERT_FALSE(monteCarlo.empty()) << "the Monte Carlo fit saved no report";
  const std::string best = TableValue(plainReport, "Molar mass", "Best fit");
  ASSERT_FALSE(best.empty()) << "no molar mass under \"Best fit\" in the plain fit's report";
  EXPECT_NEAR(std::stod(best), madeWithM, 0.02 * madeWithM);
  EXPECT_EQ(TableValue(monteCarlo, "Molar mass", "Best fit"), best) << "\"Best fit\" is not the fit to the measured data";
  EXPECT_EQ(TableValue(monteCarlo, "Molar mass", "Initial value"), TableValue(plainReport, "Molar mass", "Initial value"));

  // Each refit under its own heading, in order, then their mean.
  size_t at = 0;
  for (const std::string heading : {"Monte Carlo          fit 1 of 3", "Monte Carlo          fit 2 of 3",
                                    "Monte Carlo          fit 3 of 3", "Mean"}) {
    const auto line = std::find_if(monteCarlo.begin() + static_cast<std::ptrdiff_t>(at), monteCarlo.end(),
                                   [&](const std::string& text) { return text.find(heading) != std::string::npos; });
    ASSERT_NE(line, monteCarlo.end()) << heading;
    at = static_cast<size_t>(line - monteCarlo.begin());
  }
}

}  // namespace
}  // namespace brunvel
