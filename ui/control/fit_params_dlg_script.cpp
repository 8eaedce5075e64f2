// The control screen as the target of a playing script: its LOAD, MODIFY and
// FIT lines run on the screen once it has opened.
#include <QComboBox>

#include <string>

#include "equations/eqn_services.h"
#include "screens/control/control_script_commands.h"
#include "ui/control/fit_params_dlg.h"
#include "util/script_playback.h"

namespace brunvel {

namespace {

class ScriptTarget final : public ControlScreen {
 public:
  explicit ScriptTarget(CFitParamsDlg& screen) : screen_(screen) {}

  ControlScreenModel& Model() override { return screen_.Model(); }
  // The next file stored is a numbered script copy, so the script's own file stays as it was.
  void ScriptLoadedMark() override { screen_.scriptCopyPending = true; }
  bool OnLast(std::string& refusal) override { return screen_.LastLoad(&refusal); }
  std::string RecentControlFileReference() override {
    std::string path;
    screen_.RecentControlFilesRead(path, -1);
    return path;
  }
  bool ControlFileChoose(const std::string& path, std::string& refusal) override {
    return screen_.ControlFileChoose(path, false, &refusal);
  }
  std::string KineticRelationsEvaluate(const std::string& equation) override {
    // The script's own box names the line of a refused equation.
    const EquationBoxesQuiet quiet;
    std::string failure;
    screen_.Model().KineticRelationsEvaluate({equation}, 0, -1, nullptr, &failure);
    return failure;
  }
  void ShowControlData() override { screen_.ShowControlData(); }
  void ModelComboFocus() override {
    if (auto* combo = screen_.findChild<QComboBox*>(QString::number(kModelCombo))) combo->setFocus();
  }
  void OnOK() override { screen_.accept(); }

 private:
  CFitParamsDlg& screen_;
};

}  // namespace

void CFitParamsDlg::ScriptCommandsRun() {
  const ScriptPlayback& playback = TheScriptPlayback();
  if (!playback.chooserOpen || !playback.running) return;
  ScriptTarget target(*this);
  ControlScriptCommand(target);
}

}  // namespace brunvel
