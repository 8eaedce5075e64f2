// The report block, directories, log table and XML elements of the runs of a fit.
#include "core/fit/run_data_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/text/xml_element_writer.h"
#include "core/output/report_texts.h"

namespace FITDATA {
namespace {

using Lines = std::vector<std::string>;

class RunDataReport : public ::testing::Test {
 protected:
  void SetUp() override {
    REPORTTEXTS::OUTPUTDIRS.clear();
    REPORTTEXTS::OUTPUTDIRNEXT = 1;
    DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;  // plain text
    DATAXFERCONTROL::XF_DATATYPE = 'R';
    FITINFO::EQUILIBRIUMFIT = 1;
    RUNINFO::CELLDATAFILEPATH(1) = "/data/exp1/run1.abr";
    RUNINFO::RUNDESCRIPTION(1) = "BSA in C:\\buffer";
    RUNINFO::RM(1) = 5.9;
    RUNINFO::RB(1) = 7.2;
    RUNINFO::WAVELENGTHNM(1) = 280.0;
    RUNINFO::TAVG(1) = 293.15;
    RUNINFO::cellWeight(1) = {};
    RUNINFO::cellWeight(1).stdDev = 0.01;
    for (int32_t s = 1; s <= 10; ++s) brunvel::ScanToFitSet(s, 1, true);
    // Two components, the second loaded as a ratio to the first.
    COMMON_SPECIES::NCOMPONENTS = 2;
    COMMON_SPECIES::COMPONENTISSPECIES(1) = 1;
    COMMON_SPECIES::COMPONENTISSPECIES(2) = 2;
    MODELINFO::MODEL.SPECIESNAME(1) = "A";
    MODELINFO::MODEL.SPECIESNAME(2) = "B";
    ASSERT_EQ(PARAMETERS_ALLOCATE(2), 0);
    COMMON_PARAMETERS::NPARAMTABLE = 2;
    Record(1, 1.5, 1, 0, 0);
    Record(2, 0.25, 1, 3, 1);
    COMMON_PARAMETERS::PARAMINDEX(7, 1, 1) = 1;
    COMMON_PARAMETERS::PARAMINDEX(7, 1, 2) = 2;
  }
  void TearDown() override {
    PARAMETERS_DEALLOCATE();
    COMMON_PARAMETERS::PARAMINDEX(7, 1, 1) = 0;
    COMMON_PARAMETERS::PARAMINDEX(7, 1, 2) = 0;
    COMMON_SPECIES::NCOMPONENTS = 0;
    MODELINFO::MODEL.SPECIESNAME(1).clear();
    MODELINFO::MODEL.SPECIESNAME(2).clear();
    DATAXFERCONTROL::XF_SCANSTOFIT.fill(0);
    FITINFO::EQUILIBRIUMFIT = 0;
    REPORTTEXTS::OUTPUTDIRS.clear();
  }
  static void Record(int32_t i, double value, int32_t units, int32_t calc, int32_t fit) {
    PARAMETERDATATYPE& r = COMMON_PARAMETERS::PARAMTABLE(i);
    r.PTYPE = 7;
    r.ID = 1000 + i;
    r.USERVALUE = value;
    r.VALUE = value;
    r.CONCUNITS = units;
    r.CALCTYPE = calc;
    r.FIT = fit;
  }
  static std::string Texts(std::initializer_list<std::string_view> texts) {
    std::string all;
    for (const std::string_view text : texts) (all += text) += '\0';
    return all + '\0';
  }
};

TEST_F(RunDataReport, RunBlockOfAnEquilibriumRun) {
  const std::vector<std::string> blanks = {"/data/exp1/blank.abr"};
  const std::string texts = Texts({"Rotor: An-50 Ti", "Operator: J. Doe"});
  RunReadFacts facts;
  facts.firstScanNumber = 1;
  facts.lastScanNumber = 10;
  facts.firstSpeed = 50000;
  facts.rangeLow = 6.0f;
  facts.rangeHigh = 7.0f;
  facts.blankPaths = &blanks;
  facts.experimentTexts = texts;
  const Lines expected = {
      "    1\\T[1]\\\\run1\\T[not available]\\TBSA in C:\\\\buffer\\T5.9000\\T7.2000\\T6.0000-7.0000",
      "\\T[1]\\\\blank.abr\\TBlank 1",
      "\\TSpeed = 50000 RPM     Optics = absorbance; wavelength = 280.0 nm     Temperature  =  20.00 deg C",
      "Scans 1 - 10 are being fit",
      "\\TWeight for this run was 1e4 for all points",
      "\\TLoad concentrations:\\TA\\T1.5 mol/L (constant)",
      "\\T\\TB / A\\T2.5e-1 mol/L ratio (initial guess)",
      "",
      "\\iRotor:\\n An-50 Ti   \\iOperator:\\n J. Doe",
      "",
  };
  EXPECT_EQ(DataRunReportLines(1, facts), expected);
  EXPECT_EQ(DirectoriesReportLines(), (Lines{"\\bDirectories", "[1] /data/exp1/"}));
}

TEST_F(RunDataReport, SourceScanFilesAndSharedDirectories) {
  FITINFO::EQUILIBRIUMFIT = 0;
  RUNINFO::cellWeight(1).useError = 1;
  RUNINFO::CELLDATAFILEPATH(2) = "C:\\data\\exp1\\run2.abr";
  RUNINFO::CELLDATAFILEPATH(1) = "C:\\data\\exp1\\run1.abr";
  RunReadFacts facts;
  facts.sourcePath = "C:\\data\\scans\\00001.RA1";
  facts.firstScanNumber = 1;
  facts.lastScanNumber = 25;
  facts.rangeLow = 6.0f;
  facts.rangeHigh = 7.0f;
  const Lines lines = DataRunReportLines(1, facts);
  EXPECT_EQ(lines[0],
            "    1\\T[1]\\\\run1\\T[2]\\\\00001-00025.RA1\\TBSA in C:\\\\buffer\\T 5.9000\\T 7.2000\\T 6.0000- 7.0000");
  EXPECT_EQ(lines[3], "\\TExperimental weighting was used");
  DataRunReportLines(2, facts);
  EXPECT_EQ(DirectoriesReportLines(),
            (Lines{"\\bDirectories", "[1] C:\\\\data\\\\exp1\\\\", "[2] C:\\\\data\\\\scans\\\\"}));
}

TEST_F(RunDataReport, ScansAreNamedByTheirNumbers) {
  struct Case {
    std::vector<int32_t> places;   // selected, from the file's first scan (0)
    std::vector<int32_t> numbers;  // the numbers of the scans read
    const char* line;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "Scans 1-10 are being fit"},
      {{2, 4}, {3, 5}, "Scans 3, 5 are being fit"},
      // One wavelength of a multi-wavelength set: numbers do not follow places.
      {{11, 20, 29}, {34, 61, 88}, "Scans 34, 61, 88 are being fit"},
      {{0, 1, 2}, {40, 41, 42}, "Scans 40-42 are being fit"},
  };
  for (const Case& k : cases) {
    DATAXFERCONTROL::XF_SCANSTOFIT.fill(0);
    for (int32_t place : k.places) brunvel::ScanToFitSet(place + 1, 1, true);
    RunReadFacts facts;
    facts.firstScanNumber = 1;
    facts.lastScanNumber = 30;
    facts.scanNumbers = k.numbers;
    const Lines lines = DataRunReportLines(1, facts);
    EXPECT_NE(std::find(lines.begin(), lines.end(), k.line), lines.end()) << k.line << " / " << lines[2];
  }
}

TEST(ExperimentInformationLines, WrapsAt120AndSaysWhenThereIsNone) {
  // Texts of 30 characters (34 with their markup) go three to a line.
  const std::string text30 = "Label01234: value 67890abcdefg";
  ASSERT_EQ(text30.size(), 30u);
  std::string texts;
  for (int i = 0; i < 4; ++i) (texts += text30) += '\0';
  texts += '\0';
  const std::string marked = "\\iLabel01234:\\n value 67890abcdefg";
  EXPECT_EQ(ExperimentInformationLines(texts),
            (Lines{marked + "   " + marked + "   " + marked, marked, ""}));
  EXPECT_EQ(ExperimentInformationLines(std::string(2, '\0')),
            (Lines{"\\iNo experimental conditions stored in the run file; use the preprocessor \"Experiment "
                   "information\" button to add them\\n",
                   ""}));
}

TEST_F(RunDataReport, SimulatedRunLines) {
  RUNINFO::RM(1) = 5.9;
  RUNINFO::RB(1) = 7.2;
  CLAVERIEINFO::NOISEYSTDDEV(1) = NO_VALUE;
  EXPECT_EQ(SimulatedRunReportLines(1, 'P', 40000),
            (Lines{"\\TSpeed = 40000 RPM     Optics = interference     Temperature = 20.00 deg C",
                   "\\TMeniscus = 5.9 cm   Base = 7.2 cm   Std dev of noise to be added = [none]", " "}));
}

TEST_F(RunDataReport, ParameterTableOfTheLog) {
  COMMON_PARAMETERS::PARAMTABLE(1).BRIEFNAME = "Lc";
  COMMON_PARAMETERS::PARAMTABLE(1).SYMBOL = "L";
  const std::string text = ParameterTableLogText();
  EXPECT_EQ(text.substr(0, text.find('\n', 1)),
            "\n  iParam   Brief    Symbol   pType      ID     fit   Units          User value               Value");
  // Fixed-length texts keep their trailing blanks, as a Fortran A edit writes them.
  EXPECT_NE(text.find("\n       1  Lc      L         loadC     1001       F  mol/L   0.150000000000E+01  "
                      "0.150000000000E+01\n"),
            std::string::npos);
}

TEST_F(RunDataReport, XmlElementsOfARunAndOfTheParameterTable) {
  XMLWRITER::XMLDEPTH = 0;  // a log of its own, not nested in one an earlier test left open
  RUNINFO::OMSQT(1, 1) = 2.5e9;
  const std::vector<double> temperatures = {20.0};
  const std::vector<int32_t> speeds = {50000};
  const std::vector<int32_t> elapsed = {600};
  const Lines scanInfo = ScanInfoXmlLines(1, 3, 1, temperatures, speeds, elapsed);
  ASSERT_EQ(scanInfo.size(), 3u);
  EXPECT_EQ(scanInfo[0],
            "<ScanInfo runNum=\"1\" cellNum=\"3\" dir=\"/data/exp1/\" fileName=\"run1.abr\" nScans=\"1\" "
            "Weight=\"1.0000000000000000E+00\">");
  EXPECT_EQ(scanInfo[1],
            "    <ScanDetail scanNum=\"1\" tempC=\"2.0000000000000000E+01\" speed=\"50000\" time=\"600\" "
            "OmsqT=\"2.5000000000000000E+09\"/>");
  EXPECT_EQ(scanInfo[2], "</ScanInfo>");
  const Lines table = ParamTableXmlLines();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0], "<ParamTable>");
  EXPECT_EQ(table[2],
            "    <Param paramNum=\"2\" briefName=\"\" symbol=\"\" paramType=\"loadC\" id=\"1002\" fit=\"T\" "
            "units=\"mol/L\" userValue=\"2.5000000000000000E-01\" value=\"2.5000000000000000E-01\"/>");
  EXPECT_EQ(table[3], "</ParamTable>");
}

}  // namespace
}  // namespace FITDATA
