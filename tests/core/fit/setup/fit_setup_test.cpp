// The fit set-up from a handed-over control file: the records, the parameter
// table against an independent sort, the log switches, both logs' heads and
// loading-concentration tables, the closing lines, the numbered copy of the
// control file, and the statuses of a failed hand-over and of incorrect
// model components.
#include "core/fit/setup/fit_setup.h"
#include "core/fit/setup/fit_parameter_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>

#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_screen_style.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/run_data_services.h"
#include "core/data/services/unit_table.h"
#include "core/fit/setup/fit_log.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "tests/core/fit/velocity_fit_handover.h"
#include "tests/support/file_text.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;
using brunvel::testing::TextLines;

namespace brunvel {
namespace {

using namespace DATAXFERCONTROL;

using testing::VelocityFitHandOver;

class FitSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = dir_ / "fit.abc";
    std::ofstream(control_, std::ios::binary) << "Brunvel control file   \r\nline two \t \r\n\r\n";
    OUTPUTNAMES_SET(control_.string());
    OUTPUTHEADER(control_.string(), "Control");
    FITINFO::KINETICCALCULATOR = 0;
    FITINFO::EQUILCALCULATOR = 0;
    FITINFO::SIMULATION = 0;
    runDataServices().controlFileReadCore = [this](const std::string& path, bool kinetic, std::string& message) {
      readPath_ = path;
      readKinetic_ = kinetic;
      VelocityFitHandOver();
      if (tweak_) tweak_();
      message = handOverMessage_;
      return handOverStatus_;
    };
  }
  void TearDown() override {
    UNITTABLE::UNIT_CLOSE(kTextLogUnit);
    UNITTABLE::UNIT_CLOSE(kXmlLogUnit);
    ALLOCFAILURE_CLEAR();
  }

  int32_t Run() {
    int32_t status = -1;
    std::string message;
    FITLOGWRITE(control_.string(), status, message);
    UNITTABLE::UNIT_CLOSE(kTextLogUnit);
    UNITTABLE::UNIT_CLOSE(kXmlLogUnit);
    return status;
  }

  std::filesystem::path Output(std::string_view suffix) const { return dir_ / ("fit" + std::string(suffix)); }

  testing::TempDir dir_;
  testing::ScopedTable<RunDataServices> services_{runDataServices()};
  std::filesystem::path control_;
  std::function<void()> tweak_;
  int32_t handOverStatus_ = 0;
  std::string handOverMessage_;
  std::string readPath_;
  bool readKinetic_ = true;
};

TEST_F(FitSetupTest, VelocityFitBuildsTheRecordsAndTheSortedTable) {
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(readPath_, control_.string());
  EXPECT_FALSE(readKinetic_);
  EXPECT_EQ(RUNINFO::NRUNS.load(), 2);
  EXPECT_EQ(FITINFO::NFITS, 5);
  EXPECT_EQ(FITINFO::MONTECARLOSTDDEV, 0.0);
  EXPECT_EQ(FITINFO::FITMETHODNAME.trimmed(), "Levenberg-Marquardt");
  EXPECT_EQ(FITINFO::FITTYPENAME.trimmed(), "Chi2");
  EXPECT_DOUBLE_EQ(KINETICS::KEQ(1), 5.0);  // kf / kr when Keq is not given
  EXPECT_EQ(KINETICS::NOKINETICS, 0);
  EXPECT_EQ(COMMON_SPECIES::COMPONENTOFSPECIES(2), 2);
  EXPECT_EQ(RUNINFO::CELLDATAFILEPATH(2).trimmed(), "/data/cell2.abr");
  EXPECT_EQ(MODELINFO::MODEL.EQINFO.CON(12, 96).NUMERATOR, 99);
  EXPECT_EQ(FITINFO::GNLOG, 1);
  EXPECT_EQ(FITINFO::XMLLOG, 1);
  EXPECT_EQ(FITINFO::SHOWSYMBOLS, 0);

  // Fitted first, then held, each by type and identifier (worked out by hand).
  using Key = std::tuple<bool, int, int>;  // held, type, identifier
  const std::vector<Key> expected = {{false, 7, 1001}, {false, 7, 1002},  {false, 7, 2001}, {false, 7, 2002},
                                     {false, 10, 1},   {false, 16, 1001}, {false, 30, 1},   {false, 30, 3},
                                     {true, 4, 1},     {true, 4, 2},      {true, 4, 3},     {true, 11, 1},
                                     {true, 16, 2001}, {true, 17, 1001},  {true, 17, 2001}, {true, 30, 2}};
  std::vector<Key> table;
  for (int i = 1; i <= COMMON_PARAMETERS::NPARAMTABLE; ++i) {
    const PARAMETERDATATYPE& r = COMMON_PARAMETERS::PARAMTABLE(i);
    table.emplace_back(r.FIT == 0, r.PTYPE, r.ID);
  }
  EXPECT_EQ(table, expected);
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
  EXPECT_EQ(COMMON_PARAMETERS::NPARAMS, 8);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE.size(), 16 + 4 * 2);

  // Scale, default limits, names, log flags and F-statistics of single records.
  const PARAMETERDATATYPE& s3 = COMMON_PARAMETERS::PARAMTABLE(8);
  EXPECT_DOUBLE_EQ(s3.VALUE, 6e-13);
  EXPECT_DOUBLE_EQ(s3.PARAMLIMITHI, 20e-13);
  EXPECT_EQ(s3.PARAMLIMITLO, 0.0);
  EXPECT_EQ(s3.BRIEFNAME.trimmed(), "s");
  const PARAMETERDATATYPE& load = COMMON_PARAMETERS::PARAMTABLE(1);
  EXPECT_EQ(load.PARAMLIMITLO, 1e-20);
  EXPECT_EQ(load.PARAMLIMITHI, 200.0);
  EXPECT_FLOAT_EQ(load.FPROB, 0.95f);
  EXPECT_FLOAT_EQ(load.FPRECISION, 0.001f);
  EXPECT_EQ(load.FINITIALGUESS.ABSOLUTE, 1);
  EXPECT_EQ(load.FINITIALGUESS.VALUE, 0.2);
  EXPECT_EQ(FITINFO::FSTATISTICSWANTED, 0);  // only an F-statistics fit wants them
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(2).USELOG, 1);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(2).CALCTYPE, 3);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(6).BRIEFNAME.trimmed(), "Men");
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(6).SYMBOL.trimmed(), "m");
  EXPECT_EQ(COMMON_PARAMETERS::PARAMINDEX(16, 1, 1), 6);
}

TEST_F(FitSetupTest, LogsAndTheNumberedCopy) {
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(FileText(Output("_001.abc")), FileText(control_));

  const std::vector<std::string> text = TextLines(FileText(Output("_Log001.txt")));
  ASSERT_EQ(text.size(), 10u);
  EXPECT_EQ(text[0], OUTPUTHEADERDATA::OUTPUTHEADERLINES(1).trimmed());
  EXPECT_EQ(text[1], OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).trimmed());
  EXPECT_EQ(text[2].substr(0, 45), "Run  Comp  Spec  Fit   Calc  LogTr Units Init");
  EXPECT_EQ(text[2].substr(89), "F-stat conf lev");
  EXPECT_EQ(text[3], std::string("  1") + "     1" + "     1" + "  " + "T" + "   " + "input " + "  " + "F" + "   " +
                         "g/L   " + " 1.500000000E+00" + "-9.876540000E-35" + "-9.876540000E-35" + " 9.500000000E-01");
  EXPECT_EQ(text[4].substr(0, 39),
            std::string("  1") + "     2" + "     2" + "  " + "T" + "   " + "ratio " + "  " + "T" + "   " + "g/L   ");
  EXPECT_EQ(text[5].substr(0, 3), "  2");
  EXPECT_EQ(text[7].find(" Number of runs to be combined for global fit ="), 0u);
  EXPECT_EQ(text[7].back(), '2');
  EXPECT_EQ(text[8].back(), '0');  // 500 grid points
  EXPECT_NE(text[9].find("Initial time interval ="), std::string::npos);

  const std::vector<std::string> xml = TextLines(FileText(Output("_Log001.xml")));
  ASSERT_EQ(xml.size(), 14u);
  for (const std::string& line : xml) EXPECT_EQ(line.size(), 1000u);
  const auto trimmed = [](const std::string& line) { return line.substr(0, line.find_last_not_of(' ') + 1); };
  EXPECT_EQ(trimmed(xml[0]), "<GeneralLog>");
  EXPECT_NE(xml[4].find("type=\"Control\""), std::string::npos);
  EXPECT_NE(xml[5].find("<Compiler version=\"" + std::to_string(__GNUC__) + "\""), std::string::npos);
  EXPECT_NE(xml[5].find("Win64=\"1\""), std::string::npos);
  EXPECT_NE(xml[7].find("<FitSummary>"), std::string::npos);
  const std::vector<std::pair<int, int>> order = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  for (size_t k = 0; k < order.size(); ++k) {
    const std::string& row = xml[8 + k];
    EXPECT_NE(row.find("<RunInfo runNum=\"" + std::to_string(order[k].first) + "\" iComp=\"" +
                       std::to_string(order[k].second) + "\""),
              std::string::npos)
        << row;
  }
  EXPECT_NE(xml[8].find("Calc=\"input\""), std::string::npos) << xml[8];
  EXPECT_NE(xml[12].find("</FitSummary>"), std::string::npos);
  EXPECT_NE(xml[13].find("<FEParams nRadii=\"500\""), std::string::npos) << xml[13];
}

TEST_F(FitSetupTest, LogSwitchBitsChooseTheLogs) {
  const struct {
    int32_t bits;
    bool text, xml, symbols;
  } cases[] = {{17, true, true, false},
               {16, false, true, false},
               {1, true, false, false},
               {9, true, false, true},
               {0, false, false, false}};
  for (const auto& k : cases) {
    std::filesystem::remove(Output("_Log001.txt"));
    std::filesystem::remove(Output("_Log001.xml"));
    tweak_ = [&k] { XF_OPARLOGS.PRODUCE2 = k.bits; };
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(std::filesystem::exists(Output("_Log001.txt")), k.text) << k.bits;
    EXPECT_EQ(std::filesystem::exists(Output("_Log001.xml")), k.xml) << k.bits;
    EXPECT_EQ(FITINFO::SHOWSYMBOLS != 0, k.symbols) << k.bits;
    EXPECT_EQ(FITINFO::SXLOG, 0);
  }
}

TEST_F(FitSetupTest, ASimulationFitsNothing) {
  tweak_ = [] {
    FITINFO::SIMULATION = 1;
    XF_MENISCUSSIM = 6.1;
    XF_BASESIM = NO_VALUE;
  };
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(COMMON_PARAMETERS::NPARAMS, 0);
  EXPECT_EQ(FITINFO::TOTAL_ITERATIONS, 0);
  for (int i = 1; i <= COMMON_PARAMETERS::NPARAMTABLE; ++i) EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(i).FIT, 0);
  const int32_t men = COMMON_PARAMETERS::PARAMINDEX(16, 1, 1);
  ASSERT_NE(men, 0);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(men).PARAMLIMITLO, 6.1);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(men).PARAMLIMITHI, 6.1);
  const int32_t bas = COMMON_PARAMETERS::PARAMINDEX(17, 1, 1);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(bas).PARAMLIMITLO, 6.0);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(bas).PARAMLIMITHI, 8.0);
  FITINFO::SIMULATION = 0;
}

TEST_F(FitSetupTest, TheControlFilesDisplayBlockReachesTheMainWindow) {
  testing::ScopedTable<ProgressServices> progress{progressServices()};
  std::vector<FitScreenStyleRecord> shown;
  progressServices().fitScreenStyleSet = [&](const FitScreenStyleRecord& style) { shown.push_back(style); };
  FitScreenStyleCore = FitScreenStyleRecord{};
  FitScreenStyleCore.cellNumPos = 3;  // not in the control file: the preference's value stays
  tweak_ = [] {
    FITINFO::PLOTSETTINGSTYPE& p = FITINFO::XF_PLOTSETTINGS;
    p.MAXRUNSTOPLOT = 40;
    p.GRIDTYPEX = 2;
    for (int i = 1; i <= 7; ++i) p.PLOTCOLORS(i) = 0x10 * i;
    for (int i = 1; i <= 6; ++i) p.LABELCOLORS(i) = 0x100 * i;
    for (int i = 1; i <= 4; ++i) p.POINTSIZE(i) = i;
    p.CALCCURVEWIDTH(2) = 3;
    p.PARAMFMT = "%12.5E";
  };
  ASSERT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  const FitScreenStyleRecord& s = shown[0];
  EXPECT_EQ(s.maxRunsToPlot, 12);
  EXPECT_EQ(s.gridTypeX, 2);
  EXPECT_EQ(s.obsColor, 0x10);
  EXPECT_EQ(s.ticksColor, 0x70);
  EXPECT_EQ(s.descrColor, 0x100);
  EXPECT_EQ(s.fitStatBkgndColor, 0x600);
  EXPECT_EQ(s.fitResidPrintPointSize, 4);
  EXPECT_EQ(s.calc1Width, 3);
  EXPECT_STREQ(s.paramFmt, "%12.5E");
  EXPECT_EQ(s.cellNumPos, 3);
  FitScreenStyleCore = FitScreenStyleRecord{};
  FITINFO::XF_PLOTSETTINGS = FITINFO::PLOTSETTINGSTYPE{};
}

TEST_F(FitSetupTest, FailedHandOverReturnsItsStatusAndWritesNothing) {
  handOverStatus_ = 3;
  handOverMessage_ = "The equations do not fit.";
  int32_t status = 0;
  std::string message;
  FITLOGWRITE(control_.string(), status, message);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(message, "The equations do not fit.");
  EXPECT_FALSE(std::filesystem::exists(Output("_Log001.txt")));
  EXPECT_FALSE(std::filesystem::exists(Output("_001.abc")));

  runDataServices().controlFileReadCore = nullptr;
  FITLOGWRITE(control_.string(), status, message);
  EXPECT_EQ(status, 4);  // nothing installed reads the file
}

TEST_F(FitSetupTest, IncorrectComponentsEndTheSetUpWithTwentyPlusTheirCount) {
  tweak_ = [] { XF_COMPONENTISSPECIES(2) = 0; };
  EXPECT_EQ(Run(), 21);
  const std::vector<std::string> text = TextLines(FileText(Output("_Log001.txt")));
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back().size(), 1024u);
  EXPECT_EQ(text.back().substr(0, 66), "*** Terminating fitting because 1 model component(s) are incorrect");
}

TEST_F(FitSetupTest, CalculatorRunsAndTheFitCount) {
  FITINFO::EQUILCALCULATOR = 1;
  ASSERT_EQ(Run(), 0);
  std::vector<std::string> text = TextLines(FileText(Output("_Log001.txt")));
  EXPECT_EQ(text.size(), 7u);  // heads and table, no closing lines
  EXPECT_EQ(COMMON_CONCENTRATIONL::CALCINITCONC(1, 1), 0.0);
  FITINFO::EQUILCALCULATOR = 0;

  FITINFO::KINETICCALCULATOR = 1;
  tweak_ = [] {
    XF_RUNS = 0;
    XF_INITCONC(2) = 0.25;
    // As a Levenberg-Marquardt chi-squared fit earlier in the session left them.
    XF_FITMETHOD = 2;
    XF_IFIT = 4;
  };
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(readKinetic_);
  EXPECT_EQ(FITINFO::FITMETHOD, 0);
  EXPECT_EQ(FITINFO::FITTYPE, 0);
  text = TextLines(FileText(Output("_Log001.txt")));
  ASSERT_EQ(text.size(), 5u);  // heads and closing lines only
  EXPECT_NE(text[2].find("Number of runs"), std::string::npos);
  EXPECT_EQ(COMMON_CONCENTRATIONL::CALCINITCONC(2, 1), 0.25);
  for (int i = 1; i <= COMMON_PARAMETERS::NPARAMTABLE; ++i) {
    const int32_t type = COMMON_PARAMETERS::PARAMTABLE(i).PTYPE;
    EXPECT_TRUE(type == 4 || type == 10 || type == 11) << type;  // only molar masses of the molecular parameters
  }
  FITINFO::KINETICCALCULATOR = 0;

  tweak_ = [] { XF_ERRESTMETHOD = 3; };
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(FITINFO::NFITS, 1);
}

TEST_F(FitSetupTest, RecordsBeyondTheTableAreRefusedAsAllocationFailures) {
  ASSERT_EQ(Run(), 0);
  const int32_t beyond = static_cast<int32_t>(COMMON_PARAMETERS::PARAMTABLE.size()) + 1;
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
  PARAMETERADD_INDEXED(beyond, 7, 1001, 1, 0, 1.0, 0.0, 1.0, 0.0);
  EXPECT_EQ(ALLOCFAILURE_ANY(), 1);
}

TEST(FitSetupHelpersTest, FStatisticsSettingsByTypeGroup) {
  XF_FSTATERRINCONF = 0.01;
  for (int i = 1; i <= 20; ++i) XF_FINITIALGUESS(i) = FINITIALGUESSTYPE{0, {}, 0.001 * i};
  FITINFO::FITREPEAT = 3;
  const struct {
    int32_t type;
    double increment;
  } cases[] = {{11, 0.007}, {12, 0.007}, {17, 0.009}, {1, 0.016}, {30, 0.002}, {81, 0.012}, {5, 0.01}, {42, 0.01}};
  for (const auto& k : cases) {
    PARAMETERDATATYPE r{};
    FITINFO::FSTATISTICSWANTED = 0;
    FSTATSETTINGS_SET(k.type, 0.95, r);
    EXPECT_DOUBLE_EQ(r.FINITIALGUESS.VALUE, k.increment) << k.type;
    EXPECT_EQ(FITINFO::FSTATISTICSWANTED, 1);
  }
  PARAMETERDATATYPE held{};
  held.FPROB = 0.5f;
  held.FPRECISION = 1.0f;
  FSTATSETTINGS_SET(4, 0.0, held);
  EXPECT_EQ(held.FPROB, 0.5f);  // unchanged
  EXPECT_EQ(held.FPRECISION, 0.0f);
  EXPECT_EQ(held.FINITIALGUESS.VALUE, 0.0);
  FITINFO::FITREPEAT = 0;
}

TEST(FitSetupHelpersTest, CalculationAndUnitsTexts) {
  const std::pair<int32_t, const char*> calc[] = {{0, "input "},  {1, "sum   "},   {2, "wtAvg "}, {3, "ratio "},
                                                  {10, "Cpy1  "}, {105, "Cpy96 "}, {9, "???   "}, {106, "???   "}};
  for (const auto& [code, text] : calc) EXPECT_EQ(CALCTYPE_TEXT(code), text) << code;
  const std::pair<int32_t, const char*> units[] = {{0, "g/L"}, {1, "mol/L"}, {2, "scanUn"}, {99, "unk"}, {3, "???"}};
  for (const auto& [code, text] : units) EXPECT_EQ(CONCUNITSTEXT(code).trimmed(), text) << code;
}

}  // namespace
}  // namespace brunvel
