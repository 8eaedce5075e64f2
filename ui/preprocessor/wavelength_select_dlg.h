// The modal dialog "Scans with multiple wavelengths detected": the
// preprocessor asks whether only the scans at one of the wavelengths found
// are preprocessed, or all scans go into a single run file.
#pragma once

#include <QDialog>

#include <cstdint>

#include "screens/preprocessor/wavelength_choice_texts.h"

class QButtonGroup;
class QPushButton;

namespace brunvel {

class CWavelengthSelectDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kInstructions = 3309,
    kFirstChoice = 3576,  // choice i is button kFirstChoice + i
    kFurtherNote = 3585,
    kToleranceNote = 3586,
  };

  // The choices: the first, second or third wavelength of the tally, the
  // interference scans (reserved, never offered) and all scans in one run file.
  enum : int32_t { kFirstWavelength = 0, kInterferenceOnly = 3, kAllScans = 4 };

  // The tally is read while the dialog is made; the tolerance shown is the
  // current preference.
  explicit CWavelengthSelectDlg(const ScanWavelengthTally& tally, QWidget* parent = nullptr);

  // After OK: 0 to 2 or kAllScans; -1 until a choice is made.
  int32_t choice = -1;

 private:
  void OnChoice(int id);

  QButtonGroup* choices_;
  QPushButton* ok_;
};

}  // namespace brunvel
