// The core's service tables: the defaults of each with nothing installed, and
// each table installed with fakes on its own while the others keep theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/run_info.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/run_data_services.h"
#include "core/data/services/simulated_run_services.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

TEST(ServiceTables, EmptyTablesFallBackQuietly) {
  PromptRequest request{"Overwrite?", "Brunvel", PromptButtons::YesNoCancel, PromptIcon::Question, 2};
  EXPECT_EQ(CorePrompt(request), PromptAnswer::No);
  request.defaultButton = 7;  // outside the set: the first button
  EXPECT_EQ(CorePrompt(request), PromptAnswer::Yes);
  const ChoiceAnswer closed = CoreChoice({"Brunvel", {"Overwrite?"}, {"Yes", "No"}, {}, {}});
  EXPECT_EQ(closed.button, 4) << "closed without a choice";
  CoreNotice(request);           // no one to show it: must not fail
  CoreTrace("nothing listens");  // must not fail
  CorePipeSend("$N!.100");       // dropped
  EXPECT_TRUE(logServices().generalLogLine) << "general-log lines go to unit 9 by default";
  EXPECT_FALSE(runDataServices().cellDataFileRead);
  EXPECT_FALSE(simulatedRunServices().create);
  EXPECT_FALSE(progressServices().fitScreenShown);
}

TEST(ServiceTables, PromptReachesTheAnswerer) {
  testing::ScriptedAnswerer answerer;
  answerer.nextMessageAnswer(PromptAnswer::Retry);
  const testing::ScopedCorePrompt route(answerer);
  EXPECT_EQ(CorePrompt({"Disk full", "Brunvel", PromptButtons::RetryCancel, PromptIcon::Error, 1}),
            PromptAnswer::Retry);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text, "Disk full");
}

// A notice goes to the notice entry when there is one, and otherwise through
// the message entry on the caller's thread.
TEST(ServiceTables, NoticesUseTheirOwnEntryOrFallBackToTheMessage) {
  const testing::ScopedTable<PromptServices> table(promptServices());
  std::vector<std::string> messages, notices;
  promptServices().message = [&messages](const PromptRequest& request) {
    messages.push_back(request.text);
    return PromptAnswer::Ok;
  };
  CoreNotice({"first", "Brunvel", PromptButtons::Ok, PromptIcon::None, 1});
  promptServices().notice = [&notices](const PromptRequest& request) { notices.push_back(request.text); };
  CoreNotice({"second", "Brunvel", PromptButtons::Ok, PromptIcon::None, 1});
  EXPECT_EQ(messages, std::vector<std::string>{"first"});
  EXPECT_EQ(notices, std::vector<std::string>{"second"});
}

// Only the run-data table gets a fake: the core's fetch reads through it and
// its trace line reaches the default (empty) log table, while the prompt,
// simulated-run and progress tables stay as they were.
TEST(ServiceTables, RunDataTableInstalledAlone) {
  const testing::ScopedTable<RunDataServices> table(runDataServices());
  std::vector<std::string> paths;
  runDataServices().cellDataFileRead = [&paths](CELLDATA::CellDataFileReadArgs& args) {
    paths.emplace_back(args.path);
    CELLDATA::CELLDATAXFER = {};
    CELLDATA::CELLDATAXFER.NSCANSREAD = 1;
    CELLDATA::CELLDATAXFER.SCANSPEEDRPM(1) = 0;  // at rest: a trace line, which no one hears
    args.status = 0;
  };

  std::vector<double> temperatures(2), times(2);
  std::vector<int32_t> speeds(2), numbers(2), elapsed(2);
  CELLDATA::CellDataRunValues values;
  values.temperatures = temperatures;
  values.times = times;
  values.speeds = speeds;
  values.scanNumbers = numbers;
  values.elapsedSeconds = elapsed;
  CELLDATA::CellDataReaderWords words;
  int32_t status = -1;
  CELLDATA::CELLDATA_FETCH(1, "/data/run.abr   ", {}, -1, 0, 0, 0, nullptr, status, values, words, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(paths, std::vector<std::string>{"/data/run.abr"});
  EXPECT_EQ(RUNINFO::NSCANS(1), 1);

  EXPECT_FALSE(promptServices().message);
  EXPECT_FALSE(logServices().trace);
  EXPECT_FALSE(simulatedRunServices().create);
  EXPECT_FALSE(progressServices().fitScreenShown);
}

}  // namespace
}  // namespace brunvel
