// A multi-wavelength equilibrium simulation set up on the control screen's
// model as a user does (simulate, multi-wavelength, a scan format, a
// spectrum file, the wavelengths to simulate), stored as a control file and
// run by the fit driver. Its cell data file, read back by the program's
// reader, holds every chosen wavelength, and each column is the species'
// closed-form equilibrium profile times its extinction at that wavelength.
#include <cstdio>
#include <utility>

#include "core/claverie/simulation_output.h"
#include "core/claverie/writers/simulated_output_writers_install.h"
#include "core/fit/fit_driver.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_reader.h"
#include "files/control/ext_coeff_wavelengths.h"
#include "files/control/extinction_coeff_file.h"
#include "screens/preprocessor/simulated_run_handover.h"
#include "tests/files/fit_run/control_file_fit_run.h"
#include "tests/support/scoped_table.h"

namespace brunvel::fitrun {
namespace {

constexpr int kSimRpm = 16000;
constexpr double kSimLoading = 0.5;
// The spectrum file holds 250 .. 290 nm every 10 nm; the simulation offers
// every whole nanometre between and the user picks these five.
const std::vector<uint16_t> kSimWavelengths = {2500, 2600, 2700, 2800, 2900};
const std::vector<double> kSimSpectrum = {0.9, 1.2, 1.0, 0.6, 0.3};

class MultiWavelengthSimulationRun : public ControlFileFitRun {
 protected:
  std::string SpectrumStore() {
    const std::filesystem::path path = dir_ / "A.txt";
    std::ofstream out(path);
    out << "// extinction of A\n";
    for (size_t w = 0; w < kSimWavelengths.size(); ++w) {
      char line[64];
      std::snprintf(line, sizeof line, "%.1f %.17g\n", kSimWavelengths[w] / 10.0, kSimSpectrum[w]);
      out << line;
    }
    return path.string();
  }

  // Stores the simulation of the model's species (A first) at the scan
  // format, with what more adds to the control screen's record, and runs it;
  // the cell data file goes to simulated<format>.abr.
  int32_t Simulate(uint8_t format, const std::vector<std::string>& species = {"A"},
                   const std::function<void(ControlFileRecord&)>& more = {}) {
    ModelStore(species);
    ControlDataSet set;
    set.cellPath = (dir_ / "none.abr").string();
    set.scans = ScanBits(0, 1);
    set.geometryGiven = true;
    set.meniscus = 6.9, set.base = 7.2;
    set.loadStart = kSimLoading;
    const std::string spectrum = SpectrumStore();
    ControlFileStore({set}, 30000.0, [&](ControlScreenModel& screen) {
      ControlFileRecord& c = screen.record();
      c.molPar[1][0] = species_.densityIncrement;
      c.extCoeffPath[0][0] = spectrum;
      SimulationSettings& sim = c.simSettings;
      SimDefaultsInit(sim);
      sim.type = 'E';
      sim.compressibility = 0.0;  // the closed-form profile is that of an incompressible solvent
      sim.multiWavelength = true;
      sim.mwlScanFormat = format;
      sim.optics = 1;
      sim.meniscus = 6.9, sim.base = 7.2;
      sim.speed = kSimRpm;
      sim.temperature = 20.0;
      sim.totalScans = 1;
      sim.time0 = 360000.0;
      sim.timeInterval = 3600.0;
      sim.noiseStdDev = 0.0;
      sim.outputGridError = 0.0;
      sim.signalLimit0 = sim.signalLimit1 = NO_VALUE;
      sim.schedule.clear();
      ControlBitSet chosen;
      chosen.Reset(41);
      for (int nm : {0, 10, 20, 30, 40}) chosen.Set(nm);
      c.wavelengthsToFit[0] = chosen;
      c.simulationWritesAbr = true;
      c.simulationWritesScans = true;
      c.simulationAbrPath = (dir_ / ("simulated" + std::to_string(format) + ".abr")).string();
      if (more) more(c);
      screen.SimulateModeSet(true, ExtCoeffWavelengthsReaderFor(screen));
    });
    if (::testing::Test::HasFatalFailure()) return -99;
    // The writers the program installs at start-up.
    InstallSimulatedRunServices();
    InstallSimulatedOutputWriters();
    return StoredControlFileFit();
  }

  testing::ScopedTable<SimulatedRunServices> simulatedRuns_{simulatedRunServices()};
  testing::ScopedTable<SimulatedOutputWriters> writers_{simulatedOutputWriters()};
};

TEST_F(MultiWavelengthSimulationRun, EveryChosenWavelengthIsWrittenWithItsSpectrum) {
  // Whatever number of scans the control file plans, an equilibrium
  // simulation stores its one profile.
  for (const auto& formatAndScans : {std::pair{uint8_t{3}, 1}, std::pair{uint8_t{4}, 3}}) {
    const uint8_t format = formatAndScans.first;
    const int plannedScans = formatAndScans.second;
    SCOPED_TRACE(static_cast<int>(format));
    ASSERT_EQ(Simulate(format, {"A"}, [&](ControlFileRecord& c) { c.simSettings.totalScans = plannedScans; }), 0)
        << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    std::unique_ptr<CellScanData2> run;
    uint32_t tags = 0, status = 0;
    const std::string stored = (dir_ / ("simulated" + std::to_string(format) + ".abr")).string();
    ASSERT_EQ(CellDataFileLoad(stored, false, false, false, false, tags, run, status, nullptr), 0);
    if (format == 3) {
      // The instrument's RunId scan files: one per wavelength, named by it.
      for (const uint16_t wavelength : kSimWavelengths) {
        const std::string mark = "-w" + std::to_string(wavelength / 10) + "-";
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
          found |= entry.path().filename().string().starts_with("RunId") &&
                   entry.path().filename().string().find(mark) != std::string::npos;
        EXPECT_TRUE(found) << mark;
      }
    }
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->mwlFormat, format);
    ASSERT_EQ(run->WavelengthCount(), static_cast<int>(kSimWavelengths.size()));
    ASSERT_EQ(run->ScanCount(), 1);
    const ScanRecord& last = run->scans.back();
    for (int c = 0; c < run->WavelengthCount(); ++c) {
      SCOPED_TRACE(c);
      const auto wavelength = static_cast<uint16_t>(run->WavelengthOfColumn(run->ScanCount() - 1, c));
      const auto at = std::find(kSimWavelengths.begin(), kSimWavelengths.end(), wavelength);
      ASSERT_NE(at, kSimWavelengths.end()) << wavelength;
      const double extinction = kSimSpectrum[static_cast<size_t>(at - kSimWavelengths.begin())];
      const ScanColumn& column = last.columns.at(static_cast<size_t>(c));
      ASSERT_GT(column.points.size(), 10u);
      for (const ScanPoint& p : column.points) {
        const double expected =
            extinction * testruns::IdealEquilibriumValue(species_, kSimLoading, kSimRpm, 20.0, 6.9, 7.2, p.radius);
        EXPECT_NEAR(p.signal, expected, 0.01 * expected + 1e-4) << p.radius;
      }
    }
    ReportClear();
  }
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

// B's spectrum is A's doubled by an equation of the control file: the
// simulation writes the derived spectrum beside its output, and the
// extinction-coefficient reader reads it back at every chosen wavelength.
TEST_F(MultiWavelengthSimulationRun, ASpectrumEquationWritesTheDerivedSpectrum) {
  ASSERT_EQ(Simulate(3, {"A", "B"},
                     [](ControlFileRecord& c) {
                       c.speciesName[1] = "B";
                       c.componentOfSpecies[1] = 1;
                       c.component[1] = 1;
                       const double values[3] = {60000.0, c.molPar[1][0], 1.0};
                       for (int p = 0; p < 3; ++p) {
                         c.molPar[p][1] = values[p];
                         c.molParLo[p][1] = c.molParHi[p][1] = NO_VALUE;
                         c.molParHeld[p][1] = true;
                       }
                       c.molParCell[1][0] = 1.0;
                       c.loadConc[0][1] = 0.2;
                       c.loadConcLo[0][1] = c.loadConcHi[0][1] = NO_VALUE;
                       c.loadConcHeld[0][1] = true;
                       c.extCoeffPath[1][0] = c.extCoeffPath[0][0];  // replaced by the equation
                       c.eqnU = {"e(1,2)=2*e(1,1)"};
                     }),
            0)
      << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  int32_t count = 0, minimumKey = 0;
  ExtCoeffTable entries;
  ASSERT_EQ(ExtCoeffFileRead((dir_ / "ExtCoeff_B_derived.txt").string(), count, entries, minimumKey), 0);
  ASSERT_EQ(count, static_cast<int32_t>(kSimWavelengths.size()));
  for (size_t w = 0; w < kSimWavelengths.size(); ++w) {
    EXPECT_EQ(entries[w].wavelengthKey, kSimWavelengths[w]);
    EXPECT_NEAR(entries[w].coefficient, 2.0 * kSimSpectrum[w], 1e-9);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ExtCoeff_A_derived.txt")) << "A's spectrum is read, not derived";
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

// A cell data file that cannot be written (a folder stands in its place):
// the simulation ends as a failure that names the file and says why, not as
// a success.
TEST_F(MultiWavelengthSimulationRun, ACellDataFileThatCannotBeWrittenFailsTheSimulation) {
  const std::filesystem::path taken = dir_ / "simulated3.abr";
  std::filesystem::create_directory(taken);
  EXPECT_EQ(Simulate(3), FITDRIVER::kUnitOpenFailureStatus);
  const std::string status = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const std::string failure = "The cell data file " + taken.string() + " could not be stored: ";
  EXPECT_NE(status.find("The run was stopped because its results could not be written:"), std::string::npos) << status;
  EXPECT_NE(status.find(failure), std::string::npos) << status;
  ASSERT_FALSE(prompts_.texts.empty());
  EXPECT_NE(prompts_.texts.back().find(failure), std::string::npos) << prompts_.texts.back();
  EXPECT_TRUE(std::filesystem::is_directory(taken));
}

}  // namespace
}  // namespace brunvel::fitrun
