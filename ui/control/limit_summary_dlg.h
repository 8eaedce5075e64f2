// The modeless window "Limits for the parameters being fit" of the control
// screen: one row for every fitted quantity with its limits and unit.
#pragma once

#include <QDialog>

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
  // room beside it onto the screen where it covers none of its buttons.
  void PlaceClearOf(const QWidget& controlScreen);
  CListCtrlKeyboard& list() const { return *list_; }

 private:
  const ControlScreenModel& screen_;
  CListCtrlKeyboard* list_ = nullptr;
};

}  // namespace brunvel
