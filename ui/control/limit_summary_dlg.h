// The modeless window "Limits for the parameters being fit" of the control
// screen: one row for every fitted quantity with its limits and unit.
#pragma once

#include <QDialog>

#include <vector>

class CListCtrlKeyboard;

namespace brunvel {

class ControlScreenModel;

class FittingParams_LimitSummary : public QDialog {
 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int { kLimitList = 6030 };

  FittingParams_LimitSummary(const ControlScreenModel& screen, QWidget* owner);

  // Lists the limits again from the screen's control data.
  void LimitListFill();
  // Moves the window beside the control screen, or where the screen has no
  // room beside it onto the screen where it covers none of its buttons, else
  // none of its `commands` (the buttons that store, start or cancel, and the
  // one that shows this window) and as few of the others as it can.
  void PlaceClearOf(const QWidget& controlScreen, const std::vector<const QWidget*>& commands);
  CListCtrlKeyboard& list() const { return *list_; }

 private:
  const ControlScreenModel& screen_;
  CListCtrlKeyboard* list_ = nullptr;
};

}  // namespace brunvel
