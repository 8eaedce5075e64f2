// A user whose session runs under a file-size limit (ulimit -f) stores a
// control file over an earlier one, and the new one would pass the limit: the
// program tells why the file could not be written and goes on, the earlier
// file stays whole and no temporary file is left beside it. The store runs in
// a process of its own, with the limit set and the file-size signal as the
// started program has it: the program ignores the signal at start-up (checked
// on the program itself in the platform tests); nothing in this test does.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QComboBox>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_size_signal.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/child_test_process.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Smaller than any control file, so that the second store passes it.
constexpr rlim_t kLimitBytes = 512;
constexpr const char* kVerdict = "Child verdict: ";

class StoreUnderFileSizeLimitJourney : public JourneyTest {};

TEST_F(StoreUnderFileSizeLimitJourney, DISABLED_ChildStoresAControlFileOverAnEarlierOneUnderALimit) {
  FileSizeSignalIgnore();  // the start-up's first step, as main() takes it
  ASSERT_TRUE(Start());
  ModelAdd(DimerModelRecord("Dimer"));
  const fs::path folder = DataFolder() / "runs";
  fs::create_directories(folder);
  const fs::path stored = folder / "limited.abc";
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  std::string earlier;
  size_t toldBefore = 0;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    auto* models = Child<QComboBox>(screen, kModelCombo);
    models->setCurrentIndex(models->findText("Dimer"));
    Settle();
    Type(screen, CFitParamsDlg::kControlFileNameEdit, (folder / "limited").c_str());
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    earlier = FileText(stored);
    toldBefore = MessagesSinceStart().size();
    if (earlier.size() > kLimitBytes) {
      rlimit limit = before;
      limit.rlim_cur = kLimitBytes;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
      Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
      Settle();
      setrlimit(RLIMIT_FSIZE, &before);
      EXPECT_TRUE(screen.isVisible()) << "the screen and its work stay";
    }
    screen.QDialog::done(QDialog::Rejected);
  });
  Press('F');
  ASSERT_GT(earlier.size(), kLimitBytes) << "the earlier store failed";
  const std::vector<std::string> told = MessagesSinceStart();
  // Told as a full disk is told: the file, why, and that the earlier file stays.
  const std::string expected = "The file " + stored.string() +
                               " could not be written: it would exceed the file-size limit (set for this session, or "
                               "of its disk).\nThe earlier file is kept unchanged.";
  std::string all, reason;
  int naming = 0;
  for (size_t k = toldBefore; k < told.size(); ++k) {
    all += told[k] + "\n--\n";
    if (told[k].find(stored.string()) == std::string::npos) continue;
    ++naming;
    reason = told[k];
  }
  EXPECT_EQ(naming, 1) << "one message names the file; told:\n" << all;
  EXPECT_EQ(reason, expected);
  EXPECT_EQ(FileText(stored), earlier) << "the earlier file whole";
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename(), stored.filename()) << "left beside it";
  std::printf("%s%s\n", kVerdict, reason.c_str());
}

TEST_F(StoreUnderFileSizeLimitJourney, JourneyAStoreOverTheFileSizeLimitIsToldAndKeepsTheEarlierFile) {
  const FreshProcessRun child =
      TestsRunInFreshProcess("StoreUnderFileSizeLimitJourney.DISABLED_*", {}, 300000);
  ASSERT_TRUE(child.ended) << child.output;
  EXPECT_EQ(child.exitCode, 0) << "the child ended by a signal or its checks failed:\n" << child.output;
  EXPECT_NE(child.output.find(kVerdict), std::string::npos) << child.output;
}

}  // namespace
}  // namespace brunvel
