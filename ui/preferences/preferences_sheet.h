// The "User preferences" sheet: Escape (or closing the window) on a sheet
// whose boxes the user changed asks before the changes are thrown away; the
// Cancel button stays the plain way out.
#pragma once

#include <QString>

#include <map>
#include <vector>

#include "ui/framework/property_sheet.h"

class CPreferencesSheet : public CPropertySheet {
  Q_OBJECT

 public:
  explicit CPreferencesSheet(const QString& caption);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // What each page's boxes showed once the page was filled in.
  void NewPagesRemember();
  bool Changed() const;
  bool DiscardConfirmed() const;

  std::map<const CPropertyPage*, std::vector<QString>> shownAtStart_;
};
