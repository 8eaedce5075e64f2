// Questions from worker threads are answered on the interface thread.
#include "ui/framework/prompt_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/data/services/core_services.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// Records the thread it was asked on.
class ThreadNotingAnswerer : public testing::ScriptedAnswerer {
 public:
  PromptAnswer answerMessage(const PromptRequest& request) override {
    askedOnInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    return ScriptedAnswerer::answerMessage(request);
  }
  std::atomic<bool> askedOnInterfaceThread{false};
};

class PromptServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }
  ThreadNotingAnswerer answerer_;
};

TEST_F(PromptServiceTest, WorkerThreadQuestionIsAnsweredOnInterfaceThread) {
  answerer_.nextMessageAnswer(PromptAnswer::No);
  std::atomic<bool> done{false};
  PromptAnswer answer = PromptAnswer::Ok;
  std::thread worker([&] {
    // The core asks through its table, as a fit thread would.
    answer = CorePrompt({"Stop the fit?", "Brunvel", PromptButtons::YesNo, PromptIcon::Question, 1});
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();

  EXPECT_EQ(answer, PromptAnswer::No);
  EXPECT_TRUE(answerer_.askedOnInterfaceThread);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "Stop the fit?");
}

TEST_F(PromptServiceTest, FileDialogsGoThroughTheAnswerer) {
  answerer_.nextFileAnswer("/data/run1/cell1.abr");
  answerer_.nextFileAnswer(std::nullopt);
  FileDialogRequest open;
  open.caption = "Open cell data file";
  open.directory = "/data";
  open.filter = "Cell data (*.abr)";
  EXPECT_EQ(PromptService::FileDialog(open), "/data/run1/cell1.abr");
  EXPECT_EQ(PromptService::FileDialog(open), std::nullopt);
  ASSERT_EQ(answerer_.fileDialogs().size(), 2u);
  EXPECT_EQ(answerer_.fileDialogs()[0].caption, "Open cell data file");

  // A dialog that picks several files: scripted lists, or a single path.
  FileDialogRequest several = open;
  several.kind = FileDialogKind::OpenSeveral;
  answerer_.nextFilesAnswer(std::vector<std::string>{"/d/00002.RA1", "/d/00001.RA1"});
  answerer_.nextFileAnswer("/d/00003.RA1");
  answerer_.nextFilesAnswer(std::nullopt);
  EXPECT_EQ(PromptService::FileDialogSeveral(several), (std::vector<std::string>{"/d/00002.RA1", "/d/00001.RA1"}));
  EXPECT_EQ(PromptService::FileDialogSeveral(several), std::vector<std::string>{"/d/00003.RA1"});
  EXPECT_EQ(PromptService::FileDialogSeveral(several), std::nullopt);
  EXPECT_EQ(answerer_.fileDialogs().size(), 5u);
}

TEST(PromptServiceDialogs, SeveralFilesChosenInTheRealDialog) {
  testing::TempDir dir;
  for (const char* name : {"00001.RA1", "00002.RA1", "00003.RA1"}) std::ofstream(dir.path() / name) << "x";
  FileDialogRequest request;
  request.kind = FileDialogKind::OpenSeveral;
  request.caption = "Select centrifuge data files to process (^A for all)";
  request.directory = dir.path().string();
  request.fileName = "*.RA1";  // a wildcard name is not preselected
  request.filter = "Ultracentrifuge absorbance (*.RA1);;All files (*)";
  testing::WhenShown<QFileDialog>([](QFileDialog& dialog) {
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_TRUE(dialog.selectedFiles().isEmpty() || !dialog.selectedFiles().front().contains('*'));
    testing::Child<QLineEdit>(dialog, "fileNameEdit")->setText("\"00003.RA1\" \"00001.RA1\"");
    static_cast<QDialog&>(dialog).accept();  // as the Open button does
  });
  const auto chosen = PromptService::FileDialogSeveral(request);
  ASSERT_TRUE(chosen.has_value());
  ASSERT_EQ(chosen->size(), 2u);
  EXPECT_EQ(std::filesystem::path(chosen->at(0)).filename(), "00003.RA1");
  EXPECT_EQ(std::filesystem::path(chosen->at(1)).filename(), "00001.RA1");
}

TEST(PromptServiceDialogs, PlacedFolderDialogOpensAtItsCorner) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Folder;
  request.caption = "Folder for scan files";
  request.placed = true;
  request.left = 130;
  request.top = 90;
  QPoint shownAt;
  testing::WhenShown<QFileDialog>([&shownAt](QFileDialog& dialog) {
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    shownAt = dialog.pos();
    dialog.reject();
  });
  EXPECT_EQ(PromptService::FileDialog(request), std::nullopt);
  EXPECT_EQ(shownAt, QPoint(130, 90));
}

TEST_F(PromptServiceTest, UnscriptedQuestionTakesDefaultButton) {
  EXPECT_EQ(PromptService::Show({"Save changes?", "Brunvel", PromptButtons::YesNoCancel, PromptIcon::Question, 3}),
            PromptAnswer::Cancel);
}

}  // namespace
}  // namespace brunvel
