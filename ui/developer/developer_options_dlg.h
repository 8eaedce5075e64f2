// The developer-options dialog of a fitting set-up: the 35 experimental
// options, the 30 debug outputs, two spare flags, six option parameters and
// the option file. It edits a copy; the caller takes `values` back on OK only.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "screens/developer/developer_options_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace brunvel {

class CDeveloperOptionsDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers; option n (from 1) is kOptionFirst + n - 1, debug output n
  // kDebugOutputFirst + n - 1, parameter k (from 0) and its label kParamFirst + k and kParamLabelFirst + k.
  enum ControlId : int {
    kOptionFirst = 1240,
    kDebugOutputFirst = 4750,
    kSpareFirst = 4419,
    kParamLabelFirst = 5644,
    kParamFirst = 5654,
    kOptionFileEdit = 5618,
    kShowButton = 4415,
    kAddendumButton = 4416,
    kOkButton = 1,
    kCancelButton = 2,
  };

  explicit CDeveloperOptionsDlg(const DeveloperValues& values, QWidget* parent = nullptr);

  DeveloperValues values;
  // Opens the control screen's addendum editor modally over the given parent;
  // set by the control screen.
  std::function<void(QWidget*)> addendumEdit;

 private:
  void OnOptionClicked(int n);
  void OnShowClicked();
  void OnAddendumClicked();
  void OnBrowse();
  void OnOK();

  std::array<QCheckBox*, kDeveloperOptionCount> options_{};
  std::array<QCheckBox*, kDebugOutputCount> debugOutputs_{};
  std::array<QCheckBox*, kSpareFlagCount> spare_{};
  std::array<QLabel*, kDeveloperParamCount> paramLabels_{};
  std::array<QLineEdit*, kDeveloperParamCount> params_{};
  QLineEdit* file_;
};

}  // namespace brunvel
