// The folder dialog through the prompt service's answerer.
#include "ui/files/folder_browse.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_answerer.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

// Drives FolderBrowse with scripted answers in place of a real dialog and checks both the string
// it leaves behind and the requests it made. The same string is the starting directory going in
// and the choice coming out, so a cancel empties it. Answers are queued before the calls that use
// them, and the answerer is withdrawn from PromptService before the recorded requests are read.
TEST(FolderBrowse, ChoiceOrEmptyOnCancel) {
  testing::ScriptedAnswerer answerer;
  PromptService::SetAnswerer(&answerer);
  answerer.nextFileAnswer(std::string("/data/out"));
  answerer.nextFileAnswer(std::nullopt);
  std::string folder = "/data";
  FolderBrowse("Folder for scan files", folder);
  EXPECT_EQ(folder, "/data/out");
  FolderBrowse("Folder for scan files", folder);
  EXPECT_EQ(folder, "");
  PromptService::SetAnswerer(nullptr);
  ASSERT_EQ(answerer.fileDialogs().size(), 2u);
  EXPECT_EQ(answerer.fileDialogs()[0].kind, FileDialogKind::Folder);
  EXPECT_EQ(answerer.fileDialogs()[0].caption, "Folder for scan files");
  EXPECT_EQ(answerer.fileDialogs()[0].directory, "/data");
  EXPECT_EQ(answerer.fileDialogs()[1].directory, "/data/out");
}

TEST(FolderBrowse, PlacedOnTheAnchorWhileItLives) {
  testing::ScriptedAnswerer answerer;
  PromptService::SetAnswerer(&answerer);
  QWidget window;
  window.setGeometry(200, 150, 400, 300);
  auto* placeholder = new QWidget(&window);
  placeholder->setGeometry(30, 40, 10, 10);
  window.show();
  FolderBrowseAnchor = placeholder;
  std::string folder = "/data";
  FolderBrowse("Folder for scan files", folder);
  delete placeholder;  // the dialog that set the anchor is gone
  FolderBrowse("Folder for scan files", folder);
  PromptService::SetAnswerer(nullptr);

  ASSERT_EQ(answerer.fileDialogs().size(), 2u);
  const FileDialogRequest placed = answerer.fileDialogs()[0];
  EXPECT_TRUE(placed.placed);
  // The placeholder sits at (30, 40) inside its window, and the request carries screen
  // coordinates, so the expected corner is mapped through the window.
  const QPoint corner = window.mapToGlobal(QPoint(30, 40));
  EXPECT_EQ(placed.left, corner.x());
  EXPECT_EQ(placed.top, corner.y());
  EXPECT_TRUE(FolderBrowseAnchor.isNull());
  EXPECT_FALSE(answerer.fileDialogs()[1].placed);
}

}  // namespace
}  // namespace brunvel
