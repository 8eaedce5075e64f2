// The preprocessor's tips: the fixed ones, and those that follow its state,
// each made when it shows from the run, the stage, the lists and the
// switches as they are then.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "screens/preprocessor/control_tips.h"
#include "screens/preprocessor/preprocessor_tips.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {

// Sets up tips in two ways, both keyed by the control's numeric object name. Fixed tips are copied
// onto the controls once, while nine state-dependent controls are registered with a callback tool
// tip that asks StateTip for its text each time one is needed. StateTip only reads the engine, the
// screen settings and the combo boxes, so it needs no refresh when they change. The controls must
// exist and carry their names before StateTipsBuild runs, because it finds them by searching the
// dialog.
void CPreprocessDlg::StateTipsBuild() {
  // Every control with a fixed tip shows it, unless it was given one of its own.
  for (QWidget* control : findChildren<QWidget*>()) {
    // An object name that is not a number converts to 0, so all such widgets ask for the tip of
    // identifier 0.
    const std::string tip = FixedTip(control->objectName().toInt());
    if (!tip.empty() && control->toolTip().isEmpty()) control->setToolTip(QString::fromStdString(tip));
  }
  auto* tips = new CToolTipCtrlEx(this);
  tips->setObjectName("stateTips");
  tips->SetDelayTime(-1, 30000);
  tips->SetMaxTipWidth(1300);
  // An identifier with no matching control is passed over without a message.
  for (const int id : {kDescriptionEdit, kCellDataCombo, kCentrifugeCombo, kSpeedLowerButton, kSpeedHigherButton,
                       kPointsOrLineButton, kExperimentEdit, kTemperatureToggleButton, kSampleButton})
    if (auto* control = findChild<QWidget*>(QString::number(id)))
      tips->WindowToolAdd(control, CToolTipCtrlEx::TextCallback(), false);
  connect(tips, &CToolTipCtrlEx::textNeeded, this, [this](QWidget* tool, QString* text) { *text = StateTip(tool); });
}

QString CPreprocessDlg::StateTip(const QWidget* control) {
  const CellScanData2* run = engine_.CurrentRun();
  const auto text = [](const std::string& s) { return QString::fromStdString(s); };
  switch (control->objectName().toInt()) {
    case kDescriptionEdit:
      // With source kind 0 the run is withheld, so the tip is made without one even if the engine
      // has a current run.
      return text(DescriptionTip(engine_.currentSet.sourceKind != 0 ? run : nullptr));
    case kCellDataCombo:
      return cellData_->currentIndex() >= 0 ? cellData_->currentText() : QString();
    case kCentrifugeCombo: {
      const int index = centrifuge_->currentIndex();
      return index >= 0
                 ? text(CentrifugeSetTip(centrifuge_->currentText().toStdString(), centrifuge_->ItemRecord(index)))
                 : QString();
    }
    case kSpeedLowerButton:
    case kSpeedHigherButton:
      // The direction is told by comparing pointers: the lower button gives -1, and the only other
      // control reaching this case gives 1.
      return run != nullptr ? text(SpeedButtonTip(*run, engine_.speedIndex, control == speedLower_ ? -1 : 1))
                            : QString();
    case kPointsOrLineButton:
      return text(PointStyleToggleTip(screen_.pointSize));
    case kExperimentEdit:
      return text(ExperimentFieldTip(screen_.exptTreeDisable, engine_.experimentFolder));
    case kTemperatureToggleButton:
      return text(DisplayToggleTip(showData_));
    case kSampleButton: {
      const CellScanData2* sample = engine_.SlotRun(0);
      // None stays for an empty slot 0 or a run that is not intensity data. Otherwise a reading in
      // progress comes first, then a filled slot 1 with no blank being read counts as Loaded, and
      // the rest is CanLoad.
      ReferenceState state = ReferenceState::None;
      if (sample != nullptr && sample->IsIntensity())
        state = engine_.referenceReading                                   ? ReferenceState::Reading
                : engine_.SlotRun(1) != nullptr && !engine_.BlankReading() ? ReferenceState::Loaded
                                                                           : ReferenceState::CanLoad;
      return text(ReferenceButtonTip(state, engine_.ShownSlot() == 1));
    }
    default:
      return {};
  }
}

}  // namespace brunvel
