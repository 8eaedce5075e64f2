// The developer-options dialog offscreen: what it shows at opening, the
// parameter pairs after clicks, what OK returns and what Cancel keeps, and
// its two command buttons.
#include "ui/developer/developer_options_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using testing::Child;

// Opens the dialog on one fixed set of values, drives its controls by id and compares what is
// shown or returned. The same set serves as the baseline for the results: after OK the expected
// values are this set with the edits applied, after Cancel they are this set unchanged, so a stray
// change in a field no test touched also fails the comparison. Messages and file choices go to a
// scripted answerer, which keeps the prompts from waiting for a user.
DeveloperValues Given() {
  DeveloperValues values;
  values.options[7] = true;        // option 8
  values.debugOutputs[29] = true;  // debug output 30
  values.spare[1] = true;
  values.params = {1.5, NO_VALUE, 1e-7, NO_VALUE, 42.0, NO_VALUE};
  values.paths = {"/data/options.txt", "/kept/two", "/kept/three"};
  return values;
}

// The dialog is a member and is therefore built before SetUp installs the answerer, so anything
// that prompts has to happen in the test body. TearDown removes the answerer before the members
// are destroyed.
class DeveloperOptionsDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  void Click(int id) { Child<QCheckBox>(dialog_, id)->click(); }
  // A child widget counts as visible only while its window is shown, so a test must call show()
  // first; otherwise this is false for every pair.
  bool PairShown(int k) {
    return Child<QLabel>(dialog_, CDeveloperOptionsDlg::kParamLabelFirst + k)->isVisible() &&
           Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kParamFirst + k)->isVisible();
  }
  QString Label(int k) { return Child<QLabel>(dialog_, CDeveloperOptionsDlg::kParamLabelFirst + k)->text(); }

  testing::ScriptedAnswerer answerer_;
  CDeveloperOptionsDlg dialog_{Given()};
};

TEST_F(DeveloperOptionsDlgTest, OpensWithCaptionsFlagsParametersAndThePath) {
  dialog_.show();
  EXPECT_EQ(dialog_.windowTitle(), "Developer options: experimental features of Brunvel");
  EXPECT_EQ(Child<QCheckBox>(dialog_, CDeveloperOptionsDlg::kOptionFirst)->text(),
            "001 Show additional detail on steps in equilibration output file");
  auto* eight = Child<QCheckBox>(dialog_, CDeveloperOptionsDlg::kOptionFirst + 7);
  // The caption is compared literally, with a backslash followed by the letter n and not a line
  // break.
  EXPECT_EQ(eight->text(),
            "008 USe 16-byte precision for equilibrium calculations\\nwas Limit eta=1-D/D0 for species k");
  EXPECT_TRUE(eight->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(dialog_, CDeveloperOptionsDlg::kOptionFirst + 8)->isChecked());
  EXPECT_EQ(Child<QCheckBox>(dialog_, CDeveloperOptionsDlg::kDebugOutputFirst + 29)->text(), "030 [not in use]");
  EXPECT_TRUE(Child<QCheckBox>(dialog_, CDeveloperOptionsDlg::kDebugOutputFirst + 29)->isChecked());
  EXPECT_EQ(Child<QCheckBox>(dialog_, CDeveloperOptionsDlg::kSpareFirst)->text(), "Mod 1");
  EXPECT_TRUE(Child<QCheckBox>(dialog_, CDeveloperOptionsDlg::kSpareFirst + 1)->isChecked());
  // A parameter without a value appears as an empty box, and 42.0 appears without its decimals.
  const char* texts[] = {"1.5", "", "1e-7", "", "42", ""};
  // All six pairs start visible under generic labels although option 8 is already checked: it is a
  // click that changes them, not the state at opening.
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(PairShown(k)) << k;
    EXPECT_EQ(Label(k), QStringLiteral("Parameter %1").arg(k + 1));
    EXPECT_EQ(Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kParamFirst + k)->text(), texts[k]) << k;
  }
  EXPECT_EQ(Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kOptionFileEdit)->text(), "/data/options.txt");
  // Option 25 is clicked after the checks so that the screenshot shows a labelled set of
  // parameters.
  Click(CDeveloperOptionsDlg::kOptionFirst + 24);
  testing::Settle();
  testing::Screenshot(dialog_, "developer_options_dlg");
}

TEST_F(DeveloperOptionsDlgTest, OptionClicksShowTheirLabelledPairsOrHideThemAll) {
  dialog_.show();
  Click(CDeveloperOptionsDlg::kOptionFirst + 24);  // option 25
  EXPECT_TRUE(PairShown(0) && PairShown(1) && PairShown(2));
  // Option 25 labels three parameters, so the other three pairs disappear.
  EXPECT_FALSE(PairShown(3) || PairShown(4) || PairShown(5));
  EXPECT_EQ(Label(0), "Rel tolerance");
  EXPECT_EQ(Label(1), "Abs tolerance");
  EXPECT_EQ(Label(2), "Max steps");
  Click(CDeveloperOptionsDlg::kOptionFirst + 2);  // option 3 has no labels: the pairs stay
  EXPECT_TRUE(PairShown(2));
  EXPECT_FALSE(PairShown(3));
  Click(CDeveloperOptionsDlg::kOptionFirst + 27);  // option 28
  EXPECT_EQ(Label(0), "Seed array size");
  EXPECT_EQ(Label(1), "seed 1");
  EXPECT_EQ(Label(2), "seed2");
  // Options 25 and 28 are still checked here, yet unchecking option 3 hides their pairs too.
  Click(CDeveloperOptionsDlg::kOptionFirst + 2);  // unchecking any option hides all six
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(PairShown(k)) << k;
}

TEST_F(DeveloperOptionsDlgTest, OkReturnsAllFiveGroupsAndKeepsPathsTwoAndThree) {
  dialog_.show();
  Click(CDeveloperOptionsDlg::kOptionFirst);
  // Option 8 is on in the given values, so this click turns it off, while the other three clicks
  // turn their boxes on.
  Click(CDeveloperOptionsDlg::kOptionFirst + 7);
  Click(CDeveloperOptionsDlg::kDebugOutputFirst + 4);
  Click(CDeveloperOptionsDlg::kSpareFirst);
  // The text [none] is read back as no value.
  Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kParamFirst)->setText("[none]");
  // The number at the front counts and the trailing letter is dropped: 2.5e3x gives 2500.
  Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kParamFirst + 1)->setText("2.5e3x");
  Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kOptionFileEdit)->setText("/data/other.txt");
  testing::ClickOk(dialog_);
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  // Paths two and three are not changed here, so the comparison also proves that OK hands them
  // back as given.
  DeveloperValues expected = Given();
  expected.options[0] = true;
  expected.options[7] = false;
  expected.debugOutputs[4] = true;
  expected.spare[0] = true;
  expected.params[0] = NO_VALUE;
  expected.params[1] = 2500.0;
  expected.paths[0] = "/data/other.txt";
  EXPECT_EQ(dialog_.values, expected);
}

TEST_F(DeveloperOptionsDlgTest, CancelChangesNothing) {
  dialog_.show();
  Click(CDeveloperOptionsDlg::kOptionFirst);
  Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kParamFirst)->setText("9");
  Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kOptionFileEdit)->setText("/elsewhere");
  // The edits so far exist only in the controls; Cancel must leave the values as they were, with
  // no partial copy.
  testing::ClickCancel(dialog_);
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
  EXPECT_EQ(dialog_.values, Given());
}

TEST_F(DeveloperOptionsDlgTest, ShowSaysItIsNoLongerInUseAndAddendumOpensTheControlScreensEditor) {
  dialog_.show();
  Child<QPushButton>(dialog_, CDeveloperOptionsDlg::kShowButton)->click();
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "This function is no longer in use");
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Information);
  QWidget* opener = nullptr;
  // The dialog opens the editor through this callback and passes itself as the parent, which the
  // captured pointer verifies.
  dialog_.addendumEdit = [&](QWidget* parent) { opener = parent; };
  Child<QPushButton>(dialog_, CDeveloperOptionsDlg::kAddendumButton)->click();
  EXPECT_EQ(opener, &dialog_);
  EXPECT_EQ(dialog_.values, Given());
}

TEST_F(DeveloperOptionsDlgTest, TheFileBoxBrowsesThroughThePromptService) {
  dialog_.show();
  // The answer has to be queued before the click, because the click asks for a file at once and
  // the box is read straight after it.
  answerer_.nextFileAnswer(std::string("/picked/file.dat"));
  QList<QToolButton*> browse = dialog_.findChildren<QToolButton*>();
  // Exactly one tool button exists, so the first one found must be the file box's browse button.
  ASSERT_EQ(browse.size(), 1);
  browse[0]->click();
  EXPECT_EQ(Child<QLineEdit>(dialog_, CDeveloperOptionsDlg::kOptionFileEdit)->text(), "/picked/file.dat");
}

}  // namespace
}  // namespace brunvel
