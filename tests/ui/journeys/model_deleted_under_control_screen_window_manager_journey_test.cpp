// Under a real window manager a user stores a control file for a model,
// opens the model editor from the control screen while the file shows, and
// deletes that model there. The model leaves the model file without a trace
// of a second model of its name, the editor's list no longer offers it (not
// even while the screen tells about it), and the control screen says that the
// model named by the file has gone and shows the file no longer, rather than
// its reactions and values under no model; leaving the screen the program
// cleared asks nothing. Walked for a model the editor itself
// stored (dated) and for one written undated, as the package import writes
// a model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "models/model_file.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_models.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/framework/prompt_service.h"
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

// Passes every question on to the journey's answerer, and lets the journey
// look at the windows while each is asked.
class QuestionWatch : public PromptAnswerer {
 public:
  QuestionWatch(ScriptedAnswerer& answerer, std::function<void(const PromptRequest&)> asked)
      : answerer_(answerer), asked_(std::move(asked)), core_(*this) {
    PromptService::SetAnswerer(this);
  }
  ~QuestionWatch() override { PromptService::SetAnswerer(&answerer_); }
  PromptAnswer answerMessage(const PromptRequest& request) override {
    asked_(request);
    return answerer_.answerMessage(request);
  }
  std::optional<std::string> answerFile(const FileDialogRequest& request) override {
    return answerer_.answerFile(request);
  }
  std::optional<std::vector<std::string>> answerFiles(const FileDialogRequest& request) override {
    return answerer_.answerFiles(request);
  }
  ChoiceAnswer answerChoice(const ChoiceRequest& request) override { return answerer_.answerChoice(request); }

 private:
  ScriptedAnswerer& answerer_;
  std::function<void(const PromptRequest&)> asked_;
  ScopedCorePrompt core_;
};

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
    QComboBox& list = *Child<QComboBox>(*editor, CModelEditorNewDlg::kModelList);
    UserChoose(list, model);
    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    // While the screen tells that the model has gone, the editor beside it
    // neither offers it nor shows it as the model in hand.
    std::optional<std::pair<std::string, int>> listWhileTold;
    {
      const QuestionWatch watch(answerer_, [&](const PromptRequest& request) {
        if (request.text.find("is no longer in the model file") != std::string::npos)
          listWhileTold = {list.currentText().toStdString(), list.findText(model)};
      });
      UserClick(*Child<QPushButton>(*editor, CModelEditorNewDlg::kDeleteButton));
    }
    ASSERT_TRUE(listWhileTold.has_value()) << "the screen told of the deleted model";
    EXPECT_EQ(listWhileTold->first, "") << "the list's model while the screen told";
    EXPECT_EQ(listWhileTold->second, -1) << "the list offered the deleted model while the screen told";
    EXPECT_EQ(list.findText(model), -1) << model;
    EXPECT_EQ(list.currentText().toStdString(), "");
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
    // The program cleared the screen, not the user: leaving it asks nothing.
    const size_t before = MessagesSinceStart().size();
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kCancelButton));
    EXPECT_TRUE(SettleUntil([&] { return !screen.isVisible(); })) << "Cancel left the screen";
    const std::vector<std::string> messages = MessagesSinceStart();
    EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end()),
              std::vector<std::string>{})
        << "asked on leaving a screen the program cleared";
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  EXPECT_TRUE(walked);
}

}  // namespace
}  // namespace brunvel
