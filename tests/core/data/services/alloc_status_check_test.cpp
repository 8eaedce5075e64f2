// Messages, log lines, failure bits and the listing of the allocation check.
#include "core/data/services/alloc_status_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

class AllocStatusCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ALLOCFAILURE_CLEAR();
    FITINFO::GNLOG = 1;
    previousLogLine_ = logServices().generalLogLine;
    logServices().generalLogLine = [this](std::string_view line) {
      const std::lock_guard lock(mutex_);
      log_.emplace_back(line);
    };
  }
  void TearDown() override {
    logServices().generalLogLine = previousLogLine_;
    FITINFO::GNLOG = 0;
    ALLOCFAILURE_CLEAR();
  }

  std::vector<PromptRequest> Shown() { return answerer_.messages(); }
  std::string List() {
    FixedText<846> text;
    ALLOCFAILURE_LIST(text);
    return text.str();
  }
  // The listing of a set whose non-zero words are those given (word: value).
  static std::string ListWith(const std::map<int, std::string>& words) {
    std::string list;
    for (int w = 0; w < kAllocFailureWords; ++w) list += " " + (words.count(w) ? words.at(w) : "0");
    return list + std::string(846 - list.size(), ' ');
  }

  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt route_{answerer_};
  std::mutex mutex_;
  std::vector<std::string> log_;
  std::function<void(std::string_view)> previousLogLine_;
};

TEST_F(AllocStatusCheck, StatusZeroDoesNothing) {
  for (int32_t code : {0, 1, 999, 1000, 2999, 3000}) ALLOCSTATUS_CHECK(0, code);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
  EXPECT_EQ(List(), ListWith({}));
}

TEST_F(AllocStatusCheck, MessagesSayAllocateOrDeallocateByCode) {
  struct Case {
    int32_t status, code;
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases{
      {41, 2313, nullptr, "*** Failed to deallocate memory: error = 41  loc = 2313"},
      {1, 999, nullptr, "*** Failed to allocate memory: error = 1  loc = 999"},
      {1, 1000, nullptr, "*** Failed to deallocate memory: error = 1  loc = 1000"},
      {-3, 114, "PARAMS", "*** Failed to allocate memory: error = -3 PARAMS loc = 114"},
      {2, 112, "                                        ", "*** Failed to allocate memory: error = 2  loc = 112"},
      // Cut at 60 characters.
      {7, 113, "A_VERY_LONG_ARRAY_NAME", "*** Failed to allocate memory: error = 7 A_VERY_LONG_ARRAY_N"},
  };
  for (const Case& c : cases) {
    if (c.name)
      ALLOCSTATUS_CHECK_NAMED(c.status, c.code, std::string(c.name) + std::string(100 - std::strlen(c.name), ' '));
    else
      ALLOCSTATUS_CHECK(c.status, c.code);
  }
  const auto messages = Shown();
  ASSERT_EQ(messages.size(), cases.size());
  ASSERT_EQ(log_.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(messages[i].text, cases[i].text);
    EXPECT_EQ(messages[i].caption, "Memory allocation failure");
    EXPECT_EQ(messages[i].buttons, PromptButtons::Ok);
    EXPECT_EQ(log_[i], cases[i].text + std::string(60 - cases[i].text.size(), ' ')) << "log lines keep 60 characters";
  }
}

TEST_F(AllocStatusCheck, CodesAreRecordedAsBitsOfTheSet) {
  ALLOCSTATUS_CHECK(1, 2999);
  EXPECT_EQ(ALLOCFAILURE_ANY(), 1);
  EXPECT_EQ(List(), ListWith({{93, std::to_string(1 << 23)}}));
  ALLOCFAILURE_CLEAR();
  ALLOCSTATUS_CHECK(1, 32);
  EXPECT_EQ(List(), ListWith({{1, "1"}}));
  ALLOCFAILURE_CLEAR();
  ALLOCSTATUS_CHECK(1, 31);  // the top bit: the word is listed as a signed number
  EXPECT_EQ(List(), ListWith({{0, "-2147483648"}}));
}

// The fit status texts: the listing without its trailing blanks, and every
// word by its index even where the words are too wide for the listing.
TEST_F(AllocStatusCheck, StatusTextsOfTheSet) {
  ALLOCSTATUS_CHECK(1, 33);
  EXPECT_EQ(AllocFailureListText(), ListWith({{1, "2"}}).substr(0, 2 * kAllocFailureWords));
  std::string indexed;
  for (int w = 0; w < kAllocFailureWords; ++w) indexed += std::to_string(w) + (w == 1 ? ":2  " : ":0  ");
  EXPECT_EQ(AllocFailureIndexedText(), indexed);

  for (int32_t code = 31; code <= 2999; code += 32) ALLOCSTATUS_CHECK(1, code);  // top bit of words 0..92
  ALLOCSTATUS_CHECK(1, 2999);
  const std::string all = AllocFailureIndexedText();
  EXPECT_EQ(all.substr(0, 34), "0:-2147483648  1:-2147483646  2:-2");
  EXPECT_TRUE(all.ends_with("92:-2147483648  93:" + std::to_string(1 << 23) + "  ")) << all;
}

TEST_F(AllocStatusCheck, CodesOutsideTheSetAreShownButNotRecorded) {
  ALLOCSTATUS_CHECK(1, 0);
  ALLOCSTATUS_CHECK(1, 3000);
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
}

TEST_F(AllocStatusCheck, NoLogLineWhenTheGeneralLogIsOff) {
  FITINFO::GNLOG = 0;
  ALLOCSTATUS_CHECK(1, 5);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Shown().size(), 1u);
}

// Failing threads of a parallel loop all record their codes and log their
// lines, but the user sees one box per location code until the set is cleared.
TEST_F(AllocStatusCheck, ParallelCallersLoseNoBitAndShowOneBoxPerCode) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int32_t code = 64 + t; code < 64 + 32; code += 8) {
        ALLOCSTATUS_CHECK(1, code);
        ALLOCSTATUS_CHECK(1, 1500);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(List(), ListWith({{2, "-1"}, {46, std::to_string(1 << 28)}})) << "word 2 full, code 1500 in word 46";
  EXPECT_EQ(Shown().size(), 33u);
  EXPECT_EQ(log_.size(), 64u);
  ALLOCFAILURE_CLEAR();
  ALLOCSTATUS_CHECK(1, 1500);
  EXPECT_EQ(Shown().size(), 34u);
}

// The failure is posted as a notice: the failing thread never asks through
// the message service, which would make it wait for the user.
TEST_F(AllocStatusCheck, TheFailureIsPostedAsANotice) {
  std::vector<PromptRequest> notices;
  promptServices().message = [](const PromptRequest&) -> PromptAnswer {
    ADD_FAILURE() << "the failing thread waited for a message box";
    return PromptAnswer::Ok;
  };
  promptServices().notice = [&notices](const PromptRequest& request) { notices.push_back(request); };
  ALLOCSTATUS_CHECK(1, 7);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "*** Failed to allocate memory: error = 1  loc = 7");
  EXPECT_EQ(notices[0].caption, "Memory allocation failure");
  EXPECT_EQ(ALLOCFAILURE_ANY(), 1);
}

}  // namespace
}  // namespace brunvel
