// Start-up fills every table the interface serves, and the core's box with
// choices reaches the program's message box on the interface thread, from any
// thread, with its texts, buttons and lists.
#include "ui/wiring/interface_services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>

#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/run_data_services.h"
#include "core/data/services/simulated_run_services.h"
#include "tests/support/scripted_answerer.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

// Every table is read back through its own accessor after the install. One expectation joins the
// entries of a table with &&, so a failure names the table but not the entry that is unset.
TEST(InterfaceServices, StartUpFillsTheTablesTheInterfaceServes) {
  InstallInterfaceServices();
  const PromptServices& prompts = promptServices();
  EXPECT_TRUE(prompts.message && prompts.choice && prompts.notice);
  const LogServices& log = logServices();
  EXPECT_TRUE(log.trace && log.generalLogLine && log.programTitleForCore);
  const RunDataServices& runData = runDataServices();
  EXPECT_TRUE(runData.cellDataFileRead && runData.cellDataFileSummaryRead && runData.centrifugeScanFileRead);
  const SimulatedRunServices& simulated = simulatedRunServices();
  EXPECT_TRUE(simulated.create && simulated.scanAdd && simulated.scanValuesSet && simulated.deconvSpeciesSet &&
              simulated.write && simulated.store);
}

// Puts a scripted answerer behind the prompt service, so that a choice asked through CoreChoice is
// answered without a person, and what was shown can be read back from answerer_.
class ChoicePromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallInterfaceServices();
    // The service gets the address of a member of this fixture, so the address must not stay
    // registered longer than the fixture lives.
    PromptService::SetAnswerer(&answerer_);
  }
  // Unregistered here because answerer_ is destroyed with the fixture, right after this call.
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // Asks from a worker thread, as the core does, while this thread serves events.
  ChoiceAnswer AskFromWorker(const ChoiceRequest& request) {
    // Atomic because the worker sets it while this thread polls it. It is set after answer is
    // written, so once the loop sees true the answer is complete.
    std::atomic<bool> done{false};
    ChoiceAnswer answer;
    // The lambda holds references to request, answer and done, which stay valid because the worker
    // is joined before the function returns.
    std::thread worker([&] {
      answer = CoreChoice(request);
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The join has to come after the event loop: joining at once would block the thread that must
    // serve the box while the worker still waits for its answer.
    worker.join();
    return answer;
  }

  testing::ScriptedAnswerer answerer_;
};

TEST_F(ChoicePromptTest, ButtonsKeepTheirPlacesAndTextsAreShown) {
  ChoiceRequest request;
  request.caption = "Brunvel";
  request.texts = {"This XLI scan file already exists. Do you want to overwrite it?", "/data/00001.RA1"};
  request.buttons = {"Yes", "Yes to all", "No", "Cancel"};
  // The three numbers are button, combo and list selection; -1 stands for the two lists this
  // request lacks. Button 2, counted from 0, is "No".
  answerer_.nextChoiceAnswer({2, -1, -1});

  EXPECT_EQ(AskFromWorker(request).button, 2);
  // Exactly one box was shown; the assertion also stops the test before choices()[0] could read an
  // empty list.
  ASSERT_EQ(answerer_.choices().size(), 1u);
  const ChoiceRequest shown = answerer_.choices()[0];
  EXPECT_EQ(shown.buttons, request.buttons);
  ASSERT_GE(shown.texts.size(), 2u);
  EXPECT_EQ(shown.texts[0], request.texts[0]);
  EXPECT_EQ(shown.texts[1], request.texts[1]);
}

TEST_F(ChoicePromptTest, ListsAreOfferedAndTheSelectionsComeBack) {
  ChoiceRequest request;
  request.caption = "Speeds";
  request.texts = {"Choose the speed stage"};
  request.buttons = {"OK", "", "", "Cancel"};
  request.comboChoices = {"3000 rpm", "6000 rpm"};
  request.listChoices = {"scan 1", "scan 2", "scan 3"};
  // Three different numbers, so that swapped fields would show: button 3 is "Cancel", combo entry
  // 1 is "6000 rpm" and list entry 2 is "scan 3".
  answerer_.nextChoiceAnswer({3, 1, 2});

  const ChoiceAnswer answer = AskFromWorker(request);
  EXPECT_EQ(answer.button, 3);  // the fourth slot, though the two between are empty
  EXPECT_EQ(answer.comboSelection, 1);
  EXPECT_EQ(answer.listSelection, 2);
  ASSERT_EQ(answerer_.choices().size(), 1u);
  const ChoiceRequest shown = answerer_.choices()[0];
  EXPECT_EQ(shown.comboChoices, request.comboChoices);
  EXPECT_EQ(shown.listChoices, request.listChoices);
  EXPECT_EQ(shown.buttons[3], "Cancel");
}

}  // namespace
}  // namespace brunvel
