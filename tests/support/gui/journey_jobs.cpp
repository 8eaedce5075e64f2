// The session's jobs, run from their stored inputs.
#include "tests/support/gui/journey_jobs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

#include "core/data/records/kinetic_plot_data.h"
#include "core/data/records/parameter_table.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/preprocessor/deconvolution_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel::testing {

namespace fs = std::filesystem;

namespace {

// Where JobInputsPrepare keeps each input in its folder.
struct JourneyJobInputs {
  fs::path velocityScans, equilibriumScans, mixtureScans, spectra, simulationFolder;
  fs::path velocityControl, velocityOtherControl, equilibriumControl, kineticsControl, simulationControl;
  explicit JourneyJobInputs(const fs::path& folder)
      : velocityScans(folder / "velocity"),
        equilibriumScans(folder / "equilibrium"),
        mixtureScans(folder / "mixture"),
        spectra(folder / "spectra"),
        simulationFolder(folder / "simulated"),
        velocityControl(folder / "velocity_fit.abc"),
        velocityOtherControl(folder / "velocity_other_fit.abc"),
        equilibriumControl(folder / "equilibrium_fit.abc"),
        kineticsControl(folder / "kinetics.abc"),
        simulationControl(simulationFolder / "simulation.abc") {}
};

// The cell data file the preprocessor stored under `name` among the scans.
fs::path JourneyJobStoredRun(const fs::path& scans, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(scans))
    if (entry.path().extension() == ".abr" && entry.path().stem().string().ends_with(name)) return entry.path();
  ADD_FAILURE() << "no stored run " << name << " in " << scans;
  return {};
}

// The multi-wavelength run to deconvolve: two ideal species at equilibrium,
// each seen through its own spectrum at four wavelengths.
constexpr std::array<int, 4> kMixtureWavelengths = {250, 260, 270, 280};  // nm
constexpr std::array<std::array<double, 4>, 2> kMixtureSpectra = {{{0.9, 1.2, 1.0, 0.6}, {0.2, 0.4, 0.8, 1.1}}};
const std::array<const char*, 2> kMixtureSpecies = {"light", "heavy"};

// What Quorbin asks on leaving a result not yet saved.
constexpr const char* kQuorbinSaveQuestion = "Do you want to save the results of this Quorbin calculation?";

// "nm value" per wavelength after a comment line, as a spectrum file holds them.
fs::path JourneyJobSpectrumWrite(const fs::path& path, const std::array<double, 4>& spectrum) {
  std::ofstream out(path);
  out << "// extinction coefficients\n";
  for (size_t w = 0; w < kMixtureWavelengths.size(); ++w) out << kMixtureWavelengths[w] << ".0 " << spectrum[w] << "\n";
  return path;
}

void JourneyJobSimulatedOutputsRemove(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_directory()) fs::remove_all(entry.path());
}

}  // namespace

void JourneyJobs::JobModelsAdd() {
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  ModelAdd(DimerWithMolarMassModelRecord());
}

void JourneyJobs::JobInputsPrepare(const fs::path& folder) {
  const JourneyJobInputs inputs(folder);
  for (const fs::path& made : {inputs.velocityScans, inputs.equilibriumScans, inputs.simulationFolder})
    fs::create_directories(made);

  // A velocity run of one ideal species of 66.5 kg/mol at 4.3 S.
  LammBoundary boundary;
  boundary.s = 4.3e-13;
  boundary.D = boundary.s * 8.314462618e7 * 293.15 / (66500.0 * 0.27);
  boundary.baseline = 0.01;
  InstrumentAbsorbanceRun velocity;
  velocity.description = "Velocity 4.3 S";
  for (int k = 0; k < 8; ++k) velocity.times.push_back(1200 + 500 * k);
  velocity.absorbance = boundary;
  const fs::path velocityRun = Preprocess(InstrumentAbsorbanceScansWrite(inputs.velocityScans, velocity),
                                          {false, "5.95", "7.2", "6.0", "7.1", "velocity"});
  ASSERT_FALSE(velocityRun.empty());

  // An equilibrium run of one ideal species of 20 kg/mol.
  EquilibriumGradient gradient;
  gradient.M = 20000.0;
  gradient.atReference = 0.1;
  gradient.baseline = 0.02;
  const fs::path equilibriumRun = Preprocess(
      InstrumentAbsorbanceScansWrite(inputs.equilibriumScans, EquilibriumRun(gradient, "Equilibrium 20 kDa")),
      {true, "6.9", "7.2", "6.92", "7.18", "equilibrium"});
  ASSERT_FALSE(equilibriumRun.empty());

  // The velocity run fitted twice, from different control files: the second
  // starts elsewhere and holds a y offset the first does not have.
  const FitSetUp fits[] = {
      {.model = "Ideal",
        .cellData = velocityRun,
        .controlFile = inputs.velocityControl,
        .values = {{MolecularBox(0), "40000"}, {MolecularBox(1), "3"}, {MolecularBox(2), "0.27"}, {MolecularBox(3), "1"}},
        .loadingConcentrations = {"0.5"},
        .fitted = {MolecularBox(0), MolecularBox(1)},
        .name = "jobs_velocity"},
      {.model = "Ideal",
        .cellData = velocityRun,
        .controlFile = inputs.velocityOtherControl,
        .values = {{MolecularBox(0), "90000"}, {MolecularBox(1), "5.5"}, {MolecularBox(2), "0.27"}, {MolecularBox(3), "1"}},
        .loadingConcentrations = {"0.9"},
        .yOffset = "0.01",
        .fitted = {MolecularBox(1)},
        .name = "jobs_velocity_other"},
      {.model = "Ideal",
        .cellData = equilibriumRun,
        .controlFile = inputs.equilibriumControl,
        .values = {{MolecularBox(0), "12000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
        .loadingConcentrations = {"0.2"},
        .yOffset = "0",
        .fitted = {MolecularBox(0)},
        .name = "jobs_equilibrium"},
  };
  for (const FitSetUp& setUp : fits) {
    ASSERT_FALSE(Fit(setUp).empty()) << setUp.controlFile;
    FitScreenClose();
  }

  // A multi-wavelength equilibrium run of a light and a heavy species,
  // stored with the species to deconvolve it into.
  fs::create_directories(inputs.mixtureScans);
  fs::create_directories(inputs.spectra);
  std::array<fs::path, 2> spectra;
  for (size_t k = 0; k < spectra.size(); ++k)
    spectra[k] = JourneyJobSpectrumWrite(inputs.spectra / (std::string(kMixtureSpecies[k]) + ".txt"), kMixtureSpectra[k]);
  std::array<EquilibriumGradient, 2> species;
  species[0].M = 20000.0, species[0].atReference = 0.15;
  species[1].M = 60000.0, species[1].atReference = 0.05;
  InstrumentAbsorbanceRun mixture;
  mixture.description = "Two species, four wavelengths";
  mixture.rpm = species[0].rpm;
  mixture.firstRadius = 6.80;
  mixture.lastRadius = 7.25;
  mixture.times = {72000, 79200, 86400};
  const std::vector<fs::path> mixtureFiles = InstrumentRunIdScansWrite(
      inputs.mixtureScans, mixture, {kMixtureWavelengths.begin(), kMixtureWavelengths.end()},
      [&](int nm, double r, double t) {
        const auto w = static_cast<size_t>(std::find(kMixtureWavelengths.begin(), kMixtureWavelengths.end(), nm) -
                                           kMixtureWavelengths.begin());
        return kMixtureSpectra[0][w] * species[0](r, t) + kMixtureSpectra[1][w] * species[1](r, t);
      });
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, mixtureFiles, static_cast<int>(mixture.times.size()));
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = dialog.findChild<CDeconvolutionDlg*>();
    ASSERT_NE(panel, nullptr) << "the deconvolution screen shows for the multi-wavelength run";
    for (int k = 0; k < 2; ++k) {
      Type(*panel, CDeconvolutionDlg::kSpeciesNameFirst + k, kMixtureSpecies[static_cast<size_t>(k)]);
      Type(*panel, CDeconvolutionDlg::kInputPathFirst + k, spectra[static_cast<size_t>(k)].string().c_str());
      Type(*panel, CDeconvolutionDlg::kOutputFileFirst + k, kMixtureSpecies[static_cast<size_t>(k)]);
    }
    RunStore(dialog, {true, "6.9", "7.2", "6.92", "7.18", "mixture"});
    dialog.accept();
  });
  Press('P');
  ASSERT_FALSE(JourneyJobStoredRun(inputs.mixtureScans, "mixture").empty());

  // The dimerisation's course from pure monomer.
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    DimerKineticCalculationType(screen);
    Type(screen, CFitParamsDlg::kControlFileNameEdit, inputs.kineticsControl.c_str());
    Settle();
    ControlScreenStart(screen);
  });
  App().mainWindow()->repeatChoice = false;
  Press('K');
  ASSERT_TRUE(RunEnded()) << "the kinetic calculation ends";
  FitScreenClose();

  // The velocity simulation the simulation journey types, without noise:
  // unless the developer fixes a seed, noise is drawn from a clock-seeded
  // source, different in every run, fresh process or not.
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    SimulationType(screen, inputs.simulationControl);
    Type(*screen.SimulationPage(), 2930, "0");  // noise
    ControlScreenStart(screen);
  });
  App().mainWindow()->repeatChoice = false;
  Press('F');
  ASSERT_TRUE(RunEnded(120000)) << "the simulation ends";
  FitScreenClose();
  for (const fs::path& control : {inputs.velocityControl, inputs.velocityOtherControl, inputs.equilibriumControl,
                                  inputs.kineticsControl, inputs.simulationControl})
    EXPECT_TRUE(fs::exists(control)) << control << " stored";
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
}

JobAnswer JourneyJobs::JobRun(const std::string& job, const fs::path& folder) {
  const JourneyJobInputs inputs(folder);
  if (job == "dcdt" || job == "wda")
    return DcdtWindowAnswer(JourneyJobStoredRun(inputs.velocityScans, "velocity"), job == "wda");
  if (job == "quorbin") return QuorbinAnswer(JourneyJobStoredRun(inputs.equilibriumScans, "equilibrium"));
  if (job == "deconvolution") return DeconvolutionAnswer(JourneyJobStoredRun(inputs.mixtureScans, "mixture"));
  const std::pair<const char*, fs::path> controls[] = {
      {"velocity", inputs.velocityControl},       {"velocity-other", inputs.velocityOtherControl},
      {"equilibrium", inputs.equilibriumControl}, {"kinetics", inputs.kineticsControl},
      {"simulation", inputs.simulationControl}};
  for (const auto& [name, control] : controls) {
    if (job != name) continue;
    // Each simulation writes its scans into a new folder of the time it ran:
    // earlier ones go, so that the answer holds this run's scans only.
    if (job == "simulation") JourneyJobSimulatedOutputsRemove(inputs.simulationFolder);
    ControlFileRun(job == "kinetics" ? 'K' : 'F', control);
    if (::testing::Test::HasFatalFailure()) return {};
    const JobAnswer answer = job == "kinetics"     ? KineticsAnswer()
                             : job == "simulation" ? SimulationAnswer(inputs.simulationFolder)
                                                   : FitAnswer();
    FitScreenClose();
    return answer;
  }
  ADD_FAILURE() << "no job named " << job;
  return {};
}

std::vector<std::string> JourneyJobs::MessagesOtherThanJobQuestions() const {
  std::vector<std::string> messages = MessagesSinceStart();
  std::erase(messages, kQuorbinSaveQuestion);
  return messages;
}

void JourneyJobs::ControlFileRun(char key, const fs::path& control) {
  bool started = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    answerer_.nextFileAnswer(control.string());
    Child<QPushButton>(screen, CFitParamsDlg::kBrowseButton)->click();
    // Stored again under the name it came from, which the box takes within
    // the user's data folder.
    const std::string name = fs::relative(control, DataFolder()).string();
    Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit)->setText(QString::fromStdString(name));
    Settle();
    ControlScreenStart(screen);  // store the control file and start
    started = !screen.isVisible();
  });
  App().mainWindow()->repeatChoice = false;
  Press(key);
  ASSERT_TRUE(started) << "the control screen starts " << control;
  ASSERT_TRUE(RunEnded(120000)) << "the run of " << control << " ends";
}

void JourneyJobs::FitScreenClose() {
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  CFitScreen& screen = CFitScreen::Of(menu);
  QTest::mouseClick(&screen, Qt::LeftButton, {}, screen.stopButtonRect().center());
  EXPECT_TRUE(SettleUntil([&] { return menu.mode == 0; })) << "the fit screen closes";
}

// What the user reads of a fit: every number of the fit screen's list (the
// criterion and the parameters at each listed iteration), and the best value
// of every parameter of the fit with the sums its errors come from, to the
// full precision the report prints from.
JobAnswer JourneyJobs::FitAnswer() {
  JobAnswer answer;
  const QTreeWidget& list = *CFitScreen::Of(*App().mainWindow()).parameterList();
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    const QTreeWidgetItem& item = *list.topLevelItem(row);
    for (int column = 0; column < list.columnCount(); ++column) {
      bool number = false;
      const double value = item.text(column).trimmed().toDouble(&number);
      if (number) answer["fit screen " + list.headerItem()->text(column).trimmed().toStdString()].push_back(value);
    }
  }
  for (int k = 1; k <= COMMON_PARAMETERS::NPARAMTABLE; ++k) {
    const PARAMETERDATATYPE& parameter = COMMON_PARAMETERS::PARAMTABLE(k);
    // The sums over repeated fits give the errors the report prints.
    answer["parameter " + std::to_string(k) + " best, sum, sum of squares"] = {parameter.BESTVALUE, parameter.SUM,
                                                                               parameter.SUM2};
  }
  return answer;
}

// The calculated course: its times, then every species' concentrations.
JobAnswer JourneyJobs::KineticsAnswer() {
  JobAnswer answer;
  if (!KINETICPLOT::CONCTIMECOURSEEXPORT) return answer;
  const ConcTimeCourseView course = KINETICPLOT::CONCTIMECOURSEEXPORT();
  const auto points = static_cast<size_t>(course.points);
  answer["course times"].assign(course.times, course.times + points);
  answer["course concentrations"].assign(course.values, course.values + points * static_cast<size_t>(course.species));
  return answer;
}

// The simulated scans as the files the simulation wrote hold them.
JobAnswer JourneyJobs::SimulationAnswer(const fs::path& folder) {
  JobAnswer answer;
  for (const fs::path& file : SimulatedScansFind(folder)) {
    const SimulatedScan scan = SimulatedScanRead(file);
    std::vector<double>& values = answer["scan " + file.filename().string()];
    values = {scan.seconds, scan.w2t};
    values.insert(values.end(), scan.radii.begin(), scan.radii.end());
    values.insert(values.end(), scan.values.begin(), scan.values.end());
  }
  return answer;
}

// g(s*) of the run by dc/dt, as the dc/dt window draws it; or the wide
// distribution analysis's curve over every radius, chosen on the radii
// window once the analysis has ended.
JobAnswer JourneyJobs::DcdtWindowAnswer(const fs::path& cellData, bool wda) {
  JobAnswer answer;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QRadioButton>(dialog, wda ? CdcdtDlg::kWideDistributionRadio : CdcdtDlg::kDcdtRadio)->click();
    answerer_.nextFileAnswer(cellData.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    if (wda) {
      const auto* averages = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
      EXPECT_TRUE(SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && averages->count() == 3; }, 120000))
          << "WDA ends";
      ASSERT_NE(dialog.RadialPanel(), nullptr) << "the radii window opens in WDA mode";
      Child<QPushButton>(*dialog.RadialPanel(), CWavelengthPlotSelectDlg::kSelectAllPlot)->click();
    }
    EXPECT_TRUE(SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); },
                            120000))
        << (wda ? "the WDA's curve is drawn" : "dc/dt ends");
    answer[wda ? "WDA x" : "g(s*) s*"] = dialog.RightCurveX();
    answer[wda ? "WDA y" : "g(s*)"] = dialog.RightCurveY();
    // Closed without the exit question, which these sessions would count
    // among the messages a job must not give; the screen frees the results as it goes.
    dialog.QDialog::done(QDialog::Rejected);
  });
  Press('D');
  return answer;
}

// Quorbin's analysis of the run's last scan: the values in its boxes and
// every series it draws. The user leaves without saving the result.
JobAnswer JourneyJobs::QuorbinAnswer(const fs::path& cellData) {
  JobAnswer answer;
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    answerer_.nextFileAnswer(cellData.string());
    Child<QPushButton>(dialog, CQuorbinDlg::kBrowseButton)->click();
    EXPECT_TRUE(SettleUntil([&] { return !dialog.Analysing() && dialog.Results().exists(); }, 120000))
        << "Quorbin ends";
    for (const int box : {CQuorbinDlg::kY0Edit, CQuorbinDlg::kMinimumPointsEdit, CQuorbinDlg::kMinimumRangeEdit,
                          CQuorbinDlg::kCScaleEdit})
      answer["box " + std::to_string(box)] = {Child<QLineEdit>(dialog, box)->text().toDouble()};
    for (size_t plot = 0; plot < dialog.Drawing().size(); ++plot) {
      const std::vector<QUORBIN::QuorbinDrawStep>& steps = dialog.Drawing()[plot].Steps();
      for (size_t k = 0; k < steps.size(); ++k) {
        if (steps[k].kind != QUORBIN::QuorbinDrawStep::Kind::Series) continue;
        const std::string name = "plot " + std::to_string(plot + 1) + " series " + std::to_string(k);
        for (const auto& [part, values] : {std::pair{" x", &steps[k].x}, std::pair{" y", &steps[k].y},
                                           std::pair{" x errors", &steps[k].xErr}, std::pair{" y errors", &steps[k].yErr}})
          answer[name + part] = *values;
      }
    }
    answerer_.nextMessageAnswer(PromptAnswer::No);  // kQuorbinSaveQuestion
    dialog.reject();
  });
  Press('B');
  return answer;
}

JobAnswer JourneyJobs::DeconvolutionAnswer(const fs::path& cellData) {
  JobAnswer answer;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    answerer_.nextFileAnswer(cellData.string());
    Child<QPushButton>(dialog, CPreprocessDlg::kCellDataBrowseButton)->click();
    SettleUntil([&] { return dialog.Engine().CurrentRun() != nullptr && !dialog.PlotRunning(); });
    auto* panel = dialog.findChild<CDeconvolutionDlg*>();
    ASSERT_NE(panel, nullptr) << "the deconvolution screen shows for the multi-wavelength run";
    Child<QPushButton>(*panel, CDeconvolutionDlg::kDeconvolveButton)->click();
    const auto* done = Child<QLabel>(*panel, CDeconvolutionDlg::kDoneLabel);
    EXPECT_TRUE(SettleUntil([&] { return done->isVisible(); }, 120000)) << "the deconvolution ends";
    const fs::path output = Child<QLineEdit>(*panel, CDeconvolutionDlg::kDirectoryEdit)->text().toStdString();
    for (int k = 0; k < 2; ++k) {
      const std::string name = Child<QLineEdit>(*panel, CDeconvolutionDlg::kOutputFileFirst + k)->text().toStdString();
      const std::unique_ptr<CellScanData2> species = testruns::StoredRunLoad((output / (name + ".abr")).string());
      EXPECT_NE(species, nullptr) << name;
      if (species == nullptr) continue;
      for (size_t s = 0; s < species->scans.size(); ++s) {
        std::vector<double>& values = answer[name + " scan " + std::to_string(s + 1)];
        for (const ScanPoint& point : species->scans[s].columns[0].points) {
          values.push_back(point.radius);
          values.push_back(point.signal);
        }
      }
    }
    dialog.accept();
  });
  Press('P');
  return answer;
}

}  // namespace brunvel::testing
