// The Quorbin analysis started as its window starts it, without widgets: the
// job gate taken, the window's state handed to the job builder, the chosen
// cell data file (written by the program's writer) read and analysed. The
// reduced molecular weight of one ideal species is known in closed form, and
// an analysis run again after other jobs gives its first answer bit for bit.
#include "screens/analysis/quorbin_job_builder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/analysis/quorbin_data.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "screens/analysis/deconvolution_job_builder.h"
#include "screens/analysis/quorbin_run_source.h"
#include "tests/support/files/equilibrium_run_file.h"
#include "tests/support/files/mixed_spectra_run.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using namespace testing;

class QuorbinJobBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedReader_ = QUORBIN::QuorbinRunSource();
    InstallRunDataServices();
    InstallQuorbinRunSource();
  }
  void TearDown() override { QUORBIN::QuorbinRunSource() = savedReader_; }

  std::string Write(const std::string& name, const EquilibriumRunSpec& spec) {
    const std::string path = (dir_ / name).string();
    std::string error;
    EXPECT_TRUE(EquilibriumRunFileWrite(spec, path, error)) << error;
    return path;
  }

  // The window just after a file was chosen: every scan, the boxes as the
  // preference defaults fill them, quadratic fits.
  static QuorbinWindowState StateFor(const std::string& path) {
    QuorbinWindowState state;
    state.cellDataPath = path;
    state.scanMask.fill(0xFFFFFFFFu);
    state.boxes.points = "15";
    state.boxes.range = "0.6";
    state.quadratics = true;
    return state;
  }

  // One analysis as the window runs it.
  static QUORBIN::QuorbinAnalyzeArgs Analyse(const QuorbinWindowState& state) {
    std::string refusal;
    const JobGateHold hold = JobGate::begin("The Quorbin analysis", kQuorbinJob, refusal);
    EXPECT_TRUE(hold) << refusal;
    return QuorbinJobRun(QuorbinJobBuild(state));
  }

  ScopedTable<RunDataServices> services_{runDataServices()};
  ScriptedAnswerer answers_;
  ScopedCorePrompt prompts_{answers_};
  TempDir dir_;
  QUORBIN::QuorbinRunReader savedReader_;
};

// The y0 box: typed, the offset is used as given; left empty, the analysis
// finds the baseline itself. Either way sigma_w is the species' sigma at every
// point where it is defined.
TEST_F(QuorbinJobBuilderTest, TheWindowsBoxesReachTheAnalysisAndSigmaWIsTheSpeciesSigma) {
  struct Case {
    double baseline;
    const char* y0Box;
    double tolerance;  // of the offset used
  };
  for (const Case& c : {Case{0.0, "0", 0.0}, Case{0.12, "0.12", 1e-7}, Case{0.12, "", 0.01}}) {
    SCOPED_TRACE(std::string("baseline ") + std::to_string(c.baseline) + ", y0 box \"" + c.y0Box + "\"");
    EquilibriumRunSpec spec;
    spec.baseline = c.baseline;
    QuorbinWindowState state = StateFor(Write("eq.abr", spec));
    state.boxes.y0 = c.y0Box;
    const QUORBIN::QuorbinAnalyzeArgs args = Analyse(state);
    ASSERT_EQ(args.message, "");
    EXPECT_NEAR(args.y0, c.baseline, c.tolerance);
    const double sigma = ReducedMolecularWeight(spec);
    const int32_t first = QUORBIN::LETTERFIRST(1), last = QUORBIN::LETTERLAST(1);
    ASSERT_GT(last - first, 100);
    for (int32_t i = first; i <= last; ++i) EXPECT_NEAR(QUORBIN::SIGW(i), sigma, 0.01 * sigma) << "point " << i;
  }
}

// A run cut from a multi-wavelength set at one wavelength keeps the set's
// wavelengths in its header while its scans hold the one column: the analysis
// takes that column whatever the header lists.
TEST_F(QuorbinJobBuilderTest, AFileCutFromSeveralWavelengthsIsAnalysedAtTheOneItHolds) {
  for (const std::vector<uint16_t>& header : std::vector<std::vector<uint16_t>>{
           {2800}, {2300, 2600, 2800}, {2300, 2600, 2800, 3200}, {2300, 2500, 2600, 2800, 3200}}) {
    SCOPED_TRACE(std::to_string(header.size()) + " wavelengths in the header");
    EquilibriumRunSpec spec;
    spec.headerWavelengths = header;
    const QUORBIN::QuorbinAnalyzeArgs args = Analyse(StateFor(Write("cut.abr", spec)));
    ASSERT_EQ(args.message, "");
    const double sigma = ReducedMolecularWeight(spec);
    const int32_t first = QUORBIN::LETTERFIRST(1), last = QUORBIN::LETTERLAST(1);
    ASSERT_GT(last - first, 100);
    for (int32_t i = first; i <= last; ++i) EXPECT_NEAR(QUORBIN::SIGW(i), sigma, 0.01 * sigma) << "point " << i;
  }
}

TEST_F(QuorbinJobBuilderTest, AFileThatCannotBeReadStopsTheAnalysisWithItsName) {
  const std::string missing = (dir_ / "missing.abr").string();
  const QUORBIN::QuorbinAnalyzeArgs args = Analyse(StateFor(missing));
  EXPECT_EQ(args.message.rfind("The cell data file " + missing + " could not be read (status ", 0), 0u)
      << args.message;
}

// The per-point results and the values handed back, as bits.
std::vector<uint32_t> AnswerBits(const QUORBIN::QuorbinAnalyzeArgs& args) {
  std::vector<uint32_t> bits;
  for (const QUORBIN::PointArray* array :
       {&QUORBIN::SIGW, &QUORBIN::SIGWERR, &QUORBIN::SIGN, &QUORBIN::SIGNERR, &QUORBIN::SIGZ, &QUORBIN::SIGZERR,
        &QUORBIN::SIGY1, &QUORBIN::SIGY2, &QUORBIN::LNCSMOOTH, &QUORBIN::CSMOOTHERR}) {
    for (int32_t i = 1; i <= QUORBIN::kExtent; ++i) bits.push_back(std::bit_cast<uint32_t>((*array)(i)));
  }
  for (int32_t k = 1; k <= 6; ++k) {
    bits.push_back(static_cast<uint32_t>(QUORBIN::LETTERFIRST(k)));
    bits.push_back(static_cast<uint32_t>(QUORBIN::LETTERLAST(k)));
  }
  for (const double value : {args.y0, args.rangeUsed, args.cScaleUsed}) {
    const auto word = std::bit_cast<uint64_t>(value);
    bits.push_back(static_cast<uint32_t>(word));
    bits.push_back(static_cast<uint32_t>(word >> 32));
  }
  bits.push_back(static_cast<uint32_t>(args.windowSizeUsed));
  return bits;
}

TEST_F(QuorbinJobBuilderTest, AnAnalysisAfterOtherJobsGivesItsFirstAnswerBitForBit) {
  EquilibriumRunSpec spec;
  spec.baseline = 0.05;
  const QuorbinWindowState state = StateFor(Write("eq.abr", spec));
  const QUORBIN::QuorbinAnalyzeArgs first = Analyse(state);
  ASSERT_EQ(first.message, "");
  const std::vector<uint32_t> firstAnswer = AnswerBits(first);

  // Another analysis of a heavier species, with an N-mer, sigma1 and cubics.
  EquilibriumRunSpec heavier;
  heavier.molarMass = 52000.0;
  heavier.c0 = 0.05;
  QuorbinWindowState other = StateFor(Write("heavier.abr", heavier));
  other.boxes.nMer = "2";
  other.boxes.sigma1 = "1.2";
  other.boxes.points = "21";
  other.quadratics = false;
  ASSERT_EQ(Analyse(other).message, "");

  // A deconvolution, which fills the species and run 1's wavelengths.
  const testruns::MixedRunShape shape{.scans = 2, .points = 20};
  const CellScanData2 mixed = testruns::MixedRun(shape);
  const std::vector<std::string> spectra = testruns::MixedSpectrumFiles(dir_.path(), shape);
  DeconvolutionWindowState screen;
  screen.run = &mixed;
  screen.rows = {{"alpha", spectra[0], "a"}, {"beta", spectra[1], "b"}, {"gamma", spectra[2], "c"}};
  screen.defaultOutputDirectory = dir_.path().string();
  DeconvolutionJob job;
  ASSERT_EQ(DeconvolutionJobPrepare(screen, job), "");
  {
    std::string refusal;
    const JobGateHold hold = JobGate::begin("The deconvolution", kDeconvolutionJob, refusal);
    ASSERT_TRUE(hold) << refusal;
    ASSERT_EQ(DeconvolutionJobRun(job, {}, {}).failure, "");
  }

  const QUORBIN::QuorbinAnalyzeArgs again = Analyse(state);
  ASSERT_EQ(again.message, "");
  EXPECT_TRUE(AnswerBits(again) == firstAnswer);
}

}  // namespace
}  // namespace brunvel
