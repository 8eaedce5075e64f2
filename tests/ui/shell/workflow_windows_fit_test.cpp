// Every window the main menu's workflows open fits the screen it opens on:
// its frame, title bar included, inside the available area, and its end
// buttons (OK, Cancel and their kin) in sight whole. CTest runs these tests
// on the default offscreen screen, on a 1366x768 laptop screen and at twice
// the scale on a 2560x1440 screen; the screenshots carry the screen's name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "files/cell_scan_data.h"
#include "files/recent_file_list.h"
#include "models/model_file.h"
#include "tests/support/files/mixed_spectra_run.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/shell/shell_fixture.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/compare_plots_dlg.h"
#include "ui/dcdt/compare_plots_file_picker.h"
#include "ui/dcdt/dcdt_advanced_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/dcdt/dcdt_library_maintenance_dlg.h"
#include "ui/developer/test_stuff_selection_dlg.h"
#include "ui/files/header_info_dlg.h"
#include "ui/files/mwl_header_dlg.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_resid_window.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/framework/property_sheet.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/preferences/preference_dcdt.h"
#include "ui/preferences/preference_path_change_dlg.h"
#include "ui/preferences/preferences_edit.h"
#include "ui/preferences/preferences_new_user.h"
#include "ui/preprocessor/deconvolution_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"
#include "ui/shell/script_select_dlg.h"
#include "util/session_files.h"

namespace brunvel {
namespace {

using namespace testing;

// The kit's checks with the window's end buttons (OK, Cancel and their kin,
// and the buttons named by the caller), of which a window with buttons shows
// at least one.
void ExpectFits(QWidget& window, const std::string& name, bool withButtons = true, const std::vector<int>& others = {}) {
  const std::vector<QAbstractButton*> buttons = EndButtons(window, others);
  if (withButtons) {
    EXPECT_FALSE(buttons.empty()) << name << " shows no end button";
  }
  testing::ExpectFits(window, name, buttons);
}

// Step scans as the instrument writes them: radii from before the meniscus
// in irregular steps, CR LF line ends.
void ScanWrite(const std::filesystem::path& path, int seconds, double plateau) {
  std::ofstream out(path, std::ios::binary);
  out << "Lysozyme in PBS\r\nR 1 20.0 50000 " << seconds << " 1.12345E+09 280 1\r\n";
  double radius = 5.852;
  for (int i = 0; radius < 7.2; ++i) {
    const double value = radius < 5.95 ? 0.0 : plateau * (1.0 - std::exp(-(radius - 5.95) / 0.08));
    out << std::fixed;
    out.precision(4);
    out << radius << "  " << value << "  0.0071\r\n";
    radius += 0.001 * (1 + (i * 7) % 3);
  }
}

class WorkflowWindowsFitTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = std::make_unique<PreferenceSet>(thePreferences);
    PreferenceTableInit();
    PreferenceDefaultsSet(PreferencesTable);
    PreferenceSet& p = thePreferences;
    p.defPathData = p.actualPathData = (config_ / "data").string();
    p.defPathModel = p.actPathModel = (config_ / "models").string();
    std::filesystem::create_directories(config_ / "data" / "lysozyme");
    std::filesystem::create_directories(config_ / "models");
    p.modelFileName = kModelFileName;
    ModelRecord dimer = DimerModelRecord("Dimer");
    ModelFileWriteFlags flags;
    std::string error;
    int32_t counter = 0;
    ASSERT_EQ(ModelFileWrite(&dimer, nullptr, (config_ / "models" / kModelFileName).string(), error, flags, nullptr,
                             counter),
              kModelFileWriteDone)
        << error;
    CurrentDataDir = p.actualPathData;
    RecentFileSettings recent;
    recent.folder = config_.path();
    RecentFileSettingsSet(recent);
    menu_ = std::make_unique<CMainMenu>(*profile_);
    menu_->show();
    Settle();
  }
  void TearDown() override {
    menu_.reset();
    RecentFileSettingsSet(RecentFileSettings{});
    CurrentDataDir.clear();
    thePreferences = *saved_;
    ShellTest::TearDown();
  }

  // What a choice of the menu gives its workflow.
  WorkflowContext Context() const { return {menu_.get(), menu_->geometry()}; }

  // Opens the control screen of the kind asked for, checks it and leaves it.
  // Simulating shows the simulation's page in place of the data rows.
  void ControlScreenCheck(const ControlScreenRequest& request, const std::string& name, bool simulating = false) {
    bool shown = false;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      shown = true;
      ExpectFits(screen, name, true, {CFitParamsDlg::kStoreOnlyButton});
      if (simulating) {
        Child<QRadioButton>(screen, CFitParamsDlg::kSimulateRadio)->click();
        ExpectFits(screen, name + "_simulation", true, {CFitParamsDlg::kStoreOnlyButton});
        // The page shown in place of the data rows gets the room its rows
        // need: squeezed, its rows would lie over one another.
        const auto* page = screen.findChild<CFitSimulateDialog*>();
        ASSERT_NE(page, nullptr);
        EXPECT_GE(page->height(), page->minimumSizeHint().height()) << name;
      }
      screen.QDialog::done(QDialog::Rejected);
    });
    TheMainWorkflows().controlScreen(Context(), request);
    EXPECT_TRUE(shown) << name;
  }

  std::unique_ptr<PreferenceSet> saved_;
  std::unique_ptr<CMainMenu> menu_;
};

TEST_F(WorkflowWindowsFitTest, TheMainWindowShowsItsWholeFrameAndEveryChoice) {
  ExpectFits(*menu_, "main_menu", false);
  for (const PixelRect& box : menu_->choiceBoxes())
    EXPECT_TRUE(menu_->rect().contains(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1))))
        << "a box at " << box.left << "," << box.top << " to " << box.right << "," << box.bottom << " in a window of "
        << menu_->width() << "x" << menu_->height();
}

TEST_F(WorkflowWindowsFitTest, ThePreprocessorFitsEmptyAndWithScansChosen) {
  const std::filesystem::path run = config_ / "data" / "lysozyme";
  for (int n = 1; n <= 4; ++n) ScanWrite(run / ("0000" + std::to_string(n) + ".RA1"), 600 * n, 0.3 * n);
  bool shown = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    shown = true;
    ExpectFits(dialog, "preprocessor_empty");
    auto record = std::make_shared<CFileInfo>();
    record->DirAndNameSet(run.string(), "00001.RA1");
    record->TypeSet(kSourceCentNormal);
    record->ScanRangeSet(1, 4);
    RunFileChoice list;
    list.entries.push_back({"00001-00004", record});
    list.selected = 0;
    dialog.ScanSetListSet(list);
    dialog.OnCentDataSelected();
    SettleUntil([&] { return dialog.Engine().CurrentRun() != nullptr && !dialog.PlotRunning(); });
    ExpectFits(dialog, "preprocessor_scans");
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().preprocessor(Context(), PreprocessorRequest{});
  EXPECT_TRUE(shown);
}

// The window of type Window among the owner's; the header windows carry no
// meta-object of their own, so findChild would take any dialog for them.
template <class Window>
Window* OwnedWindow(const QWidget& owner) {
  for (QDialog* dialog : owner.findChildren<QDialog*>())
    if (auto* window = dynamic_cast<Window*>(dialog)) return window;
  return nullptr;
}

// A multi-wavelength run in the preprocessor: the deconvolution window it
// opens beside it, and the header viewer (a developer's) with the run's
// multi-wavelength header window.
void MultiWavelengthRunsWindowsCheck(CPreprocessDlg& preprocessor) {
  preprocessor.Engine().RunInstall(std::make_unique<CellScanData2>(testruns::MixedRun({})));
  preprocessor.RunShow();
  SettleUntil([&] { return !preprocessor.PlotRunning(); });
  auto* deconvolution = preprocessor.findChild<CDeconvolutionDlg*>();
  ASSERT_TRUE(deconvolution != nullptr && deconvolution->isVisible());
  ExpectFits(*deconvolution, "deconvolution", true, {CDeconvolutionDlg::kDeconvolveButton});
  Child<QPushButton>(preprocessor, CPreprocessDlg::kHeaderButton)->click();
  auto* header = OwnedWindow<CHeaderInfoDlg>(preprocessor);
  ASSERT_TRUE(header != nullptr && header->isVisible());
  ExpectFits(*header, "cell_data_header", false, {CHeaderInfoDlg::kShowMwlHeaderButton});
  Child<QPushButton>(*header, CHeaderInfoDlg::kShowMwlHeaderButton)->click();
  auto* mwlHeader = OwnedWindow<MWLHeaderDlg>(*header);
  ASSERT_TRUE(mwlHeader != nullptr && mwlHeader->isVisible());
  ExpectFits(*mwlHeader, "multi_wavelength_header", false, {MWLHeaderDlg::kGoButton});
}

TEST_F(WorkflowWindowsFitTest, AMultiWavelengthRunsWindowsFit) {
  thePreferences.developerMode = true;
  bool shown = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    shown = true;
    MultiWavelengthRunsWindowsCheck(dialog);
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().preprocessor(Context(), PreprocessorRequest{});
  EXPECT_TRUE(shown);
}

TEST_F(WorkflowWindowsFitTest, TheDcdtScreenFitsInBothModes) {
  bool shown = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    shown = true;
    Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();
    ExpectFits(dialog, "dcdt");
    Child<QRadioButton>(dialog, CdcdtDlg::kWideDistributionRadio)->click();
    ExpectFits(dialog, "wda");
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().dcdt(Context());
  EXPECT_TRUE(shown);
}

// The dc/dt screen's advanced settings, and the library comparison with its
// file picker and its library maintenance.
void DcdtWindowsCheck(CdcdtDlg& dialog) {
  Child<QPushButton>(dialog, CdcdtDlg::kAdvancedButton)->click();
  auto* advanced = OwnedWindow<CdcdtAdvancedDlg>(dialog);
  ASSERT_TRUE(advanced != nullptr && advanced->isVisible());
  ExpectFits(*advanced, "dcdt_advanced");
  advanced->close();
  bool compared = false;
  WhenShown<ComparePlotsDlg>([&](ComparePlotsDlg& compare) {
    compared = true;
    ExpectFits(compare, "dcdt_library_compare", false);
    auto* picker = OwnedWindow<ComparePlotsFilePicker>(compare);
    if (picker != nullptr && picker->isVisible()) ExpectFits(*picker, "dcdt_library_files", false);
    bool maintained = false;
    WhenShown<CDcdtLibraryMaintenanceDlg>([&](CDcdtLibraryMaintenanceDlg& maintenance) {
      maintained = true;
      ExpectFits(maintenance, "dcdt_library_maintenance");
      maintenance.QDialog::done(QDialog::Rejected);
    });
    for (QAction* action : compare.findChildren<QAction*>())
      if (action->text() == "Library maintenance...") action->trigger();
    EXPECT_TRUE(maintained);
    compare.QDialog::done(QDialog::Rejected);
  });
  Child<QPushButton>(dialog, CdcdtDlg::kLibraryCompareButton)->click();
  EXPECT_TRUE(compared);
}

TEST_F(WorkflowWindowsFitTest, TheDcdtScreensWindowsFit) {
  thePreferences.plotOptions.dcdtReportDir = (config_ / "data" / "library").string();
  std::filesystem::create_directories(thePreferences.plotOptions.dcdtReportDir);
  bool shown = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    shown = true;
    DcdtWindowsCheck(dialog);
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().dcdt(Context());
  EXPECT_TRUE(shown);
}

TEST_F(WorkflowWindowsFitTest, TheControlScreenFitsInEachOfItsKinds) {
  ControlScreenCheck(ControlScreenRequest{}, "control_screen", true);
  ControlScreenRequest equilibrium;
  equilibrium.equilibriumCalculator = true;
  ControlScreenCheck(equilibrium, "equilibrium_calculator");
  ControlScreenRequest kinetic;
  kinetic.kineticCalculator = true;
  ControlScreenCheck(kinetic, "kinetic_calculator");
}

TEST_F(WorkflowWindowsFitTest, QuorbinFits) {
  bool shown = false;
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    shown = true;
    ExpectFits(dialog, "quorbin");
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().quorbin(Context());
  EXPECT_TRUE(shown);
}

TEST_F(WorkflowWindowsFitTest, TheDeveloperTestsChooserFits) {
  thePreferences.developerMode = true;
  bool shown = false;
  WhenShown<TestStuffSelectionDlg>([&](TestStuffSelectionDlg& dialog) {
    shown = true;
    ExpectFits(dialog, "developer_tests");
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().developerTests(Context());
  EXPECT_TRUE(shown);
}

// Every page of the preferences (and every page of the sheets a page holds),
// each tab named whole (a row scrolls where the names cannot all show) and
// nothing to scroll sideways to.
TEST_F(WorkflowWindowsFitTest, PreferencesFit) {
  bool shown = false;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    shown = true;
    for (int page = 0; page < sheet.PageCount(); ++page) {
      ASSERT_TRUE(sheet.SetActivePage(page));
      const std::string name = page == 0 ? "preferences" : "preferences_" + std::to_string(page);
      ExpectFits(sheet, name);
      for (QTabWidget* inner : sheet.Page(page)->findChildren<QTabWidget*>()) {
        if (!inner->isVisible()) continue;
        for (int tab = 1; tab < inner->count(); ++tab) {
          inner->setCurrentIndex(tab);
          ExpectFits(sheet, name + "_" + std::to_string(tab));
        }
        inner->setCurrentIndex(0);
      }
    }
    sheet.QDialog::done(QDialog::Rejected);
  });
  PreferencesEdit(*profile_);
  EXPECT_TRUE(shown);
}

// The dialogs the preferences' General page opens for a new user and for a
// preferences file given a new place, with the paths of a deep folder.
TEST_F(WorkflowWindowsFitTest, ThePreferencesNewUserAndMovedFileDialogsFit) {
  const std::string deep =
      (config_ / "the shared drive of the laboratory" / "analytical ultracentrifugation group" / "preferences").string();
  Preferences_NewUser newUser(menu_.get());
  newUser.userName = "Nina";
  newUser.fileName = "Preferences_Nina.txt";
  newUser.directory = deep;
  bool shown = false;
  WhenShown<Preferences_NewUser>([&](Preferences_NewUser& dialog) {
    shown = true;
    ExpectFits(dialog, "preferences_new_user");
    dialog.QDialog::done(2);
  });
  newUser.DoModal();
  EXPECT_TRUE(shown);
  PreferencePathChangeDlg change(deep + "/Preferences.txt", deep + "/moved/Preferences.txt", menu_.get());
  shown = false;
  WhenShown<PreferencePathChangeDlg>([&](PreferencePathChangeDlg& dialog) {
    shown = true;
    ExpectFits(dialog, "preferences_moved_file");
    dialog.QDialog::done(2);
  });
  change.DoModal();
  EXPECT_TRUE(shown);
}

// Preferences, dc/dt tab: the WDA radii panel opens whole on the free area,
// clear of the preferences (beside them, or in a strip they leave it).
TEST_F(WorkflowWindowsFitTest, TheWdaRadiiPanelOpensClearOfThePreferences) {
  bool shown = false;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    auto* page = sheet.findChild<CPreferenceDcdt*>();
    ASSERT_NE(page, nullptr);
    int index = -1;
    for (int i = 0; i < sheet.tabs()->count(); ++i)
      if (sheet.tabs()->widget(i) == page || sheet.tabs()->widget(i)->isAncestorOf(page)) index = i;
    ASSERT_GE(index, 0);
    sheet.SetActivePage(index);
    SettleUntil([&] { return page->RadiiPanel() != nullptr && page->RadiiPanel()->isVisible(); });
    CWavelengthPlotSelectDlg* panel = page->RadiiPanel();
    ASSERT_TRUE(panel != nullptr && panel->isVisible());
    shown = true;
    Settle();
    const QRect area = sheet.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(panel->frameGeometry())) << "panel " << RectText(panel->frameGeometry());
    EXPECT_FALSE(panel->frameGeometry().intersects(sheet.frameGeometry()))
        << "panel " << RectText(panel->frameGeometry()) << " over the preferences "
        << RectText(sheet.frameGeometry());
    EXPECT_TRUE(area.contains(sheet.frameGeometry())) << "preferences " << RectText(sheet.frameGeometry());
    for (const std::string& sideways : SidewaysScrolling(*panel)) ADD_FAILURE() << "radii panel: " << sideways;
    Screenshot(*panel, "window_fit_" + ScreenName() + "_wda_radii_panel");
    // A window system that maps the panel where it was first asked to go, or
    // at its own choice, after the page placed it (seen under X11 with a
    // window manager) leaves it over the preferences: it goes off them again.
    panel->move(sheet.frameGeometry().center() - panel->rect().center());
    SettleUntil([&] { return !panel->frameGeometry().intersects(sheet.frameGeometry()); });
    EXPECT_FALSE(panel->frameGeometry().intersects(sheet.frameGeometry()))
        << "panel " << RectText(panel->frameGeometry()) << " left over the preferences "
        << RectText(sheet.frameGeometry());
    EXPECT_TRUE(area.contains(panel->frameGeometry())) << "panel " << RectText(panel->frameGeometry());
    sheet.QDialog::done(QDialog::Rejected);
  });
  PreferencesEdit(*profile_);
  EXPECT_TRUE(shown);
}

TEST_F(WorkflowWindowsFitTest, TheModelEditorFits) {
  bool shown = false;
  WhenShown<CModelEditorNewDlg>([&](CModelEditorNewDlg& editor) {
    shown = true;
    ExpectFits(editor, "model_editor", true, {CModelEditorNewDlg::kStoreButton, CModelEditorNewDlg::kExitButton});
    editor.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().modelEditor(Context());
  EXPECT_TRUE(shown);
}

long long CoveredArea(const QRect& window, const QRect& under) {
  const QRect overlap = window.intersected(under);
  return overlap.isEmpty() ? 0 : static_cast<long long>(overlap.width()) * overlap.height();
}

// The control screen's "Model editor" opens the editor modeless, on the screen
// where it covers least of the control screen (no other corner of the free
// area would cover less of it), wherever the user has put the control screen
// (here against the area's right edge); each of its pages fits there without
// a sideways scroll, each tab named whole and each field's text shown whole.
TEST_F(WorkflowWindowsFitTest, TheModelEditorOpenedFromTheControlScreenFits) {
  bool shown = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    const QRect free = screen.screen()->availableGeometry();
    screen.move(screen.pos() + QPoint(free.right() - screen.frameGeometry().right(), 0));
    Settle();
    Child<QPushButton>(screen, CFitParamsDlg::kModelEditorButton)->click();
    Settle();
    auto* editor = screen.findChild<CModelEditorNewDlg*>();
    shown = editor != nullptr && editor->isVisible();
    if (!shown) return;
    const QRect area = editor->screen()->availableGeometry();
    const QRect under = screen.frameGeometry();
    QRect frame = editor->frameGeometry();
    long long least = CoveredArea(frame, under);
    for (const QPoint corner : {area.topLeft(), QPoint(area.right() + 1 - frame.width(), area.top()),
                                QPoint(area.left(), area.bottom() + 1 - frame.height()),
                                area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height())})
      least = std::min(least, CoveredArea(QRect(corner, frame.size()), under));
    // The editor keeps a few pixels off the area's edges.
    const long long edges = 3LL * (frame.width() + frame.height());
    EXPECT_LE(CoveredArea(frame, under), least + edges)
        << "the editor at " << RectText(frame) << " over the control screen at " << RectText(under);
    // What the user sees: the editor over the control screen where it lies.
    QImage seen = screen.grab().toImage();
    QPainter painter(&seen);
    painter.drawPixmap(editor->geometry().topLeft() - screen.geometry().topLeft(), editor->grab());
    painter.end();
    Screenshot(seen, "window_fit_" + ScreenName() + "_model_editor_over_the_control_screen");
    auto* tabs = Child<QTabWidget>(*editor, CModelEditorNewDlg::kPagesTab);
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      // A page that widens the editor (the species panel's captions are first
      // laid out when it shows) has it fitted again once it has grown.
      SettleUntil([&] {
        return editor->width() >= editor->minimumSizeHint().width() && area.contains(editor->frameGeometry());
      });
      const std::string name = "model_editor_beside_the_control_screen_" + std::to_string(page);
      ExpectFits(*editor, name, true, {CModelEditorNewDlg::kStoreButton, CModelEditorNewDlg::kExitButton});
      for (const std::string& field : FieldsWithTextCut(*editor)) ADD_FAILURE() << name << ": " << field;
    }
    editor->close();
    screen.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().controlScreen(Context(), ControlScreenRequest{});
  EXPECT_TRUE(shown);
}

// The chooser as it opens, with its help, and with a script chosen from a
// deep folder: its lines listed, its path shown.
TEST_F(WorkflowWindowsFitTest, TheScriptChooserFitsWithAndWithoutItsHelpAndWithAScriptChosen) {
  menu_->choice = 7;
  menu_->OnMainChoice(0);
  ASSERT_FALSE(menu_->scriptChooser.isNull());
  CScriptSelectDlg& chooser = *menu_->scriptChooser;
  ExpectFits(chooser, "script_chooser");
  Child<QPushButton>(chooser, CScriptSelectDlg::kHelpButton)->click();  // the help grows the window
  ExpectFits(chooser, "script_chooser_help");
  Child<QPushButton>(chooser, CScriptSelectDlg::kHelpButton)->click();
  const std::filesystem::path folder = config_ / "data" / "a folder of experiments on lysozyme in PBS" / "2026-12";
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "lysozyme_concentration_series_at_three_speeds.abs";
  std::ofstream(script) << "Brunvel script 1\n// twofold steps of the loading concentration of every cell\nMENU FIT\n"
                           "LOAD lysozyme/lysozyme_concentration_series.abc\nMODIFY L(1,1)=L(1,1)*2\nFIT\n";
  answerer_.nextFileAnswer(script.string());
  Child<QPushButton>(chooser, CScriptSelectDlg::kBrowseButton)->click();
  Settle();
  ExpectFits(chooser, "script_chooser_script_chosen");
  chooser.close();
}

TEST_F(WorkflowWindowsFitTest, CompanionWindowsFit) {
  CScanSummaryDlg summary(menu_.get());
  summary.setWindowFlag(Qt::Window);
  summary.show();
  ExpectFits(summary, "scan_summary", false);
  CFitResidWindow residuals(menu_.get());
  residuals.show();
  ExpectFits(residuals, "fit_residuals", false);
}

}  // namespace
}  // namespace brunvel
