// A multi-wavelength equilibrium fit started from a stored control file: two
// ideal species of different molar masses and different known spectra, one
// run at five wavelengths stored by the cell data writer, each species'
// spectrum in its own extinction-coefficient file. The run's format comes to
// the core from the file alone; the fit must read the spectra, find both
// masses and write the multi-wavelength lines of its minimum file.
#include <algorithm>
#include <cstdio>
#include <random>

#include "core/data/records/fit_plot_tables.h"
#include "files/cell_data_file_reader.h"
#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

constexpr int kMwlRpm = 16000;
const std::vector<uint16_t> kMwlWavelengths = {2500, 2600, 2700, 2800, 2900};
// Signal per g/L of each species at each wavelength: A absorbs in the blue,
// B in the red, so no wavelength sees only one of them.
const std::vector<double> kSpectrumA = {0.9, 1.2, 1.0, 0.6, 0.3};
const std::vector<double> kSpectrumB = {0.2, 0.4, 0.8, 1.1, 1.3};

struct MwlSpecies {
  double molarMass, loading;
  const std::vector<double>* spectrum;
};
const MwlSpecies kMwlA{30000.0, 0.4, &kSpectrumA};
const MwlSpecies kMwlB{60000.0, 0.3, &kSpectrumB};

class MultiWavelengthFitRun : public ControlFileFitRun {
 protected:
  // The run: every column the sum of both species' equilibrium profiles
  // weighted by their spectra, with seeded noise of kNoise OD.
  std::string MwlRunStore() {
    testruns::StoredRun run;
    run.speedRpm = kMwlRpm;
    run.wavelengths = kMwlWavelengths;
    for (int k = 0; k < 50; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 49));
    std::vector<std::vector<float>> profiles;
    for (const MwlSpecies& s : {kMwlA, kMwlB}) {
      testruns::IdealSpecies ideal = species_;
      ideal.molarMass = s.molarMass;
      ideal.extinction = 1.0;
      profiles.push_back(testruns::IdealEquilibriumSignal(ideal, s.loading, run));
    }
    testruns::StoredScan scan;
    scan.elapsedSeconds = 90000;
    for (size_t w = 0; w < kMwlWavelengths.size(); ++w)
      for (size_t k = 0; k < run.radii.size(); ++k)
        scan.values.push_back(static_cast<float>((*kMwlA.spectrum)[w] * profiles[0][k] +
                                                 (*kMwlB.spectrum)[w] * profiles[1][k]));
    run.scans.push_back(scan);
    return RunStore("mwl", run, 21);
  }

  // The spectrum file of a species: a comment, then "nm value" per wavelength.
  std::string SpectrumStore(const std::string& name, const std::vector<double>& spectrum) {
    const std::filesystem::path path = dir_ / (name + ".txt");
    std::ofstream out(path);
    out << "// extinction of " << name << "\n";
    for (size_t w = 0; w < kMwlWavelengths.size(); ++w) {
      char line[64];
      std::snprintf(line, sizeof line, "%.1f %.17g\n", kMwlWavelengths[w] / 10.0, spectrum[w]);
      out << line;
    }
    return path.string();
  }

  // Stores the control file of the fit of A and B to the run, from molar
  // masses 20 % off, with the spectra at specA and specB.
  void MwlControlFileStore(const std::string& cellPath, const std::string& specA, const std::string& specB,
                           int32_t monteCarloFits = 0) {
    ModelStore({"A", "B"});
    ControlDataSet set;
    set.cellPath = cellPath;
    set.scans = ScanBits(0, 1);
    set.geometryGiven = true;
    set.meniscus = 6.9, set.base = 7.2;
    set.loadStart = 0.35;
    ControlFileStore({set}, 0.8 * kMwlA.molarMass, [&](ControlScreenModel& screen) {
      ControlFileRecord& c = screen.record();
      // The run chosen on the screen is loaded, as choosing its file does.
      std::unique_ptr<CellScanData2> loaded;
      uint32_t tags = 0, status = 0;
      ASSERT_EQ(CellDataFileLoad(cellPath, false, false, false, false, tags, loaded, status, nullptr), 0);
      c.cellRun[0] = std::move(loaded);
      c.wavelengthsToFit[0] = ScanBits(0, static_cast<int>(kMwlWavelengths.size()));
      c.speciesName[1] = "B";
      c.componentOfSpecies[1] = 1;
      c.component[1] = 1;
      const double values[3] = {0.8 * kMwlB.molarMass, species_.densityIncrement, 1.0};
      for (int p = 0; p < 3; ++p) {
        c.molPar[p][1] = values[p];
        c.molParLo[p][1] = c.molParHi[p][1] = NO_VALUE;
        c.molParHeld[p][1] = p != 0;
        c.molParLog[p][1] = false;
      }
      c.molParCell[1][0] = 1.0;
      c.loadConc[0][1] = 0.25;
      c.loadConcLo[0][1] = c.loadConcHi[0][1] = NO_VALUE;
      c.loadConcHeld[0][1] = false;
      c.extCoeffPath[0][0] = specA;
      c.extCoeffPath[1][0] = specB;
      if (monteCarloFits > 0) {
        c.ErrEstMeth = 2;
        c.nSubsets = monteCarloFits;
        c.monteCarloMean = 0.0;
        c.monteCarloStdDev = kNoise;
        ReplicateSeedFix(c, prefs_, 7);
      }
    });
  }
};

TEST_F(MultiWavelengthFitRun, BothMassesComeBackAndTheMinimumFileListsEveryWavelength) {
  species_.densityIncrement = 0.27;
  const std::string cellPath = MwlRunStore();
  MwlControlFileStore(cellPath, SpectrumStore("A", kSpectrumA), SpectrumStore("B", kSpectrumB));
  if (HasFatalFailure()) return;

  ASSERT_EQ(StoredControlFileFit(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const std::string minimum = Output("_01Min001.txt");
  const BestPoint best = MinimumFileBest(minimum);
  EXPECT_NEAR(best.Of(4, 1), kMwlA.molarMass, 0.01 * kMwlA.molarMass) << minimum.substr(0, 2000);
  EXPECT_NEAR(best.Of(4, 2), kMwlB.molarMass, 0.01 * kMwlB.molarMass) << minimum.substr(0, 2000);
  // Each species' loading is its signal over its spectrum: both right only
  // when each wavelength took each species' own coefficient.
  EXPECT_NEAR(best.Of(7, 1001), kMwlA.loading, 0.01 * kMwlA.loading);
  EXPECT_NEAR(best.Of(7, 1002), kMwlB.loading, 0.01 * kMwlB.loading);
  // The residuals are the added noise: the spectra were read at every wavelength.
  EXPECT_LT(best.rms, 1.5 * kNoise);

  // One MWL line before each wavelength's table, naming the wavelength read
  // from the file.
  for (size_t w = 0; w < kMwlWavelengths.size(); ++w) {
    char mark[64];
    std::snprintf(mark, sizeof mark, "MWL%5zu/%5zu%6.1f", w + 1, kMwlWavelengths.size(),
                  kMwlWavelengths[w] / 10.0);
    EXPECT_NE(minimum.find(mark), std::string::npos) << mark << "\n" << minimum.substr(0, 2000);
  }
  // The fit screen learnt the run's wavelengths from the read.
  EXPECT_EQ(FITPLOTS::RunIsMultiWavelength[0], 1);
  ASSERT_EQ(FITPLOTS::RUNWAVELENGTHCOUNT[0], static_cast<int32_t>(kMwlWavelengths.size()));
  for (size_t w = 0; w < kMwlWavelengths.size(); ++w)
    EXPECT_EQ(FITPLOTS::RUNWAVELENGTHS(static_cast<int32_t>(w) + 1, 1), kMwlWavelengths[w]);
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

// The replicates of a Monte Carlo series are rebuilt from the first fit's
// minimum file, wavelength by wavelength: it reads back without a complaint.
TEST_F(MultiWavelengthFitRun, MonteCarloReplicatesReadTheMultiWavelengthMinimumFile) {
  species_.densityIncrement = 0.27;
  const std::string cellPath = MwlRunStore();
  MwlControlFileStore(cellPath, SpectrumStore("A", kSpectrumA), SpectrumStore("B", kSpectrumB), 2);
  if (HasFatalFailure()) return;

  ASSERT_EQ(StoredControlFileFit(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
  const auto spread = MeanTable(TheReportDocument().plainText());
  ASSERT_EQ(spread.size(), 4u);  // two masses, two loadings
  EXPECT_NEAR(spread[0].first, kMwlA.molarMass, 0.01 * kMwlA.molarMass);
}

TEST_F(MultiWavelengthFitRun, ASpectrumThatCannotBeFoundStopsTheFitWithItsName) {
  const std::string cellPath = MwlRunStore();
  const std::string missing = (dir_ / "no such spectrum.txt").string();
  MwlControlFileStore(cellPath, SpectrumStore("A", kSpectrumA), missing);
  if (HasFatalFailure()) return;

  EXPECT_NE(StoredControlFileFit(), 0);
  const std::string status = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(status.find("Errors occurred while reading the spectrum file for run 1"), std::string::npos) << status;
  EXPECT_NE(status.find(missing), std::string::npos) << status;
  // The check of the coefficients that follows tells the user in words which
  // species lacks them, at which wavelength, from which file.
  const std::string words =
      "Species B has no usable extinction coefficient at 250.0 nm in its spectrum file " + missing + ".";
  EXPECT_TRUE(std::any_of(prompts_.texts.begin(), prompts_.texts.end(),
                          [&](const std::string& text) { return text.rfind(words, 0) == 0; }))
      << (prompts_.texts.empty() ? std::string("no message") : prompts_.texts.back());
}

}  // namespace
}  // namespace brunvel::fitrun
