// Questions from worker threads are answered on the interface thread; notices
// are shown later, one after another, while their callers go on.
#include "ui/framework/prompt_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/message_box_window.h"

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

PromptRequest Notice(std::string text) {
  return {std::move(text), "Memory allocation failure", PromptButtons::Ok, PromptIcon::None, 1};
}

std::vector<std::string> TextsOf(const std::vector<PromptRequest>& requests) {
  std::vector<std::string> texts;
  for (const PromptRequest& request : requests) texts.push_back(request.text);
  return texts;
}

// Notices from a worker and from the interface thread: both callers go on
// before anything is shown (no event is served until they have returned), and
// each notice is shown once, in the order posted, on the interface thread.
TEST_F(PromptServiceTest, NoticesDoNotHoldTheirCallerAndArriveOnceInOrder) {
  auto worker = std::async(std::launch::async, [] {
    for (int i = 1; i <= 5; ++i) CoreNotice(Notice("notice " + std::to_string(i)));
  });
  const bool returned = worker.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  EXPECT_TRUE(returned) << "the worker waited for its notices to be shown";
  while (worker.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  CoreNotice(Notice("notice 6"));
  EXPECT_TRUE(answerer_.messages().empty()) << "shown before the callers went on";

  for (int i = 0; i < 500 && answerer_.messages().size() < 6; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::processEvents();
  EXPECT_EQ(TextsOf(answerer_.messages()),
            (std::vector<std::string>{"notice 1", "notice 2", "notice 3", "notice 4", "notice 5", "notice 6"}));
  EXPECT_TRUE(answerer_.askedOnInterfaceThread);
}

// A notice posted while another is open (a box runs its own event loop)
// waits until that one is closed: the boxes are never stacked.
TEST(PromptServiceNotices, ANoticePostedWhileOneIsOpenComesAfterIt) {
  class NestingAnswerer : public testing::ScriptedAnswerer {
   public:
    PromptAnswer answerMessage(const PromptRequest& request) override {
      deepest = std::max(deepest, ++open);
      if (request.text == "first") {
        CoreNotice(Notice("second"));
        QCoreApplication::processEvents();  // as the open box's event loop would
      }
      const PromptAnswer answer = ScriptedAnswerer::answerMessage(request);
      --open;
      return answer;
    }
    int open = 0;
    int deepest = 0;
  } answerer;
  PromptService::SetAnswerer(&answerer);
  CoreNotice(Notice("first"));
  for (int i = 0; i < 500 && answerer.messages().size() < 2; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  PromptService::SetAnswerer(nullptr);
  EXPECT_EQ(TextsOf(answerer.messages()), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(answerer.deepest, 1);
}

// The road of a refused Save As: the main menu hidden, the control screen
// open, the file dialog just closed so that no window is active, then a
// refusal. The box belongs to the control screen, and closing it leaves the
// program running (the application's event loop is the one a user's runs in).
TEST(PromptServiceDialogs, ABoxShownWhenNoWindowIsActiveBelongsToTheScreenAndClosingItEndsNothing) {
  QWidget mainMenu;  // out of sight while the control screen is open
  QDialog screen(&mainMenu);
  bool programEnded = false;
  const QMetaObject::Connection ending =
      QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&programEnded] { programEnded = true; });
  QWidget* parent = nullptr;
  testing::WhenShown<MessageBoxWindow>([&parent](MessageBoxWindow& box) {
    parent = box.parentWidget();
    box.accept();
  });
  testing::WhenShown(screen, [&screen] {
    QApplication::setActiveWindow(nullptr);  // the Save As has just closed
    PromptRequest refusal;
    refusal.text = "You need to specify a complete path";
    refusal.icon = PromptIcon::Error;
    PromptService::Show(refusal);
    QTimer::singleShot(20, &screen, [&screen] { screen.accept(); });  // the user goes on
  });
  QTimer::singleShot(0, [&screen] {
    screen.exec();
    QCoreApplication::exit(0);
  });
  QApplication::exec();
  QObject::disconnect(ending);
  EXPECT_EQ(parent, &screen);
  EXPECT_FALSE(programEnded);
}

// Without an answerer the notice is the program's real message box.
TEST(PromptServiceNotices, ANoticeShowsTheRealBox) {
  QString shown;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&shown] {
    if (auto* box = qobject_cast<MessageBoxWindow*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  closer.start(5);
  CoreNotice(Notice("*** Failed to allocate memory: error = 1  loc = 7"));
  EXPECT_TRUE(shown.isEmpty());
  for (int i = 0; i < 500 && shown.isEmpty(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(shown.toStdString(), "*** Failed to allocate memory: error = 1  loc = 7");
}

}  // namespace
}  // namespace brunvel
