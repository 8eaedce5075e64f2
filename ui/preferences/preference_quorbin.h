// The Quorbin preference page: the defaults the Quorbin screen starts with
// (curves of its plots, error bars, fitted polynomial, minimum points and
// range of a fit, input scale and sigma limits). Every value is taken as typed.
#pragma once

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class CClrButton;

class CPreferenceQuorbin : public CPreferencePage {
  Q_OBJECT

 public:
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
