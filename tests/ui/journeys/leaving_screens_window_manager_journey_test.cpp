// Under a real window manager, a new user leaves each screen that holds work
// by Escape or by the window's close (Alt+F4, the close button's request),
// reads the question the program asks in its own box, and answers it with a
// click: Quorbin with a result not written, dc/dt with a run loaded, the
// model editor with a changed model, the preferences with changed pages, the
// equilibrium and kinetic calculators with a typed constant, the control
// screen with a simulation not stored and the fit screen while the
// simulation runs and after it. What the answer keeps is read back from its
// file, what it throws away is absent, and the main menu then takes the next
// key without being clicked.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "models/model_file.h"
#include "models/model_record_io.h"
#include "screens/control/control_screen_view.h"
#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_dcdt.h"
#include "tests/support/gui/journey_models.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/controls/combo_box_file.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/framework/property_sheet.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/preprocessor/deconvolution_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/models/model_editor_names.h"
#include "ui/models/model_editor_species.h"
#include "ui/preferences/preference_quorbin.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using Button = QDialogButtonBox::StandardButton;

// The files below a folder whose names end so.
std::vector<fs::path> FilesEndingIn(const fs::path& folder, const std::string& ending) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().string().ends_with(ending)) found.push_back(entry.path());
  return found;
}

// The folder's files, by name.
std::vector<std::string> FolderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The model of that name in the model file, read as the program reads it.
std::unique_ptr<ModelRecord> StoredModel(const fs::path& file, const std::string& name) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return nullptr;
  ModelFileScanResult scan;
  ModelFileScan(100, stream, false, scan);
  auto model = std::make_unique<ModelRecord>();
  const int found = ModelListFind(-1, name, scan.list);
  const bool read = found >= 0 && ModelRecordRead(*model, scan.list[static_cast<size_t>(found)].start, scan.version,
                                                  found + 1, stream) == kModelReadDone;
  std::fclose(stream);
  return read ? std::move(model) : nullptr;
}

class LeavingScreensWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  CMainMenu& Menu() { return *App().mainWindow(); }
  // The main menu's letter pressed through the window system; returns once
  // the screen it opened has closed.
  void MenuKey(const char* letter) {
    ShownByWindowManagerWait(Menu());
    UserKeys(Menu(), letter);
  }
};

// Quorbin asks with a question's icon before a result not written goes; No
// writes nothing, the close button's Yes writes the tables and the plot file,
// and after either the main menu takes keys at once.
TEST_F(LeavingScreensWindowManagerJourney, JourneyQuorbinAsksBeforeAResultNotWrittenGoes) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "expF";
  fs::create_directories(experiment);
  const fs::path stored = Preprocess(InstrumentAbsorbanceScansWrite(experiment, EquilibriumRun({}, "Channel 2")),
                                     {true, "6.9", "7.2", "6.92", "7.18", "channel2"});
  ASSERT_FALSE(stored.empty());
  const std::vector<std::string> before = FolderListing(experiment);

  enum class Way { kEscape, kExitButton, kClose };
  struct Leaving {
    const char* how;
    Way way;
    Button answer;
  };
  const Leaving leavings[] = {{"Escape", Way::kEscape, QDialogButtonBox::No},
                              {"Exit Quorbin", Way::kExitButton, QDialogButtonBox::No},
                              {"close", Way::kClose, QDialogButtonBox::Yes}};
  for (const Leaving& leaving : leavings) {
    SCOPED_TRACE(leaving.how);
    const RealBoxes boxes;
    BoxSeen asked, written;
    BoxAnswer(leaving.answer, asked);
    if (leaving.answer == QDialogButtonBox::Yes) BoxAnswer(QDialogButtonBox::Ok, written);
    WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      UserChoose(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "expF");
      UserChoose(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo),
                 QString::fromStdString(stored.filename().string()));
      ASSERT_TRUE(SettleUntil([&] { return !dialog.Analysing() && dialog.Results().exists(); }, 60000));
      switch (leaving.way) {
        case Way::kEscape: UserKeys(dialog, "Escape"); break;
        case Way::kExitButton: UserClick(*Child<QPushButton>(dialog, 2)); break;
        case Way::kClose: UserCloseWindow(dialog); break;
      }
    });
    MenuKey("b");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(asked.text, "Do you want to save the results of this Quorbin calculation?");
    EXPECT_EQ(asked.icon, QStyle::SP_MessageBoxQuestion);
    if (leaving.answer == QDialogButtonBox::Yes) {
      ASSERT_TRUE(SettleUntil([&] { return written.shown; }, 60000)) << "the files written are named";
      EXPECT_NE(written.text.find("_QuorbinTables.txt"), std::string::npos) << written.text;
    }
    KeysReachAgain(Menu());
  }
  // No wrote nothing; Yes wrote the tables and the plot file of the result.
  const std::string plot = stored.stem().string() + "_QuorbinPlot.txt";
  std::vector<std::string> expected = before;
  for (const std::string& name : {plot, stored.stem().string() + "_QuorbinTables.txt"}) expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderListing(experiment), expected);
  EXPECT_GT(FileColumn(experiment / plot, 5).size(), 20u);
}

// dc/dt asks before a loaded run goes: No to the close button keeps the run
// on the screen, Yes to Escape leaves without writing the analysis.
TEST_F(LeavingScreensWindowManagerJourney, JourneyDcdtAsksBeforeALoadedRunGoes) {
  ASSERT_TRUE(Start());
  const fs::path runFolder = DataFolder() / "expB" / "040606" / "101500";
  const fs::path stored = Preprocess(SixScanVelocityRunWrite(runFolder), {false, "5.95", "7.2", "6.0", "7.1", "runB"});
  ASSERT_FALSE(stored.empty());
  const std::vector<std::string> before = FolderListing(runFolder);

  BoxSeen kept, left;
  bool stillLoaded = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    DcdtBrowse(dialog, answerer_, stored);
    ASSERT_TRUE(dialog.DataLoaded());
    const RealBoxes boxes;
    BoxAnswer(QDialogButtonBox::No, kept);
    UserCloseWindow(dialog);
    stillLoaded = dialog.isVisible() && dialog.DataLoaded();
    BoxAnswer(QDialogButtonBox::Yes, left);
    UserKeys(dialog, "Escape");
  });
  MenuKey("d");
  ASSERT_FALSE(HasFatalFailure());
  for (const BoxSeen* asked : {&kept, &left}) {
    EXPECT_EQ(asked->text, "Are you sure you want to exit dc/dt?");
    EXPECT_EQ(asked->icon, QStyle::SP_MessageBoxWarning);
  }
  EXPECT_TRUE(stillLoaded) << "No keeps the run on the screen";
  EXPECT_EQ(FolderListing(runFolder), before) << "leaving writes no analysis";
  KeysReachAgain(Menu());
}

// The model editor asks before a changed model goes: Yes to Escape stores the
// change, No to the close button leaves a new model out of the model file.
TEST_F(LeavingScreensWindowManagerJourney, JourneyTheModelEditorAsksBeforeAChangedModelGoes) {
  ASSERT_TRUE(Start());
  const fs::path modelFile = DataFolder() / "ModelEditor" / kModelFileName;
  struct Leaving {
    const char* how;
    const char* model;
    Button answer;
  };
  const Leaving leavings[] = {{"Escape", "Dimer", QDialogButtonBox::Yes}, {"close", "Trimer", QDialogButtonBox::No}};
  for (const Leaving& leaving : leavings) {
    SCOPED_TRACE(leaving.how);
    BoxSeen asked;
    WhenShown<CModelEditorNewDlg>([&](CModelEditorNewDlg& editor) {
      ShownByWindowManagerWait(editor);
      QTabWidget& pages = *editor.Tabs();
      if (leaving.answer == QDialogButtonBox::Yes) {
        // A stored model, then changed: its second species renamed.
        MonoDimerMake(editor, leaving.model, false);
        pages.setCurrentIndex(1);
        Settle();
        Type(*pages.widget(1), CModelEditorSpecies::kSpeciesNameFirst + 1, "B2");
      } else {
        pages.setCurrentIndex(0);
        Settle();
        Type(*pages.widget(0), CModelEditorNames::kNameEdit, leaving.model);  // a new model, named only
      }
      const RealBoxes boxes;
      BoxAnswer(leaving.answer, asked);
      if (leaving.answer == QDialogButtonBox::Yes)
        UserKeys(editor, "Escape");
      else
        UserCloseWindow(editor);
    });
    MenuKey("m");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(asked.text, "Do you want to store your changes to " + std::string(leaving.model) + "?");
    EXPECT_EQ(asked.icon, QStyle::SP_MessageBoxQuestion);
    KeysReachAgain(Menu());
  }
  const std::unique_ptr<ModelRecord> stored = StoredModel(modelFile, "Dimer");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->speciesNames[1], "B2") << "Yes stores the change";
  EXPECT_EQ(StoredModel(modelFile, "Trimer"), nullptr) << "No leaves the new model out";
}

// The preferences ask before changed pages go: No to Escape keeps the sheet
// with the change, Yes to the close button throws it away.
TEST_F(LeavingScreensWindowManagerJourney, JourneyThePreferencesAskBeforeChangesGo) {
  ASSERT_TRUE(Start());
  const fs::path file = Home() / ".config" / "brunvel" / "Preferences.txt";
  const std::string before = FileText(file);
  const int points = thePreferences.QuorbinNPoints;
  ASSERT_NE(points, 24);

  BoxSeen kept, thrown;
  QString keptText;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    ShownByWindowManagerWait(sheet);
    QWidget& quorbin = PageShow<CPreferenceQuorbin>(sheet);
    auto* box = Child<QLineEdit>(quorbin, CPreferenceQuorbin::kMinimumPointsEdit);
    UserClick(*box);
    UserKeys(sheet, "ctrl+a");
    UserType(sheet, "24");
    const RealBoxes boxes;
    BoxAnswer(QDialogButtonBox::No, kept);
    UserKeys(sheet, "Escape");
    keptText = sheet.isVisible() ? box->text() : QString();
    BoxAnswer(QDialogButtonBox::Yes, thrown);
    UserCloseWindow(sheet);
  });
  MenuKey("q");
  ASSERT_FALSE(HasFatalFailure());
  for (const BoxSeen* asked : {&kept, &thrown}) EXPECT_EQ(asked->text, "Discard the changes made to your preferences?");
  EXPECT_EQ(keptText, "24") << "No keeps the sheet with the change";
  EXPECT_EQ(thePreferences.QuorbinNPoints, points);
  EXPECT_EQ(FileText(file), before) << "the change thrown away is not written";
  KeysReachAgain(Menu());
}

// The equilibrium and the kinetic calculator ask before a typed constant
// goes: Cancel to Escape keeps it on the screen, No to the close button
// leaves without a control file.
TEST_F(LeavingScreensWindowManagerJourney, JourneyTheCalculatorsAskBeforeTypedWorkGoes) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  ModelAdd(model);
  for (const char* key : {"e", "k"}) {
    SCOPED_TRACE(key);
    BoxSeen kept, left;
    QString keptText;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      ShownByWindowManagerWait(screen);
      auto* models = Child<QComboBox>(screen, kModelCombo);
      models->setCurrentIndex(models->findText("Dimer"));
      Settle();
      Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
      const RealBoxes boxes;
      BoxAnswer(QDialogButtonBox::Cancel, kept);
      UserKeys(screen, "Escape");
      keptText = screen.isVisible() ? Child<QLineEdit>(screen, CFitParamsDlg::kKeqEditFirst)->text() : QString();
      BoxAnswer(QDialogButtonBox::No, left);
      UserCloseWindow(screen);
    });
    MenuKey(key);
    ASSERT_FALSE(HasFatalFailure());
    for (const BoxSeen* asked : {&kept, &left})
      EXPECT_TRUE(asked->text.starts_with("Do you want to save the changes to the control file")) << asked->text;
    EXPECT_EQ(keptText, "1e5") << "Cancel keeps the calculator with the constant";
    EXPECT_TRUE(FilesEndingIn(Home(), ".abc").empty()) << "No stores no control file";
    KeysReachAgain(Menu());
  }
}

// The control screen asks before a simulation typed and not stored goes, and
// Yes to Escape stores it: Last opens it again. The fit screen takes no
// Escape; its close button asks the stop question while the simulation runs
// and, once it has stopped, closes back to the control screen, which leaves
// without a question.
TEST_F(LeavingScreensWindowManagerJourney, JourneyTheControlScreenAndTheFitScreenAskBeforeWorkGoes) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "simulated";
  fs::create_directories(folder);
  const fs::path controlFile = folder / "journey.abc";

  BoxSeen stored;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    SimulationType(screen, controlFile);
    // A long run, so that it still runs when the user asks to stop it.
    Type(*screen.SimulationPage(), 1393, "2000");
    const RealBoxes boxes;
    BoxAnswer(QDialogButtonBox::Yes, stored);
    UserKeys(screen, "Escape");
  });
  MenuKey("f");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(stored.text.starts_with("Do you want to save the changes to the control file")) << stored.text;
  EXPECT_TRUE(fs::exists(controlFile)) << "Yes stores the control file";
  KeysReachAgain(Menu());

  // Last reads the stored file back: the screen shows the simulation typed.
  QString description;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    description = Child<QLineEdit>(*screen.SimulationPage(), 2948)->text();
    auto* start = Child<QPushButton>(screen, CFitParamsDlg::kOkButton);
    UserClick(*start);  // store and simulate
  });
  MenuKey("l");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(description, "Journey simulation");
  CMainMenu& menu = Menu();
  ASSERT_EQ(menu.mode, 1) << "the simulation runs on the fit screen";

  UserKeys(menu, "Escape");
  EXPECT_NE(menu.mode, 0) << "Escape does not leave the fit screen";
  BoxSeen stop;
  {
    const RealBoxes boxes;
    BoxAnswer(QDialogButtonBox::Ok, stop);
    UserCloseWindow(menu);
  }
  EXPECT_TRUE(stop.text.starts_with("The fitting procedure will terminate immediately")) << stop.text;
  ASSERT_TRUE(SettleUntil([&] { return menu.mode == 2; }, 120000)) << "the simulation stops";

  // Closed after the run, the fit screen returns to the control screen of the
  // stored file, which leaves without asking.
  bool reopened = false;
  const size_t messages = MessagesSinceStart().size();
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    reopened = true;
    UserKeys(screen, "Escape");
  });
  UserCloseWindow(menu);
  ASSERT_TRUE(SettleUntil([&] { return reopened && menu.mode == 0; }, 60000))
      << "reopened " << reopened << ", mode " << menu.mode;
  EXPECT_EQ(MessagesSinceStart().size(), messages) << MessagesSinceStart().back();
  KeysReachAgain(menu);
}

// The deconvolution screen beside the preprocessor leaves by Escape with the
// species typed on it kept, and the preprocessor, not a companion that was
// active before, takes the keys again; the preprocessor's own Escape asks
// before the run read goes unstored.
TEST_F(LeavingScreensWindowManagerJourney, JourneyTheDeconvolutionScreenLeavesItsSpeciesWithThePreprocessor) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "mixture";
  fs::create_directories(folder);
  const EquilibriumGradient gradient;
  const std::vector<fs::path> scans =
      InstrumentRunIdScansWrite(folder, EquilibriumRun(gradient, "Mixture"), {260, 280, 300},
                                [&](int nm, double r, double t) { return (1.0 + 0.01 * (nm - 280)) * gradient(r, t); });
  const std::vector<std::string> before = FolderListing(folder);

  BoxSeen asked;
  QString kept;
  bool hidden = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& preprocessor) {
    ShownByWindowManagerWait(preprocessor);
    ScansOpen(preprocessor, scans, 3);
    ASSERT_FALSE(HasFatalFailure());
    auto* deconvolution = preprocessor.findChild<CDeconvolutionDlg*>();
    ASSERT_NE(deconvolution, nullptr) << "the multi-wavelength run offers its deconvolution";
    auto* name = Child<QLineEdit>(*deconvolution, CDeconvolutionDlg::kSpeciesNameFirst);
    UserClick(*name);
    UserType(*deconvolution, "A");
    UserKeys(*deconvolution, "Escape");
    hidden = SettleUntil([&] { return !deconvolution->isVisible(); });
    kept = name->text();
    KeysReachAgain(preprocessor);
    const RealBoxes boxes;
    BoxAnswer(QDialogButtonBox::No, asked);
    UserKeys(preprocessor, "Escape");
  });
  MenuKey("p");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(hidden) << "Escape leaves the deconvolution screen";
  EXPECT_EQ(kept, "A") << "the species typed stay with the preprocessor";
  EXPECT_TRUE(asked.text.ends_with("Do you want to write out the data you just processed before exiting?"))
      << asked.text;
  EXPECT_EQ(FolderListing(folder), before) << "No stores nothing";
  KeysReachAgain(Menu());
}

}  // namespace
}  // namespace brunvel
