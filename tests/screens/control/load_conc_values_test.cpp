// Loading-concentration values and molar masses against hand arithmetic:
// mass forms and ratios, M by the Svedberg equation at the scans'
// temperature, and the reduced molar mass sigma.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "screens/control/load_conc_values.h"
#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::FakeControlView;

constexpr double kR = 8.314472e7;
constexpr double kPi = 3.141592653589793;
const ExperimentDatabase kNoDatabase{};

class LoadConcValuesTest : public ::testing::Test {
 protected:
  LoadConcValuesTest() : screen_(prefs_) {}

  // Components A (species 0) and B (species 1); the velocity table's parameter types.
  void Use(const std::vector<std::pair<int, std::string>>& params) {
    ModelRecord model = ControlTestModel("Pair", {"A", "B"}, {}, {0, 1}, params);
    ControlFileRecord& c = testing::CurrentModelSet(screen_, model);
    c.speciesName[0] = "A";
    c.speciesName[1] = "B";
  }

  // Data set d with a file and a loaded run at the given conditions.
  void Load(int d, double temperature, int rpm = 40000, float density = 1.0f) {
    ControlFileRecord& c = screen_.record();
    c.numDataSets = std::max(c.numDataSets, d + 1);
    c.cellFile[d].baseName = "run";
    c.avgTemperature[d] = temperature;
    auto run = std::make_shared<CellScanData2>();
    run->cellInfo.speedRpm = rpm;
    run->cellInfo.tempDegC = static_cast<float>(temperature);
    run->cellInfo.density = density;
    c.cellRun[d] = run;
  }

  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
};

TEST_F(LoadConcValuesTest, MassFormsOfValuesAndRatios) {
  Use({{4, "M"}});
  ControlFileRecord& c = screen_.record();
  c.molPar[0][0] = 40000.0;
  c.molPar[0][1] = 20000.0;
  // A molar 2 of A is 80000 g/L; the same number in g/L stays 2.
  c.loadConcUnits[0][0] = 1;
  c.loadConcType[0][0] = 0;
  EXPECT_DOUBLE_EQ(CellFieldScale(screen_, 0, 0, 2.0, kNoDatabase), 80000.0);
  c.loadConcUnits[0][0] = 0;
  EXPECT_DOUBLE_EQ(CellFieldScale(screen_, 0, 0, 2.0, kNoDatabase), 2.0);
  // A molar ratio 0.5 of B (20000) to A (40000) is the mass ratio 0.25.
  c.loadConcUnits[0][1] = 1;
  c.loadConcType[0][1] = 3;
  EXPECT_DOUBLE_EQ(CellFieldScale(screen_, 1, 0, 0.5, kNoDatabase), 0.25);
  // The stored value read in mass form, and the no-value mark passed through.
  c.loadConc[0][1] = 0.5;
  EXPECT_DOUBLE_EQ(CellFieldValueGet(screen_, nullptr, 1, 0, true, kNoDatabase), 0.25);
  EXPECT_EQ(CellFieldScale(screen_, 1, 0, NO_VALUE, kNoDatabase), NO_VALUE);
  // An unknown molar mass has no mass form; a component the model lacks has no value.
  c.molPar[0][1] = NO_VALUE;
  EXPECT_EQ(CellFieldScale(screen_, 1, 0, 0.5, kNoDatabase), NO_VALUE);
  EXPECT_EQ(CellFieldValueGet(screen_, nullptr, 2, 0, false, kNoDatabase), NO_VALUE);
}

TEST_F(LoadConcValuesTest, ShownFieldIsReadBeforeTheStoredValue) {
  Use({{4, "M"}});
  FakeControlView view;
  screen_.ViewSet(&view);
  ControlFileRecord& c = screen_.record();
  c.firstRow = 3;
  c.loadConc[4][1] = 7.0;
  c.loadConc[20][1] = 9.0;
  view.texts[{ControlPage::kAnalysis, kLoadConcEditBase + 4 * 1 + 1}] = "1.5";
  EXPECT_DOUBLE_EQ(AnalysisFieldValueGet(screen_, 1, 4, false, kNoDatabase), 1.5);
  EXPECT_DOUBLE_EQ(AnalysisFieldValueGet(screen_, 1, 20, false, kNoDatabase), 9.0);
  view.texts[{ControlPage::kAnalysis, kLoadConcEditBase + 4 * 1 + 1}] = "[none]";
  EXPECT_EQ(AnalysisFieldValueGet(screen_, 1, 4, false, kNoDatabase), NO_VALUE);
  view.texts[{ControlPage::kSimulation, kLoadConcEditBase + 1}] = "3";
  EXPECT_DOUBLE_EQ(SimulateFieldValueGet(screen_, 1, 0, false, kNoDatabase), 3.0);
}

TEST_F(LoadConcValuesTest, SvedbergMolarMassAtTheScansTemperature) {
  Use({{30, "s"}, {15, "b"}, {20, "D"}});
  ControlFileRecord& c = screen_.record();
  c.molPar[0][0] = 4e-13;
  c.molPar[1][0] = 0.27;
  c.molPar[2][0] = 6e-7;
  std::string note = "old";
  // No loaded data: no molar mass, and the temperature is only assumed.
  EXPECT_EQ(DerivedQuantityGet(screen_, 0, 0, note, kNoDatabase), NO_VALUE);
  EXPECT_EQ(note, "\nTemperature of 20 C assumed.");

  Load(0, 25.5);
  const double expected = (25.5 + 273.15) * kR * 4e-13 / (6e-7 * 0.27);
  EXPECT_NEAR(DerivedQuantityGet(screen_, 0, 0, note, kNoDatabase), expected, expected * 1e-12);
  EXPECT_EQ(note, "\nTemperature of 25.5 C from scans.");
  // M in mass form then follows the derived value.
  c.loadConcUnits[0][0] = 1;
  EXPECT_NEAR(CellFieldScale(screen_, 0, 0, 1e-6, kNoDatabase), 1e-6 * expected, expected * 1e-18);
  // A species without s has only two quantities: no M.
  EXPECT_EQ(DerivedQuantityGet(screen_, 0, 1, note, kNoDatabase), NO_VALUE);
}

TEST_F(LoadConcValuesTest, FourKnownQuantitiesGiveNoMolarMass) {
  Use({{30, "s"}, {15, "b"}, {20, "D"}, {21, "f"}});
  ControlFileRecord& c = screen_.record();
  c.molPar[0][0] = 4e-13;
  c.molPar[1][0] = 0.27;
  c.molPar[2][0] = 6e-7;
  c.molPar[3][0] = 1.2;
  Load(0, 20.0);
  std::string note;
  EXPECT_EQ(HydroQuantityCompute(screen_, 0, 0, note, kNoDatabase), NO_VALUE);
  // With f/f0 unset the three others give M.
  c.molPar[3][0] = NO_VALUE;
  EXPECT_NE(HydroQuantityCompute(screen_, 0, 0, note, kNoDatabase), NO_VALUE);
}

TEST_F(LoadConcValuesTest, ReducedMolarMassLine) {
  Use({{4, "M"}, {5, "v"}});
  ControlFileRecord& c = screen_.record();
  c.molPar[0][1] = 50000.0;
  c.molPar[1][1] = 0.73;
  std::string text = "desc";
  ParamTipTextBuild(screen_, nullptr, 0, 1, text);
  EXPECT_EQ(text, "desc");  // no run: no conditions

  Load(0, 20.0, 40000, 1.0f);
  ParamTipTextBuild(screen_, nullptr, 0, 1, text);
  const double omega = 2.0 * kPi * 40000.0 / 60.0;
  const double sigma = omega * omega * 50000.0 * (1.0 - 0.73) / (293.15 * kR);
  char expected[64];
  std::snprintf(expected, sizeof expected, "desc   B = %.6g", sigma);
  EXPECT_EQ(text, expected);

  // At 0 rpm, or with neither a density increment nor a v-bar, no line.
  Load(0, 20.0, 0, 1.0f);
  text.clear();
  ParamTipTextBuild(screen_, nullptr, 0, 1, text);
  EXPECT_EQ(text, "");
  Load(0, 20.0, 40000, 1.0f);
  c.molPar[1][1] = NO_VALUE;
  ParamTipTextBuild(screen_, nullptr, 0, 1, text);
  EXPECT_EQ(text, "");

  // From a model table: the table's values.
  ModelParamTable table = screen_.CurrentRecordGet();
  table.defaultValue[0][1] = 50000.0;
  table.defaultValue[1][1] = 0.73;
  ParamTipTextBuild(screen_, &table, 0, 1, text);
  EXPECT_EQ(text, expected + 4);
}

}  // namespace
}  // namespace brunvel
