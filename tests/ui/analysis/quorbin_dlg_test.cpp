// The Quorbin dialog offscreen, end to end on equilibrium cell data files it
// lists itself: the defaults, a known molar mass recovered with the offset
// given and with a baseline it finds, the files, the save question, the state
// machine, the refusals and the main window's entry.
#include "ui/analysis/quorbin_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/preference_record.h"
#include "config/preference_set.h"
#include "config/preference_table.h"
#include "core/data/numerics/physical_constants.h"
#include "tests/support/files/equilibrium_run_file.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The pixels drawn in a plot window's data and grid layers (axes, curves):
// neither the white background nor transparent.
int Ink(const QWidget& dialog, int plot) {
  const auto* window = Child<CPlotWindow>(dialog, plot);
  int ink = 0;
  for (const QImage* layer : {&window->DataLayer(), &window->GridLayer()})
    for (int y = 0; y < layer->height(); ++y)
      for (int x = 0; x < layer->width(); ++x)
        ink += qAlpha(layer->pixel(x, y)) > 0 && (layer->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return ink;
}

std::vector<double> Column(const std::vector<std::string>& lines, size_t column) {
  std::vector<double> values;
  for (size_t k = 2; k < lines.size(); ++k) {
    size_t start = 0;
    for (size_t c = 0; c < column; ++c) start = lines[k].find('\t', start) + 1;
    values.push_back(std::stod(lines[k].substr(start, 9)));
  }
  return values;
}

class QuorbinDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PreferenceTableInit();
    PreferenceDefaultsSet(PreferencesTable);
    thePreferences.actualPathData = (dir_ / "data").string();
    fs::create_directories(dir_ / "data" / "exp1");
    fs::create_directories(dir_ / "data" / "empty");
    PromptService::SetAnswerer(&answerer_);
  }
  void TearDown() override {
    PromptService::SetAnswerer(nullptr);
    PreferenceDefaultsSet(PreferencesTable);
    thePreferences.actualPathData = savedDataDir_;
  }

  fs::path Write(const std::string& name, const EquilibriumRunSpec& spec) {
    const fs::path path = dir_ / "data" / "exp1" / name;
    std::string error;
    EXPECT_TRUE(EquilibriumRunFileWrite(spec, path.string(), error)) << error;
    return path;
  }

  static void Choose(CComboBoxFile* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    combo->activated(index);
  }

  // The experiment and then the file, as a user picks them; the analysis
  // the choice starts has ended.
  static void Open(CQuorbinDlg& dialog, const QString& file) {
    Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "exp1");
    Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo), file);
    Finish(dialog);
    Finish(dialog);
  }

  // Waits for the analysis a control started (on its worker) to end.
  static void Finish(const CQuorbinDlg& dialog) {
    EXPECT_TRUE(SettleUntil([&] { return !dialog.Analysing(); })) << "the analysis ends";
  }

  static std::string BoxText(const CQuorbinDlg& dialog, int id) {
    return Child<QLineEdit>(dialog, id)->text().toStdString();
  }

  // The molar mass that a reduced molecular weight stands for in the run.
  static double MolarMass(double sigma, const EquilibriumRunSpec& spec) {
    const double omega = AngularVelocityFromRpm(spec.rpm);
    return sigma * kGasConstant * (spec.tempC + kKelvinAtZeroCelsius) /
           ((1.0 - spec.psv * spec.density) * omega * omega);
  }

  // The folder of the experiment whose files lie loose in it: where its
  // analyses write their files, inside the data folder.
  fs::path Experiment() const { return dir_ / "data" / "exp1"; }

  // The message that names the two files written into the experiment's folder.
  std::string Written(const std::string& stem) const {
    return "The Quorbin tables and plot file were written:\n" +
           (Experiment() / (stem + "_QuorbinTables.txt")).string() + "\n" +
           (Experiment() / (stem + "_QuorbinPlot.txt")).string();
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const PromptRequest& r : answerer_.messages()) texts.push_back(r.text);
    return texts;
  }

  const std::string savedDataDir_ = thePreferences.actualPathData;
  TempDir dir_;
  ScriptedAnswerer answerer_;
};

TEST_F(QuorbinDlgTest, OpensWithThePreferenceDefaultsAndNothingToDo) {
  CQuorbinDlg dialog;
  dialog.show();
  auto* experiments = Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo);
  EXPECT_GE(experiments->findText("exp1"), 0);
  EXPECT_GE(experiments->findText("empty"), 0);
  EXPECT_EQ(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo)->count(), 0);
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kMinimumPointsEdit), "15");
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kMinimumRangeEdit), "0.6");
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kPlot3MinEdit), "0");
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kPlot3MaxEdit), "9");
  for (const int id : {CQuorbinDlg::kY0Edit, CQuorbinDlg::kDegreeOfPolymerizationEdit, CQuorbinDlg::kSigma1Edit,
                       CQuorbinDlg::kCScaleEdit, CQuorbinDlg::kPlot12MaxEdit, CQuorbinDlg::kPlot12MinEdit})
    EXPECT_EQ(BoxText(dialog, id), "") << id;
  EXPECT_TRUE(Child<QRadioButton>(dialog, CQuorbinDlg::kQuadraticsRadio)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(dialog, CQuorbinDlg::kLinearRadio)->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog, CQuorbinDlg::kErrorBarsCheck)->isChecked());
  const std::vector<bool> latched = {true, true, false, false, true, false, true, true, true, false};
  const int buttons[] = {CQuorbinDlg::kPlot12CurveButtonFirst,     CQuorbinDlg::kPlot12CurveButtonFirst + 1,
                         CQuorbinDlg::kPlot12CurveButtonFirst + 2, CQuorbinDlg::kPlot12CurveButtonFirst + 3,
                         CQuorbinDlg::kPlot12CurveButtonFirst + 4, CQuorbinDlg::kPlot12CurveButtonFirst + 5,
                         CQuorbinDlg::kPlot3CurveButtonFirst,      CQuorbinDlg::kPlot3CurveButtonFirst + 1,
                         CQuorbinDlg::kPlot3CurveButtonFirst + 2,  CQuorbinDlg::kPlot3CurveButtonFirst + 3};
  for (size_t k = 0; k < latched.size(); ++k)
    EXPECT_EQ(Child<CClrButton>(dialog, buttons[k])->CheckGet(), latched[k]) << buttons[k];
  EXPECT_EQ(Child<QLabel>(dialog, CQuorbinDlg::kPlot4YAxisLabel)->text(), "y-y<sub>0</sub>");
  EXPECT_TRUE(dialog.windowTitle().startsWith("Quorbin equilibrium analysis   Brunvel "));

  // Without a result GO, the buttons and the write do nothing.
  Child<QPushButton>(dialog, 1)->click();
  Finish(dialog);
  Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
  Finish(dialog);
  Child<CClrButton>(dialog, CQuorbinDlg::kPlot12CurveButtonFirst + 2)->click();
  Finish(dialog);
  EXPECT_FALSE(dialog.Results().exists());
  EXPECT_TRUE(answerer_.messages().empty());
  dialog.reject();
  Finish(dialog);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(QuorbinDlgTest, PreferencesOtherThanTheDefaultsShowAsSet) {
  thePreferences.QuorbinFitDegree = 3;
  thePreferences.QuorbinButtons12 = 1;
  thePreferences.QuorbinLog = true;
  CQuorbinDlg dialog;
  EXPECT_TRUE(Child<QRadioButton>(dialog, CQuorbinDlg::kCubicsRadio)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(dialog, CQuorbinDlg::kLogRadio)->isChecked());
  EXPECT_EQ(Child<QLabel>(dialog, CQuorbinDlg::kPlot4YAxisLabel)->text(),
            "y-y<sub>0</sub>");  // until a scale is clicked
  for (int id = CQuorbinDlg::kPlot12CurveButtonFirst; id <= CQuorbinDlg::kPlot12CurveButtonFirst + 4; ++id)
    EXPECT_FALSE(Child<CClrButton>(dialog, id)->CheckGet()) << id;
  EXPECT_TRUE(Child<CClrButton>(dialog, CQuorbinDlg::kPlot12CurveButtonFirst + 5)->CheckGet());
}

TEST_F(QuorbinDlgTest, AnEmptyExperimentListsNoFilesAndItsEntryStartsNothing) {
  CQuorbinDlg dialog;
  Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "empty");
  auto* files = Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo);
  ASSERT_EQ(files->count(), 1);
  EXPECT_EQ(files->itemText(0), "(no files found)");
  Choose(files, "(no files found)");
  EXPECT_FALSE(dialog.Results().exists());
  EXPECT_TRUE(answerer_.messages().empty());
}

// The preprocessor writes a cell data file into the run folder of its scans
// (experiment, date folder, time folder): the experiment lists it there, as
// the dc/dt screen does, and choosing it analyses it.
TEST_F(QuorbinDlgTest, AnExperimentListsTheCellDataFilesOfItsRunFolders) {
  const fs::path run = dir_ / "data" / "dated" / "121526" / "080000";
  fs::create_directories(run);
  std::ofstream(run / "00001.RA1") << "Eq scan\r\n";
  std::string error;
  ASSERT_TRUE(EquilibriumRunFileWrite(EquilibriumRunSpec{}, (run / "eq9.abr").string(), error)) << error;
  CQuorbinDlg dialog;
  Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "dated");
  auto* files = Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo);
  ASSERT_EQ(files->count(), 1);
  EXPECT_EQ(files->itemText(0), "eq9.abr");
  Choose(files, "eq9.abr");
  Finish(dialog);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  EXPECT_TRUE(dialog.Results().exists());
  // Its files go to the experiment, two folders above the run's file.
  Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
  Finish(dialog);
  const fs::path experiment = dir_ / "data" / "dated";
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The Quorbin tables and plot file were written:\n" +
                                                     (experiment / "eq9_QuorbinTables.txt").string() + "\n" +
                                                     (experiment / "eq9_QuorbinPlot.txt").string()});
  EXPECT_TRUE(fs::exists(experiment / "eq9_QuorbinTables.txt"));
  EXPECT_TRUE(fs::exists(experiment / "eq9_QuorbinPlot.txt"));
}

TEST_F(QuorbinDlgTest, AKnownMolarMassComesBackWithTheOffsetGivenAsZero) {
  const EquilibriumRunSpec spec;
  Write("eq7.abr", spec);
  CQuorbinDlg dialog;
  dialog.show();
  Open(dialog, "eq7.abr");
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{});
  EXPECT_TRUE(dialog.Results().LeavingAsks());
  Screenshot(dialog, "quorbin_dlg_after_analysis");
  Child<QLineEdit>(dialog, CQuorbinDlg::kPlot12MinEdit)->setText("1.2");
  Child<QLineEdit>(dialog, CQuorbinDlg::kPlot12MaxEdit)->setText("1.4");
  Child<QLineEdit>(dialog, CQuorbinDlg::kPlot3MinEdit)->setText("1");
  Child<QLineEdit>(dialog, CQuorbinDlg::kPlot3MaxEdit)->setText("1.5");
  Child<QPushButton>(dialog, 1)->click();
  Finish(dialog);
  Screenshot(dialog, "quorbin_dlg_zoomed");

  Child<QLineEdit>(dialog, CQuorbinDlg::kY0Edit)->setText("0");
  Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
  Finish(dialog);
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{Written("eq7")});
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Information);
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kY0Edit), "0");
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kCScaleEdit), "1");
  EXPECT_FALSE(dialog.Results().LeavingAsks());

  // Two folders above the experiment's folder: the test's own folder.
  const auto tables = Lines(Experiment() / "eq7_QuorbinTables.txt");
  size_t heading = 0;
  while (heading < tables.size() && tables[heading] != "MOMENTS AT MIDPOINT") ++heading;
  ASSERT_LT(heading + 4, tables.size());
  EXPECT_NEAR(MolarMass(std::stod(tables[heading + 4].substr(0, 8)), spec), spec.molarMass, 0.01 * spec.molarMass);

  const auto plot = Lines(Experiment() / "eq7_QuorbinPlot.txt");
  ASSERT_GT(plot.size(), 100u);
  for (const double mw : Column(plot, 4)) EXPECT_NEAR(MolarMass(mw, spec), spec.molarMass, 0.01 * spec.molarMass);

  // Saved: leaving asks nothing.
  dialog.reject();
  Finish(dialog);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(answerer_.messages().size(), 1u);
}

TEST_F(QuorbinDlgTest, ABaselineIsFoundWhenNoOffsetIsGiven) {
  EquilibriumRunSpec spec;
  spec.baseline = 0.12;
  Write("eq8.abr", spec);
  CQuorbinDlg dialog;
  Open(dialog, "eq8.abr");
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{});
  EXPECT_NEAR(std::stod(BoxText(dialog, CQuorbinDlg::kY0Edit)), spec.baseline, 0.01);
  // The next GO passes that offset as given.
  Child<QPushButton>(dialog, 1)->click();
  Finish(dialog);
  Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
  Finish(dialog);
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{Written("eq8")});
  const auto plot = Lines(Experiment() / "eq8_QuorbinPlot.txt");
  ASSERT_GT(plot.size(), 100u);
  for (const double mw : Column(plot, 4)) EXPECT_NEAR(MolarMass(mw, spec), spec.molarMass, 0.01 * spec.molarMass);
}

TEST_F(QuorbinDlgTest, LeavingAnUnsavedResultAsksAndYesWritesTheFiles) {
  Write("eq7.abr", EquilibriumRunSpec{});
  CQuorbinDlg dialog;
  dialog.show();
  Open(dialog, "eq7.abr");
  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  dialog.reject();
  Finish(dialog);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(answerer_.messages().size(), 1u);
  const PromptRequest question = answerer_.messages()[0];
  EXPECT_EQ(question.text, "Do you want to save the results of this Quorbin calculation?");
  EXPECT_EQ(question.buttons, PromptButtons::YesNoCancel);
  EXPECT_EQ(question.icon, PromptIcon::Question);

  // A curve button after a saved result redraws without writing: unsaved again.
  Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
  Finish(dialog);
  EXPECT_FALSE(dialog.Results().LeavingAsks());
  fs::remove(Experiment() / "eq7_QuorbinPlot.txt");
  Child<CClrButton>(dialog, CQuorbinDlg::kPlot12CurveButtonFirst + 2)->click();
  Finish(dialog);
  EXPECT_TRUE(Child<CClrButton>(dialog, CQuorbinDlg::kPlot12CurveButtonFirst + 2)->CheckGet());
  EXPECT_TRUE(dialog.Results().LeavingAsks());
  EXPECT_FALSE(fs::exists(Experiment() / "eq7_QuorbinPlot.txt"));

  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  dialog.reject();
  Finish(dialog);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(fs::exists(Experiment() / "eq7_QuorbinPlot.txt"));
  EXPECT_TRUE(fs::exists(Experiment() / "eq7_QuorbinTables.txt"));
}

TEST_F(QuorbinDlgTest, ASaveThatFailsShowsWhyAndStays) {
  Write("eq7.abr", EquilibriumRunSpec{});
  fs::create_directories(Experiment() / "eq7_QuorbinTables.txt");  // a folder where the file would go
  CQuorbinDlg dialog;
  dialog.show();
  Open(dialog, "eq7.abr");
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  dialog.reject();
  Finish(dialog);
  EXPECT_TRUE(dialog.isVisible());
  const auto texts = MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[1].find("eq7_QuorbinTables.txt"), std::string::npos) << texts[1];
  EXPECT_TRUE(dialog.Results().LeavingAsks());
  dialog.done(QDialog::Rejected);
}

TEST_F(QuorbinDlgTest, BrowseChoosesAFileAndAnalysesIt) {
  const fs::path path = Write("eq7.abr", EquilibriumRunSpec{});
  CQuorbinDlg dialog;
  answerer_.nextFileAnswer(std::nullopt);  // cancelled: nothing changes
  Child<QPushButton>(dialog, CQuorbinDlg::kBrowseButton)->click();
  Finish(dialog);
  EXPECT_FALSE(dialog.Results().exists());
  // A new file starts from the preferences; the plot limits keep what was typed.
  Child<QLineEdit>(dialog, CQuorbinDlg::kDegreeOfPolymerizationEdit)->setText("3");
  Child<QLineEdit>(dialog, CQuorbinDlg::kMinimumPointsEdit)->setText("21");
  Child<QLineEdit>(dialog, CQuorbinDlg::kPlot12MinEdit)->setText("1");
  Child<QRadioButton>(dialog, CQuorbinDlg::kCubicsRadio)->setChecked(true);
  answerer_.nextFileAnswer(path.string());
  Child<QPushButton>(dialog, CQuorbinDlg::kBrowseButton)->click();
  Finish(dialog);
  EXPECT_EQ(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo)->currentText(), "eq7.abr");
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kDegreeOfPolymerizationEdit), "");
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kMinimumPointsEdit), "15");
  EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kPlot12MinEdit), "1");
  EXPECT_TRUE(Child<QRadioButton>(dialog, CQuorbinDlg::kQuadraticsRadio)->isChecked());
  EXPECT_TRUE(dialog.Results().LeavingAsks());
  EXPECT_TRUE(answerer_.messages().empty());
  ASSERT_EQ(answerer_.fileDialogs().size(), 2u);
  EXPECT_EQ(answerer_.fileDialogs()[0].caption, "Cell data files to open");
}

// The range of data is lowered by 0.1 until the profile spans it: a range of
// 1e308 or 1e20 would never come down, so GO refuses it and keeps the result;
// a range of 5 comes down to one no wider than the profile's span
// c0 (e^{sigma x_b} - 1), x_b = (7.2^2 - 6.9^2) / 2, and the box shows it.
TEST_F(QuorbinDlgTest, ARangeOfDataNoProfileSpansIsRefusedAndALargeOneShowsTheRangeUsed) {
  const EquilibriumRunSpec spec;
  Write("eq7.abr", spec);
  CQuorbinDlg dialog;
  dialog.show();
  Open(dialog, "eq7.abr");
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{});
  for (const char* typed : {"1e308", "1e20", "inf"}) {
    SCOPED_TRACE(typed);
    const size_t before = MessageTexts().size();
    Child<QLineEdit>(dialog, CQuorbinDlg::kMinimumRangeEdit)->setText(typed);
    Child<QPushButton>(dialog, 1)->click();
    Finish(dialog);
    ASSERT_EQ(MessageTexts().size(), before + 1);
    EXPECT_EQ(MessageTexts().back(), "The range of data must be 0 - 100 (0: chosen automatically)");
    EXPECT_EQ(BoxText(dialog, CQuorbinDlg::kMinimumRangeEdit), typed) << "kept for the user to mend";
    EXPECT_TRUE(dialog.Results().exists());
  }
  const size_t before = MessageTexts().size();
  Child<QLineEdit>(dialog, CQuorbinDlg::kMinimumRangeEdit)->setText("5");
  Child<QPushButton>(dialog, 1)->click();
  Finish(dialog);
  EXPECT_EQ(MessageTexts().size(), before);
  const double sigma = ReducedMolecularWeight(spec);
  const double span = spec.c0 * std::expm1(sigma * (spec.base * spec.base - spec.meniscus * spec.meniscus) / 2);
  const double used = std::stod(BoxText(dialog, CQuorbinDlg::kMinimumRangeEdit));
  EXPECT_GT(used, 0.0);
  EXPECT_LE(used, span);
  Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
  Finish(dialog);
  EXPECT_EQ(MessageTexts().size(), before + 1);
  EXPECT_EQ(MessageTexts().back(), Written("eq7"));
  const auto plot = Lines(Experiment() / "eq7_QuorbinPlot.txt");
  ASSERT_GT(plot.size(), 50u);
  for (const double mw : Column(plot, 4)) EXPECT_NEAR(MolarMass(mw, spec), spec.molarMass, 0.01 * spec.molarMass);
}

// Bytes that are no cell data file (a version below 1 in the index) give one
// message naming them so, and the file is not kept chosen: GO reads nothing,
// and the next file chosen gives its analysis without a further message.
TEST_F(QuorbinDlgTest, AFileThatIsNoCellDataGivesOneMessageAndIsNotKeptChosen) {
  const fs::path good = Write("eq7.abr", EquilibriumRunSpec{});
  const fs::path junk = dir_ / "data" / "exp1" / "junk.abr";
  {
    std::string bytes(4096, '\0');
    uint32_t seed = 12345;
    for (char& byte : bytes) {
      seed = seed * 1664525u + 1013904223u;
      byte = static_cast<char>(seed >> 24);
    }
    bytes[7] = static_cast<char>(0x89);  // the version field negative, as in the user's file
    std::ofstream(junk, std::ios::binary) << bytes;
  }
  CQuorbinDlg dialog;
  dialog.show();
  answerer_.nextFileAnswer(junk.string());
  Child<QPushButton>(dialog, CQuorbinDlg::kBrowseButton)->click();
  Finish(dialog);
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Cell data file format not recognized"});
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Error);
  EXPECT_EQ(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo)->currentIndex(), -1);
  EXPECT_FALSE(dialog.Results().exists());
  Child<QPushButton>(dialog, 1)->click();
  Finish(dialog);
  Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
  Finish(dialog);
  EXPECT_EQ(MessageTexts().size(), 1u);

  answerer_.nextFileAnswer(good.string());
  Child<QPushButton>(dialog, CQuorbinDlg::kBrowseButton)->click();
  Finish(dialog);
  EXPECT_EQ(MessageTexts().size(), 1u) << MessageTexts().back();
  EXPECT_EQ(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo)->currentText(), "eq7.abr");
  EXPECT_TRUE(dialog.Results().exists());
}

TEST_F(QuorbinDlgTest, AnAnalysisMessageIsShownAndKeepsTheState) {
  EquilibriumRunSpec spec;
  spec.equilibrium = false;
  Write("velocity.abr", spec);
  CQuorbinDlg dialog;
  Open(dialog, "velocity.abr");
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "Quorbin can only be used to analyze sedimentation equilibrium data.");
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Error);
  EXPECT_FALSE(dialog.Results().exists());
}

// A file chosen after another was analysed, whose own analysis fails: no
// plot of the file before stays on view under the new file's name.
TEST_F(QuorbinDlgTest, ANewFileThatFailsLeavesNoPlotOfTheFileBefore) {
  Write("eq7.abr", EquilibriumRunSpec{});
  EquilibriumRunSpec velocity;
  velocity.equilibrium = false;
  Write("velocity.abr", velocity);
  CQuorbinDlg dialog;
  dialog.show();
  Open(dialog, "eq7.abr");
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{});
  const int plots[] = {CQuorbinDlg::kPlot1, CQuorbinDlg::kPlot2, CQuorbinDlg::kPlot3, CQuorbinDlg::kPlot4};
  for (const int plot : plots) ASSERT_GT(Ink(dialog, plot), 100) << plot;

  Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo), "velocity.abr");
  Finish(dialog);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_FALSE(dialog.Results().exists()) << "no result of the file before under this file's name";
  for (const int plot : plots) EXPECT_EQ(Ink(dialog, plot), 0) << plot;
  dialog.reject();
  Finish(dialog);
  EXPECT_EQ(MessageTexts().size(), 1u) << "nothing to save";
}

// A faint cell, signal 0.001 at the meniscus, spans 0.001 (e^{sigma x_b} - 1)
// = 0.0136 in signal (sigma = 1.269 / cm^2, x_b = (7.2^2 - 6.9^2) / 2): too
// little for the smallest range of data. The message names the minimum; GO
// then tries the file again with the settings the user changed, and with the
// signal read as 0.01 per concentration unit the molar mass comes back.
TEST_F(QuorbinDlgTest, NotEnoughDataSaysWhichMinimumAndGoTriesAgain) {
  EquilibriumRunSpec spec;
  spec.c0 = 0.001;
  Write("faint.abr", spec);
  CQuorbinDlg dialog;
  dialog.show();
  Open(dialog, "faint.abr");
  ASSERT_EQ(answerer_.messages().size(), 1u);
  const std::string message = answerer_.messages()[0].text;
  EXPECT_EQ(message.rfind("NOT ENOUGH DATA: ", 0), 0u) << message;
  EXPECT_GT(message.size(), std::string("NOT ENOUGH DATA: ").size() + 10) << message;
  EXPECT_FALSE(dialog.Results().exists());

  Child<QLineEdit>(dialog, CQuorbinDlg::kY0Edit)->setText("0");
  Child<QLineEdit>(dialog, CQuorbinDlg::kCScaleEdit)->setText("0.01");
  Child<QPushButton>(dialog, 1)->click();
  Finish(dialog);
  ASSERT_EQ(MessageTexts().size(), 1u) << MessageTexts().back();
  EXPECT_TRUE(dialog.Results().exists());
  Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
  Finish(dialog);
  const auto plot = Lines(Experiment() / "faint_QuorbinPlot.txt");
  ASSERT_GT(plot.size(), 100u);
  for (const double mw : Column(plot, 4)) EXPECT_NEAR(MolarMass(mw, spec), spec.molarMass, 0.01 * spec.molarMass);

  // A degree of polymerisation of 2 analyses again and draws the averages.
  Child<QLineEdit>(dialog, CQuorbinDlg::kDegreeOfPolymerizationEdit)->setText("2");
  Child<QPushButton>(dialog, 1)->click();
  Finish(dialog);
  EXPECT_EQ(MessageTexts().size(), 2u) << MessageTexts().back();
  EXPECT_GT(Ink(dialog, CQuorbinDlg::kPlot1), 100);
}

// A window narrowed (as a screen too small for its design narrows it) gives
// the plots the width left and draws the result again at that width.
TEST_F(QuorbinDlgTest, ANarrowedWindowDrawsItsPlotsAgainAtTheirNewWidth) {
  Write("eq7.abr", EquilibriumRunSpec{});
  CQuorbinDlg dialog;
  dialog.show();
  Open(dialog, "eq7.abr");
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{});
  auto* plot = Child<CPlotWindow>(dialog, CQuorbinDlg::kPlot2);
  const int before = plot->size().width();
  dialog.setMinimumSize(0, 0);
  dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  dialog.resize(dialog.width() * 3 / 4, dialog.height());
  ASSERT_TRUE(
      SettleUntil([&] { return plot->size().width() < before && plot->DataLayer().width() == plot->size().width(); }));
  const auto drawn = [](const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
  };
  EXPECT_TRUE(SettleUntil([&] { return drawn(plot->DataLayer()) > 100; })) << "the result is drawn again";
  EXPECT_LE(plot->geometry().right(), plot->parentWidget()->width()) << "the plot lies within the window";
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
}

TEST_F(QuorbinDlgTest, LogAndLinearRelabelPlotFour) {
  Write("eq7.abr", EquilibriumRunSpec{});
  CQuorbinDlg dialog;
  Open(dialog, "eq7.abr");
  Child<QRadioButton>(dialog, CQuorbinDlg::kLogRadio)->click();
  Finish(dialog);
  EXPECT_EQ(Child<QLabel>(dialog, CQuorbinDlg::kPlot4YAxisLabel)->text(), "ln(y-y<sub>0</sub>)");
  Child<QRadioButton>(dialog, CQuorbinDlg::kLinearRadio)->click();
  Finish(dialog);
  EXPECT_EQ(Child<QLabel>(dialog, CQuorbinDlg::kPlot4YAxisLabel)->text(), "y-y<sub>0</sub>");
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(QuorbinDlgTest, TheMainWindowsEntryRunsTheDialog) {
  InstallQuorbinWorkflow();
  ASSERT_TRUE(static_cast<bool>(TheMainWorkflows().quorbin));
  bool shown = false;
  WhenShown<CQuorbinDlg>([&shown](CQuorbinDlg& dialog) {
    shown = true;
    dialog.reject();
    Finish(dialog);
  });
  TheMainWorkflows().quorbin(WorkflowContext{});
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace brunvel
