// Tests 4 to 6; what they show or read is not used afterwards.
#include "ui/shell/developer_tests.h"

#include "config/preference_set.h"
#include "screens/developer/reals_reading_test.h"
#include "ui/controls/folder_listing_dialog.h"
#include "ui/controls/message_box_dlg.h"
#include "ui/files/run_file_pickers.h"

namespace brunvel {

namespace {

// Runs a developer test picked by number and reports whether the number was known.
// DeveloperTestRun calls the reading test, opens the scan-file dialog or shows the multi-speed
// question, and returns true once that has finished, whatever the user answered.
// MultiSpeedQuestionShow builds its box from items: this text, a list of speeds and four buttons.
constexpr char kMultiSpeedWarning[] =
    "WARNING: Your cell data file contains scans at multiple speeds.\n\nMultispeed data is best analyzed with Wide "
    "Distribution Analysis (WDA),\nwhich you can choose at the upper left.\n\nAlthough dc/dt analysis of a single "
    "speed of multispeed data\nis not generally useful, it can be done.\n\nTo continue with dc/dt analysis for a "
    "single speed, select the speed below\nand click Use dc/dt on selected speed.";

void MultiSpeedQuestionShow() {
  CMessageBoxDlg box;
  box.itemMode = true;
  // A display scale that is zero or negative falls back to 1.
  box.scale = thePreferences.displayScale > 0.0f ? thePreferences.displayScale : 1.0f;
  const int text = box.ItemAdd(MessageBoxItem::kText);
  // Items are reached through the index ItemAdd returned, so adding further ones does not disturb
  // the earlier ones.
  box.items[text].AlignSet('C');
  box.items[text].TextAdd(kMultiSpeedWarning);
  const int combo = box.ItemAdd(MessageBoxItem::kCombo);
  for (const char* speed : {"5000", "10000", "15000", "20000"}) box.items[combo].TextAdd(speed);
  const struct {
    char alignment;
    const char* caption;
  } buttons[] = {{'L', "Switch to WDA"}, {'C', "Use dc/dt on selected speed"}, {'R', ""}, {'L', "Cancel"}};
  // Buttons are added in table order, including the one with an empty caption.
  for (const auto& button : buttons) {
    const int item = box.ItemAdd(MessageBoxItem::kButton);
    box.items[item].AlignSet(button.alignment);
    box.items[item].TextAdd(button.caption);
  }
  box.DoModal();
}

}  // namespace

bool DeveloperTestRun(int test) {
  switch (test) {
    case 4: RealsReadingTest(); return true;
    case 5: {
      P dialog(nullptr, QString::fromStdString(FileDialogFilterText(kScanFileFilter)));
      dialog.DoModal();
      return true;
    }
    case 6: MultiSpeedQuestionShow(); return true;
    default: return false;
  }
}

}  // namespace brunvel
