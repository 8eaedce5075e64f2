// The simulation information file of a small model, without reactions and
// with developer options, its removal; and the species parameter table.
#include "core/claverie/writers/xli_info_write.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/claverie/writers/simulated_job_files.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_params_table.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "tests/core/claverie/writers/sim_output_fixture.h"
#include "tests/support/dimer_model_records.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

// The tests fill the shared global records with a small dimer model, have SimInfoFileText render
// them for a given number of scans, and compare the text as a whole or line by line. SetUp must
// run first, since each test only alters a few records on top of it before rendering. XLIINFOWRITE
// is checked against that same text on disk, and SPECIESPARAMS_TABLE against the parameter rows
// that this helper writes. The helper needs the parameter table to be allocated already.
void Parameter(int32_t i, int32_t type, int32_t id, double value) {
  PARAMETERDATATYPE& p = COMMON_PARAMETERS::PARAMTABLE(i);
  p.PTYPE = type;
  p.ID = id;
  p.USERVALUE = value;
}

// A dimer model: one reaction, two species, two parameter slots of which the
// second has no values; species 2's molar mass given for two cells.
class SimInfoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can put the services back; otherwise the title callback below would
    // stay installed for tests that follow.
    saved_ = logServices();
    // The callback fills a fixed-length buffer: blanks throughout, then the 12 characters of the
    // title, with no terminating null. It needs a size of at least 12. The golden text shows the
    // title without the trailing blanks.
    logServices().programTitleForCore = [](char* buffer, int size) {
      std::memset(buffer, ' ', static_cast<size_t>(size));
      std::memcpy(buffer, "Brunvel test", 12);
    };
    testing::DimerModelRecordsSet();
    auto& model = MODELINFO::MODEL;
    model.SPECIESPARAMETERBRIEFNAME(1) = "M";
    model.SPECIESPARAMETERBRIEFNAME(2) = "s";
    KINETICS::KF(1) = 2.0;
    KINETICS::KR(1) = 4.0;
    // Agrees with the two rates above, 2.0 / 4.0 = 0.5, which the golden text prints as kf/kr = K.
    KINETICS::KEQ(1) = 0.5;
    RUNINFO::RM(1) = 6.0;
    RUNINFO::RB(1) = 7.2;
    RUNINFO::NRUNS = 1;
    RUNINFO::NWAVELENGTHS(1) = 1;
    CLAVERIEINFO::NRADII = 200;
    DATAXFERCONTROL::XF_NOUTPUTGRIDPTS = 100;
    CLAVERIEINFO::CONCCHANGE = 0.01;
    CLAVERIEINFO::CONCFRACLIMIT = 0.001;
    CLAVERIEINFO::DTCHANGE0 = 0.5;
    CLAVERIEINFO::DTCHANGE1 = 1.1;
    CLAVERIEINFO::NTIMESTEPTRIES = 10;
    CLAVERIEINFO::NOISEYSTDDEV(1) = 0.005;
    COMMON_SPECIES::COMPONENTISSPECIES(1) = 1;
    COMMON_CONCENTRATIONL::CONCLOAD(1, 1) = 0.5;
    // Wavelengths are held in tenths of a nanometre: 2800 is listed as 280.0 nm.
    RunWavelengthsSet({2800});
    SIMULATEDOUTPUT::RADIUSNOISESTDDEV(1) = 0.0;
    SIMULATEDOUTPUT::SIMFILEEXT = "RAS";
    // Cleared for each test because TearDown leaves these options alone, and one test below
    // switches two of them on.
    for (int32_t i = 1; i <= kDeveloperOptions; ++i) FITINFO::DEVELOPEROPTIONS(i) = 0;
    // The rows must exist before Parameter writes to them, so a failed allocation ends the set-up
    // here. TearDown releases the table again.
    ASSERT_EQ(PARAMETERS_ALLOCATE(3), 0);
    COMMON_PARAMETERS::NPARAMTABLE = 3;
    Parameter(1, 1, 1001, 50000.0);
    // Rows 2 and 3 both give species 2's molar mass: IDs 1002 and 2002 differ only in the leading
    // digit, the cell. The later row, 99000, is the one that the file and the species table show.
    Parameter(2, 1, 1002, 100000.0);
    Parameter(3, 1, 2002, 99000.0);
  }
  void TearDown() override {
    SCANDATA::WAVELENGTHS.deallocate();
    PARAMETERS_DEALLOCATE();
    COMMON_PARAMETERS::NPARAMTABLE = 0;
    logServices() = saved_;
  }
  LogServices saved_;
};

TEST_F(SimInfoFile, SmallModelGoldenText) {
  // The last two lines hold one parameter slot each, with a column per species. Slot 1 shows 50000
  // and 99000; slot 2, which no parameter row fills, shows -9.8765400E-35 for both species. The 40
  // passed to SimInfoFileText appears as the scan count.
  const std::string expected =
      "Brunvel test\n"
      "Simulation using control file /runs/sim.ctl\n"
      "Rxn 1: kf =  2.0000000000000000E+00  kr =  4.0000000000000000E+00  kf/kr = K =  5.0000000000000000E-01\n"
      "Meniscus  =  6.000  Base  =  7.200     Simulated 200 Output 100 radii\n"
      "dt adjustment in ClavSim: Fractional conc chg =  1.0000E-02  Fraction of total to ignore =  1.0000E-03"
      "  Initial dt adj =  5.0000E-01  Subsequent dt adj =  1.1000E+00  Max time step halvings = 10\n"
      "   40 scans  Initial concentrations (g/l):    5.0000000E-01\n"
      "Wavelength  280.0 nm   Radius noise std dev =     0.0000000E+00   Signal noise std dev =     5.0000000E-03\n"
      "Developer options: \n"
      "[No developer options]\n"
      "Model:    1   2   2   1     \"dimer\"     nRxns nSpecies parPerSpecies nComp modelName\n"
      "    5.0000000E-01    2.0000000E+00    4.0000000E+00\n"
      "    5.0000000E+04    9.9000000E+04    1 \"M\"\n"
      "   -9.8765400E-35   -9.8765400E-35    2 \"s\"\n";
  EXPECT_EQ(SimInfoFileText(40), expected);
}

// A single-wavelength run lists one wavelength, the one its scan files name,
// whatever else its spectra offered; a multi-wavelength run lists them all.
TEST_F(SimInfoFile, SingleWavelengthRunNamesTheScanFilesWavelength) {
  const struct {
    int8_t format;
    std::initializer_list<int32_t> listed;
    std::vector<std::string> lines;
  } cases[] = {{0, {1850, 1860}, {"Wavelength  185.0"}},
               {0, {}, {"Wavelength  278.0"}},
               {3, {1850, 1860}, {"Wavelength  185.0", "Wavelength  186.0"}}};
  for (const auto& c : cases) {
    RUNINFO::ISMULTIWL(1) = c.format;
    // An empty list stands for a run without a wavelength array, so the array is released instead
    // of being set. The listing then falls back to 278.0.
    if (c.listed.size() > 0)
      RunWavelengthsSet(c.listed);
    else
      SCANDATA::WAVELENGTHS.deallocate();
    RUNINFO::NWAVELENGTHS(1) = static_cast<int32_t>(c.listed.size());
    std::istringstream text(SimInfoFileText(40));
    std::vector<std::string> named;
    // The first 17 characters are the word, two blanks and a value such as 185.0, which leaves the
    // noise figures out of the comparison.
    for (std::string line; std::getline(text, line);)
      if (line.starts_with("Wavelength")) named.push_back(line.substr(0, 17));
    EXPECT_EQ(named, c.lines) << "format " << static_cast<int>(c.format);
  }
  // Neither TearDown nor SetUp's own lines reset this flag, so the last case's 3 could otherwise
  // reach a later test.
  RUNINFO::ISMULTIWL(1) = 0;
}

TEST_F(SimInfoFile, NoReactionsAndTwoDeveloperOptions) {
  KINETICS::NRXNS = 0;
  MODELINFO::MODEL.NRXNS = 0;
  // Any option that is not 0 gets its own line, headed by its number in three digits. Two options
  // therefore push the model line from index 9 in the golden text to index 10 here.
  FITINFO::DEVELOPEROPTIONS(2) = -1;
  FITINFO::DEVELOPEROPTIONS(6) = -1;
  std::istringstream text(SimInfoFileText(1));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // An assertion that stops the test, because the checks below index the lines directly, up to 11.
  // That line, which holds K, kf and kr when there is a reaction, stays empty here.
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[2], "[no rxns]");
  EXPECT_EQ(lines[7], "Developer options: ");
  EXPECT_EQ(lines[8].size(), 1000u);
  EXPECT_EQ(lines[8].substr(0, 7), "   002 ");
  EXPECT_EQ(lines[9].substr(0, 7), "   006 ");
  EXPECT_EQ(lines[10].substr(0, 15), "Model:    0   2");
  EXPECT_EQ(lines[11], "");
}

TEST_F(SimInfoFile, WrittenAndRemovedByName) {
  // The process number keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("brunvel_xliinfo_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  SIMULATEDOUTPUT::SIMOUTPUTPREFIX = dir.string();
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  SimOutputCreatedFilesClear();
  XLIINFOWRITE(0, 40);
  std::ifstream in(dir / "XLIinfo.RAS");
  std::stringstream contents;
  contents << in.rdbuf();
  EXPECT_EQ(contents.str(), SimInfoFileText(40));
  // Same name, another extension: the removal call, with 1 as its first argument, must take only
  // the file with the extension in SIMFILEEXT.
  std::ofstream(dir / "XLIinfo.IPS") << "other";
  XLIINFOWRITE(1, 40);
  EXPECT_FALSE(fs::exists(dir / "XLIinfo.RAS"));
  EXPECT_TRUE(fs::exists(dir / "XLIinfo.IPS"));
  fs::remove_all(dir);
}

TEST_F(SimInfoFile, SpeciesTableLeavesUnsetSlotsAtNoValueAndLaterRecordsWin) {
  SpeciesParamsTable table;
  SPECIESPARAMS_TABLE(table);
  EXPECT_EQ(table(1, 1), 50000.0);
  // Row 2 gave 100000 and row 3 then replaced it.
  EXPECT_EQ(table(2, 1), 99000.0);
  EXPECT_EQ(table(1, 2), NO_VALUE);
  // Species 96 lies far beyond the model's two, yet its entry still reads as no value.
  EXPECT_EQ(table(96, 1), NO_VALUE);
}

}  // namespace
}  // namespace brunvel
