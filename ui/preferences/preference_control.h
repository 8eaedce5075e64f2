// The "Control" page: the defaults the fitting control screen starts with
// (loading-concentration units and input, default weighting and standard
// deviations by scan type, screen size, significant figures, the recent-file
// list and a few switches about control files and kinetic-calculator outputs).
#pragma once

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class CPreferenceControl : public CPreferencePage {
  Q_OBJECT

 public:
  explicit CPreferenceControl(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  // Takes the controls; what cannot be used is replaced with a message, so
  // the page can always be left.
  bool OnKillActive() override;

 private:
  // The page's copy of the preferences it edits; the screen sizes, whose
  // texts the page reads itself, are held in it too.
  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
};
