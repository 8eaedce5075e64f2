// A fit set-up sent to a colleague as a package.
#include "tests/support/gui/journey_packages.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/files/package_dlg.h"

namespace brunvel::testing {

namespace fs = std::filesystem;

// Carries a fit set-up through a package file: one method writes the package from the control
// screen and copies it into the mail folder, the other imports a package and returns the control
// file path it yielded. An empty path from the first means no package was written.
fs::path FitPackageJourneyTest::FitPackageMail(const fs::path& package) {
  OnControlScreen([&](CFitParamsDlg& screen) {
    Child<QPushButton>(screen, CFitParamsDlg::kLastButton)->click();
    Settle();
    // Registered before the package button is clicked, because that click opens the dialog it
    // handles.
    WhenShown<CPackageDlg>([&](CPackageDlg& dialog) {
      EXPECT_EQ(dialog.packagePath(), package.string());
      Child<QPushButton>(dialog, 1)->click();  // Write package file and exit
      StillOpenClose(dialog);
    });
    Child<QPushButton>(screen, CFitParamsDlg::kPackageButton)->click();
    Settle();
    screen.reject();
  });
  WhenShownDropPending();
  if (!fs::exists(package)) {
    ADD_FAILURE() << "the package was not written: " << package;
    return {};
  }
  const fs::path mailed = mail_ / package.filename();
  // Throws if the mail folder already holds a file of this name.
  fs::copy_file(package, mailed);
  return mailed;
}

fs::path FitPackageJourneyTest::PackageImport(CPackageDlg& dialog, const fs::path& package) {
  Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
  // The answer is queued first, ready for the file question Browse asks.
  answerer_.nextFileAnswer(package.string());
  Child<QPushButton>(dialog, CPackageDlg::kBrowseButton)->click();
  Settle();
  Child<QPushButton>(dialog, 1)->click();  // Import files from this package and exit
  StillOpenClose(dialog);
  return dialog.importResults().controlFilePath;
}

}  // namespace brunvel::testing
