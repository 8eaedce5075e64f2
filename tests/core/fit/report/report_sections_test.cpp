// Whole fit reports written by the sections in the fit driver's order, from
// fixture models and core states: the heading block, self-association and
// data-set sections, the model sections, the results after the first fit and
// a replicate, as plain text and as RTF that decodes back to the same text.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/fit/report/model_report.h"
#include "core/fit/report/report_heading.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/report/report_results.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "core/output/report_document.h"
#include "core/output/report_texts.h"
#include "tests/support/rtf_decode.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace {

using COMMON_PARAMETERS::PARAMTABLE;

// Runs the report sections in sequence on a small fixture model and compares the resulting
// document as a whole. REPORTHEADER creates the report and its heading block, REPORTDATASETS
// continues after it, REPORTMODEL writes the model sections and REPORTUPDATE fills in the results
// and the parameter table once fit values exist. The sections communicate through global records
// and remembered line numbers, so the order of calls matters. The text is checked in plain form,
// and for the full fit reports the RTF output must decode to the same text.
class ReportSections : public ::testing::Test {
 protected:
  void SetUp() override {
    DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
    DATAXFERCONTROL::XF_OPARREPT.PRODUCE = 1;
    DATAXFERCONTROL::XF_OPARREPT.NUMBERSEQ = 1;
    DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;  // plain text
    const std::string base = (dir_.path() / "run").string();
    OUTPUTNAMES::OUTPUTBASE = base;
    OUTPUTNAMES::OUTPUTBASELEN = static_cast<int32_t>(base.size());
    OUTPUTNAMES::OUTPUTNUMBER = 7;
    OUTPUTHEADERDATA::HEADERTITLE = "Brunvel 1.0";
    OUTPUTHEADERDATA::HEADERCOMPUTER = "lab-pc";
    REPORTTEXTS::OUTPUTDIRS.clear();
    controlPath_ = dir_.path() / "run.abc";
    // A real file is needed because the heading prints its modification time. The temporary stream
    // closes at the end of this statement, so nothing is left to be flushed later.
    std::ofstream(controlPath_) << "control\n";

    FITINFO::DEVELOPEROPTIONS = {};
    FITINFO::DEVELOPER = 0;
    FITINFO::GNLOG = 0;
    FITINFO::XMLLOG = 0;
    FITINFO::EQUILIBRIUMFIT = 0;
    FITINFO::SIMULATION = 0;
    FITINFO::KINETICCALCULATOR = 0;
    FITINFO::TOTAL_ITERATIONS = 500;
    FITINFO::FITCRITERION = "std dev";
    FITINFO::FITMETHOD = 1;
    FITINFO::NPERTURBMIN = 1;
    FITINFO::NPERTURBMAX = 3;
    FITINFO::FNFRACTCHGPERTURB = 0.1;
    FITINFO::CLAVDTINITIAL = 2.0;
    // Four fits are one first fit and three replicates, which gives the "of 3" in the replicate
    // line.
    FITINFO::NFITS = 4;
    FITINFO::FITREPEAT = 2;
    CLAVERIEINFO::NRADII = 200;
    CLAVERIEINFO::NSPACINGS(1) = 1;
    CLAVERIEINFO::NBADSTEPS = 0;
    CLAVERIEINFO::NHALVETIMESTEP = 0;
    KINETICS::KINTERRORCOUNT = {};
    RUNINFO::NRUNS = 1;
    RUNINFO::NSCANS(1) = 4;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    DATAXFERCONTROL::XF_NMODELEQNS = 0;
    DATAXFERCONTROL::XF_NEQNS = 0;
    DATAXFERCONTROL::XF_NEQNSU = 0;
    DATAXFERCONTROL::XF_EQUATIONS = {};
    // No self-association is the default, so that section appears only in the test that sets it
    // up.
    SELFASSOCINFO::NSELFASSN = 0;
  }
  void TearDown() override {
    const int32_t clear = 0;
    brunvel::ReportWindowWrite(clear, nullptr, 0);
    REPORTLINES::REPORTLINEMAX = 0;
    REPORTLINES::REPORTFILENAME.clear();
    DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
    // This also runs after tests that never built a model and so never allocated a table.
    PARAMETERS_DEALLOCATE();
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
  }

  // A two-species model: A dimerises to A2, reversibly with kr fitted; M and
  // s of A fitted (s on a log scale), D held; M of A2 from a constraint.
  static void DimerModel() {
    MODELINFO::MODEL = MODELINFO::MODELDATATYPE{};
    MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
    m.MODELNAME = "Dimer";
    m.LASTMODYR = 2024;
    m.LASTMODMON = 3;
    m.LASTMODDAY = 7;
    m.LASTMODHR = 9;
    m.LASTMODMIN = 5;
    m.LASTMODSEC = 30;
    for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) m.SPECIESNAME(s) = "";
    for (int32_t r = 1; r <= brunvel::kMaxReactions; ++r) m.RXNNAME(r) = "";
    m.SPECIESNAME(1) = "A";
    m.SPECIESNAME(2) = "A2";
    m.RXNNAME(1) = "Dimerisation";
    m.NRXNS = 1;
    m.NSPECIES = 2;
    // Consumed species carry a negative count and products a positive one, so -2 and 1 print as
    // "2A = A2".
    m.STOICH(1, 1) = -2;
    m.STOICH(1, 2) = 1;
    m.NRXNGROUPS = 1;
    m.PARPERSPECIES = 3;
    // These types tie the model's parameters to the table records below: 4, 30 and 20 are also the
    // types of records 1, 2 and 4.
    const int32_t types[] = {4, 30, 20};
    const char* names[] = {"Molar mass", "Sed coeff", "Diff coeff"};
    const char* briefs[] = {"M", "s", "D"};
    for (int32_t p = 1; p <= 3; ++p) {
      m.PTYPE(p) = types[p - 1];
      m.SPECIESPARAMETERNAME(p) = names[p - 1];
      m.SPECIESPARAMETERBRIEFNAME(p) = briefs[p - 1];
      m.SPECIESPARAMETERSYMBOL(p) = briefs[p - 1];
      // A scale of one keeps the reported values equal to the ones entered.
      m.MOLPARSCALE(p) = 1.0;
    }
    COMMON_SPECIES::NSPECIES = 2;
    KINETICS::NRXNS = 1;
    KINETICS::AKIN = KINETICS::AKINTYPE{};
    // The "kinetic" and "analytic solution" columns of the expected text rest on these method
    // values. The equilibrium test later adds its own method field and expects "Newton-Raphson"
    // instead.
    KINETICS::AKIN.INITIALEQUILKINMETH(1) = 3;
    KINETICS::AKIN.RUNEQUILKINMETH(1) = 2;
    KINETICS::AKIN.INITIALEQUILKINMETH(2) = 1;  // the closed form of the dimerisation
    KINETICS::AKIN.RUNEQUILKINMETH(2) = 1;
    KINETICS::GROUPMETHSLOT(1) = 1;

    ASSERT_EQ(PARAMETERS_ALLOCATE(6), 0);
    // Has to come before the calls of Set, which derive the FIT flag from it: records 1 to 3
    // become fitted and 4 to 6 do not.
    COMMON_PARAMETERS::NPARAMS = 3;
    COMMON_PARAMETERS::NPARAMTABLE = 6;
    Set(1, 4, 1, "M", 50000.0, 1000.0, 1e6, false);
    Set(2, 30, 1, "s", 4.5, 0.0, 20.0, true);
    Set(3, 11, 1, "kr", 0.001, 0.0, 1.0, false);
    Set(4, 20, 1, "D", 6e-7, NO_VALUE, NO_VALUE, false);
    // Agrees with the model's constraint M(2) = 2*M(1), as 2 * 50000 is 100000.
    Set(5, 4, 2, "M", 100000.0, NO_VALUE, NO_VALUE, false);
    Set(6, 12, 1, "K", 2.0, NO_VALUE, NO_VALUE, false);

    // The equations are stored back to back, each ended by a zero byte. sizeof also copies the
    // literal's own terminator, so the list ends with two zero bytes.
    const char equations[] = "M(2) = 2*M(1)\0K(1) = 2\0";
    std::memcpy(DATAXFERCONTROL::XF_EQUATIONS.data(), equations, sizeof equations);
    // One equation from the model and one from the user: the report numbers them together but
    // labels their sources "model" and "user" in that order.
    DATAXFERCONTROL::XF_NMODELEQNS = 1;
    DATAXFERCONTROL::XF_NEQNSU = 1;
  }
  static void Set(int32_t i, int32_t type, int32_t id, const char* brief, double value, double lo, double hi,
                  bool log) {
    PARAMETERDATATYPE& r = PARAMTABLE(i);
    r.PTYPE = type;
    r.ID = id;
    r.FIT = i <= COMMON_PARAMETERS::NPARAMS ? 1 : 0;
    r.BRIEFNAME = brief;
    // All value fields start equal, so a later change to BESTVALUE alone can be told apart from
    // the initial value.
    r.USERVALUE = r.VALUE = r.INITVALUE = r.BESTVALUE = r.BESTVALUE0 = value;
    r.PARAMLIMITLO = lo;
    r.PARAMLIMITHI = hi;
    r.USELOG = log ? 1 : 0;
  }

  // The driver's order for one run: heading, data sets (with one data row),
  // the first fit's model and results, then one replicate.
  void WriteVelocityReport() {
    brunvel::REPORTHEADER(controlPath_.string());
    brunvel::REPORTDATASETS();
    REPORTLINE(-1, "1\\Trun.abr\\T00001-00004\\Tsample\\T5.9\\T7.2\\T6.0-7.1");
    // Starts at a value that is not success, so the 0 checked below must have been written by the
    // call.
    int32_t status = -1;
    brunvel::REPORTMODEL(1, status);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with an
    // incomplete report.
    ASSERT_EQ(status, 0);
    // Moves the fitted values away from their initial ones, for example M from 50000 to 75000, as
    // a fit would.
    for (int32_t i = 1; i <= 3; ++i) PARAMTABLE(i).BESTVALUE *= 1.5;
    // The leading 1 marks the first fit, whose results fill the heading block. The later call
    // passes 0 and fit number 2, and its results go into the replicate line instead.
    brunvel::REPORTUPDATE(1, 42, 1, brunvel::FitRunOutcome{0.00123, 2});

    REPORTLINE(-1, "\\bSubset fit 2 of 3");
    // Points the table at the first free line below the subset heading, so the replicate's table
    // does not overwrite the one from the first fit.
    REPORTLINES::ReportParamTableLine = REPORTNEXTLINE();
    brunvel::REPORTMODEL(0, status);
    ASSERT_EQ(status, 0);
    brunvel::REPORTUPDATE(0, 17, 2, brunvel::FitRunOutcome{0.00125, 0});
  }

  // The control file's stamp as the report shows it, from the file's time.
  std::string ControlStamp() const {
    struct stat status {};
    EXPECT_EQ(stat(controlPath_.c_str(), &status), 0);
    const std::time_t t = status.st_mtime;
    std::tm local{};
    // The stamp is in local time, so the expected text must be computed on the machine that runs
    // the test and cannot be a constant.
    localtime_r(&t, &local);
    char stamp[96];
    // tm counts years from 1900 and months from 0. The hour is padded with a blank, unlike the
    // model's own stamp, which shows 09.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d  %2d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
  }

  // The document's text with line 1's clock replaced by a fixed one.
  static std::string DocumentText() {
    REPORTLINE(1, brunvel::ReportTitleLine("2026-12-14  22:00:00"));
    return brunvel::TheReportDocument().plainText();
  }

  brunvel::testing::TempDir dir_;
  std::filesystem::path controlPath_;
};

// The title "Brunvel 1.0" is filled up to 50 characters (11 + 39), then two blanks and the clock
// follow. The clock's own trailing blanks are dropped.
TEST_F(ReportSections, TitleLinePadsTheProgramTitle) {
  EXPECT_EQ(brunvel::ReportTitleLine("2026-12-14  22:00:00  "),
            "\\h\\bReport generated by Brunvel 1.0" + std::string(39, ' ') + "  2026-12-14  22:00:00");
}

TEST_F(ReportSections, VelocityFitWithReactionAndConstraints) {
  DimerModel();
  WriteVelocityReport();
  // The 41 blanks are the 39 of padding and the two before the clock. @TABLE1@ and @TABLE2@ mark
  // where the parameter tables go and are replaced further down.
  const std::string expected = "Report generated by Brunvel 1.0" + std::string(41, ' ') + "2026-12-14  22:00:00\n" +
                               "Run on lab-pc     This report file is [1]\\run_Report007.txt\n"
                               "Control file was [1]\\run.abc     Last modified " +
                               ControlStamp() +
                               "\n"
                               "Iterations performed/limit: 42/500\tPerturbations min/max/best/fract: 1/3/2/0.1000\n"
                               "Number of grid points between meniscus and base: 200\tKinetic integrator errors:    0  "
                               "  0    0    0    0    0    0    0    0\n"
                               "Initial time interval for simulation:  2.000 seconds\tClaverie retried/retries 0/0\n"
                               "Fitting criterion: minimize std dev\tBest fit std dev = 1.23e-3 after 42 iterations\n"
                               "Simulation on a uniform grid\n"
                               "Fitting method: simplex\n"
                               "Data which were being fit\t\tSedimentation velocity experiment\n"
                               "Set\tRunFile (.abr)\tOriginal scan files\tDescription\tMen.\tBase\tRange to fit\n"
                               "1\trun.abr\t00001-00004\tsample\t5.9\t7.2\t6.0-7.1\n"
                               "\n"
                               "Model\n"
                               "Dimer        Last modified 2024-3-7    09:05:30\n"
                               "\n"
                               "Species and kinetics\n"
                               "Species\tReaction name\tStoichiometry\tType\tSolved by\n"
                               "1  A\t1  Dimerisation\t2A = A2\tkinetic\tanalytic solution\n"
                               "2  A2\n"
                               "\n"
                               "Constraints on parameters\n"
                               "   Source\tEquation\n"
                               "1 model\tM(2) = 2*M(1)\n"
                               "2 user\tK(1) = 2\n"
                               "\n"
                               "Parameters\n"
                               "Name\tFixed value\tInitial value\tBest fit\tLimits (low - high)\n"
                               "@TABLE1@" +
                               "Monte Carlo          fit 1 of 3" + std::string(20, ' ') +
                               "Best fit std dev = 1.25e-3 after 17 iterations\n" + "@TABLE2@";
  const std::string text = DocumentText();
  // The parameter tables are the table writer's; here only their places matter.
  const size_t first = text.find("Limits (low - high)\n") + std::strlen("Limits (low - high)\n");
  const size_t replicate = text.find("Monte Carlo ");
  // Must hold before the text is cut, since both tables are located from this position.
  ASSERT_NE(replicate, std::string::npos) << text;
  const std::string table1 = text.substr(first, replicate - first);
  const std::string table2 = text.substr(text.find('\n', replicate) + 1);
  // The tables are cut from the report and put back into the expected text, so they match
  // themselves. These two checks are what proves that they hold parameter rows.
  EXPECT_NE(table1.find("Molar mass"), std::string::npos) << table1;
  EXPECT_NE(table2.find("Molar mass"), std::string::npos) << table2;
  std::string golden = expected;
  // 8 is the length of the marker being replaced.
  golden.replace(golden.find("@TABLE1@"), 8, table1);
  golden.replace(golden.find("@TABLE2@"), 8, table2);
  EXPECT_EQ(text, golden);

  // Tab stops: heading block, data-set table, model section, parameter table.
  const std::vector<brunvel::ReportParagraph> paragraphs = brunvel::TheReportDocument().paragraphs();
  EXPECT_EQ(paragraphs[3].tabStops, std::vector<int32_t>{5328});
  EXPECT_EQ(paragraphs[11].tabStops, (std::vector<int32_t>{446, 3153, 5040, 8107, 8726}));
  EXPECT_EQ(paragraphs[17].tabStops, (std::vector<int32_t>{2880, 4867, 7934, 9086}));
  // ReportParamTableLine counts from 1, so subtracting 2 gives the index of the line directly
  // above the replicate's table, which shares the table's tab stops.
  const size_t heading = static_cast<size_t>(REPORTLINES::ReportParamTableLine) - 2;
  EXPECT_EQ(paragraphs[heading].tabStops, (std::vector<int32_t>{4320, 5580, 6840, 8100}));
  EXPECT_EQ(paragraphs.back().tabStops, (std::vector<int32_t>{4320, 5580, 6840, 8100}));

  // The best values of the first fit stay in BESTVALUE0.
  EXPECT_EQ(PARAMTABLE(1).BESTVALUE0, 75000.0);

  const std::string rtf = brunvel::TheReportDocument().rtfText();
  // Decoding the RTF back shows that escaping and formatting codes neither lose nor add text.
  EXPECT_EQ(brunvel::testing::RtfDecode(rtf), text);
  // An indent of 2220 twips is 148 pixels at 96 pixels per inch.
  EXPECT_NE(rtf.find("\\pard\\li2220\\tx5328{"), std::string::npos);  // the margin and the heading block's stop
  EXPECT_NE(rtf.find("\\cf2"), std::string::npos);                    // the blue replicate number
}

TEST_F(ReportSections, EquilibriumFitWithSelfAssociation) {
  DimerModel();
  FITINFO::EQUILIBRIUMFIT = 1;
  // Together with the self-association entry below, this replaces the usual "2A = A2" with the
  // words "Infinite self-association".
  MODELINFO::MODEL.STOICH(1, 1) = -127;
  Set(2, 5, 1, "vbar", 0.73, 0.5, 0.9, false);  // M and vBar: an equilibrium set
  PARAMTABLE(3).PTYPE = 12;                     // K instead of kr
  // Takes the place of the diffusion coefficient. As record 4 lies beyond NPARAMS, Set marks it as
  // not fitted.
  Set(4, 4, 1, "M", 50000.0, NO_VALUE, NO_VALUE, false);
  SELFASSOCINFO::NSELFASSN = 1;
  SELFASSOCINFO::SELFASSNRXN(1) = 1;
  SELFASSOCINFO::SELFASSNSPECIES(1) = 1;
  SELFASSOCINFO::MAXNMERS(1) = 40;
  SELFASSOCINFO::POLYMETH(1) = 2;
  // The first index starts at 0. A denominator of 1 is not printed, so the four coefficients read
  // 1, 2/3, 0 and -1/2.
  DATAXFERCONTROL::XF_SEDAI(0, 1) = FRACTION{1, 1};
  DATAXFERCONTROL::XF_SEDAI(1, 1) = FRACTION{2, 3};
  DATAXFERCONTROL::XF_SEDAI(2, 1) = FRACTION{0, 1};
  DATAXFERCONTROL::XF_SEDAI(3, 1) = FRACTION{-1, 2};
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(1) = 3;
  WriteVelocityReport();
  const std::string text = DocumentText();
  // Taken as one block, this also fixes the position of the section: after the heading block's
  // last line and before the data sets. The n-mer limit is padded to five characters and the
  // method to three.
  const std::string expectedMiddle =
      "Fitting method: simplex\n"
      "Infinite self-association parameters\n"
      "Rxn\tSpecies\tMax n-mers\tPolymerization\tCoeffs\n"
      "1\t1\t   40\t  2\t1\t2/3\t0\t-1/2\n"
      "\n"
      "Data which were being fit\t\tEquilibrium experiment\n";
  EXPECT_NE(text.find(expectedMiddle), std::string::npos) << text;
  EXPECT_NE(text.find("1  A\t1  Dimerisation\tInfinite self-association\tequilibrium\tNewton-Raphson\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(KINETICS::KINETICANALYTICMODEL(1), 1);  // moved on by one in an equilibrium fit
  EXPECT_EQ(brunvel::testing::RtfDecode(brunvel::TheReportDocument().rtfText()), text);
}

TEST_F(ReportSections, SimulationHasNoDataSetHeading) {
  FITINFO::SIMULATION = 1;
  brunvel::REPORTHEADER(controlPath_.string());
  brunvel::REPORTDATASETS();
  EXPECT_EQ(REPORTLINES::ReportDataStartLine, 10);
  EXPECT_EQ(brunvel::TheReportDocument().lineCount(), 9);
  const std::string text = DocumentText();
  EXPECT_NE(text.find("\nSimulation on\nFitting method:\n"), std::string::npos) << text;
}

TEST_F(ReportSections, NoReportStillListsTheDirectories) {
  DATAXFERCONTROL::XF_OPARREPT.PRODUCE = 0;
  // One folder is listed beforehand, to show that the list grows by the control file's folder and
  // is not rebuilt.
  REPORTTEXTS::OUTPUTDIRS = {"/elsewhere/"};
  brunvel::REPORTHEADER(controlPath_.string());
  EXPECT_EQ(brunvel::TheReportDocument().lineCount(), 0);
  // The start line for data is still set without a report, so later sections find a usable line
  // number.
  EXPECT_EQ(REPORTLINES::ReportDataStartLine, REPORTNEXTLINE());
  ASSERT_EQ(REPORTTEXTS::OUTPUTDIRS.size(), 2u);  // the placeholder's folder and the control file's
  EXPECT_EQ(REPORTTEXTS::OUTPUTDIRS[1], dir_.path().string() + "/");
}

TEST_F(ReportSections, KineticCalculatorReport) {
  DimerModel();
  FITINFO::KINETICCALCULATOR = 1;  // no simulation: the calculator's own kind of run
  brunvel::REPORTHEADER(controlPath_.string());
  brunvel::REPORTDATASETS();
  int32_t status = -1;
  brunvel::REPORTMODEL(1, status);
  ASSERT_EQ(status, 0);
  // A default outcome is enough, because the calculator's lines show neither a best fit nor a
  // perturbation.
  brunvel::REPORTUPDATE(1, 0, 1, brunvel::FitRunOutcome{});
  const std::string text = DocumentText();
  // The blank lines 6 to 9 keep their places; the writer drops trailing blanks.
  EXPECT_NE(text.find("\nKinetic calculator\n\tKinetic integrator errors:    0    0    0    0    0    0    0    0    0"
                      "\n\n\n\n\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Data which were being fit"), std::string::npos) << "the calculator fits no data: " << text;
  const std::vector<brunvel::ReportParagraph> paragraphs = brunvel::TheReportDocument().paragraphs();
  EXPECT_TRUE(paragraphs[3].formats.front().italic);
}

TEST_F(ReportSections, DeveloperOptionsSection) {
  DimerModel();
  FITINFO::DEVELOPER = 1;
  // Creates the report that the model section is then appended to; the data-set step is not needed
  // for this section.
  brunvel::REPORTHEADER(controlPath_.string());
  int32_t status = -1;
  brunvel::REPORTMODEL(1, status);
  ASSERT_EQ(status, 0);
  std::string text = brunvel::TheReportDocument().plainText();
  // With the option switches all at zero, the section still appears and says so.
  EXPECT_NE(text.find("\n\nDeveloper options\n[No developer options]\n"), std::string::npos) << text;

  // Starts a new report, so the text searched below contains only the second listing.
  brunvel::REPORTHEADER(controlPath_.string());
  // Set in descending order on purpose, while the listing must run upwards with 003 before 011.
  FITINFO::DEVELOPEROPTIONS(11) = 1;
  FITINFO::DEVELOPEROPTIONS(3) = 1;
  brunvel::REPORTMODEL(1, status);
  text = brunvel::TheReportDocument().plainText();
  const size_t heading = text.find("\nDeveloper options\n");
  ASSERT_NE(heading, std::string::npos) << text;
  // 19 is the length of the heading with its two line breaks, so the listing starts at the first
  // option.
  const std::string listed = text.substr(heading + 19);
  // Option numbers are padded to three digits after a three-blank indent.
  EXPECT_EQ(listed.substr(0, 7), "   003 ");
  EXPECT_NE(listed.find("\n   011 "), std::string::npos) << listed;
  // This looks beyond the text: after the section is written with these options, the integrator's
  // own record must have the flag set.
  EXPECT_EQ(CLAVERIEINFO::CRANKNICOLSON, 1);
}

}  // namespace
