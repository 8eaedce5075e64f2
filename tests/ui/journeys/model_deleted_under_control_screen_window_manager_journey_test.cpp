// Under a real window manager a user stores a control file for a model,
// opens the model editor from the control screen while the file shows, and
// deletes that model there. The model leaves the model file without a trace
// of a second model of its name, and the control screen says that the model
// named by the file has gone and shows the file no longer, rather than its
// reactions and values under no model. Walked for a model the editor itself
// stored (dated) and for one written undated, as the package import writes
// a model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "models/model_file.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_models.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The names of the models the model file lists, read as the program reads it.
std::vector<std::string> ModelNames(const fs::path& file) {
  std::vector<std::string> names;
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return names;
  ModelFileScanResult scan;
  ModelFileScan(100, stream, false, scan);
  std::fclose(stream);
  for (const ModelListEntry& entry : scan.list) names.push_back(entry.names[0]);
  return names;
}

class ModelDeletedUnderControlScreenWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // On the control screen: the model chosen, its molar mass typed and the
  // control file stored under path.
  void StoreFor(CFitParamsDlg& screen, const char* model, const fs::path& path) {
    UserChoose(*Child<QComboBox>(screen, kModelCombo), model);
    UserClick(*Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst));
    UserKeys(screen, "ctrl+a");
    UserType(screen, "50000");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, path.string().c_str());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
    ASSERT_TRUE(SettleUntil([&] { return fs::exists(path); })) << path;
    ASSERT_EQ(screen.Record().controlFilePath, path.string());
  }

  // The model editor opened with the screen's button, the model chosen in
  // its list and deleted (its question answered Yes), and EXIT.
  void DeleteInEditor(CFitParamsDlg& screen, const char* model) {
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kModelEditorButton));
    QPointer<CModelEditorNewDlg> editor;
    ASSERT_TRUE(SettleUntil([&] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CModelEditorNewDlg*>(window); found && found->isVisible()) editor = found;
      return editor != nullptr;
    })) << "the model editor opens";
    ShownByWindowManagerWait(*editor);
    UserChoose(*Child<QComboBox>(*editor, CModelEditorNewDlg::kModelList), model);
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    UserClick(*Child<QPushButton>(*editor, CModelEditorNewDlg::kDeleteButton));
    EXPECT_EQ(Child<QComboBox>(*editor, CModelEditorNewDlg::kModelList)->findText(model), -1) << model;
    UserClick(*Child<QPushButton>(*editor, CModelEditorNewDlg::kExitButton));
    EXPECT_TRUE(SettleUntil([&] { return editor.isNull() || !editor->isVisible(); })) << "EXIT closes the editor";
  }
};

TEST_F(ModelDeletedUnderControlScreenWindowManagerJourney, JourneyTheScreenLetsGoOfAFileWhoseModelIsDeleted) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Kept ideal"));
  ModelAdd(IdealSpeciesModelRecord("Undated ideal"));
  const fs::path modelFile = DataFolder() / "ModelEditor" / kModelFileName;
  const fs::path folder = DataFolder() / "expG";
  fs::create_directories(folder);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  bool walked = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    MonoDimerMakeFromControlScreen(screen, "Made dimer", false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ModelNames(modelFile), (std::vector<std::string>{"Kept ideal", "Undated ideal", "Made dimer"}));
    for (const char* model : {"Made dimer", "Undated ideal"}) {
      SCOPED_TRACE(model);
      const fs::path path = folder / (std::string(model) + ".abc");
      StoreFor(screen, model, path);
      ASSERT_FALSE(HasFatalFailure());
      const size_t before = MessagesSinceStart().size();
      DeleteInEditor(screen, model);
      ASSERT_FALSE(HasFatalFailure());

      const std::vector<std::string> messages = MessagesSinceStart();
      ASSERT_EQ(messages.size(), before + 2) << "the editor's question, then the screen's one message";
      EXPECT_EQ(messages[before], "OK to permanently delete the model " + std::string(model) + "?");
      EXPECT_NE(messages.back().find("The model \"" + std::string(model) + "\" is no longer in the model file."),
                std::string::npos)
          << messages.back();
      EXPECT_NE(messages.back().find("The control file " + path.string() + " names it"), std::string::npos)
          << messages.back();
      // Nothing of the file shows: no model chosen, no file named, no value.
      EXPECT_EQ(Child<QComboBox>(screen, kModelCombo)->currentIndex(), -1);
      EXPECT_EQ(Child<QComboBox>(screen, kModelCombo)->findText(model), -1);
      EXPECT_TRUE(screen.Record().controlFilePath.empty()) << screen.Record().controlFilePath;
      EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst)->text(), "");
    }
    // Only the models not deleted are left, once each.
    EXPECT_EQ(ModelNames(modelFile), std::vector<std::string>{"Kept ideal"});
    walked = true;
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kCancelButton));
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  EXPECT_TRUE(walked);
}

}  // namespace
}  // namespace brunvel
