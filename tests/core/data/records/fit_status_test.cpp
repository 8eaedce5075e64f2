// Fit-status buffers: which buffer each routine writes, cuts, flags, posting,
// and that a reader never sees a half-rewritten buffer.
#include "core/data/records/fit_status.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "core/data/services/progress_services.h"
#include "tests/support/scoped_table.h"
#include "tests/support/status_posts_heard.h"

namespace FITSTATUS {
namespace {

// Writes texts through the FITSTATUS routines and reads them back with FitStatusTake, which
// returns the text and clears that buffer's changed flag. The fixture replaces the screen query
// with shown_ and records each job post in posts_ as a (reset, pages) pair, so a test can tell
// storing a text from announcing it. Buffers and NSTATUSPAGES outlive a test, so set-up and
// tear-down bring them back to a known state. The last test adds a writer thread against the
// reading test thread.
class FitStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    brunvel::progressServices().fitScreenShown = [this] { return shown_; };
    NSTATUSPAGES = 6;
    // Drains change flags left by earlier tests; the check that page 7 stays unchanged depends on
    // it.
    for (int32_t n = 1; n <= kMaxStatusPages + 1; ++n) FitStatusTake(StatusBuffer::Page, n);
  }
  void TearDown() override { NSTATUSPAGES = 6; }

  brunvel::testing::ScopedTable<brunvel::ProgressServices> progressTable_{brunvel::progressServices()};
  int32_t shown_ = 1;
  std::vector<std::pair<int32_t, int32_t>> posts_;
  // Declared after posts_, so it is destroyed before the vector its callback appends to.
  brunvel::testing::StatusPostsHeard job_{[this](const brunvel::JobStatusPost& post) {
    posts_.emplace_back(post.reset ? 1 : 0, post.pages ? 1 : 0);
  }};
};

TEST_F(FitStatus, NumbersBeyondTheRangeWriteTheLastBuffer) {
  FITSTATUSLINE(9, "line nine   ", false);
  EXPECT_EQ(FitStatusTake(StatusBuffer::Line, 6), "line nine");
  // With NSTATUSPAGES at 6 the last page buffer is 7, so page 40 is written there.
  FITSTATUSRUNLINE(40, "last page", false);
  EXPECT_TRUE(FitStatusChanged(StatusBuffer::Page, 7));
  EXPECT_EQ(FitStatusTake(StatusBuffer::Page, 7), "last page");
  EXPECT_FALSE(FitStatusChanged(StatusBuffer::Page, 7));  // taking clears the flag
  // Kind 2 selects the main buffer, where number 5 falls back to 1; kind 7 below selects no buffer
  // and posts nothing.
  FITSTATUSTEXTSET(2, 5, "main", false);
  EXPECT_EQ(FitStatusTake(StatusBuffer::Main, 1), "main");
  FitStatusTake(StatusBuffer::Line, 1);  // clears a change an earlier test left
  FITSTATUSTEXTSET(7, 1, "nowhere", false);
  EXPECT_FALSE(FitStatusChanged(StatusBuffer::Line, 1));
  EXPECT_EQ(posts_.size(), 3u);
}

TEST_F(FitStatus, LongTextsAreCutToTheBufferCapacity) {
  const std::string text(1500, 'x');
  FITSTATUSLINE(1, text, false);
  // A line holds 1000 characters but keeps 999 of the text; a page likewise keeps 70633 of 70634.
  EXPECT_EQ(FitStatusTake(StatusBuffer::Line, 1).size(), 999u);
  FITSTATUSRUNLINE(2, text, false);
  EXPECT_EQ(FitStatusTake(StatusBuffer::Page, 2), text);
  FITSTATUSRUNLINE(3, std::string(80000, 'p'), false);
  EXPECT_EQ(FitStatusTake(StatusBuffer::Page, 3).size(), 70633u);
}

TEST_F(FitStatus, ResetAndEveryPage) {
  FITSTATUSMAINLINE(1, "old main", false);
  FITSTATUSLINE(0, "Starting", false);
  for (int32_t n = 1; n <= 6; ++n) EXPECT_EQ(FitStatusTake(StatusBuffer::Line, n), "Starting");
  EXPECT_EQ(FitStatusTake(StatusBuffer::Main, 1), "Starting");
  EXPECT_EQ(posts_.back(), std::make_pair(1, 0));

  FITSTATUSRUNLINE(-1, "every page", false);
  for (int32_t n = 1; n <= 6; ++n) EXPECT_EQ(FitStatusTake(StatusBuffer::Page, n), "every page");
  EXPECT_FALSE(FitStatusChanged(StatusBuffer::Page, 7));  // pages 1..NSTATUSPAGES only
  EXPECT_EQ(posts_.back(), std::make_pair(0, 1));
}

TEST_F(FitStatus, PostingFollowsTheFitScreenOrForce) {
  shown_ = 0;
  // The text is stored even with the screen hidden; only the post is held back.
  FITSTATUSSET("quiet");
  EXPECT_TRUE(posts_.empty());
  EXPECT_EQ(FitStatusTake(StatusBuffer::Main, 1), "quiet");
  FITSTATUSLINE(2, "no screen", false);
  EXPECT_TRUE(posts_.empty());
  // The last argument forces the post while shown_ is still 0.
  FITSTATUSLINE(2, "forced", true);
  ASSERT_EQ(posts_.size(), 1u);
  shown_ = 1;
  const std::array<double, 10> progress = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  FITDETAILTYPE detail;
  detail.INTEGERS = {7, 8};
  FITSTATUSSET("shown", &progress, &detail);
  EXPECT_EQ(posts_.size(), 2u);
  EXPECT_EQ(FITPROGRESSCOPY[9], 10.0);
  EXPECT_EQ(FITDETAILCOPY.INTEGERS[1], 8);
}

TEST_F(FitStatus, LineGetAndExport) {
  FITSTATUSLINE(3, "third", false);
  brunvel::FixedText<1000> line;
  FITSTATUSLINEGET(line, 3);
  EXPECT_EQ(line.str(), "third" + std::string(995, ' '));
  for (const int32_t outside : {0, 7}) {
    FITSTATUSLINEGET(line, outside);
    EXPECT_EQ(line.str(), std::string(1000, ' '));
  }

  brunvel::FitStatusLayout layout;
  brunvel::progressServices().fitStatusExport = [&](const brunvel::FitStatusLayout& l) { layout = l; };
  // The exported page count is NSTATUSPAGES plus one, here 26, and page 26 is then writable.
  NSTATUSPAGES = 25;
  FITSTATUSEXPORT();
  EXPECT_EQ(layout.lineSize, 1000);
  EXPECT_EQ(layout.lineCount, 6);
  EXPECT_EQ(layout.pageSize, 70634);
  EXPECT_EQ(layout.pageCount, 26);
  EXPECT_EQ(layout.mainCount, 1);
  FITSTATUSRUNLINE(26, "page 26", false);
  EXPECT_EQ(FitStatusTake(StatusBuffer::Page, 26), "page 26");
}

TEST_F(FitStatus, ReaderNeverSeesAHalfWrittenBuffer) {
  // With the screen hidden the writer thread makes no posts, so posts_ is not changed from a
  // second thread.
  shown_ = 0;
  const std::string a(70000, 'a');
  const std::string b(50000, 'b');
  // Written before the thread starts, so the first read already finds one of the two valid texts.
  // They differ in letter and length, so any mixture matches neither.
  FITSTATUSRUNLINE(1, a, false);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 400; ++i) FITSTATUSRUNLINE(1, (i % 2) ? a : b, false);
    done = true;
  });
  int torn = 0;
  while (!done) {
    const std::string text = FitStatusTake(StatusBuffer::Page, 1);
    if (text != a && text != b) ++torn;
  }
  writer.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace FITSTATUS
