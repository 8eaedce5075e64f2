// The message box with choices: its layouts, its results and its test answers.
#include "ui/controls/message_box_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <functional>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "ui/framework/prompt_service.h"

namespace {

using brunvel::testing::Child;

// Runs the real box modally and does `act` once it is showing.
int RunShown(CMessageBoxDlg& box, std::function<void()> act) {
  brunvel::testing::WhenShown(box, act);
  return box.DoModal();
}

TEST(MessageBoxDlg, FixedModeLaysOutTwoEqualButtonsAndReturnsTheirIndex) {
  CMessageBoxDlg box;
  box.caption = "Question";
  box.texts[1] = "Are you sure?";
  box.buttonCaptions[0] = "Yes";
  box.buttonCaptions[1] = "No";
  box.buttonCaptions[3] = "";  // an empty caption is neither shown nor spaced

  const int result = RunShown(box, [&box] {
    brunvel::testing::Screenshot(box, "message_box_dlg");
    Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 1)->click();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(box.windowTitle(), "Question");

  QPushButton* yes = Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst);
  QPushButton* no = Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 1);
  EXPECT_FALSE(Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 2)->isVisibleTo(&box));
  EXPECT_FALSE(Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 3)->isVisibleTo(&box));
  EXPECT_EQ(yes->size(), no->size());
  const int width = box.width();
  const int before = yes->x();
  const int between = no->x() - (yes->x() + yes->width());
  const int after = width - (no->x() + no->width());
  EXPECT_GT(before, 0);  // buttons never touch the edges of a narrow box
  EXPECT_EQ(before, between);
  EXPECT_NEAR(after, before, 2);  // the division's remainder goes after the last button
  EXPECT_FALSE(Child<QLabel>(box, CMessageBoxDlg::kTextFirst)->isVisibleTo(&box));
  EXPECT_FALSE(Child<QLabel>(box, CMessageBoxDlg::kTextFirst + 2)->isVisibleTo(&box));
  QLabel* middle = Child<QLabel>(box, CMessageBoxDlg::kTextFirst + 1);
  EXPECT_TRUE(middle->isVisibleTo(&box));
  EXPECT_NEAR(middle->x() + middle->width() / 2, width / 2, 1);
}

TEST(MessageBoxDlg, EscapeAndTheCloseBoxGiveFour) {
  CMessageBoxDlg box;
  box.texts[1] = "Go on?";
  box.buttonCaptions[0] = "Yes";
  box.buttonCaptions[1] = "No";
  EXPECT_EQ(RunShown(box, [&box] { brunvel::testing::KeyClick(&box, Qt::Key_Escape); }), 4);
  EXPECT_EQ(RunShown(box, [&box] { box.close(); }), 4);
  EXPECT_EQ(box.comboSelection, -1);
}

TEST(MessageBoxDlg, EnterPressesTheFirstButton) {
  CMessageBoxDlg box;
  box.texts[0] = "One";
  box.buttonCaptions[0] = "OK";
  box.buttonCaptions[1] = "Cancel";
  EXPECT_EQ(RunShown(box, [&box] { brunvel::testing::KeyClick(&box, Qt::Key_Return); }), 0);
}

TEST(MessageBoxDlg, CentredCaptionIsPrecededByBlanks) {
  CMessageBoxDlg box;
  box.caption = "Purge";
  box.captionAlignment = 1;
  box.texts[1] = "A text wide enough to give the caption room to move to the middle";
  box.buttonCaptions[0] = "OK";
  RunShown(box, [&box] { box.reject(); });
  const QString title = box.windowTitle();
  ASSERT_TRUE(title.endsWith("Purge"));
  const int blanks = title.size() - 5;
  const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
  const int expected = ((box.width() - metrics.horizontalAdvance("Purge")) / 2) / metrics.horizontalAdvance(' ');
  EXPECT_GT(blanks, 0);
  EXPECT_EQ(blanks, expected);
  EXPECT_EQ(title.left(blanks), QString(blanks, ' '));
}

TEST(MessageBoxDlg, TextColoursEqualToTheSystemsAreLeftToTheSystem) {
  CMessageBoxDlg box;
  box.texts[0] = "Plain";
  box.texts[1] = "Red on white";
  box.textColours[1] = 0x0000FF;
  box.backgroundColours[1] = 0xFFFFFF;
  box.buttonCaptions[0] = "OK";
  RunShown(box, [&box] { box.reject(); });
  QLabel* plain = Child<QLabel>(box, CMessageBoxDlg::kTextFirst);
  QLabel* coloured = Child<QLabel>(box, CMessageBoxDlg::kTextFirst + 1);
  EXPECT_FALSE(plain->autoFillBackground());
  EXPECT_EQ(plain->palette().color(QPalette::WindowText), box.palette().color(QPalette::WindowText));
  EXPECT_TRUE(coloured->autoFillBackground());
  EXPECT_EQ(coloured->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(coloured->palette().color(QPalette::Window), QColor(255, 255, 255));
}

// The multi-speed question: a combo box of speeds and three buttons, the third
// slot left empty.
void AddSpeedItems(CMessageBoxDlg& box) {
  box.itemMode = true;
  const int text = box.ItemAdd(MessageBoxItem::kText);
  box.items[text].AlignSet('c');
  box.items[text].TextAdd("WARNING: Your cell data file contains scans at multiple speeds.");
  const int combo = box.ItemAdd(MessageBoxItem::kCombo);
  for (const char* speed : {"5000", "10000", "15000", "20000"}) box.items[combo].TextAdd(speed);
  for (const char* caption : {"Switch to WDA", "Use dc/dt on selected speed", "", "Cancel"}) {
    const int button = box.ItemAdd(MessageBoxItem::kButton);
    box.items[button].TextAdd(caption);
  }
}

TEST(MessageBoxDlg, ItemModeShowsChoicesAndReportsTheChosenOne) {
  CMessageBoxDlg box;
  AddSpeedItems(box);
  EXPECT_EQ(box.items[0].alignment, 'C');
  box.items[0].AlignSet('x');
  EXPECT_EQ(box.items[0].alignment, 'C');

  const int result = RunShown(box, [&box] {
    QComboBox* combo = Child<QComboBox>(box, CMessageBoxDlg::kChoiceCombo);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), "5000");
    EXPECT_FALSE(Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 2)->isVisible());
    EXPECT_TRUE(Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 3)->isVisible());
    combo->setCurrentIndex(2);
    brunvel::testing::Screenshot(box, "message_box_dlg_items");
    Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 1)->click();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(box.comboSelection, 2);
  EXPECT_EQ(box.windowTitle(), "Title will be filled in here");
  EXPECT_EQ(Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 1)->text(), "Use dc/dt on selected speed");
  // Centred across the text control's width.
  const MessageBoxItem& text = box.items[0];
  EXPECT_EQ(text.textRect.left(), (text.controlRect.width() - text.textRect.width()) / 2);
}

// The dc/dt screen's multi-speed warning runs to nine lines: the box takes
// its caption, every line stays inside it and the choices move below them.
TEST(MessageBoxDlg, ItemModeMakesRoomForLongTextsAndShowsItsCaption) {
  CMessageBoxDlg box;
  box.caption = "Brunvel";
  box.itemMode = true;
  box.items[box.ItemAdd(MessageBoxItem::kText)].TextAdd(
      "WARNING: Your cell data file contains scans at multiple speeds.\n\nMultispeed data is best analyzed with "
      "Wide Distribution Analysis (WDA),\nwhich you can choose at the upper left.\n\nAlthough dc/dt analysis of a "
      "single speed of multispeed data\nis not generally useful, it can be done.\n\nTo continue with dc/dt "
      "analysis for a single speed, select the speed below\nand click 'Use dc/dt on selected speed'.");
  const int combo = box.ItemAdd(MessageBoxItem::kCombo);
  for (const char* speed : {"5000", "10000"}) box.items[combo].TextAdd(speed);
  for (const char* caption : {"Switch to WDA", "Use dc/dt on selected speed", "", "Cancel"})
    box.items[box.ItemAdd(MessageBoxItem::kButton)].TextAdd(caption);
  RunShown(box, [&box] {
    brunvel::testing::Screenshot(box, "message_box_dlg_long_items");
    const QRect inside = box.rect();
    QLabel* text = Child<QLabel>(box, CMessageBoxDlg::kTextFirst);
    EXPECT_GE(text->height(), text->sizeHint().height());
    EXPECT_TRUE(inside.contains(text->geometry())) << text->geometry().bottom() << " " << inside.bottom();
    for (QWidget* control : {static_cast<QWidget*>(Child<QComboBox>(box, CMessageBoxDlg::kChoiceCombo)),
                             static_cast<QWidget*>(Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst)),
                             static_cast<QWidget*>(Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + 3))}) {
      EXPECT_GT(control->y(), text->geometry().bottom());
      EXPECT_TRUE(inside.contains(control->geometry()));
    }
    box.reject();
  });
  EXPECT_EQ(box.windowTitle(), "Brunvel");
}

// The choice of the cell whose scan files are kept names each choice with
// its file count: the drop-down is wide enough to read every choice whole,
// and the box holds it.
TEST(MessageBoxDlg, TheComboIsWideEnoughToReadItsLongestChoice) {
  CMessageBoxDlg box;
  box.itemMode = true;
  box.items[box.ItemAdd(MessageBoxItem::kText)].TextAdd("Choose the files to preprocess below.");
  const int combo = box.ItemAdd(MessageBoxItem::kCombo);
  const QString longest = QStringLiteral("*.RA1  (90 files)");
  for (const QString& choice : {longest, QStringLiteral("*.RA2  (9 files)")})
    box.items[combo].TextAdd(choice.toStdString());
  for (const char* caption : {"OK", "", "", "Cancel"}) box.items[box.ItemAdd(MessageBoxItem::kButton)].TextAdd(caption);
  RunShown(box, [&box, &longest] {
    QComboBox* choices = Child<QComboBox>(box, CMessageBoxDlg::kChoiceCombo);
    // The text's own field: the combo less its frame and arrow.
    QStyleOptionComboBox option;
    option.initFrom(choices);
    option.editable = false;
    const QRect field =
        choices->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, choices);
    EXPECT_GE(field.width(), choices->fontMetrics().horizontalAdvance(longest)) << field.width();
    EXPECT_TRUE(box.rect().contains(choices->geometry()));
    box.reject();
  });
}

TEST(MessageBoxDlg, InstalledAnswererIsAskedInPlaceOfTheBox) {
  brunvel::testing::ScriptedAnswerer answerer;
  brunvel::PromptService::SetAnswerer(&answerer);
  answerer.nextChoiceAnswer({1, 3, -1});
  CMessageBoxDlg box;
  AddSpeedItems(box);
  EXPECT_EQ(box.DoModal(), 1);
  EXPECT_EQ(box.comboSelection, 3);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.DoModal(), 0);  // asked again: the same choices, not doubled

  CMessageBoxDlg plain;
  plain.caption = "dc/dt - OK to exit";
  plain.texts[1] = "Are you sure you want to exit dc/dt?";
  plain.buttonCaptions[0] = "Yes";
  plain.buttonCaptions[1] = "No";
  answerer.nextChoiceAnswer({4, 0, 0});
  EXPECT_EQ(plain.DoModal(), 4);
  EXPECT_EQ(plain.DoModal(), 0);  // unscripted: the default button
  brunvel::PromptService::SetAnswerer(nullptr);

  auto asked = answerer.choices();
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[1].comboChoices, asked[0].comboChoices);
  asked.erase(asked.begin());
  EXPECT_EQ(asked[0].comboChoices, (std::vector<std::string>{"5000", "10000", "15000", "20000"}));
  EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"Switch to WDA", "Use dc/dt on selected speed", "", "Cancel"}));
  EXPECT_EQ(asked[1].caption, "dc/dt - OK to exit");
  EXPECT_EQ(asked[1].texts, (std::vector<std::string>{"Are you sure you want to exit dc/dt?"}));
  EXPECT_EQ(asked[1].buttons, (std::vector<std::string>{"Yes", "No", "", ""}));
}

}  // namespace
