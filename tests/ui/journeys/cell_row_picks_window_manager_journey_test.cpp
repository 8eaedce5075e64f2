// Under a real window manager a user fits a stored run from the control
// screen and meets two of its rules. Browse takes one cell data file: three
// typed into the file dialog at once are not cut to the first without a
// word; the program says it takes one, and the dialog asks again. The yellow
// boxes of a data row (the meniscus and base the run brings, its range to
// fit) are not the user's to type in: a key typed there changes nothing, and
// the box's tip says at once why; the stored file keeps the run's values.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

#include <filesystem>
#include <string>
#include <vector>

#include "screens/control/analysis_rows.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/framework/message_box_window.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class CellRowPicksWindowManagerJourney : public UnderWindowManager<FitJourneyTest> {};

TEST_F(CellRowPicksWindowManagerJourney, JourneyBrowseSaysItTakesOneFileAndTheYellowBoxesSayWhyTheyTakeNoTyping) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "picks";
  fs::create_directories(experiment);
  const fs::path run = EquilibriumRunPreprocessed(experiment, 20000.0, "first");
  ASSERT_FALSE(run.empty());
  const fs::path second = run.parent_path() / "second.abr", third = run.parent_path() / "third.abr";
  fs::copy_file(run, second);
  fs::copy_file(run, third);
  const fs::path controlFile = experiment / "picks.abc";

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  std::string told;
  std::vector<std::string> tips;
  std::vector<std::string> boxesAfterTyping, boxesBefore;
  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    UserChoose(*Child<QComboBox>(screen, kModelCombo), "Ideal");
    UserClick(*Child<QRadioButton>(screen, CFitParamsDlg::kAnalyzeRadio));
    QWidget& page = *screen.AnalysisPage();

    // Three files typed into the dialog's name box; then one.
    {
      const RealBoxes boxes;
      WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        ShownByWindowManagerWait(dialog);
        WhenShown<MessageBoxWindow>([&](MessageBoxWindow& box) {
          ShownByWindowManagerWait(box);
          told = box.text().toStdString();
          // The same dialog comes again, to be answered anew.
          dialog.setProperty("actedOn", false);
          WhenShown<QFileDialog>([&](QFileDialog& again) {
            ShownByWindowManagerWait(again);
            UserKeys(again, "ctrl+a");
            // Quoted as the three were, so that the name box offers no completions over the dialog.
            UserType(again, "\"" + QString::fromStdString(second.string()) + "\"");
            UserKeys(again, "Return");
          });
          UserKeys(box, "Return");
        });
        UserKeys(dialog, "ctrl+a");
        QString names;
        for (const fs::path& file : {run, second, third}) names += "\"" + QString::fromStdString(file.string()) + "\" ";
        UserType(dialog, names.trimmed());
        UserKeys(dialog, "Return");
      });
      UserClick(*Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton));
      WhenShownDropPending();
    }
    auto& fileBox = *Child<QComboBox>(page, kRowFileBox);
    EXPECT_TRUE(SettleUntil([&] { return fileBox.currentText() == "second.abr"; }))
        << "row 1 shows the file chosen: " << fileBox.currentText().toStdString();

    // The yellow boxes of row 1, each typed into.
    for (const int id : {kRowMeniscusEdit, kRowFitFromEdit, kRowFitToEdit, kRowBaseEdit}) {
      QLineEdit& box = *Child<QLineEdit>(page, id);
      boxesBefore.push_back(box.text().toStdString());
      QToolTip::hideText();
      UserClick(box);
      UserKeys(screen, "End");
      UserType(screen, "5");
      SettleUntil([] { return QToolTip::isVisible(); });
      tips.push_back(QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string());
      boxesAfterTyping.push_back(box.text().toStdString());
    }
    QToolTip::hideText();
    Type(screen, CFitParamsDlg::kControlFileNameEdit, controlFile.string().c_str());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
    ASSERT_TRUE(SettleUntil([&] { return fs::exists(controlFile); })) << "the control file is stored";
  }));
  EXPECT_EQ(told.find("Only one file can be chosen here"), 0u) << told;
  EXPECT_NE(told.find("3 were picked"), std::string::npos) << told;
  ASSERT_EQ(boxesAfterTyping.size(), 4u);
  const char* const names[4] = {"Meniscus", "Fit from", "Fit to", "Base"};
  const char* const reasons[4] = {"preprocessor", "Preprocessor", "Preprocessor", "preprocessor"};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_FALSE(boxesBefore[k].empty()) << "the run brings its value";
    EXPECT_EQ(boxesAfterTyping[k], boxesBefore[k]) << "the yellow box takes no typing";
    EXPECT_NE(tips[k].find(reasons[k]), std::string::npos) << "the box says why: \"" << tips[k] << "\"";
  }
  const std::string stored = FileText(controlFile);
  EXPECT_NE(stored.find("second.abr"), std::string::npos) << stored;
  EXPECT_EQ(stored.find(boxesBefore[0] + "5"), std::string::npos) << "nothing typed into a yellow box is stored";
}

}  // namespace
}  // namespace brunvel
