// A fit set-up sent to a colleague as a package: the sender writes it from
// the control screen and mails it, the colleague, a new user on another
// machine, imports it from the package dialog.
#pragma once

#include <filesystem>

#include "tests/support/gui/journey_fit.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
class CPackageDlg;
}

namespace brunvel::testing {

class FitPackageJourneyTest : public FitJourneyTest {
 protected:
  // The sender: the control screen's Last, then Package..., the package
  // written where the dialog proposes, which is `package`, and a copy mailed.
  // The mailed copy; empty, with a failure, when no package was written.
  std::filesystem::path FitPackageMail(const std::filesystem::path& package);
  // In the package dialog: import mode, the package browsed to, and "Import
  // files from this package and exit". The control file placed.
  std::filesystem::path PackageImport(CPackageDlg& dialog, const std::filesystem::path& package);

  TempDir receiverHome_;
  TempDir mail_;  // what passes between the two machines
};

}  // namespace brunvel::testing
