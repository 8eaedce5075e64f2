// The "Outputs" sheet of the control screen over a real control record, and
// its Report, conc(r), conc(t) and Log files pages.
#include "ui/control/fitting_outputs.h"

#include <QLabel>

#include <cstring>

#include "core/data/values/core_capacities.h"
#include "files/control/control_file_record.h"
#include "tests/ui/preferences/page_test_support.h"
#include "ui/control/fitting_outputs_minimum.h"
#include "ui/control/fitting_outputs_pages.h"

namespace brunvel {
namespace {

using testing::Child;

// Drives the sheet and its pages through their own widgets and compares what lands in the records
// with what was there before. The fixture fills each output record with distinct, partly odd
// values, so that a field lost on the way through a page shows up here, in a byte-wise comparison
// that also covers spare and padding fields. Whole-sheet runs arm a handler first and then call
// OutputFilesEdit, which opens the sheet the handler works on. Single-page tests set the page's
// data, show it in a sheet, type into boxes and call OnKillActive, the step that checks the boxes
// and moves them into the data.
bool Same(const OUTPUTSWITCHTYPE& a, const OUTPUTSWITCHTYPE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class OutputsSheetTest : public testing::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    OUTPUTSWITCHTYPE* records[] = {&record_.reportOutput, &record_.minOutput, &record_.concROutput,
                                   &record_.concTOutput, &record_.logsOutput};
    // The index makes the records differ: KIND runs from 1 to 5, while TYPE and NUMBERSEQ
    // alternate between 0 and 1. A page that stored into its neighbour's record would therefore
    // fail the comparison.
    for (int i = 0; i < 5; ++i) {
      OUTPUTSWITCHTYPE& r = *records[i];
      r.KIND = i + 1;
      r.TYPE = i % 2;
      // The value is 0x53: bits 0, 1 and 4 lie within the low five bits, and bit 6 lies outside
      // them. The extra bit shows which pages pass the field through whole and which keep only
      // their switches.
      r.PRODUCE2 = 0x40 | 0x13;
      r.PRODUCE = 1;
      r.NUMBERSEQ = i % 2;
      r.UNUSED[9] = 1;
      // Both radii lie inside the run's 5.9 to 7.2 and differ from its ends. A start equal to the
      // run's 5.9 would come back from the conc(r) page as NO_VALUE, and the unchanged comparison
      // would fail.
      r.R0 = 6.0;
      r.R1 = 6.9;
      r.FREQ = 2;
      r.PAD4 = 8;
    }
    record_.dcdtInMinCount = 2;
    record_.dcdtInMin = {-2, 9, 0, 0, 0, 0};
    record_.minScanPairPrint[12] = 1;
    record_.minScanPairPrint[13] = 4;
    context_ = {"/data/run7.abc", 5.9, 7.2, 1000};
  }
  static QString Text(QWidget& page, int id) { return Child<QLineEdit>(page, id)->text(); }

  ControlFileRecord record_;
  OutputFilesContext context_;
};

TEST_F(OutputsSheetTest, CancelLeavesTheRecordAndOkUnchangedStoresItBackButTheLogsSwitch) {
  const ControlFileRecord before = record_;
  // The handler has to be armed before OutputFilesEdit is called, because it does its work while
  // that call has the sheet open. Visiting each page before Cancel shows that leaving a page,
  // which already reads its boxes, does not reach the record by itself.
  testing::WhenShown<CFittingOutputs>([](CFittingOutputs& sheet) {
    for (int i = 0; i < sheet.PageCount(); ++i) sheet.SetActivePage(i);  // every page shown and left
    testing::ClickCancel(sheet);
  });
  EXPECT_FALSE(OutputFilesEdit(record_, context_));
  // Checks the whole record against the copy taken at the start, once after Cancel and once after
  // OK. The flag says whether the logs record should still be as it was: after OK its PRODUCE is 0
  // and its PRODUCE2 goes from 83 (0x53) to 19 (0x13), as 83 & 31 drops bit 6.
  const auto unchanged = [&](bool logsProduce) {
    EXPECT_TRUE(Same(record_.reportOutput, before.reportOutput));
    EXPECT_TRUE(Same(record_.minOutput, before.minOutput));
    EXPECT_TRUE(Same(record_.concROutput, before.concROutput));
    EXPECT_TRUE(Same(record_.concTOutput, before.concTOutput));
    OUTPUTSWITCHTYPE logs = before.logsOutput;
    if (!logsProduce) {
      logs.PRODUCE = 0;
      logs.PRODUCE2 &= 31;  // only the five switches are kept
    }
    EXPECT_TRUE(Same(record_.logsOutput, logs));
    EXPECT_EQ(record_.minScanPairPrint, before.minScanPairPrint);
    EXPECT_EQ(record_.dcdtInMinCount, before.dcdtInMinCount);
    EXPECT_EQ(record_.dcdtInMin, before.dcdtInMin);
  };
  unchanged(true);

  std::vector<std::string> captions;
  // The second run shows every page before OK, so each one has been filled from the record and
  // read back by the time the sheet stores. The captions gathered on the way also fix the order of
  // the tabs.
  testing::WhenShown<CFittingOutputs>([&captions](CFittingOutputs& sheet) {
    for (int i = 0; i < sheet.PageCount(); ++i) {
      sheet.SetActivePage(i);
      captions.push_back(sheet.Page(i)->caption().toStdString());
      testing::Screenshot(sheet, "fitting_outputs_" + std::to_string(i));
    }
    testing::ClickOk(sheet);
  });
  EXPECT_TRUE(OutputFilesEdit(record_, context_));
  EXPECT_EQ(captions, (std::vector<std::string>{"Report", "Minima", "conc(r)", "conc(t)", "Log files"}));
  unchanged(false);
}

TEST_F(OutputsSheetTest, ConcRPageShowsTheRunsRangeAndCountsItsPoints) {
  CFittingOutputsConcR* page = new CFittingOutputsConcR;
  // NO_VALUE stands for a radius left at its default, so the boxes must show the run's own ends,
  // 5.9 and 7.2, instead. With a frequency of 1 the count is all 1000 points.
  record_.concROutput.R0 = record_.concROutput.R1 = NO_VALUE;
  record_.concROutput.FREQ = 1;
  page->data = ConcROutputLoad(record_.concROutput, 5.9, 7.2, 1000);
  auto sheet = testing::SheetShown(page);
  EXPECT_EQ(Text(*page, CFittingOutputsConcR::kStartEdit), "5.9");
  EXPECT_EQ(Text(*page, CFittingOutputsConcR::kEndEdit), "7.2");
  EXPECT_EQ(Text(*page, CFittingOutputsConcR::kCountEdit), "1000");

  // The count follows each edit at once, without leaving the page. From 6.0 to 7.0 is 1.0 of the
  // run's 1.3, about 769.2 of its 1000 points, and every second one of those gives about 384.6,
  // shown as 385.
  Child<QLineEdit>(*page, CFittingOutputsConcR::kStartEdit)->setText("6.0");
  Child<QLineEdit>(*page, CFittingOutputsConcR::kEndEdit)->setText("7.0");
  Child<QLineEdit>(*page, CFittingOutputsConcR::kFrequencyEdit)->setText("2");
  EXPECT_EQ(Text(*page, CFittingOutputsConcR::kCountEdit), "385");
  // Radii beyond the run are cut to its ends for counting only: 1000 points at frequency 2 give
  // 500. The typed 4 itself is kept and reaches the data as r0 further down.
  Child<QLineEdit>(*page, CFittingOutputsConcR::kStartEdit)->setText("4");
  Child<QLineEdit>(*page, CFittingOutputsConcR::kEndEdit)->setText("8");
  EXPECT_EQ(Text(*page, CFittingOutputsConcR::kCountEdit), "500");  // counted from the meniscus to the base
  Child<QLineEdit>(*page, CFittingOutputsConcR::kFrequencyEdit)->clear();
  EXPECT_EQ(Text(*page, CFittingOutputsConcR::kCountEdit), "");

  // An empty frequency has no default to fall back on, unlike an empty radius, so leaving the page
  // is refused with a message that names the box.
  EXPECT_FALSE(page->OnKillActive());
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_NE(MessageTexts()[0].find("Frequency of radial points"), std::string::npos);
  Child<QLineEdit>(*page, CFittingOutputsConcR::kFrequencyEdit)->setText("3");
  Child<QLineEdit>(*page, CFittingOutputsConcR::kEndEdit)->clear();
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.frequency, 3);
  EXPECT_EQ(page->data.r0, 4.0);
  EXPECT_EQ(page->data.r1, NO_VALUE);  // an emptied box is the default again
  // A default shown and left alone stays the default: the next run takes its own.
  Child<QLineEdit>(*page, CFittingOutputsConcR::kStartEdit)->setText("5.9");
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.r0, NO_VALUE);
}

// A radius typed as text that is no number keeps the page open with a message
// naming its box, and nothing of the page is stored until it is mended.
TEST_F(OutputsSheetTest, ConcRPageRefusesARadiusThatIsNoNumber) {
  CFittingOutputsConcR* page = new CFittingOutputsConcR;
  page->data = ConcROutputLoad(record_.concROutput, 5.9, 7.2, 1000);
  auto sheet = testing::SheetShown(page);
  const struct {
    int box;
    const char* named;
  } cases[] = {{CFittingOutputsConcR::kStartEdit, "Start at radius (default = meniscus)"},
               {CFittingOutputsConcR::kEndEdit, "End at radius (default = base)"}};
  // Each round spoils one radius box and then mends it, so the next round starts from a page that
  // can be left. The second round ends with both radii at 6.5, which the page accepts.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.named);
    const ConcROutputPageData before = page->data;
    // Messages pile up over the whole test, so each round compares with the number already there.
    const size_t shown = MessageTexts().size();
    // The record's frequency is 2, so a valid 4 typed beside the bad radius shows in the first
    // round that a refused page does not store even its good boxes.
    Child<QLineEdit>(*page, CFittingOutputsConcR::kFrequencyEdit)->setText("4");
    Child<QLineEdit>(*page, k.box)->setText("abc");
    EXPECT_EQ(Text(*page, CFittingOutputsConcR::kCountEdit), "") << "no count for a radius that is no number";
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(MessageTexts().size(), shown + 1);
    EXPECT_NE(MessageTexts().back().find(k.named), std::string::npos) << MessageTexts().back();
    EXPECT_EQ(page->data.r0, before.r0);
    EXPECT_EQ(page->data.r1, before.r1);
    EXPECT_EQ(page->data.frequency, before.frequency);
    Child<QLineEdit>(*page, k.box)->setText("6.5");
    ASSERT_TRUE(page->OnKillActive());
    EXPECT_EQ(k.box == CFittingOutputsConcR::kStartEdit ? page->data.r0 : page->data.r1, 6.5);
  }
}

TEST_F(OutputsSheetTest, LogPageNamesTheFilesAndTiesSymbolValuesToTheGeneralLog) {
  CFittingOutputsLogs* page = new CFittingOutputsLogs;
  page->data = LogOutputLoad(record_.logsOutput, "run7");
  auto sheet = testing::SheetShown(page);
  // The page puts the run's name in front of the file names in its labels. The search for "<>"
  // below expects -1, meaning that no such marker is left in the text.
  EXPECT_NE(Child<QLabel>(*page, CFittingOutputsLogs::kGeneralLogNote)->text().indexOf("run7_LogNNN.txt"), -1);
  EXPECT_NE(Child<QLabel>(*page, CFittingOutputsLogs::kLmLogNote)->text().indexOf("run7_LMLogNNN.txt"), -1);
  EXPECT_NE(Child<QCheckBox>(*page, CFittingOutputsLogs::kXmlLogCheck)->text().indexOf("run7_LogNNN.txt"), -1);
  EXPECT_EQ(Child<QLabel>(*page, CFittingOutputsLogs::kFStatLogNote)->text().indexOf("<>"), -1);
  auto* general = Child<QCheckBox>(*page, CFittingOutputsLogs::kGeneralLogCheck);
  auto* symbols = Child<QCheckBox>(*page, CFittingOutputsLogs::kSymbolValuesCheck);
  ASSERT_TRUE(general->isChecked());
  // The log grows with every iteration: its switch says that it has no limit.
  EXPECT_NE(general->toolTip().indexOf("has no size limit"), -1) << general->toolTip().toStdString();
  EXPECT_TRUE(symbols->isEnabled());
  // Only the general log's box is clicked. The symbol values box must follow it both ways, off and
  // on again.
  general->click();
  EXPECT_FALSE(symbols->isEnabled());
  general->click();
  EXPECT_TRUE(symbols->isEnabled());
}

TEST_F(OutputsSheetTest, PreferencesLogsPageKeepsNoSymbolValues) {
  // Starting from 0 means that any bit found afterwards was set by Store. The switches are set
  // directly in the data after Load, with no sheet shown, and Store writes to a copy: the general
  // log gives bit 0, hence 1, and the symbol values add nothing.
  thePreferences.logsOutput.PRODUCE2 = 0;
  CFittingOutputsLogs page;
  page.Load(thePreferences);
  page.data.switches[kSymbolValues] = true;
  page.data.switches[kGeneralLog] = true;
  PreferenceSet stored = thePreferences;
  page.Store(stored);
  EXPECT_EQ(stored.logsOutput.PRODUCE2, 1);
}

}  // namespace
}  // namespace brunvel
