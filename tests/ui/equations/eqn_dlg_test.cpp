// The equations dialog offscreen: block colours, the read-only blocks
// refusing every kind of edit, the key rows, OK storing the custom lines and
// refusing too long a list or a ratio the control equations compute, and the
// small editor of the model editor.
#include "ui/equations/eqn_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using testing::Child;

EqnDlgInput Input() {
  EqnDlgInput input;
  input.modelEquations = {"M(2) = 2*M(1)"};
  input.controlEquations = {"kf(1) = K(1)*kr(1)"};
  input.customEquations = {"kr(1) = 0.01"};
  input.params = {{30, "s", "Sedimentation coefficient, S"}, {12, "", "Equilibrium constant of reaction 1"}};
  input.hasReactions = true;
  return input;
}

class EqnDlgTest : public ::testing::Test {
 protected:
  // Prompts go to the scripted answerer while a test runs; TearDown takes the pointer back before
  // the member it points to is destroyed.
  void SetUp() override { PromptService::SetAnswerer(&answerer); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  static QTextEdit* Editor(const QWidget& dialog) { return Child<QTextEdit>(dialog, CEqnDlg::kEditor); }
  // textCursor() hands out a copy, so the moved cursor has to be set on the editor again. Moving
  // without KeepAnchor also drops a selection, so the keys insert at the position and replace
  // nothing.
  static void Type(QTextEdit* edit, int position, const QString& text) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
    QTest::keyClicks(edit, text);
    testing::Settle();
  }

  testing::ScriptedAnswerer answerer;
  // Bound to the dialog under test, which puts the stored lines here on OK; a refused OK or a
  // Cancel must leave it as it was.
  std::vector<std::string> custom;
};

TEST_F(EqnDlgTest, BlocksAreColouredAndTheKeyListsTheSymbols) {
  CEqnDlg dialog(Input(), custom);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Equations for dependent parameters");
  EXPECT_EQ(Child<QLabel>(dialog, CEqnDlg::kModelLabel)->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  EXPECT_EQ(Child<QLabel>(dialog, CEqnDlg::kControlLabel)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  QTextEdit* edit = Editor(dialog);
  EXPECT_EQ(edit->toPlainText(), "M(2) = 2*M(1)\nkf(1) = K(1)*kr(1)\nkr(1) = 0.01\n");
  const auto colourAt = [edit](int position) {
    QTextCursor cursor(edit->document());
    // charFormat() describes the character before the cursor, so one is added to ask for the
    // character at the position itself.
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
  };
  EXPECT_EQ(colourAt(0), QColor(0, 128, 0));
  EXPECT_EQ(colourAt(15), QColor(0, 0, 255));
  // Position 35 lies in the custom line, which begins at 33. It must have neither block colour;
  // which colour it does have is left open.
  EXPECT_NE(colourAt(35), QColor(0, 0, 255));
  EXPECT_NE(colourAt(35), QColor(0, 128, 0));

  auto* key = Child<QTreeWidget>(dialog, CEqnDlg::kKeyTree);
  EXPECT_TRUE(key->isHeaderHidden());
  EXPECT_EQ(key->palette().color(QPalette::Base), QColor(224, 255, 224));
  QStringList symbols;
  for (int i = 0; i < key->topLevelItemCount(); ++i) symbols << key->topLevelItem(i)->text(0);
  // The input has reactions and no equilibrium analysis, so the reaction symbols are listed and
  // y(iRun) is not.
  EXPECT_EQ(symbols.mid(2, 5), (QStringList{"K(iRxn)", "kf(iRxn)", "kr(iRxn)", "s(iSpecies)", "K(iSpecies)"}));
  EXPECT_FALSE(symbols.contains("y(iRun)"));
  // The long descriptions are split onto rows of their own with an empty symbol.
  const int room = key->viewport()->width() - key->columnWidth(0);
  const QFontMetrics metrics(key->font());
  for (int i = 0; i < key->topLevelItemCount(); ++i) {
    const QString text = key->topLevelItem(i)->text(1);
    // A description wider than its column passes just when its second half holds no space, that
    // is, when no place to break it was left there.
    if (metrics.horizontalAdvance(text) > room) {
      EXPECT_FALSE(text.mid(text.size() / 2).contains(' ')) << text.toStdString();
    }
  }
  testing::Screenshot(dialog, "eqn_dlg");
}

TEST_F(EqnDlgTest, ReadOnlyBlocksRefuseEveryEdit) {
  CEqnDlg dialog(Input(), custom);
  dialog.show();
  QTextEdit* edit = Editor(dialog);
  const QString before = edit->toPlainText();

  Type(edit, 3, "zz");  // typing into the model block
  EXPECT_EQ(edit->toPlainText(), before);
  Type(edit, 20, "q");  // into the control block
  EXPECT_EQ(edit->toPlainText(), before);
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(33);  // the custom block's start
  edit->setTextCursor(cursor);
  testing::KeyClick(edit, Qt::Key_Backspace);  // would join the custom line onto the control block
  testing::Settle();
  EXPECT_EQ(edit->toPlainText(), before);

  // Position 33 comes right after the control block's line end, so typing is taken at the very
  // place where Backspace was refused.
  Type(edit, 33, "x");  // the custom block takes text
  const QString edited = edit->toPlainText();
  EXPECT_EQ(edited, "M(2) = 2*M(1)\nkf(1) = K(1)*kr(1)\nxkr(1) = 0.01\n");

  // paste() changes the document without any key event, a way in that a check on key presses alone
  // would miss.
  QApplication::clipboard()->setText("pasted");
  cursor.setPosition(5);
  edit->setTextCursor(cursor);
  edit->paste();
  testing::Settle();
  EXPECT_EQ(edit->toPlainText(), edited);

  // Anchor 10 and position 40 select the end of the model line, the whole control line and the
  // first seven characters of the custom line. The cut is refused as a whole, so the custom part
  // stays too.
  cursor.setPosition(10);
  cursor.setPosition(40, QTextCursor::KeepAnchor);  // a selection across both kinds of block
  edit->setTextCursor(cursor);
  edit->cut();
  testing::Settle();
  EXPECT_EQ(edit->toPlainText(), edited);

  edit->redo();  // the refused change comes back through redo: refused again
  testing::Settle();
  EXPECT_EQ(edit->toPlainText(), edited);
  edit->undo();  // undoing the custom typing is an ordinary edit
  testing::Settle();
  EXPECT_EQ(edit->toPlainText(), before);
  edit->undo();  // nothing older: the blocks stay
  testing::Settle();
  EXPECT_EQ(edit->toPlainText(), before);
}

TEST_F(EqnDlgTest, OkStoresTheCustomLinesWithoutEmptyOnes) {
  CEqnDlg dialog(Input(), custom);
  dialog.show();
  QTextEdit* edit = Editor(dialog);
  QTextCursor cursor = edit->textCursor();
  // Selects from the custom block's start to the end of the text, 33 to 46, so the first key typed
  // replaces the old custom line.
  cursor.setPosition(33);
  cursor.setPosition(edit->toPlainText().size(), QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  QTest::keyClicks(edit, "K(1) = 2");
  // Two returns leave an empty line between the equations; the stored list must have two entries,
  // not three.
  testing::KeyClick(edit, Qt::Key_Return);
  testing::KeyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "kf(1) = 0.5");
  testing::ClickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(custom, (std::vector<std::string>{"K(1) = 2", "kf(1) = 0.5"}));
}

TEST_F(EqnDlgTest, TooLongACustomListIsRefused) {
  custom = {"kept"};
  EqnDlgInput input = Input();
  // 50 lines of 4 + 190 = 194 characters make 9,700, more than the 9,000 the message names.
  input.customEquations = std::vector<std::string>(50, "x = " + std::string(190, '1'));
  CEqnDlg dialog(input, custom);
  dialog.show();
  const QString text = Editor(dialog)->toPlainText();
  testing::ClickOk(dialog);
  // A dialog nobody has answered is not Accepted either, so it takes the visibility check as well
  // to show that OK was refused and the window stayed open.
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(custom, std::vector<std::string>{"kept"});
  EXPECT_EQ(Editor(dialog)->toPlainText(), text);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text, "Custom equations exceed 9000 characters");
}

// On a two-component loading in g/L the control file computes the weight
// ratio from the loading concentrations; a custom value for that ratio would
// be listed as a constraint while the concentrations are fitted freely.
// Tying the concentrations themselves is taken.
TEST_F(EqnDlgTest, ACustomValueOfARatioTheControlEquationsComputeIsRefusedWithItsReason) {
  struct Case {
    const char* typed;
    bool refused;
  };
  // The second case differs from the computed rw(1,2) in its capitals and a space before the
  // bracket and still counts as the same ratio. No control equation computes rw(2,2), so that one
  // is taken.
  for (const Case& c : {Case{"rw(1,2) = 1.5", true}, Case{"RW (1,2)=1.5", true}, Case{"r(1,2)=0.75", true},
                        Case{"L(1,2)=1.5*L(1,1)", false}, Case{"rw(2,2)=1.5", false}}) {
    SCOPED_TRACE(c.typed);
    // The answerer serves all cases of the loop and keeps their messages, so each case counts from
    // the number it finds.
    const size_t before = answerer.messages().size();
    custom = {"kept"};
    EqnDlgInput input;
    input.controlEquations = {"rw(1,2)=L(1,2)/L(1,1)", "r(1,2)=rw(1,2)*M(1)/M(2)"};
    CEqnDlg dialog(input, custom);
    dialog.show();
    QTextEdit* edit = Editor(dialog);
    // This input has no custom equations, so the end of the text is the still empty custom block
    // behind the control lines.
    Type(edit, edit->toPlainText().size(), QString::fromUtf8(c.typed));
    testing::ClickOk(dialog);
    if (c.refused) {
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(custom, std::vector<std::string>{"kept"});
      ASSERT_EQ(answerer.messages().size(), before + 1);
      EXPECT_NE(answerer.messages().back().text.find("cannot hold: the fit computes"), std::string::npos)
          << answerer.messages().back().text;
    } else {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(custom, std::vector<std::string>{c.typed});
      EXPECT_EQ(answerer.messages().size(), before);
    }
  }
}

TEST_F(EqnDlgTest, WithoutModelOrControlEquationsOnlyTheCustomBlockShows) {
  EqnDlgInput input;
  // The opposite of the first test's input: the equilibrium analysis brings y(iRun) into the key,
  // and without reactions K(iRxn) is gone.
  input.equilibriumAnalysis = true;
  CEqnDlg dialog(input, custom);
  dialog.show();
  QTextEdit* edit = Editor(dialog);
  EXPECT_EQ(edit->toPlainText(), "");
  Type(edit, 0, "a = 1");
  EXPECT_EQ(edit->toPlainText(), "a = 1");
  auto* key = Child<QTreeWidget>(dialog, CEqnDlg::kKeyTree);
  QStringList symbols;
  for (int i = 0; i < key->topLevelItemCount(); ++i) symbols << key->topLevelItem(i)->text(0);
  EXPECT_TRUE(symbols.contains("y(iRun)"));
  EXPECT_FALSE(symbols.contains("K(iRxn)"));
  // A line has been typed by now, so the empty list shows that Cancel stores nothing.
  testing::ClickCancel(dialog);
  EXPECT_TRUE(custom.empty());
}

TEST(RichEditCreate, MakesAnEditorHoldingTypeHere) {
  QWidget parent;
  // The parent owns the editor and deletes it at the end of the test, so there is no delete here.
  QTextEdit* edit = RichEditCreate(&parent, 5, 6, 200, 100);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->toPlainText(), "Type here");
  EXPECT_EQ(edit->geometry(), QRect(5, 6, 200, 100));
  EXPECT_EQ(edit->parentWidget(), &parent);
}

}  // namespace
}  // namespace brunvel
