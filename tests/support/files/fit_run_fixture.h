// What the end-to-end fit tests share: runs stored as cell data files by the
// program's own writer from values the test computes, the closed-form profile
// of one ideal species at sedimentation equilibrium, the hand-over of a fit of
// those runs to the core, and the program's readers installed for the fit.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/file_job_settings.h"

namespace brunvel::testruns {

// One scan of a stored run: its time, the signal at every radius (of a
// multi-wavelength run every column's signals, one column after the other)
// and, when the scan has radii of its own, those radii.
struct StoredScan {
  int32_t elapsedSeconds = 0;
  std::vector<float> values;
  std::vector<float> radii;  // empty: the run's
};

// A run at one speed: meniscus and base (cm), the range to fit (negative:
// the radii's first to last), the radii of every scan and the scans;
// equilibrium marks an equilibrium run. Without wavelengths it is a
// single-wavelength run at 280 nm; with them (0.1 nm) a multi-wavelength run
// of the instrument's RunId format.
struct StoredRun {
  int32_t speedRpm = 20000;
  float meniscus = 6.9f, base = 7.2f;
  float fitFrom = -1.0f, fitTo = -1.0f;
  float temperature = 20.0f;
  bool equilibrium = true;
  std::vector<float> radii;
  std::vector<StoredScan> scans;
  std::vector<uint16_t> wavelengths;
};

// The radii of an instrument's step scan in thousandths of a centimetre (so
// that a scan file's four decimals hold them exactly), from first to last in
// steps of 0.001, 0.002 or 0.003 cm drawn at random.
std::vector<float> StepScanRadii(double first, double last, std::mt19937& random);

// Writes the run at path with the cell data writer; false (with a test
// failure) when it cannot.
bool StoredRunWrite(const StoredRun& run, const std::string& path);

// One ideal species of molar mass M (g/mol) and density increment
// densityIncrement, loaded at c0 g/L in a sector from meniscus to base (cm),
// at equilibrium at the run's speed and temperature: the signal extinction *
// c(r) at every radius, c(r) in g/L conserving the loaded mass (the textbook
// exponential profile).
struct IdealSpecies {
  double molarMass = 30000.0;
  double densityIncrement = 0.27;
  double extinction = 1.0;  // signal per g/L
};
std::vector<float> IdealEquilibriumSignal(const IdealSpecies& species, double c0, const StoredRun& run);

// The monomer-dimer system 2A <-> A2 at sedimentation equilibrium: the monomer
// is the species given, the dimer has twice its molar mass and the same
// density increment and extinction per g/L, and K (L/mol) is the molar
// dimerisation constant. With the monomer at c1m g/L at the meniscus,
// c1(r) = c1m exp(sigma (r^2 - rm^2) / 2) and c2 = (2K/M) c1^2 in g/L; the
// signal is extinction * (c1 + c2) at every radius, and loading the mean
// total concentration (g/L) over the sector that this profile holds.
struct DimerProfile {
  std::vector<float> signal;
  double loading = 0.0;
};
DimerProfile DimerEquilibriumSignal(const IdealSpecies& monomer, double K, double c1m, const StoredRun& run);

// One speed stage of an instrument-shaped equilibrium set: its speed (rpm),
// the meniscus and base (cm) the preprocessor is told, the baseline (OD)
// added to every scan of the stage, and its number of scans.
struct InstrumentStage {
  int32_t speedRpm = 0;
  float meniscus = 0.0f, base = 0.0f;
  double baseline = 0.0;
  int32_t scans = 1;
};

// Absorbance step scans of one ideal species at equilibrium, as the
// instrument writes them: each scan's radii start 0.1 cm before the meniscus
// and run 0.2 cm past the base in steps of 0.001, 0.002 or 0.003 cm drawn at
// random (about 300 points); a six-channel scan runs over three solution
// columns 0.2 cm apart, the middle one the species' column, the others with a
// constant signal of their own. Air reads the stage's baseline and past the
// cell base the detector reads 3 OD; Gaussian noise of noise OD is added to
// every point. Scan files are written by the scan-file export and read back
// by the preprocessor, which is told each stage's meniscus and base and the
// range to fit, and stores an equilibrium cell data file.
struct InstrumentEquilibriumSet {
  std::vector<InstrumentStage> stages;
  IdealSpecies species;
  double loading = 0.5;  // g/L, conserved in every stage's column
  float fitFrom = 0.0f, fitTo = 0.0f;
  bool sixChannel = false;
  double noise = 0.0;
  uint32_t seed = 1;
};
// The species' signal (without baseline) at radius r of a column from rm to
// rb at rpm and temperature (degrees Celsius): the closed-form profile that
// conserves the loading.
double IdealEquilibriumValue(const IdealSpecies& species, double loading, int32_t rpm, double temperature, double rm,
                             double rb, double r);
// Writes the scan files into folder and the cell data file at path; false
// (with a test failure) when a step fails.
bool InstrumentEquilibriumSetStore(const InstrumentEquilibriumSet& set, const std::string& folder,
                                   const std::string& path);

// One species with the second virial coefficient B (L/g: ln γ = 2 B c, c in
// g/L) loaded at c0 g/L, at equilibrium. With ξ = (r² − rm²)/2 the activity
// follows the ideal Boltzmann factor, c e^(2Bc) = c_m e^(2B c_m) e^(σξ), and
// the amount in the sector is ∫ c dξ = [c + B c²] from c_m to c_b over σ
// (dξ = (1/c + 2B) dc / σ); c_m is found by bisection so that it equals
// c0 ξ_b, and every c(r) by Newton's method on ln c. The signal is
// extinction * c(r).
std::vector<float> VirialEquilibriumSignal(const IdealSpecies& species, double B, double c0, const StoredRun& run);

// The indefinite isodesmic self-association of the species (every step
// A_n + A <-> A_(n+1) with one molar constant K, L/mol) loaded at c0 g/L, at
// equilibrium. The n-mers share the monomer's density increment and
// extinction per g/L, so with x = K c1 (c1 the molar monomer concentration),
// x = x_m e^(σξ) and the total is c = (M/K) x/(1 − x)² g/L; the amount in
// the sector is ∫ c dξ = (M/(Kσ)) [1/(1 − x)] from x_m to x_b, and x_m is
// found by bisection so that it equals c0 ξ_b. The signal is extinction * c.
std::vector<float> IsodesmicEquilibriumSignal(const IdealSpecies& monomer, double K, double c0, const StoredRun& run);

// The hand-over of a fit of one ideal species to runs (one wavelength each)
// stored at cellPaths, with reports, logs and minimum files as numbered text
// files. Equilibrium runs (one scan each): molar mass fitted from
// molarMassStart, density increment and extinction held at species' values.
// Velocity runs: s (svedbergs) and D (1e-7 cm^2/s) fitted from their starts,
// density increment and extinction held, simulated on gridPoints points.
// Each run's loading concentration (g/L) is fitted from its start; fitted
// false holds every parameter at its start. Every fit runs its perturbed
// refits. method 1 simplex, 2
// Levenberg-Marquardt; errorEstimation 0 none, 1 bootstrap, 2 Monte Carlo
// with subsets further fits and monteCarloSigma. The fit's random numbers
// start from seed. A dimerKStart above 0 makes the model the monomer-dimer
// system (equilibrium runs only): the molar mass is held at species', the
// dimer's at twice it, and K (L/mol) is fitted as its logarithm from
// dimerKStart. An isodesmicKStart above 0 makes it the indefinite isodesmic
// self-association of the species in the same way. A nonzero virialStart
// adds the second virial coefficient B (L/g) of the species, fitted from
// virialStart when virialFitted.
struct IdealFitSetUp {
  std::vector<std::string> cellPaths;
  bool velocity = false;
  double meniscus = 6.9, base = 7.2;
  IdealSpecies species;
  double molarMassStart = 25000.0;
  double sStart = 3.0, dStart = 6.0;
  std::vector<double> loadStarts;
  bool loadLog = false;  // loading concentrations fitted as logarithms
  bool fitted = true;
  int32_t perturbations = 0;  // refits from perturbed end points, all run
  bool fStatistics = false;   // 95 % F-statistics limits of every fitted parameter
  bool fStatLog = false;      // the F-statistics log beside the text log
  int32_t gridPoints = 200;
  int32_t method = 2;
  int32_t errorEstimation = 0;
  int32_t subsets = 0;
  double monteCarloSigma = 0.0;
  int32_t iterations = 200;
  double seed = 1.0;  // of the fit's random numbers (developer option 28)
  double dimerKStart = 0.0;
  double isodesmicKStart = 0.0;
  double virialStart = 0.0;
  bool virialFitted = false;
};
void IdealFitHandOver(const IdealFitSetUp& setUp);

// Installs the program's readers, equation services and program title for
// the fit thread.
void FitReadersInstall();

// The read settings of a job started from default preferences, for the job a
// fixture hands its fits (RunDataJob).
std::shared_ptr<const CellDataJobSettings> DefaultFitReadSettings();

}  // namespace brunvel::testruns
