// What a user types on the dc/dt screen is not lost: Escape on an analysed run
// asks as Cancel does, and limits typed while dc/dt runs again are the ones
// the averages use. What it cannot take it says: a limit that is not a
// number by its box's name, a range the wrong way round by its two boxes; and
// Enter in a box that only shows a value presses no button.
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel::testing {
namespace {

// Types text into a box over what it held, key by key.
void Type(CdcdtDlg& dialog, int box, const QString& text) {
  auto* edit = Child<QLineEdit>(dialog, box);
  edit->setFocus();
  edit->selectAll();
  for (const QChar c : text) KeyClick(edit, c.unicode(), Qt::NoModifier, QString(c));
}

// Escape on the screen, in a box, and while dc/dt runs again after Enter:
// each time the question Cancel asks, and "No" keeps the screen and its run.
TEST_F(DcdtDlgTest, EscapeOnAnAnalysedRunAsksAsCancelDoesAndNoKeepsTheScreen) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  auto* from = Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit);
  for (const bool recomputing : {false, false, true}) {
    QWidget* focus = recomputing || answerer_.messages().empty() ? static_cast<QWidget*>(&dialog) : from;
    if (recomputing) {
      Type(dialog, CdcdtDlg::kAverageFromEdit, "1");
      KeyClick(from, Qt::Key_Return);
      ASSERT_TRUE(dialog.Busy());
    }
    focus->setFocus();
    answerer_.nextMessageAnswer(PromptAnswer::No);
    const size_t asked = answerer_.messages().size();
    KeyClick(focus, Qt::Key_Escape);
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_EQ(answerer_.messages().size(), asked + 1);
    EXPECT_EQ(answerer_.messages().back().text, "Are you sure you want to exit dc/dt?");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.DataLoaded());
  }
}

// From 1, Enter (dc/dt runs again), then 11.5 in To at once: the To box took
// the keys, and the averages listed are those over 1 - 11.5 S, which hold the
// boundary's s.
TEST_F(DcdtDlgTest, ARangeTypedWhileDcdtRunsAgainIsTheRangeUsed) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  Type(dialog, CdcdtDlg::kAverageFromEdit, "1");
  KeyClick(Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit), Qt::Key_Return);
  ASSERT_TRUE(dialog.Busy());
  Type(dialog, CdcdtDlg::kAverageToEdit, "11.5");
  EXPECT_EQ(Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit)->text(), "11.5");
  ASSERT_TRUE(WaitIdle(dialog));
  EXPECT_EQ(dialog.Screen().AveragedRange(), (std::array<double, 2>{1, 11.5}));
  auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
  ASSERT_GT(list->count(), 2);
  EXPECT_TRUE(list->item(1)->text().startsWith("Sn")) << list->item(1)->text().toStdString();
  EXPECT_NEAR(dialog.WtAvgCo(0).sw, 5e-13, 0.03 * 5e-13);
}

// A typed zero moves the dc/dt curves down by it: the left plot at its
// automatic range takes in the moved curves (their baseline now at -zero).
// Another file read, the box shows the zero in use there, 0.
TEST_F(DcdtDlgTest, ATypedZeroRescalesThePlotsAndANewFileShowsZeroInTheBox) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  const double top = dialog.ZoomOf('D').entries[0].linear.yMax;
  ASSERT_GT(top, 0);
  const double zero = 0.5 * top;
  Type(dialog, CdcdtDlg::kZeroEdit, QString::number(zero));
  KeyClick(Child<QLineEdit>(dialog, CdcdtDlg::kZeroEdit), Qt::Key_Return);
  Settle();
  EXPECT_LE(dialog.ZoomOf('D').entries[0].linear.yMin, -0.9 * zero);
  EXPECT_NEAR(dialog.ZoomOf('D').entries[0].linear.yMax, top - zero, 0.05 * top);
  Browse(dialog, Write("two.abr", {}));
  ASSERT_TRUE(WaitIdle(dialog));
  EXPECT_EQ(Child<QLineEdit>(dialog, CdcdtDlg::kZeroEdit)->text(), "0");
}

// "abc" in To is not read as 0: Enter names the box and nothing runs again,
// the range kept. 0.5 in To (below From) lists that From must be below To,
// where it once said the range held no data points.
TEST_F(DcdtDlgTest, ALimitThatIsNoNumberIsRefusedByItsBoxAndAReversedRangeSaysFromMustBeBelowTo) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  Type(dialog, CdcdtDlg::kAverageFromEdit, "1");
  Type(dialog, CdcdtDlg::kAverageToEdit, "11.5");
  ASSERT_EQ(dialog.Screen().AvgRange(), (std::array<double, 2>{1, 11.5}));

  Type(dialog, CdcdtDlg::kAverageToEdit, "abc");
  const size_t told = answerer_.messages().size();
  KeyClick(Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit), Qt::Key_Return);
  EXPECT_FALSE(dialog.Busy());
  ASSERT_EQ(answerer_.messages().size(), told + 1);
  EXPECT_EQ(answerer_.messages().back().text, "\"abc\" in the box \"To\" is not a number, so it is not taken.");
  EXPECT_EQ(dialog.Screen().AvgRange(), (std::array<double, 2>{1, 11.5}));

  Type(dialog, CdcdtDlg::kAverageToEdit, "0.5");
  auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
  ASSERT_GT(list->count(), 0);
  EXPECT_EQ(list->item(list->count() - 1)->text(), "From must be below To in your range for averages");
}

// Enter in the experiment box (a path shown, not typed) presses no button:
// it once pressed the next one in the focus chain, "Report file" among them.
TEST_F(DcdtDlgTest, EnterInTheExperimentBoxPressesNoButton) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  QStringList pressed;
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    QObject::connect(button, &QPushButton::clicked, &dialog, [&pressed, button] { pressed << button->text(); });
  WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) { names.reject(); });
  auto* experiment = Child<QLineEdit>(dialog, CdcdtDlg::kExperimentEdit);
  experiment->setFocus();
  KeyClick(experiment, Qt::Key_Return);
  Settle();
  EXPECT_TRUE(pressed.isEmpty()) << pressed.join(", ").toStdString();
  EXPECT_TRUE(dialog.isVisible());
  WhenShownDropPending();
}

}  // namespace
}  // namespace brunvel::testing
