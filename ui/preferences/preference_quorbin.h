// The Quorbin preference page: the defaults the Quorbin screen starts with
// (curves of its plots, error bars, fitted polynomial, minimum points and
// range of a fit, input scale and sigma limits). The # points and the range
// must lie in their preference ranges; the other values are taken as typed.
#pragma once

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class CClrButton;

class CPreferenceQuorbin : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kQuadraticsRadio = 3155,
    kCubicsRadio = 3156,
    kPlot12CurveButtonFirst = 3159,  // "w", "n", "Y1", "Y2", "z", "z+1"
    kPlot12SigmaLabel = 3165,
    kPlot12Label = 3166,
    kLogRadio = 3170,
    kLinearRadio = 3171,
    kSigmaMinEdit = 3172,
    kSigmaMaxEdit = 3173,
    kPlot3Label = 3174,
    kPlot3SigmaLabel = 3175,
    kPlot3CurveButtonFirst = 3176,  // "Hy", "z", "w", "z+1"
    kErrorBarsCheck = 3188,
    kMinimumPointsEdit = 3190,
    kMinimumRangeEdit = 3191,
    kDefaultsNote = 3199,
    kSigmaLimitsNote = 3200,
    kScaleNote = 3201,
  };

  explicit CPreferenceQuorbin(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  // The page's copy of the Quorbin preferences.
  const brunvel::PreferenceValues& settings() const { return form_.settings(); }

 private:
  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
  CClrButton* plotButtons_[10] = {};
};
