// The Fitting page: fit method and default criterion, the exit tests of the
// simplex and Levenberg-Marquardt minimisers for velocity and equilibrium
// fits, perturb-and-refit, the iteration limit and the look of the fitting
// screen's plots. In the preferences it edits the defaults; the fitting
// screen's own settings use it too (preferenceMode false).
#pragma once

#include <string>

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class CSwatch;
class QCheckBox;
class QLineEdit;

class CPreferenceFitting : public CPreferencePage {
  Q_OBJECT

 public:
  static constexpr int kMinSignificantFigures = 3;
  static constexpr int kMaxSignificantFigures = 23;

  explicit CPreferenceFitting(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  // The position code with its units digit set from a radio index (0..3 give
  // 1, 2, 3, 5; others 0), its tens digit kept and higher digits dropped.
  static int32_t PositionCodeSet(int32_t code, int index);
  // Steps of the line widths and point sizes (+1 up, -1 down); false, with
  // the system's sound, when the step would leave the range.
  bool LineWidthStep(int curve, int step);
  bool PointSizeStep(int which, int step);

  // Host flags: true in the preferences editor; otherwise equilibriumFit
  // chooses the editable exit tests.
  bool preferenceMode = true;
  bool equilibriumFit = false;

  // The page's copy of the fitting preferences; the fitting screen's sheet
  // puts its record's values in before the page is shown and takes them after.
  const brunvel::PreferenceValues& settings() const { return form_.settings(); }
  brunvel::PreferenceValues& settings() { return form_.settings(); }
  // The parameter format, kept whole as the fitting screen's record holds it;
  // the page makes it from the significant figures shown.
  std::string paramFmt = "%15.8E";

 private:
  QLineEdit* Edit(int id) const;
  QCheckBox* Check(int id) const;
  void SwatchesShow();
  void PerturbControlsEnable();
  void ColourChoose(int32_t& colour);

  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
  CSwatch* curveSwatch_ = nullptr;
  CSwatch* dataSwatch_ = nullptr;
  int significantFigures_ = 9;
};
