// The per-evaluation records of the fit logs: golden text and XML of a
// two-run evaluation, the species rows of a velocity fit, the switches, the
// symbol listing, and records written from many threads at once.
#include "core/fit/evaluation_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/equation_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/xml_element_writer.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace {

using GOODNESSOFFIT_LOGGING::GOODNESSOFFIT_LOGOUTPUT;

std::vector<std::string> Lines(const std::string& path, bool trim) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // On a line of blanks only, the search returns npos and npos + 1 wraps to 0, so the whole line
    // is erased.
    if (trim) line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// An element line as the log holds it, trailing blanks removed.
std::string Tag(int depth, const std::string& name, const std::string& attributes, bool empty = false) {
  // Four blanks per level. The attributes must bring their own leading blank, since none is put
  // after the name.
  return std::string(4 * depth, ' ') + "<" + name + attributes + (empty ? "/>" : ">");
}
std::string Close(int depth, const std::string& name) { return std::string(4 * depth, ' ') + "</" + name + ">"; }

// Packs the equations end to end, each ended by a null. The first text has 13 characters, so the
// second starts at offset 14. Nothing checks the total against the size of the buffer.
void SetEquations(const std::vector<std::string>& texts) {
  // The fill supplies the terminators, because memcpy copies the characters only; it also removes
  // longer texts left by an earlier test.
  DATAXFERCONTROL::XF_EQUATIONS.fill('\0');
  size_t at = 0;
  for (const std::string& t : texts) {
    std::memcpy(DATAXFERCONTROL::XF_EQUATIONS.data() + at, t.data(), t.size());
    at += t.size() + 1;
  }
}

// Two runs, one species, seven parameters; both logs open under GeneralLog.
class EvaluationLog : public ::testing::Test {
 protected:
  void SetUp() override {
    textPath_ = (dir_ / "log.txt").string();
    xmlPath_ = (dir_ / "log.xml").string();
    ASSERT_EQ(UNITTABLE::UNIT_OPEN(9, textPath_, "details of fit"), 0);
    ASSERT_EQ(UNITTABLE::UNIT_OPEN(5, xmlPath_, "xml log"), 0);
    // Depth is shared by all XML output, so it must start at zero for the indents to be
    // predictable.
    XMLWRITER::XMLDEPTH = 0;
    brunvel::FixedText<1000> line;
    // Only the depth, now 1, matters here. The element text stays in the local line and is not
    // sent to unit 5, so the first line of the XML file is the first record's FunctionEval.
    XMLWRITER::XML_ELEMENT_WRITE(line, "GeneralLog");
    FITINFO::GNLOG = FITINFO::XMLLOG = 1;
    FITINFO::EQUILIBRIUMFIT = 1;
    RUNINFO::NRUNS = 2;
    COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR = 7;
    FITINFO::EVALUATIONDATE = "2026-12-14";
    FITINFO::EVALUATIONTIME = "22:50:01.250";
    // Each text covers one case: an ordinary equation, an extinction equation, which is left out
    // for a multi-wavelength run, and a text without an equals sign, which is logged with an empty
    // name.
    SetEquations({"s(1) = 2*s(2)", "e(1, 2) = 0.5*e(1, 1)", "a<b&'c'\"d\">"});
    FITINFO::NEQNEVAL = 3;
    FITINFO::EQNVALUE(1) = 0.5;
    FITINFO::EQNVALUE(2) = 0.25;
    FITINFO::EQNVALUE(3) = 3.0;
    RUNINFO::ISMULTIWL(1) = 1;
    RUNINFO::ISMULTIWL(2) = 0;
    COMMON_SPECIES::NSPECIES = 1;
    COMMON_SPECIES::SPECIESNAME(1) = "Lysozyme";
    COMMON_SPECIES::MOLARMASS(1) = 14300.0;
    COMMON_SPECIES::DENSINCR(1, 1) = COMMON_SPECIES::DENSINCR(1, 2) = 0.25;
    FITINFO::MOLPARSETCODE = 7;
    for (int r = 1; r <= 2; ++r) {
      RUNINFO::TAVG(r) = 293.5;
      RUNINFO::NSCANS(r) = 10;
      RUNINFO::RRANGE0(r) = 6.5;
      RUNINFO::RRANGE1(r) = 7.0;
      RUNINFO::DENSITY(r) = 1.0;
      RUNINFO::VISCOSITYRATIO(r) = 1.0;
    }
    FITINFO::GRAND_TOTAL_COUNT = 400;
    COMMON_PARAMETERS::NPARAMS = 7;
    ASSERT_EQ(PARAMETERS_ALLOCATE(7), 0);
    // An identifier from 1000 up holds two indices, 1000 times the first plus the second: 2001 is
    // shown as (2,1), while a plain 3 is shown as (3).
    const std::pair<const char*, int32_t> records[] = {{"M", 1},      {"s", 1},      {"dens", 3},   {"loadC", 2001},
                                                       {"men", 1001}, {"men", 2001}, {"bas", 1001}};
    for (int i = 1; i <= 7; ++i) {
      COMMON_PARAMETERS::PARAMTABLE(i).BRIEFNAME = records[i - 1].first;
      COMMON_PARAMETERS::PARAMTABLE(i).ID = records[i - 1].second;
    }
  }
  void TearDown() override {
    UNITTABLE::UNIT_CLOSE(9);
    UNITTABLE::UNIT_CLOSE(5);
    PARAMETERS_DEALLOCATE();
    XMLWRITER::XMLDEPTH = 0;
    FITINFO::GNLOG = FITINFO::XMLLOG = 0;
  }
  // Logs one evaluation with fixed figures, so that records differ only by run and parameter
  // count. The elapsed 3725 s must appear as 01:02:05, and the blanks after the time must be
  // dropped.
  void Record(int32_t run, int32_t n = 7) {
    const double x[7] = {1, 2, 3, 4, 5, 6, 7};
    GOODNESSOFFIT_LOGOUTPUT(run, n, x, 400, 0.125, 400.0, 0.125, 400.0, 1.5, 0.25, 0.5, 1.25, 0.0,
                            "2026-12-14  22:50:03   ", 3725);
  }
  // Closes the unit so that the file is complete before it is read. Call it after the last record,
  // since nothing can reach this log afterwards; Xml does the same for unit 5.
  std::vector<std::string> Text() {
    UNITTABLE::UNIT_CLOSE(9);
    return Lines(textPath_, false);
  }
  std::vector<std::string> Xml() {
    UNITTABLE::UNIT_CLOSE(5);
    return Lines(xmlPath_, true);
  }

  brunvel::testing::TempDir dir_;
  std::string textPath_, xmlPath_;
};

// Run 1 is multi-wavelength, so Eqn 2 is missing from its 17 lines. The parameters are printed
// five to a line, and the residual follows the seventh as the last number.
TEST_F(EvaluationLog, GoldenTextOfTwoRuns) {
  Record(1);
  Record(2);
  const std::vector<std::string> text = Text();
  const std::string dash = " " + std::string(42, '-');
  const std::vector<std::string> run1 = {
      "   ",
      dash,
      "Starting function evaluation number=7  2026-12-14 22:50:01.250",
      "   ",
      "_Logging: Values for run 1/2 .........................",
      "Eqn  1            s(1) =  5.0000000000000000E-01",
      "Eqn  3                    3.0000000000000000E+00",
      "Calculated D and F from M, s and d for run 1",
      "Species                 Molar mass               densIncr  T",
      "  1 Lysozyme        1.4300000000000000E+04   0.25000 293.50000",
      "Claverie loop time for run 1=      1.5000 sec      0.2500      0.5000      1.2500",
      "Now 2026-12-14  22:50:03      Elapsed so far: 01:02:05",
      "Scans=10  Range= 6.500000E+00- 7.000000E+00  Residual= 1.2500000000000000E-01  Count=400  SumWts= "
      "4.0000000000000000E+02  Total residual= 1.2500000000000000E-01  Total count=400  Total sumWts= "
      "4.0000000000000000E+02  # params=7",
      "",
      " 1.0000000000000000D+00 2.0000000000000000D+00 3.0000000000000000D+00 4.0000000000000000D+00 "
      "5.0000000000000000D+00",
      "",
      " 6.0000000000000000D+00 7.0000000000000000D+00 1.2500000000000000D-01"};
  // Run 2 logs the extinction equation too, hence 17 + 18 = 35 lines.
  ASSERT_EQ(text.size(), 2 * run1.size() + 1);
  for (size_t i = 0; i < run1.size(); ++i) EXPECT_EQ(text[i], run1[i]) << i;
  // Run 2 is not multi-wavelength: its extinction equation is logged.
  EXPECT_EQ(text[run1.size() + 4], "_Logging: Values for run 2/2 .........................");
  // The record of run 2 starts at run1.size(). Its heading is at + 4 and Eqn 1 at + 5, so the
  // additional equation is at + 6 and moves Eqn 3 to + 7.
  EXPECT_EQ(text[run1.size() + 6], "Eqn  2         e(1, 2) =  2.5000000000000000E-01");
  EXPECT_EQ(text[run1.size() + 7], "Eqn  3                    3.0000000000000000E+00");
}

TEST_F(EvaluationLog, GoldenXmlOfTwoRuns) {
  FITINFO::GNLOG = 0;
  Record(1);
  // A count of 0 must still open and close ParamsNew, with nothing between.
  Record(2, 0);
  EXPECT_EQ(XMLWRITER::XMLDEPTH, 1);  // every element the records open they close
  const std::vector<std::string> xml = Xml();
  const std::vector<std::string> run1 = {
      Tag(1, "FunctionEval", " iter=\"7\" date=\"2026-12-14\" time=\"22:50:01.250\""),
      Tag(2, "Equations", " run=\"1\" runs=\"2\""),
      Tag(3, "Equation", " num=\"1\" eqn=\"s(1)\" result=\"5.0000000000000000E-01\"", true),
      Tag(3, "Equation", " num=\"3\" eqn=\"\" result=\"3.0000000000000000E+00\"", true),
      Close(2, "Equations"),
      Tag(2, "Calculated", " calc1=\"D\" calc2=\"F\" from1=\"M\" from2=\"s\" from3=\"d\" run=\"1\""),
      Tag(3, "CalcForSpecies",
          " speciesNum=\"1\" species=\"Lysozyme\" molarMass=\"1.4300000000000000E+04\" "
          "densIncr=\"2.5000000000000000E-01\" T=\"2.9350000000000000E+02\" run=\"1\"",
          true),
      Close(2, "Calculated"),
      Tag(2, "Timing",
          " loopSec=\"1.5000000000000000E+00\" loopSec1=\"2.5000000000000000E-01\" loopSec2=\"5.0000000000000000E-01\""
          " loopSec3=\"1.2500000000000000E+00\" Now=\"2026-12-14  22:50:03\" Elapsed=\"01:02:05\"",
          true),
      Tag(2, "ResidualCalc",
          " Scans=\"10\" Range0=\"6.5000000000000000E+00\" Range1=\"7.0000000000000000E+00\" "
          "Residual=\"1.2500000000000000E-01\" Count=\"400\" SumWts=\"4.0000000000000000E+02\" "
          "TotalResidual=\"1.2500000000000000E-01\" TotalCount=\"400\" TotalSumWts=\"4.0000000000000000E+02\" "
          "nParams=\"7\"",
          true),
      Tag(2, "ParamsNew", " stddev=\"1.2500000000000000E-01\"")};
  ASSERT_GE(xml.size(), run1.size());
  for (size_t i = 0; i < run1.size(); ++i) EXPECT_EQ(xml[i], run1[i]) << i;
  const std::vector<std::string> params = {"M(1)", "s(1)", "dens(3)", "loadC(2,1)", "men(1,1)", "men(2,1)",
                                           "bas(1,1)"};
  for (size_t i = 0; i < params.size(); ++i)
    EXPECT_NE(xml[run1.size() + i].find(" name=\"" + params[i] + "\""), std::string::npos) << xml[run1.size() + i];
  // The 11 lines of run1 are followed by seven parameter lines, + 0 to + 6, then by the two
  // closing lines. Run 2 therefore starts at + 9.
  EXPECT_EQ(xml[run1.size() + 7], Close(2, "ParamsNew"));
  EXPECT_EQ(xml[run1.size() + 8], Close(1, "FunctionEval"));
  // Run 2: its extinction equation, the entities, and no Param/ for n = 0.
  const size_t second = run1.size() + 9;
  EXPECT_EQ(xml[second + 3], Tag(3, "Equation", " num=\"2\" eqn=\"e(1, 2)\" result=\"2.5000000000000000E-01\"", true));
  EXPECT_EQ(xml[second + 11], Tag(2, "ParamsNew", " stddev=\"1.2500000000000000E-01\""));
  EXPECT_EQ(xml[second + 12], Close(2, "ParamsNew"));
  // Run 2 has one equation more and seven parameter lines fewer than run 1: 20 + 1 − 7 = 14 lines.
  EXPECT_EQ(xml.size(), second + 14);
}

// The first record is made with both switches off and must leave no trace; the second may reach
// the XML log only.
TEST_F(EvaluationLog, SwitchesChooseTheLogs) {
  FITINFO::GNLOG = FITINFO::XMLLOG = 0;
  RUNINFO::NRUNS = 0;
  Record(1);
  FITINFO::XMLLOG = 1;
  Record(1);
  EXPECT_TRUE(Text().empty());
  const std::vector<std::string> xml = Xml();
  ASSERT_FALSE(xml.empty());
  EXPECT_NE(xml[1].find(" runs=\"1\""), std::string::npos) << xml[1];  // no runs is shown as one
  EXPECT_EQ(xml.back(), Close(1, "FunctionEval"));
}

TEST_F(EvaluationLog, VelocitySpeciesRowShowsTheConvertedQuantities) {
  FITINFO::EQUILIBRIUMFIT = 0;
  COMMON_SPECIES::SED0(1) = 1.9e-13;
  // With D and the frictional ratio both absent, the log has to derive them from M, s and the
  // density increment.
  COMMON_SPECIES::DIFF0(1, 1) = NO_VALUE;
  COMMON_SPECIES::FRICT(1) = NO_VALUE;
  Record(1);
  EXPECT_EQ(COMMON_SPECIES::DIFF0(1, 1), NO_VALUE);  // the log changes nothing shared
  const std::vector<std::string> text = Text();
  EXPECT_EQ(text[8], "Species                    Molar mass                 s                      D                  "
                     "densIncr               f/fo             T, deg K");
  const std::string& row = text[9];
  ASSERT_EQ(row.substr(0, 19), "  1 Lysozyme       ");
  // Gas constant in erg/(mol·K) times T, as all quantities here are in cgs units. D =
  // s·R·T/(M·densIncr) then comes to about 1.30e-6 cm²/s.
  const double rt = 83144720.0 * 293.5;
  const double d = 1.9e-13 * rt / (14300.0 * 0.25);  // Svedberg
  // v̄ follows from the density increment 1 − v̄·ρ = 0.25 at ρ = 1, which gives 0.75.
  const double na = 6.02214076e23, eta = 0.01002, vbar = 0.75;
  // Friction of a smooth sphere with the mass and volume of the molecule: its radius is about
  // 1.62e-7 cm, and the ratio below comes to about 1.02.
  const double f0 = 6 * std::numbers::pi * eta * std::cbrt(3 * vbar * 14300.0 / (4 * std::numbers::pi * na));
  const double ratio = rt / (na * d) / f0;  // Stokes
  // The number and name take 19 characters, then each column takes 23: M, s, D, densIncr and f/fo.
  // D is thus column 2 and f/fo column 4, counted from zero.
  EXPECT_NEAR(std::stod(row.substr(19 + 23 * 2, 23)), d, 1e-9 * d);
  EXPECT_NEAR(std::stod(row.substr(19 + 23 * 4, 23)), ratio, 1e-5 * ratio);
  EXPECT_EQ(row.substr(19 + 23 * 5), "   293.50");
}

TEST_F(EvaluationLog, SymbolListingInBothLogs) {
  brunvel::testing::ScopedTable<brunvel::EquationServices> table(brunvel::equationServices());
  brunvel::equationServices().symbolsDump = [](char* buffer, int32_t capacity, int32_t) {
    // The entries are separated by nulls. The written null at the end plus the one the literal
    // adds form an empty entry, which closes the list; sizeof counts both, so both are copied.
    const char listing[] = "  1      kf(1) = 2.0\0  2   name<&> = \"x\"\0";
    std::memcpy(buffer, listing, std::min<size_t>(sizeof listing, static_cast<size_t>(capacity)));
  };
  GOODNESSOFFIT_LOGGING::SYMBOLS_LOGOUTPUT("::::: Symbols BEFORE evaluating eqns   ");
  EXPECT_EQ(Text(), (std::vector<std::string>{"::::: Symbols BEFORE evaluating eqns", "  1      kf(1) = 2.0",
                                              "  2   name<&> = \"x\"", "::::: End symbols"}));
  // The XML log leaves out the heading text and escapes the reserved characters, but keeps the
  // leading blanks of each entry.
  EXPECT_EQ(Xml(), (std::vector<std::string>{Tag(1, "Symbols", ""),
                                             Tag(2, "Sym", " value=\"  1      kf(1) = 2.0\"", true),
                                             Tag(2, "Sym", " value=\"  2   name&lt;&amp;&gt; = &quot;x&quot;\"", true),
                                             Close(1, "Symbols")}));
}

TEST_F(EvaluationLog, RecordsFromParallelRunsNeverInterleave) {
  constexpr int kThreads = 8, kEach = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      // Runs alternate within a thread, and neighbouring threads start on different runs, so both
      // record shapes compete for the logs. Each thread writes 20 records of each run.
      for (int k = 0; k < kEach; ++k) Record(1 + (t + k) % 2);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(XMLWRITER::XMLDEPTH, 1);
  const std::vector<std::string> text = Text();
  // 320 records, half for each run: 160 · 35 = 5600 lines. A lost or split line changes this
  // count.
  ASSERT_EQ(text.size(), size_t(kThreads * kEach / 2) * (17 + 18));  // run 2 logs one equation more
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i].rfind("_Logging: Values for run ", 0) != 0) continue;
    const std::string run = text[i].substr(25, 1);
    // The Calculated line follows the heading and the equations, two for run 1 and three for run
    // 2. The timing line comes three lines later, after the column heading and the single species
    // row. A foreign line in between would break these offsets.
    const size_t calc = run == "1" ? i + 3 : i + 4;
    EXPECT_EQ(text[calc], "Calculated D and F from M, s and d for run " + run) << i;
    EXPECT_EQ(text[calc + 3].substr(0, 29), "Claverie loop time for run " + run + "=") << i;
  }
  const std::vector<std::string> xml = Xml();
  // Replays the nesting from the depth that SetUp left. A closing line lowers the depth before its
  // indent is checked, an opening line raises it afterwards, and a self-closing element leaves it
  // as it is.
  int depth = 1;
  for (const std::string& line : xml) {
    const size_t indent = line.find_first_not_of(' ');
    if (line.compare(indent, 2, "</") == 0) --depth;
    ASSERT_EQ(indent, size_t(4 * depth)) << line;
    if (line.compare(indent, 2, "</") != 0 && line.back() == '>' && line[line.size() - 2] != '/') ++depth;
  }
  EXPECT_EQ(depth, 1);
}

}  // namespace
