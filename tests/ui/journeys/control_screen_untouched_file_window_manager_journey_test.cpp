// Under a real window manager a user opens a control file and, without
// touching it, goes on to another: "Last" again, "Browse", "New" (left with
// Escape) and a pick from the recent list "v". None of these asks about
// unsaved changes, whether the file was stored by the program itself (by the
// equilibrium calculator, then opened on the fit screen, where no data file
// counts its mixture as a data set) or written by hand for a stored run, its
// values written with more digits than the screen shows. One changed value,
// and "Last" asks, with the comparison's status and the box's error icon.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/cell_data_file_writer.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ControlScreenUntouchedFileWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The equilibrium calculator's mixture stored as folder/eq1.abc from its
  // screen, which is then left.
  fs::path CalculatorFileStore(CMainMenu& menu, const fs::path& folder) {
    const fs::path path = folder / "eq1.abc";
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      ShownByWindowManagerWait(screen);
      DimerEquilibriumCalculationType(screen);
      Type(screen, CFitParamsDlg::kControlFileNameEdit, path.string().c_str());
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
      EXPECT_TRUE(SettleUntil([&] { return fs::exists(path); })) << path << " is stored";
      screen.done(QDialog::Rejected);
    });
    UserKeys(menu, "e");
    return path;
  }

  // A velocity fit of one stored run, written in an editor: CR LF lines, an
  // older header, and values with more digits than the screen's nine.
  fs::path HandWrittenFileWrite(const fs::path& folder) {
    const fs::path run = folder / "cell1.abr";
    CellScanData2 scans = testruns::SingleWavelengthRun();
    std::string error;
    EXPECT_TRUE(CellDataFileWrite(testruns::Request(false), scans, scans, run.string(), error)) << error;
    const fs::path path = folder / "hand.abc";
    std::ofstream(path, std::ios::binary)
        << "Brunvel 4 790 F \"" << path.string() << "\"  Last modified 12/17/26 10:11:12\r\n"
        << "// Control parameters for sedimentation velocity fitting\r\n"
        << "fitType\tSEDVEL\r\n"
        << "modelName\t\"Dimer\"\r\n"
        << "Keq(1)\t123456.7890123 CONST\r\n"
        << "molPar(1,1)\t14300.123456789 CONST\tMolar mass of A\r\n"
        << "molPar(1,2)\t28600.246913578 CONST\r\n"
        << "molPar(2,1)\t4.1234567890123 FIT\tSedimentation coefficient of A\r\n"
        << "numDataSets\t1\r\n"
        << "sample#\t1\r\n"
        << "cellDataFile\t\"" << run.string() << "\"\r\n"
        << "loadConc(1,1)\t0.81234567891234 FIT\r\n"
        << "eqMeniscus(1)\t5.9512345678912 CONST\r\n"
        << "base(1)\t7.2012345678912 CONST\r\n"
        << "description\thand written\r\n"
        << "// End of control file\r\n";
    return path;
  }

  // Last, Browse to the same file, New left with Escape, and a pick from the
  // recent list: no question about changes.
  void UntouchedRoadsTake(CFitParamsDlg& screen, const fs::path& file) {
    QLineEdit& name = *Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    const size_t before = answerer_.messages().size();
    const auto nothingAsked = [&](const char* road) {
      const std::vector<PromptRequest> messages = answerer_.messages();
      std::string asked;
      for (size_t m = before; m < messages.size(); ++m)
        if (messages[m].text.starts_with(kControlFileChangesQuestion)) asked += messages[m].text;
      EXPECT_EQ(asked, "") << road << " on " << file;
    };
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    Settle();
    nothingAsked("Last");
    EXPECT_TRUE(name.text().endsWith(QString::fromStdString(file.filename().string()))) << name.text().toStdString();

    answerer_.nextFileAnswer(file.string());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kBrowseButton));
    Settle();
    nothingAsked("Browse");

    bool newShown = false;
    WhenShown<CNewControlFileDlg>([&](CNewControlFileDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      newShown = true;
      UserKeys(dialog, "Escape");
    });
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kNewButton));
    EXPECT_TRUE(newShown) << "New went on to its dialog";
    WhenShownDropPending();
    nothingAsked("New");

    QComboBox& recent = *Child<QComboBox>(screen, CFitParamsDlg::kRecentCombo);
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kRecentButton));
    ASSERT_TRUE(SettleUntil([&] { return recent.isVisible(); })) << "\"v\" shows the recent list";
    int entry = -1;
    for (int i = 0; i < recent.count() && entry < 0; ++i)
      if (recent.itemText(i).contains("eq1")) entry = i;
    ASSERT_GE(entry, 0) << "the list offers the stored file";
    QAbstractItemView& list = *recent.view();
    ShownByWindowManagerWait(*list.window());
    const QModelIndex item = recent.model()->index(entry, recent.modelColumn());
    list.scrollTo(item);
    UserClickAt(*list.viewport(), list.visualRect(item).center());
    ASSERT_TRUE(SettleUntil([&] { return name.isVisible(); }));
    Settle();
    nothingAsked("the recent list");
  }

  // One value typed over, then Last: the question comes, naming the status of
  // the first difference (a molecular parameter), with its error icon.
  void ChangedValueAsks(CFitParamsDlg& screen) {
    QLineEdit& mass = *Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst);  // M of species A
    UserClick(mass);
    UserKeys(screen, "ctrl+a");
    UserType(screen, "15000");
    const size_t before = answerer_.messages().size();
    answerer_.nextMessageAnswer(PromptAnswer::Cancel);
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    Settle();
    const std::vector<PromptRequest> messages = answerer_.messages();
    ASSERT_EQ(messages.size(), before + 1) << "the changed value is asked about";
    EXPECT_EQ(messages[before].text,
              "Do you want to save the changes to the control file " + screen.Record().controlFilePath + " (Status=21)?");
    EXPECT_EQ(messages[before].icon, PromptIcon::Error);
    EXPECT_EQ(mass.text(), "15000") << "Cancel keeps what was typed";
  }
};

TEST_F(ControlScreenUntouchedFileWindowManagerJourney, JourneyAFileOpenedAndLeftUntouchedIsNotAskedAbout) {
  ASSERT_TRUE(Start());
  ModelAdd(DimerWithMolarMassModelRecord());
  const fs::path folder = DataFolder() / "dimer";
  fs::create_directories(folder);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  const fs::path calculated = CalculatorFileStore(menu, folder);
  const fs::path hand = HandWrittenFileWrite(folder);

  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    // The calculator's file, the last one stored, opened on a fresh screen.
    const size_t fresh = answerer_.messages().size();
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    ASSERT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath == calculated.string(); }));
    for (size_t m = fresh; m < answerer_.messages().size(); ++m)
      EXPECT_FALSE(answerer_.messages()[m].text.starts_with(kControlFileChangesQuestion))
          << "nothing was typed on the fresh screen";
    ASSERT_NO_FATAL_FAILURE(UntouchedRoadsTake(screen, calculated));
    // The hand-written file, opened with Browse.
    answerer_.nextFileAnswer(hand.string());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kBrowseButton));
    ASSERT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath == hand.string(); }));
    ASSERT_NO_FATAL_FAILURE(UntouchedRoadsTake(screen, hand));
    ChangedValueAsks(screen);
  }));
}

// "New" asks for the folder of the new file (made after a question when it
// is missing); back on the screen the offered name is selected in the
// control-file box, which has the keyboard focus: what the user types next
// is the file's name.
TEST_F(ControlScreenUntouchedFileWindowManagerJourney, JourneyNewLeavesTheOfferedNameReadyToTypeOver) {
  ASSERT_TRUE(Start());
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  const fs::path folder = DataFolder() / "Sim";
  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    QLineEdit& name = *Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    WhenShown<CNewControlFileDlg>([&](CNewControlFileDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      // A file's name first, as the prompt's "Enter a filename" led the user:
      // it is a folder to be made, and the user says No.
      UserClick(*Child<QLineEdit>(dialog, CNewControlFileDlg::kFolderEdit));
      UserType(dialog, QString::fromStdString((folder / "two.abc").string()));
      answerer_.nextMessageAnswer(PromptAnswer::No);
      UserKeys(dialog, "Return");
      ASSERT_TRUE(SettleUntil([&] { return !answerer_.messages().empty(); }));
      EXPECT_EQ(answerer_.messages().back().text.rfind("Directory " + (folder / "two.abc").string(), 0), 0u);
      EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog";
      UserClick(*Child<QLineEdit>(dialog, CNewControlFileDlg::kFolderEdit));
      UserKeys(dialog, "ctrl+a");
      UserType(dialog, QString::fromStdString(folder.string()));
      answerer_.nextMessageAnswer(PromptAnswer::Yes);  // the folder is made
      UserKeys(dialog, "Return");
    });
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kNewButton));
    WhenShownDropPending();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder / "two.abc"));
    ASSERT_TRUE(SettleUntil([&] { return name.hasFocus(); })) << "the control-file box has the keyboard focus";
    EXPECT_EQ(name.selectedText(), "New_Control_Filename");
    UserType(screen, "two");
    EXPECT_TRUE(name.text().endsWith("Sim/two")) << name.text().toStdString();
  }));
}

}  // namespace
}  // namespace brunvel
