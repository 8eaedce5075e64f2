// A page of the "User preferences" sheet: it works on its own copies of the
// preferences it shows, loaded from the preference set before the sheet opens
// and stored back only when the sheet ends with OK.
#pragma once

#include "config/preference_set.h"
#include "ui/framework/property_sheet.h"

class CPreferencePage : public CPropertyPage {
  Q_OBJECT

 public:
  using CPropertyPage::CPropertyPage;

  virtual void Load(const brunvel::PreferenceSet& set) = 0;
  virtual void Store(brunvel::PreferenceSet& set) const = 0;
};
