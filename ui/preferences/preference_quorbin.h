// The Quorbin preference page: the defaults the Quorbin screen starts with
// (curves of its plots, error bars, fitted polynomial, minimum points and
// range of a fit, input scale and sigma limits). Every value is taken as typed.
#pragma once

#include "ui/preferences/preference_page.h"

class CClrButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;

class CPreferenceQuorbin : public CPreferencePage {
  Q_OBJECT

 public:
  explicit CPreferenceQuorbin(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  int32_t QuorbinButtons12 = 0;
  int32_t QuorbinButtons3 = 0;
  bool QuorbinErrorBars = false;
  bool QuorbinLog = false;
  double QuorbinMin = 0.0;
  double QuorbinMax = 0.0;
  int32_t QuorbinFitDegree = 2;
  int32_t QuorbinNPoints = 0;
  double QuorbinRange = 0.0;

 private:
  CClrButton* plotButtons_[10] = {};
  QCheckBox* errorBars_ = nullptr;
  QButtonGroup* fitDegree_ = nullptr;
  QButtonGroup* inputScale_ = nullptr;
  QLineEdit* min_ = nullptr;
  QLineEdit* max_ = nullptr;
  QLineEdit* points_ = nullptr;
  QLineEdit* range_ = nullptr;
};
