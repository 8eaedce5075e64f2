// A new user fits a velocity run: instrument scan files of one ideal species
// sedimenting at a known s and diffusing at the D the Svedberg relation gives
// its M, preprocessed from the main menu into a cell data file, then fitted
// from the fitting control screen with the one-species model: the fitted s
// and M are the ones the scans were made with.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/colour_ref.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kM = 66500.0;  // g/mol
constexpr double kDensityIncrement = 0.27;
constexpr double kS = 4.3e-13;  // s
// D by the Svedberg relation at 20 deg C.
constexpr double kD = kS * 8.314462618e7 * 293.15 / (kM * kDensityIncrement);

// Pixels of the image in a colour.
int PixelsOf(const QImage& image, int32_t colour) {
  const QRgb wanted = QColorOf(static_cast<COLORREF>(colour)).rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == wanted;
  return count;
}

class FitVelocityJourney : public FitJourneyTest {};

TEST_F(FitVelocityJourney, JourneyAFittedVelocityRunGivesTheSAndMOfItsSpecies) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "velocity";
  fs::create_directories(experiment);
  LammBoundary boundary;
  boundary.s = kS;
  boundary.D = kD;
  boundary.baseline = 0.01;
  InstrumentAbsorbanceRun run;
  run.description = "BSA velocity";
  for (int k = 0; k < 12; ++k) run.times.push_back(1200 + 400 * k);
  run.absorbance = boundary;
  const fs::path stored =
      Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "velocity"});
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  // Starting values a user guesses, well off the answer; M and s are fitted,
  // the loading concentration is fitted as the screen offers it.
  const std::map<std::string, double> fitted = Fit({.model = "Ideal",
                                                    .cellData = stored,
                                                    .controlFile = experiment / "fit.fit",
                                                    .values = {{MolecularBox(0), "40000"},
                                                               {MolecularBox(1), "3"},
                                                               {MolecularBox(2), "0.27"},
                                                               {MolecularBox(3), "1"}},
                                                    .loadingConcentrations = {"0.5"},
                                                    .fitted = {MolecularBox(0), MolecularBox(1)},
                                                    .name = "fit_velocity"});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  ASSERT_TRUE(fitted.contains("s(A)") && fitted.contains("MW(A)")) << "the fit screen lists s and M";
  EXPECT_NEAR(fitted.at("s(A)"), kS * 1e13, 0.02 * kS * 1e13);
  EXPECT_NEAR(fitted.at("MW(A)"), kM, 0.05 * kM);

  // The panes show the calculated curves and the residuals.
  CMainMenu& menu = *App().mainWindow();
  const QImage screen = menu.grab().toImage();
  EXPECT_GT(PixelsOf(screen, menu.fitScreenStyle.calc0Color), 500);
  EXPECT_GT(PixelsOf(screen, menu.fitScreenStyle.resColor), 500);
  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
