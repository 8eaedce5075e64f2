// The property sheet: pages initialised when first shown, a page's check
// keeping the user on it, OK, Cancel, Apply and a page's own result.
#include "ui/framework/property_sheet.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <vector>

#include "tests/support/gui/window_test_kit.h"

namespace {

// Logs the callbacks a property sheet makes on its pages, so that the tests can compare their
// exact order with an expected list. Each page appends to a vector owned by the test, and its
// leave flag decides whether OnKillActive lets the user go. DoModal blocks, so the clicks are
// handed to WhenShown beforehand and run while the sheet is open; results and log are checked
// after it returns.
class RecordingPage : public CPropertyPage {
 public:
  RecordingPage(const QString& caption, std::vector<std::string>& log) : CPropertyPage(caption), log_(log) {}
  void OnInitDialog() override { log_.push_back(caption().toStdString() + " init"); }
  void OnSetActive() override { log_.push_back(caption().toStdString() + " active"); }
  bool OnKillActive() override {
    log_.push_back(caption().toStdString() + " kill");
    // The page must still be the current tab while it checks. If the sheet had already switched,
    // this extra entry would make the log comparison fail.
    if (sheet() != nullptr && sheet()->tabs()->currentWidget() != this)
      log_.push_back(caption().toStdString() + " hidden while it checks");
    return leave;
  }
  void OnApply() override { log_.push_back(caption().toStdString() + " apply"); }
  bool leave = true;

 private:
  std::vector<std::string>& log_;
};

using brunvel::testing::StandardButton;
using brunvel::testing::WhenShown;

TEST(PropertySheet, PagesAreInitialisedWhenFirstShownAndMayRefuseToBeLeft) {
  std::vector<std::string> log;
  // The last argument is the index of the page to open on, so "second" is shown first and "first"
  // stays uninitialised until its tab is chosen.
  CPropertySheet sheet("Sheet", nullptr, 1);
  auto* first = new RecordingPage("first", log);
  auto* second = new RecordingPage("second", log);
  auto* third = new RecordingPage("third", log);
  for (auto* page : {first, second, third}) sheet.AddPage(page);
  EXPECT_EQ(first->sheet(), &sheet);
  int result = 0;
  WhenShown(sheet, [&] {
    brunvel::testing::Screenshot(sheet, "property_sheet");
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    second->leave = false;
    EXPECT_FALSE(sheet.SetActivePage(2));  // refused: the second page stays
    EXPECT_EQ(sheet.tabs()->currentIndex(), 1);
    second->leave = true;
    sheet.tabs()->setCurrentIndex(0);  // as a click on the tab
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    first->leave = false;
    StandardButton(sheet, QDialogButtonBox::Ok)->click();  // OK checks the current page: refused
    EXPECT_TRUE(sheet.isVisible());
    first->leave = true;
    StandardButton(sheet, QDialogButtonBox::Ok)->click();
  });
  result = sheet.DoModal();
  EXPECT_EQ(result, CPropertySheet::kResultOk);
  EXPECT_FALSE(third->initialised());
  // Each page is asked twice, once refusing and once agreeing: "second" by SetActivePage(2) and
  // then by the tab change, "first" by the two OK clicks. A refusal adds no new init or active
  // entry, as the page never stopped being current.
  const std::vector<std::string> expected = {"second init", "second active", "second kill",   "second kill",
                                             "first init",  "first active",  "first kill",    "first kill"};
  EXPECT_EQ(log, expected);
  // The sheet is closed by now, so isVisible would be false for any button; isVisibleTo asks
  // whether Apply would show if the sheet did.
  EXPECT_FALSE(StandardButton(sheet, QDialogButtonBox::Apply)->isVisibleTo(&sheet));
}

TEST(PropertySheet, CancelApplyAndAPagesOwnResult) {
  std::vector<std::string> log;
  CPropertySheet sheet("Sheet");
  auto* first = new RecordingPage("first", log);
  auto* second = new RecordingPage("second", log);
  sheet.AddPage(first);
  sheet.AddPage(second);
  sheet.ApplyButtonShow(true);
  WhenShown(sheet, [&] {
    StandardButton(sheet, QDialogButtonBox::Apply)->click();
    StandardButton(sheet, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(sheet.DoModal(), CPropertySheet::kResultCancel);
  // Apply runs the page's check before OnApply. Cancel adds no entry, so it closes the sheet
  // without asking the page.
  EXPECT_EQ(log, (std::vector<std::string>{"first init", "first active", "first kill", "first apply"}));

  // A page that ends the sheet while being left: its result holds, and the
  // OK that made it leave does not override it.
  class EndingPage : public CPropertyPage {
   public:
    EndingPage() : CPropertyPage("ending") {}
    bool OnKillActive() override {
      sheet()->EndDialog(15);
      // Agreeing lets the OK handling carry on after EndDialog, which is when kResultOk could
      // replace the 15.
      return true;
    }
  };
  CPropertySheet restart("Sheet");
  restart.AddPage(new EndingPage);
  WhenShown(restart, [&] { brunvel::testing::ClickOk(restart); });
  EXPECT_EQ(restart.DoModal(), 15);
}

}  // namespace
