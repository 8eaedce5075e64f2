// The control screen's test base: preferences, model file and screen.
#include "tests/ui/control/control_screen_fixture.h"

#include <QComboBox>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "models/model_file.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/prompt_service.h"

namespace brunvel::testing {

void ControlScreenFixture::SetUp() {
  // Defaults go in first, so that the model path and file name set below them are not overwritten.
  PreferenceTableInit();
  PreferenceDefaultsSet(PreferencesTable);
  thePreferences.actPathModel = dir_.path().string();
  thePreferences.modelFileName = kModelFileName;
  PromptService::SetAnswerer(&answerer_);
}

void ControlScreenFixture::TearDown() {
  // The screen closes while the answerer is still installed, so a question asked on closing still
  // gets its scripted reply; the pointer is cleared before the member it refers to is destroyed.
  screen_.reset();
  PromptService::SetAnswerer(nullptr);
}

void ControlScreenFixture::ModelsWrite(std::vector<ModelRecord> models) {
  int counter = 0;
  for (ModelRecord& model : models) {
    // Flags start fresh for each model, while the counter runs on through all of them.
    ModelFileWriteFlags flags;
    std::string error;
    // A failed assertion returns from this function only; the calling SetUp or test body carries
    // on.
    ASSERT_EQ(ModelFileWrite(&model, nullptr, (dir_ / kModelFileName).string(), error, flags, nullptr, counter),
              kModelFileWriteDone)
        << error;
  }
}

std::unique_ptr<CFitParamsDlg> ControlScreenFixture::ScreenShow(const ControlScreenRequest& request) {
  auto screen = std::make_unique<CFitParamsDlg>(request, QPoint(20, 30));
  screen->show();
  Settle();
  return screen;
}

void ControlScreenFixture::ModelChoose(CFitParamsDlg& screen, const std::string& model) {
  auto* combo = Child<QComboBox>(screen, kModelCombo);
  // A name not in the list gives index -1, which clears the selection without failing the test.
  combo->setCurrentIndex(combo->findText(QString::fromStdString(model)));
  Settle();
}

std::unique_ptr<CFitParamsDlg> ControlScreenFixture::ScreenOpen(const std::string& model,
                                                                const ControlScreenRequest& request) {
  auto screen = ScreenShow(request);
  ModelChoose(*screen, model);
  return screen;
}

}  // namespace brunvel::testing
