// Screen images in each format, the growing rich text window and the
// open-file dialog of the main window.
#include "ui/controls/screen_capture.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QTextEdit>

#include <filesystem>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/folder_listing_dialog.h"
#include "ui/controls/report_text_window.h"
#include "ui/framework/prompt_service.h"

namespace {

TEST(ScreenImageSave, SavesTheWindowInTheChosenFormat) {
  brunvel::testing::TempDir folder;
  QWidget window;
  window.resize(64, 48);
  window.setStyleSheet("background: rgb(0, 0, 255)");
  struct Case {
    int format;
    const char* extension;
    const char* reader;
  };
  for (const Case& c : {Case{0, ".bmp", "bmp"}, Case{1, ".jpg", "jpeg"}, Case{2, ".PNG", "png"}}) {
    std::string name = (folder / "screen").string() + std::to_string(c.format);
    const std::string stem = name;
    EXPECT_EQ(ScreenImageSave(c.format, &window, name), kScreenImageSaved);
    EXPECT_EQ(name, stem + c.extension);
    QImageReader reader(QString::fromStdString(name));
    EXPECT_EQ(reader.format(), c.reader);
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(64, 48));
  }
}

TEST(ScreenImageSave, UnknownFormatsAndMissingWindowsFail) {
  brunvel::testing::TempDir folder;
  QWidget window;
  window.resize(10, 10);
  std::string name = (folder / "screen").string();
  EXPECT_EQ(ScreenImageSave(3, &window, name), kScreenImageBadFormat);
  EXPECT_EQ(name, (folder / "screen").string());
  EXPECT_EQ(ScreenImageSave(2, nullptr, name), kScreenImageNoWindow);
  EXPECT_EQ(name, (folder / "screen.PNG").string());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  std::string unwritable = (folder / "missing" / "screen").string();
  EXPECT_EQ(ScreenImageSave(0, &window, unwritable), kScreenImageWriteFailed);
}

TEST(RichEditWindow, TextControlGrowsDownwardToItsText) {
  RichEditWindow window;
  QTextEdit* edit = brunvel::testing::Child<QTextEdit>(window, RichEditWindow::kTextEdit);
  ASSERT_EQ(edit, window.richEdit);
  EXPECT_EQ(window.windowTitle(), "Dialog");
  EXPECT_EQ(window.font.family(), "Courier New");
  EXPECT_EQ(window.font.pointSize(), 12);
  window.show();
  window.ResizeRequestsEnable();
  edit->setPlainText("one line");
  const QRect before = edit->geometry();
  edit->setPlainText("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\neleven\ntwelve");
  const QRect after = edit->geometry();
  EXPECT_EQ(after.topLeft(), before.topLeft());
  EXPECT_EQ(after.width(), before.width());
  EXPECT_GT(after.height(), before.height() + 8 * QFontMetrics(edit->font()).lineSpacing());
  brunvel::testing::Screenshot(window, "rich_edit_window");
}

TEST(OpenFileDialog, TheInstalledAnswererChoosesTheFile) {
  brunvel::testing::ScriptedAnswerer answerer;
  brunvel::PromptService::SetAnswerer(&answerer);
  P dialog(nullptr, "Scan files (*.ra1 *.ip1);;All files (*)");
  answerer.nextFileAnswer("/data/Exp1/061523/143010/00001.ra1");
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetPathName(), "/data/Exp1/061523/143010/00001.ra1");
  answerer.nextFileAnswer(std::nullopt);
  EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
  EXPECT_TRUE(dialog.GetPathName().isEmpty());
  brunvel::PromptService::SetAnswerer(nullptr);
  ASSERT_EQ(answerer.fileDialogs().size(), 2u);
  EXPECT_EQ(answerer.fileDialogs()[0].kind, brunvel::FileDialogKind::Open);
  EXPECT_EQ(answerer.fileDialogs()[0].filter, "Scan files (*.ra1 *.ip1);;All files (*)");
}

}  // namespace
