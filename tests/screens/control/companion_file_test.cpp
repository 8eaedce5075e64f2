// A simulation's store: its output folder and name, the questions about many
// scan files and odd experiment values, and the prototype fitting file,
// read back through the control-file reader and naming exactly the file the
// simulation's hand-over names.
#include "screens/control/companion_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/data/records/data_transfer_control.h"
#include "files/control/control_file_reader.h"
#include "files/control/control_handover.h"
#include "tests/screens/control/store_test_setup.h"

namespace brunvel {
namespace {

using testing::StoreSetup;

class CompanionFileTest : public ::testing::Test, public StoreSetup {
 protected:
  // The file at path read into a fresh screen with this set-up's model.
  std::unique_ptr<ControlScreenModel> ReadBack(const std::string& path) {
    auto screen = std::make_unique<ControlScreenModel>(prefs_);
    screen->slots()[0] = screen_.slots()[0];
    screen->modelCount = 1;
    std::vector<std::string> warnings;
    EXPECT_TRUE(ControlFileRead(*screen, path, true, &warnings)) << path;
    return screen;
  }
};

TEST_F(CompanionFileTest, VelocitySimulationGetsAFittingFileForItsSimulatedData) {
  Simulation();
  ASSERT_EQ(Check(), 0) << LastText();
  const std::string companion = Path("data/exp/fit_FIT.abc");
  EXPECT_EQ(outcome_.companionPath, companion);
  EXPECT_EQ(CompanionFilePath(C().controlFilePath), companion);
  std::tm local{};
  localtime_r(&request_.now, &local);
  char folder[32];
  std::strftime(folder, sizeof folder, "data/exp/%m%d%y/%H%M%S", &local);
  EXPECT_EQ(C().cellFile[0].directory, Path(folder)) << "the run's own dated folder";
  EXPECT_EQ(C().cellFile[0].baseName, "simulated");

  const auto fit = ReadBack(companion);
  const ControlFileRecord& f = fit->record();
  EXPECT_EQ(f.analysisLetter, 'F');
  EXPECT_FALSE(f.simulation);
  EXPECT_EQ(f.maxIter, prefs_.maxIterations);
  ASSERT_GE(f.scansToFit[0].bitCount, 20);
  EXPECT_EQ(f.scansToFit[0].words[0], (1u << 20) - 1) << "every simulated scan";
  // The data set is the file the simulation writes, as the hand-over names it.
  const auto simulation = ReadBack(C().controlFilePath);
  EXPECT_TRUE(simulation->record().simulation);
  const handover::SimulatedCellFilePlace place =
      handover::SimulatedCellFilePlaceGet(simulation->record(), C().controlFilePath);
  EXPECT_EQ(f.cellFile[0].ScanFilePath(0), place.directory + place.fileName);
  // Named by the time the simulation's control file was stored, not by its data set's unset time stamp.
  struct stat control{};
  ASSERT_EQ(stat(C().controlFilePath.c_str(), &control), 0);
  std::tm storedAt{};
  localtime_r(&control.st_mtime, &storedAt);
  char name[64];
  std::strftime(name, sizeof name, "%Y%m%d_fit_sim%H%M%S.abr", &storedAt);
  EXPECT_EQ(place.fileName, name);

  // The stored copy keeps the simulation.
  const ControlFileRecord& stored = screen_.StoredCopy().record();
  EXPECT_TRUE(stored.simulation);
  EXPECT_EQ(stored.maxIter, C().maxIter);
  EXPECT_EQ(stored.cellFile[0].baseName, "simulated");
}

TEST_F(CompanionFileTest, EquilibriumSimulationFitsAFreeYOffset) {
  Simulation(true);
  ASSERT_EQ(Check(), 0) << LastText();
  const auto fit = ReadBack(Path("data/exp/fit_FIT.abc"));
  const ControlFileRecord& f = fit->record();
  EXPECT_EQ(f.analysisLetter, 'E');
  EXPECT_EQ(f.yOffset[0], 0.0);
  EXPECT_FALSE(f.yOffsetHeld[0]);
  EXPECT_EQ(f.yOffsetLo[0], -100.0);
  EXPECT_EQ(f.yOffsetHi[0], 100.0);
  EXPECT_EQ(screen_.StoredCopy().record().yOffset[0], 0.02) << "put back in the stored copy";
}

TEST_F(CompanionFileTest, StoreOnlyOrNoWishWritesNoCompanion) {
  Simulation();
  C().exitAction = 0;
  ASSERT_EQ(Check(true), 0) << LastText();
  EXPECT_TRUE(std::filesystem::exists(C().controlFilePath));
  EXPECT_FALSE(std::filesystem::exists(Path("data/exp/fit_FIT.abc")));
  EXPECT_TRUE(outcome_.companionPath.empty());
  C().simulationWritesControl = false;
  ASSERT_EQ(Check(), 0) << LastText();
  EXPECT_FALSE(std::filesystem::exists(Path("data/exp/fit_FIT.abc")));
}

// A file of the user's at the companion's name is written over only after
// "Overwrite"; the companion the store wrote is rewritten at the next store
// without a question, until someone changes it.
TEST_F(CompanionFileTest, AFileOfTheUsersAtTheCompanionsNameIsReplacedOnlyAfterOverwrite) {
  Simulation();
  const std::string companion = Path("data/exp/fit_FIT.abc");
  const auto put = [&companion](const char* text) { std::ofstream(companion, std::ios::trunc) << text; };
  const auto read = [&companion] {
    std::ifstream in(companion);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  put("the user's own\n");
  answerer_.nextChoiceAnswer({.button = 1});  // Go back
  EXPECT_EQ(Check(), kStoreWriteFailed);
  EXPECT_EQ(read(), "the user's own\n");
  EXPECT_TRUE(outcome_.companionPath.empty());
  answerer_.nextChoiceAnswer({.button = 0});  // Overwrite
  ASSERT_EQ(Check(), 0) << LastText();
  EXPECT_NE(read(), "the user's own\n");
  ASSERT_EQ(answerer_.choices().size(), 2u);
  EXPECT_NE(answerer_.choices()[0].texts[0].find(companion), std::string::npos) << answerer_.choices()[0].texts[0];
  ASSERT_EQ(Check(), 0) << LastText();
  EXPECT_EQ(answerer_.choices().size(), 2u) << "its own companion is rewritten without a question";
  put("changed by the user\n");
  answerer_.nextChoiceAnswer({.button = 1});
  EXPECT_EQ(Check(), kStoreWriteFailed);
  EXPECT_EQ(answerer_.choices().size(), 3u) << "a companion changed since is the user's";
  EXPECT_EQ(read(), "changed by the user\n");
}

TEST_F(CompanionFileTest, OddExperimentValuesAreProposedWithYesNoAndCancel) {
  Simulation();
  C().simSettings.density = 0.05;
  C().simSettings.pH = 20;
  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  EXPECT_EQ(Check(), 66);
  EXPECT_EQ(LastText(),
            "Some parameters in experiment information look wrong.\n\nParameter\t\tNow\t\tProposed change\n"
            "density\t\t        0.05\t     0.99823\npH\t\t          20\t           7\n\nShould Brunvel make these "
            "changes?");
  EXPECT_EQ(C().simSettings.density, 0.05);
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(C().simSettings.density, 0.05);
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(C().simSettings.density, 0.99823);
  EXPECT_EQ(C().simSettings.pH, 7);
}

TEST_F(CompanionFileTest, SimulatedScansAreLimitedAndAnExistingOutputIsNumbered) {
  Simulation();
  C().simSettings.totalScans = 9802;
  EXPECT_EQ(Check(), 35);
  EXPECT_EQ(LastText(), "A maximum of 9801 scans can be simulated (you requested 9802)");
  C().simSettings.totalScans = 20;
  C().simulationAbrPath = Path("data/exp/out.abr");
  std::ofstream(C().simulationAbrPath) << "x";
  prefs_.simulationAbrExists = 0;
  answerer_.nextChoiceAnswer({2, -1, -1});  // "Go back"
  EXPECT_EQ(Check(), 71);
  ASSERT_EQ(answerer_.choices().size(), 1u);
  EXPECT_EQ(answerer_.choices()[0].texts[2], "\n\"Number\" will keep the existing file; the new filename will be\n   " +
                                                 Path("data/exp/out_001.abr"));
  answerer_.nextChoiceAnswer({1, -1, -1});  // "Number"
  EXPECT_EQ(Check(), 0) << LastText();
  EXPECT_EQ(C().simulationAbrPath, Path("data/exp/out_001.abr"));
  EXPECT_TRUE(outcome_.outputNameNumbered);

  // A name without folder or extension is the same file, placed as the
  // simulation places it: the question is asked too.
  C().simulationAbrPath = "out";
  answerer_.nextChoiceAnswer({2, -1, -1});  // "Go back"
  EXPECT_EQ(Check(), 71);
  EXPECT_EQ(answerer_.choices().size(), 3u);
}

// A speed past the six digits of a scan file's speed field is refused at the
// store, naming the box and its range; the fastest it holds is stored.
TEST_F(CompanionFileTest, ASimulatedSpeedNoScanFileHoldsIsRefusedAtTheStore) {
  Simulation();
  for (const double speed : {1.0e9, 1000000.0}) {
    C().simSettings.speed = speed;
    EXPECT_EQ(Check(), 38) << speed;
    EXPECT_EQ(LastText().rfind("Simulated speed (the box \"Speed, rpm\") must be in the range 1 - 999999 rpm", 0), 0u)
        << LastText();
  }
  C().simSettings.speed = 999999.0;
  EXPECT_EQ(Check(), 0) << LastText();
}

// The description typed on the simulation page is the control file's
// "description": stored, read back, and handed to the simulation, whose
// scan files carry it as their first line.
TEST_F(CompanionFileTest, TheSimulationsDescriptionIsStoredReadBackAndHandedOver) {
  Simulation();
  C().runDescription[0] = "SimEq";
  ASSERT_EQ(Check(), 0) << LastText();
  const auto simulation = ReadBack(C().controlFilePath);
  EXPECT_EQ(simulation->record().runDescription[0], "SimEq");
  const HandOverStatus status = ControlDataHandOver(*simulation, ControlHandOverContext{});
  ASSERT_EQ(status.code, 0) << status.message;
  EXPECT_EQ(std::string(DATAXFERCONTROL::XF_DESCRIPTION.view()).substr(0, 6), "SimEq ");
}

TEST_F(CompanionFileTest, ManyMultiWavelengthScanFilesAsk) {
  Simulation();
  C().simulationWritesControl = false;
  C().simulationWritesScans = true;
  C().simSettings.multiWavelength = true;
  C().extCoeffPath[0][0] = "/spectra/a.txt", C().extCoeffPath[1][0] = "/spectra/b.txt";
  C().wavelengthsToFit[0] = testing::Bits(3, 3);
  struct Case {
    int format, scans;
    bool asks;
    const char* counts;
  };
  const Case cases[] = {{4, 500, false, ""},
                        {4, 501, true, "1,002 scan files (3 wavelengths x 501 scans x 2 (sample + reference))"},
                        {3, 333, false, ""},
                        {3, 334, true, "1,002 scan files (3 wavelengths x 334 scans)"}};
  for (const Case& k : cases) {
    C().simSettings.mwlScanFormat = static_cast<uint8_t>(k.format);
    C().simSettings.totalScans = k.scans;
    C().wavelengthsToFit[0] = testing::Bits(3, 3);  // a store of a run without wavelengths keeps one
    const size_t before = answerer_.messages().size();
    if (k.asks) answerer_.nextMessageAnswer(PromptAnswer::No);
    EXPECT_EQ(Check(), k.asks ? 70 : 0) << k.format << " " << k.scans << ": " << LastText();
    if (k.asks) {
      EXPECT_NE(LastText().find(k.counts), std::string::npos) << LastText();
    } else {
      EXPECT_EQ(answerer_.messages().size(), before);
    }
  }
  C().simSettings.mwlScanFormat = 2;
  EXPECT_EQ(Check(), 73);
  EXPECT_EQ(LastText(), "The only multi-wavelength scan file formats available at present are 4 (Varnholt v1.2) and "
                        "3 (Beckman-Optima)");
}

}  // namespace
}  // namespace brunvel
