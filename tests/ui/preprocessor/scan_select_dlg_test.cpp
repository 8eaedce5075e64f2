// The scan selection dialogs offscreen: the grid (clicks, right clicks, a
// pasted list, the assistant's stride, OK and Cancel, the refusals) and the
// check boxes (the question on a right click, an equilibrium run's blank sets).
#include "ui/preprocessor/scan_select_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/services/log_services.h"
#include "tests/screens/preprocessor/synthetic_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "ui/controls/my_static.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/file_select_dlg.h"
#include "ui/preprocessor/scan_select_asst.h"
#include "ui/preprocessor/speed_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// Scans numbered from first at one speed, or with a new speed at each start.
CellScanData2 NumberedRun(int first, int count, const std::vector<int>& speedStarts = {}) {
  // The data values are all zero because these tests use only scan numbers, speeds and positions.
  // The numbers and speeds are written over the synthetic ones below.
  CellScanData2 run = SyntheticCellRun(count, 1, [](int, float) { return 0.0f; });
  int speed = 20000;
  for (int i = 0; i < count; ++i) {
    // A start is a zero-based index into the run, not a scan number. With first = 1 and starts
    // {10, 20}, scans 1-10 run at 20000 rpm, 11-20 at 30000 and 21-30 at 40000, since each start
    // adds 10000 and the speed carries on to the scans after it.
    for (int start : speedStarts)
      if (start == i) speed += 10000;
    run.scans[static_cast<size_t>(i)].params.scanNum = static_cast<int16_t>(first + i);
    run.scans[static_cast<size_t>(i)].params.speedRpm = speed;
  }
  // Each start opens one more speed set beyond the first, so two starts give three sets. This
  // count has to agree with the speeds written in the loop.
  run.cellInfo.nSpeeds = static_cast<uint8_t>(speedStarts.size() + 1);
  return run;
}

// Tests the bit of scan index i, counted from the lowest bit of the first word: index 45 is bit 13
// of word 1. The shift binds tighter than the &, so the word is shifted down first and then
// masked.
bool Bit(const std::vector<uint32_t>& words, int i) { return (words[static_cast<size_t>(i / 32)] >> (i % 32) & 1u) != 0; }

// Shares one selection between a test and its dialog. The selection works on words_ itself, so a
// test sets the starting bits there, calls Prepare, runs the dialog and reads the outcome back
// from words_ and selection_.badScans. Questions and warnings go to answerer_, which records them
// and gives the queued answers.
class ScanSelectDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  // TearDown runs before the fixture's members are destroyed, so the service lets go of answerer_
  // while it still exists.
  void TearDown() override { PromptService::SetAnswerer(nullptr); }
  // The active set is a zero-based speed set, or -1 or kAllSets where no single set is active. The
  // bad scans are zero-based indexes like the bits of words_, so {5, 6} means scans 6 and 7 of a
  // run numbered from 1.
  void Prepare(const CellScanData2& run, int active, std::set<int16_t> bad = {}) {
    selection_.Init(run, active, words_, bad, false, nullptr, 0);
  }
  // A template, so that the same setup serves the grid, the check boxes and a reference to their
  // common base class. The dialog gets a pointer to selection_, which must therefore outlive it.
  template <class Dialog>
  void Fields(Dialog& dialog, const char* caption, bool activeOnly) {
    dialog.selection = &selection_;
    dialog.caption = caption;
    dialog.instructions = "Right-click on a scan to mark it bad, or to change it from bad to good.";
    dialog.activeSetOnly = activeOnly;
  }
  // Buttons are found by control number: 1 accepts the dialog, and 2, clicked directly by the
  // tests that cancel, rejects it.
  static void Ok(QWidget& dialog) { Child<QPushButton>(dialog, 1)->click(); }

  ScriptedAnswerer answerer_;
  // At 32 bits a word, this holds a bit for 9824 scan indexes, all clear at the start of each
  // test.
  std::vector<uint32_t> words_ = std::vector<uint32_t>(307);
  ScanSelection selection_;
};

TEST_F(ScanSelectDlgTest, GridClicksRightClicksPastedListAndOk) {
  words_[0] = 0x3ff;  // scans 0-9 selected
  Prepare(NumberedRun(1, 40), 0);
  CScanSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be plotted", true);
  dialog.pinkCross = 0;
  std::vector<std::string> traces;
  ScopedTable<LogServices> log{logServices()};
  // Each line is copied into a string, because a string_view does not keep its text alive after
  // the call.
  logServices().trace = [&](std::string_view line) { traces.emplace_back(line); };
  // The steps are handed over before DoModal, which returns only once the dialog is closed. They
  // therefore have to end by pressing a button or otherwise closing it.
  WhenShown(dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), "Choose the scans which are to be plotted");
    EXPECT_EQ(dialog.Layout().perRow, 10);
    QWidget* canvas = dialog.Canvas();
    // BoxCentre counts boxes from 0, and in a run numbered from 1 the box of scan n is n - 1.
    MouseClick(canvas, dialog.BoxCentre(14));                    // select scan 15
    MouseClick(canvas, dialog.BoxCentre(0));                     // unselect scan 1
    MouseClick(canvas, dialog.BoxCentre(2), Qt::RightButton);    // scan 3 bad
    MouseClick(canvas, dialog.BoxCentre(2));                     // a bad scan: no change
    MouseClick(canvas, dialog.BoxCentre(45));                    // beyond the scans
    auto* list = Child<QLineEdit>(dialog, CScanSelectDlg::kBadScansEdit);
    list->setFocus();
    // The paste arrives as one change, so the whole list is judged together: 5 and 7 mark boxes 4
    // and 6, the second 5 is a duplicate and 400 lies beyond the 40 scans. Both complaints come in
    // the single message checked at the end.
    QApplication::clipboard()->setText("5 7 5 400");
    list->paste();
    EXPECT_TRUE(dialog.Boxes()[4].bad);
    EXPECT_TRUE(dialog.Boxes()[6].bad);
    Screenshot(dialog, "scan_select_dlg_grid");
    Ok(dialog);
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  // Of the starting bits 0-9, the click on box 0 cleared one, and the click on box 14 added a new
  // one. Bit 1 was not touched and shows that OK keeps the rest.
  EXPECT_TRUE(Bit(words_, 14));
  EXPECT_FALSE(Bit(words_, 0));
  EXPECT_TRUE(Bit(words_, 2));  // marked bad here: its bit is never set, nor taken away
  EXPECT_TRUE(Bit(words_, 1));
  // Index 2 comes from the right click on scan 3, and 4 and 6 come from the pasted numbers 5 and
  // 7.
  EXPECT_EQ(selection_.badScans, (std::set<int16_t>{2, 4, 6}));
  // OK traces each box it takes over.
  const std::string box15 = "\niBox=14 nBoxes=" + std::to_string(dialog.Boxes().size()) +
                            " userScanNum=15 scanSeq=14 IsInSpeedSet=1 Selected=0->1";
  // The line shows the numberings side by side: box and scan index 14 are the user's scan 15.
  // Selected=0->1 gives the state before and after OK.
  EXPECT_NE(std::find(traces.begin(), traces.end(), box15), traces.end());
  const std::vector<PromptRequest> messages = answerer_.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            "Warning: Your list contains duplicates:\n\n5 \nThe duplicates will be ignored.\n\n"
            "Warning: Your list contains non-existent scans (not in the range 1 - 40):\n\n400 \n"
            "The scans will be ignored.");
}

// Ink columns of a widget's picture: those holding a pixel of the blue header text.
std::vector<int> BlueInkColumns(QWidget* widget) {
  // A pixel counts as ink when it is strong in blue and weak in red, which leaves out white and
  // light grey backgrounds as well as black lines. The columns are in image pixels, which match
  // widget coordinates at a device pixel ratio of 1.
  const QImage image = widget->grab().toImage();
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.blue() > 128 && pixel.red() < 128) {
        columns.push_back(x);
        // One inked pixel is enough, so a column is listed once and the result stays in ascending
        // order.
        break;
      }
    }
  return columns;
}

TEST_F(ScanSelectDlgTest, HeadersNumberTheColumnsAndRowsOneBoxApart) {
  Prepare(NumberedRun(1, 40), 0);
  CScanSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be plotted", true);
  dialog.scale = 1.5;  // boxes large enough for numbered headers
  WhenShown(dialog, [&] {
    const int box = dialog.Layout().boxSize;
    auto* columns = Child<CMyStatic>(dialog, CScanSelectDlg::kColumnHeader);
    auto* rows = Child<CMyStatic>(dialog, CScanSelectDlg::kRowHeader);
    // Each column number is padded to two characters and ended by a tab, so the control can place
    // the parts partStepX apart. The row headers give the tens before each row: 40 scans at 10 a
    // row make four rows, 0 to 30.
    EXPECT_EQ(columns->text, " 1\t 2\t 3\t 4\t 5\t 6\t 7\t 8\t 9\t10\t");
    EXPECT_EQ(rows->text, "    0\t   10\t   20\t   30\t");
    EXPECT_EQ(columns->partStepX, box);
    EXPECT_EQ(rows->partStepY, box);
    EXPECT_TRUE(rows->isVisible());
    // The column numbers stand over their own columns of boxes: ink in every column's span.
    const std::vector<int> ink = BlueInkColumns(columns);
    // Column k owns the pixels from k * box up to, but not including, (k + 1) * box. A step that
    // differed from the box size would shift the later numbers further and further, until some
    // column had no ink of its own.
    for (int k = 0; k < 10; ++k)
      EXPECT_TRUE(std::any_of(ink.begin(), ink.end(), [&](int x) { return x >= k * box && x < (k + 1) * box; }))
          << "column " << k + 1;
    Child<QPushButton>(dialog, 2)->click();
  });
  dialog.DoModal();

  // The same selection at the default scale: the boxes are too small for numbers, so the column
  // header carries a hint instead and the row header is hidden. The first dialog was cancelled, so
  // it leaves nothing behind for this one.
  CScanSelectDlg small;
  Fields(small, "Choose the scans which are to be plotted", true);
  WhenShown(small, [&] {
    EXPECT_EQ(Child<CMyStatic>(small, CScanSelectDlg::kColumnHeader)->text, "Mouse over to see scan numbers");
    EXPECT_FALSE(Child<CMyStatic>(small, CScanSelectDlg::kRowHeader)->isVisible());
    Child<QPushButton>(small, 2)->click();
  });
  small.DoModal();
}

TEST_F(ScanSelectDlgTest, GridCancelKeepsTheWordsAndDashClearsMarks) {
  words_[0] = 0x3;
  Prepare(NumberedRun(1, 20), 0, {5, 6});
  CScanSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be plotted", true);
  WhenShown(dialog, [&] {
    // Selects scan 11 in the dialog only. Cancel has to drop this, which is why words_[0] is still
    // 0x3 at the end.
    MouseClick(dialog.Canvas(), dialog.BoxCentre(10));
    auto* list = Child<QLineEdit>(dialog, CScanSelectDlg::kBadScansEdit);
    list->setFocus();
    // A lone dash in the bad scan list clears every mark, here those of scans 6 and 7. Unlike the
    // selection, this reaches selection_.badScans straight away and is not undone by Cancel.
    QTest::keyClicks(list, "-");
    EXPECT_FALSE(dialog.Boxes()[5].bad);
    Child<QPushButton>(dialog, 2)->click();
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
  EXPECT_EQ(words_[0], 0x3u);
  EXPECT_TRUE(selection_.badScans.empty());  // marks change at once; the caller takes them only after OK
}

TEST_F(ScanSelectDlgTest, GridRefusals) {
  {
    // A run with a scan numbered 0 is refused before the grid can be used: DoModal returns by
    // itself with a message, so no steps are set up to close the dialog.
    Prepare(NumberedRun(0, 10), 0);
    CScanSelectDlg dialog;
    Fields(dialog, "Choose the scans which are to be plotted", true);
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    ASSERT_EQ(answerer_.messages().size(), 1u);
    EXPECT_EQ(answerer_.messages()[0].text.substr(0, 47), "Because this data contains a scan numbered 0, y");
  }
  std::set<int16_t> bad;
  // Fills the bad list to its limit of 200, with indexes 0-199. Box 220 is then a good scan that
  // can't be marked, while unmarking box 3 is still allowed and leaves 199.
  for (int k = 0; k < 200; ++k) bad.insert(static_cast<int16_t>(k));
  Prepare(NumberedRun(1, 250), 0, bad);
  CScanSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be plotted", true);
  WhenShown(dialog, [&] {
    MouseClick(dialog.Canvas(), dialog.BoxCentre(220), Qt::RightButton);
    EXPECT_FALSE(dialog.Boxes()[220].bad);
    MouseClick(dialog.Canvas(), dialog.BoxCentre(3), Qt::RightButton);  // good again
    EXPECT_FALSE(dialog.Boxes()[3].bad);
    Ok(dialog);
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  // The last message is checked because the answerer still holds the one from the scan 0 refusal
  // above.
  EXPECT_EQ(answerer_.messages().back().text, "This data set already has 200 bad scans, and you can't set any more");
  EXPECT_EQ(selection_.badScans.size(), 199u);
}

TEST_F(ScanSelectDlgTest, AssistantStrideAndEnter) {
  // Speed set 1 of three covers indexes 10-19, which are scans 11-20 at 30000 rpm. The spins'
  // limits and the assistant's title follow from that.
  Prepare(NumberedRun(1, 30, {10, 20}), 1);
  CScanSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be plotted", true);
  WhenShown(dialog, [&] {
    auto* start = Child<QSpinBox>(dialog, CScanSelectAsst::kStartSpin);
    auto* step = Child<QSpinBox>(dialog, CScanSelectAsst::kIncrementSpin);
    auto* end = Child<QSpinBox>(dialog, CScanSelectAsst::kEndSpin);
    EXPECT_EQ(start->minimum(), 11);
    EXPECT_EQ(end->maximum(), 20);
    EXPECT_EQ(dialog.Assistant()->title(), "Change scans for 30000 RPM");
    start->setValue(12);
    step->setValue(3);
    end->setValue(19);
    Screenshot(dialog, "scan_select_dlg_speeds");
    // Box 3 is scan 4, which belongs to the first speed set. If the click took effect, index 3
    // would appear in the selection checked below.
    MouseClick(dialog.Canvas(), dialog.BoxCentre(3));  // another speed set: no change
    end->setFocus();
    // Return in a spin box accepts the dialog just as OK does, so no button is clicked here.
    KeyClick(end, Qt::Key_Return);
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  std::vector<int> selected;
  for (int i = 0; i < 30; ++i)
    if (Bit(words_, i)) selected.push_back(i);
  // From scan 12 in steps of 3 the stride takes 12, 15 and 18, and the next, 21, is past the end
  // at 19. As indexes these are 11, 14 and 17.
  EXPECT_EQ(selected, (std::vector<int>{11, 14, 17}));
}

// A three-speed run fitted from the control screen (every speed set offered):
// what the user types into the assistant is the scan the stride starts or
// ends at, its speed set shows beside it, and the ticks follow.
TEST_F(ScanSelectDlgTest, AssistantTypedScansOfEverySpeedSetAreTheScansTicked) {
  Prepare(NumberedRun(1, 15, {5, 10}), ScanSelection::kAllSets);  // 20000, 30000, 40000 rpm, five scans each
  CFileSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be fitted", false);
  // One edit and the whole state expected after it. The set combos show the speed of the set that
  // holds the start or end scan, so with five scans a set, scan 7 goes with 30000 and scan 14 with
  // 40000.
  struct Case {
    int field;  // the spin typed into
    const char* typed;
    const char* start;
    const char* startAt;
    const char* end;
    const char* endAt;
    std::vector<int> ticked;  // scan numbers
  };
  // The rows run in order on one open dialog, and each starts from what the row before left. The
  // last row keeps start 7 and step 3, so with the end at 9 only scan 7 is ticked, 10 being past
  // the end.
  const std::vector<Case> cases{
      {CScanSelectAsst::kEndSpin, "5", "1", "20000", "5", "20000", {1, 2, 3, 4, 5}},
      {CScanSelectAsst::kEndSpin, "14", "1", "20000", "14", "40000", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {CScanSelectAsst::kStartSpin, "7", "7", "30000", "14", "40000", {7, 8, 9, 10, 11, 12, 13, 14}},
      {CScanSelectAsst::kIncrementSpin, "3", "7", "30000", "14", "40000", {7, 10, 13}},
      {CScanSelectAsst::kEndSpin, "9", "7", "30000", "9", "30000", {7}},
  };
  WhenShown(dialog, [&] {
    auto text = [&](int id) { return Child<QAbstractSpinBox>(dialog, id)->text(); };
    auto at = [&](int id) { return Child<QComboBox>(dialog, id)->currentText(); };
    for (const Case& c : cases) {
      auto* spin = Child<QAbstractSpinBox>(dialog, c.field);
      spin->setFocus();
      // With the old text selected, the first key replaces it. Keys arrive one at a time, so
      // typing 14 passes through 1, and that passing value must leave no trace in the start, the
      // sets or the ticks.
      spin->selectAll();
      QTest::keyClicks(spin, c.typed);
      const std::string name = std::string("typed ") + c.typed;
      EXPECT_EQ(text(CScanSelectAsst::kStartSpin), c.start) << name;
      EXPECT_EQ(at(CScanSelectAsst::kStartSetCombo), c.startAt) << name;
      EXPECT_EQ(text(CScanSelectAsst::kEndSpin), c.end) << name;
      EXPECT_EQ(at(CScanSelectAsst::kEndSetCombo), c.endAt) << name;
      std::vector<int> ticked;
      for (int p = 1; p <= 15; ++p)  // position p shows scan number p
        if (dialog.PositionAt(p).checked) ticked.push_back(p);
      EXPECT_EQ(ticked, c.ticked) << name;
    }
    Screenshot(dialog, "file_select_dlg_typed_stride");
    Ok(dialog);
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  EXPECT_EQ(words_[0], 1u << 6);  // scan 7 alone, as the last stride ticked it
}

TEST_F(ScanSelectDlgTest, CheckBoxesQuestionAndSelection) {
  // The run is numbered from 7, so index and scan number differ by 7: bit 3 is scan 10.
  words_[0] = 1u << 3;
  Prepare(NumberedRun(7, 36), 0);
  CFileSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be plotted", true);
  dialog.openedFromPreprocessor = true;
  // Answers are used up in the order they are queued, one for each question the dialog asks.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // scan 10 becomes bad
  answerer_.nextMessageAnswer(PromptAnswer::No);   // its marker clicked: stays bad
  WhenShown(dialog, [&] {
    // With a base of 0 a position equals the scan number it shows. Position 6 is below the first
    // scan and holds -1, while position 7 holds scan index 0.
    EXPECT_EQ(dialog.Layout().base, 0);
    EXPECT_EQ(dialog.PositionAt(6).scan, -1);
    EXPECT_EQ(dialog.PositionAt(7).scan, 0);
    EXPECT_TRUE(dialog.PositionAt(10).checked);
    QWidget* field = dialog.Field();
    MouseClick(field, dialog.PositionCentre(10), Qt::RightButton);
    EXPECT_TRUE(dialog.PositionAt(10).bad);
    EXPECT_FALSE(dialog.PositionAt(10).checked);
    // A plain click on a bad scan's marker asks the question too, instead of ticking it. The
    // queued No leaves the scan bad.
    MouseClick(field, dialog.PositionCentre(10));
    MouseClick(field, dialog.PositionCentre(20));
    MouseClick(field, dialog.PositionCentre(5), Qt::RightButton);  // no scan there: ignored
    Screenshot(dialog, "file_select_dlg");
    Ok(dialog);
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  // Two messages also prove that the right click on the empty position 5 asked nothing.
  ASSERT_EQ(answerer_.messages().size(), 2u);
  EXPECT_EQ(answerer_.messages()[0].text, "Scan 10 is now marked GOOD; do you want to change it to BAD?");
  EXPECT_EQ(answerer_.messages()[1].text, "Scan 10 is now marked BAD; do you want to change it to GOOD?");
  // Marking a scan bad here takes its tick away and OK clears its bit, whereas the grid leaves the
  // bit of a bad scan as it was. Bit 13 is scan 20, ticked by the click.
  EXPECT_FALSE(Bit(words_, 3));
  EXPECT_TRUE(Bit(words_, 13));
  EXPECT_EQ(selection_.badScans, std::set<int16_t>{3});
}

TEST_F(ScanSelectDlgTest, CheckBoxesOfAnEquilibriumRunWithBlankSets) {
  CellScanData2 run = NumberedRun(1, 14);
  BlankInfo info;
  // The blank scans follow the six data scans by number: the first set has scans 7-9 and the
  // second 10-13, seven in all. nBlankScans has to equal the sum of the sets' nScans.
  info.nDataScans = 6;
  info.nBlankScans = 7;
  info.nBlankSets = 2;
  info.blankSets[0].nScans = 3;
  info.blankSets[0].firstScanNumber = 7;
  // One bit for each scan of the set, counted from the set's own first scan, so 0x7 averages all
  // three.
  info.blankSets[0].scansToAverage[0] = 0x7;
  std::snprintf(info.blankSets[0].sourcePath, sizeof info.blankSets[0].sourcePath, "/data/Run A/blank1.abr");
  info.blankSets[1].nScans = 4;
  info.blankSets[1].firstScanNumber = 10;
  std::snprintf(info.blankSets[1].sourcePath, sizeof info.blankSets[1].sourcePath, "/data/Run A/blank2.abr");
  words_[0] = 0x3f;
  // Init is called directly because Prepare passes neither the equilibrium flag nor blank sets. OK
  // writes the new choice back into info, so info must live until the dialog is done.
  selection_.Init(run, 0, words_, {}, true, &info, 0);
  CFileSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be plotted", true);
  dialog.instructions.clear();
  dialog.openedFromPreprocessor = true;
  dialog.dataRoot = "/data/";
  WhenShown(dialog, [&] {
    EXPECT_EQ(dialog.PositionAt(7).scan, -1);  // blank scans are not data scans
    EXPECT_TRUE(dialog.BlankChecked(0, 2));
    QWidget* field = dialog.Field();
    // BlankCentre takes the set and then the scan within it, both from 0. The first click unticks
    // scan 8, turning 0x7 into 0x5, and the second ticks scan 13, giving 0x8.
    MouseClick(field, dialog.BlankCentre(0, 1));
    MouseClick(field, dialog.BlankCentre(1, 3));
    Child<QCheckBox>(dialog, CScanSelectAsst::kShowCorrectedCheck)->click();
    EXPECT_TRUE(dialog.showCorrected);
    Screenshot(dialog, "file_select_dlg_blank_sets");
    Ok(dialog);
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  EXPECT_EQ(info.blankSets[0].scansToAverage[0], 0x5u);
  EXPECT_EQ(info.blankSets[1].scansToAverage[0], 0x8u);
  // The lowest flag bit carries the show-corrected choice made with the check box.
  EXPECT_EQ(info.blankFlags & 1, 1);
}

TEST_F(ScanSelectDlgTest, GridSizedByTheLargestNumberSkipsNumbersBelowOne) {
  CellScanData2 run = NumberedRun(2, 10);  // not numbered from 1: boxes follow the numbers
  run.scans[4].params.scanNum = 500;  // above both the last number and the count
  run.scans[6].params.scanNum = -3;   // no box for 0 and below
  Prepare(run, 0);
  CScanSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be plotted", true);
  WhenShown(dialog, [&] {
    // The grid has ten boxes a row up to the largest scan number, so number 500 needs 50 rows
    // although the run has only ten scans.
    EXPECT_EQ(dialog.Layout().rows, 50);
    EXPECT_TRUE(dialog.Boxes()[499].exists);
    EXPECT_FALSE(dialog.Boxes()[5].exists);  // number 6 went to 500
    EXPECT_FALSE(dialog.Boxes()[7].exists);  // number 8 became -3
    EXPECT_TRUE(dialog.Boxes()[8].exists);
    // The scan behind box 499 is at index 4 of the run, so a box number can't serve as an index
    // into the scans here.
    MouseClick(dialog.Canvas(), dialog.BoxCentre(499));
    Child<QPushButton>(dialog, 2)->click();
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
}

TEST_F(ScanSelectDlgTest, CheckBoxesOfOneSpeedSetOfThree) {
  Prepare(NumberedRun(1, 30, {10, 20}), 1);
  CFileSelectDlg dialog;
  Fields(dialog, "Choose the scans which are to be fitted", false);
  dialog.instructions = "^\nBad scan marks will NOT be stored in cell data file; use Preprocessor to permanently mark a "
                        "scan bad.";
  WhenShown(dialog, [&] {
    // Scans of the other speed sets keep their positions but are disabled when one set is active,
    // even with activeSetOnly off.
    EXPECT_FALSE(dialog.PositionAt(5).enabled);
    EXPECT_TRUE(dialog.PositionAt(15).enabled);
    EXPECT_TRUE(Child<QLabel>(dialog, CFileSelectDlg::kInstructionsLabel)->text().contains("(30000 RPM, scans 11-20)"));
    Child<QPushButton>(*dialog.Assistant(), CScanSelectAsst::kSelectAllButton)
        ->click();  // "Select all": the active set only
    Ok(dialog);
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
  // Ten bits from bit 10 upward are scans 11-20, the active set and nothing else.
  EXPECT_EQ(words_[0], 0x3ffu << 10);
}

// Scan numbers spanning more than the check boxes hold and no active speed
// set: the user picks the set in the speed choice; Cancel there cancels.
TEST_F(ScanSelectDlgTest, CheckBoxesOfAWideRunAskForTheSpeedSet) {
  // The first set's numbers jump to 12000; the second set counts again from 1.
  CellScanData2 run = NumberedRun(1, 20, {10});
  run.scans[9].params.scanNum = 12000;
  // Indexes 10-19 become scans 1-10, the same numbers that open the first set. A number alone no
  // longer tells the scans apart, so the checks below go by index.
  for (int i = 10; i < 20; ++i) run.scans[static_cast<size_t>(i)].params.scanNum = static_cast<int16_t>(i - 9);
  for (bool pick : {true, false}) {
    Prepare(run, -1);
    CFileSelectDlg dialog;
    Fields(dialog, "Choose the scans which are to be used", false);
    // The speed choice opens from inside the check box dialog's DoModal, so its steps must be in
    // place before that call.
    WhenShown<CSpeedSelectDlg>([pick](CSpeedSelectDlg& speeds) {
      Screenshot(speeds, "speed_select_dlg_for_check_boxes");
      if (!pick) return speeds.reject();
      Child<QTableWidget>(speeds, CSpeedSelectDlg::kSpeedTable)->selectRow(1);
      speeds.accept();
    });
    // When the speed choice is cancelled the check boxes never get to be used, so no steps are set
    // up for them and DoModal returns Rejected by itself.
    if (pick) {
      WhenShown(dialog, [&] {
        EXPECT_EQ(selection_.restrictedSet, 1);
        int shown = 0;
        for (int p = 0; p < 1000; ++p)
          if (const int scan = dialog.PositionAt(p).scan; scan >= 0) {
            EXPECT_GE(scan, 10) << "only the second set's scans";
            ++shown;
          }
        EXPECT_EQ(shown, 10);
        Ok(dialog);
      });
    }
    EXPECT_EQ(dialog.DoModal(), pick ? QDialog::Accepted : QDialog::Rejected);
  }
}

TEST_F(ScanSelectDlgTest, CopiesThePreprocessorsPlotList) {
  const std::vector<uint32_t> plotted(307, 0x5u);
  for (bool grid : {true, false}) {
    // The starting 0x2 shares no bit with the plotted 0x5, so the result tells the cases apart:
    // 0x5 means replaced, 0x7 would mean merged and 0x2 not copied at all.
    words_.assign(307, 0x2u);
    Prepare(NumberedRun(1, 8), 0);
    CScanSelectDlg gridDialog;
    CFileSelectDlg boxDialog;
    // Both dialogs are built but only one is shown in each pass. The cast gives the two branches a
    // common type, so the reference binds to the dialog itself and not to a copy.
    ScanSelectClass& dialog = grid ? static_cast<ScanSelectClass&>(gridDialog) : boxDialog;
    Fields(dialog, "Choose the scans which are to be used", false);
    dialog.plotListToCopy = plotted;
    WhenShown(dialog, [&] {
      Child<QPushButton>(dialog, ScanSelectClass::kCopyPlotListButton)->click();
      Ok(dialog);
    });
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(words_[0], 0x5u) << (grid ? "grid" : "check boxes");
  }
}

}  // namespace
}  // namespace brunvel

