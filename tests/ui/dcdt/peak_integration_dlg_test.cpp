// The peak window: headers, one row per chosen wavelength with its areas,
// "Clear all peaks" telling the owner how many peaks there were, and "Write
// to files..." writing one spectrum per peak beside the input file.
#include "ui/dcdt/peak_integration_dlg.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/dcdt/dcdt_arrays.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/dcdt/spectra_write_dlg.h"
#include "ui/controls/keyboard_list.h"
#include "ui/framework/private_message.h"

namespace {

class FakeOwner : public QObject, public PeakIntegrationOwner {
 public:
  bool wide = false, base10 = false;
  // Each pair holds a zero-based index into the last dimension of gHat and the wavelength in
  // tenths of a nanometre. The order is reversed on purpose for the checks: the first row, 280.0
  // nm, must take its values from gHat(i, 1, 2).
  std::vector<std::pair<int32_t, uint16_t>> wavelengths = {{1, 2800}, {0, 2305}};
  std::vector<long long> cleared;
  std::string input = "/tmp/run.abr";

  bool doWide() const override { return wide; }
  bool logBase10() const override { return base10; }
  std::vector<std::pair<int32_t, uint16_t>> SelectedWavelengths() const override { return wavelengths; }
  std::string InputPath() const override { return input; }
  std::string RunTitle() const override { return "run"; }
  QObject* OwnerWindow() override { return this; }
  bool event(QEvent* event) override {
    if (brunvel::PrivateMessageEvent::MessageOf(event) == CPeakIntegrationDlg::kPeaksClearedMessage) {
      cleared.push_back(static_cast<brunvel::PrivateMessageEvent*>(event)->lParam());
      return true;
    }
    return QObject::event(event);
  }
};

class PeakWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The arrays are globals with subscripts from 1; allocate returns 0 on success, and without
    // them the fill below has nowhere to write.
    ASSERT_EQ(DCDT::sStarDcdtGrid.allocate(10), 0);
    ASSERT_EQ(DCDT::gHat.allocate(10, 1, 2), 0);
    for (int i = 1; i <= 10; ++i) {
      // Grid points lie at 1 to 10 S, and each wavelength has a constant height, so an area is
      // simply height times width.
      DCDT::sStarDcdtGrid(i) = i * 1e-13;
      DCDT::gHat(i, 1, 1) = 5.0;
      DCDT::gHat(i, 1, 2) = 2.0;
    }
  }
  // Globals outlive the fixture, so they are released here for the next test's SetUp to allocate
  // afresh.
  void TearDown() override {
    DCDT::sStarDcdtGrid.deallocate();
    DCDT::gHat.deallocate();
  }
  FakeOwner owner_;
};

TEST_F(PeakWindow, OneRowPerWavelengthWithTheAreasOfEachPeak) {
  CPeakIntegrationDlg dialog(owner_);
  dialog.peakCount = 2;
  dialog.peakRanges[0] = {1.5e-13f, 5.5e-13f};  // holds the grid points 2..5 S
  dialog.peakRanges[1] = {2.3e-13f, 2.7e-13f};
  dialog.TableFill();
  CListCtrlKeyboard& table = *dialog.table();
  ASSERT_EQ(table.columnCount(), 3);
  EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "nm \\ Peak s*->");
  EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "  1.5-  5.5");
  ASSERT_EQ(table.rowCount(), 2);
  EXPECT_EQ(table.item(0, 0)->text(), "280.0");
  EXPECT_EQ(table.item(1, 0)->text(), "230.5");
  // Only whole intervals between grid points count: the range 1.5 to 5.5 S holds points 2, 3, 4
  // and 5, which span 3 S, not the 4 S that was dragged.
  EXPECT_NEAR(table.item(0, 1)->text().toDouble(), 6e-13, 1e-18);   // 2 x 3 S on the second wavelength
  EXPECT_NEAR(table.item(1, 1)->text().toDouble(), 15e-13, 1e-18);  // 5 x 3 S on the first
  EXPECT_EQ(table.item(0, 2)->text(), "0");                         // between two grid points
  dialog.show();
  brunvel::testing::Screenshot(dialog, "peak_integration_dlg");

  brunvel::testing::Child<QPushButton>(dialog, CPeakIntegrationDlg::kClearAllPeaksButton)->click();
  // The message carries the number of peaks before the clearing. Afterwards the peak columns are
  // gone, but the wavelength column and its rows stay.
  EXPECT_EQ(owner_.cleared, std::vector<long long>{2});
  EXPECT_EQ(table.columnCount(), 1);
  EXPECT_EQ(table.rowCount(), 2);
}

TEST_F(PeakWindow, WdaHeadersFollowTheLogBaseAndNoWavelengthLeavesNoRows) {
  owner_.wide = true;
  owner_.base10 = true;
  owner_.wavelengths.clear();
  CPeakIntegrationDlg dialog(owner_);
  EXPECT_EQ(dialog.table()->horizontalHeaderItem(0)->text(), "nm \\ Peak log10(s*)->");
  EXPECT_EQ(dialog.table()->rowCount(), 0);
  owner_.base10 = false;
  // A changed log base reaches the header only when the table is filled again.
  dialog.TableFill();
  EXPECT_EQ(dialog.table()->horizontalHeaderItem(0)->text(), "nm \\ Peak ln(s*)->");
}

TEST_F(PeakWindow, WriteToFilesSavesOneSpectrumPerPeakUnlessCancelled) {
  brunvel::testing::TempDir dir;
  owner_.input = (dir / "run.abr").string();
  CPeakIntegrationDlg dialog(owner_);
  dialog.peakCount = 1;
  dialog.peakRanges[0] = {1.5e-13f, 5.5e-13f};
  dialog.TableFill();
  QPushButton* write = brunvel::testing::Child<QPushButton>(dialog, CPeakIntegrationDlg::kWriteToFilesButton);
  const std::filesystem::path spectrum = dir / "A_spectrum.txt";

  // The answer must be arranged before the click, because the result is checked as soon as the
  // click returns. Button 2 cancels, button 1 further down saves.
  brunvel::testing::WhenShown<brunvel::SpectraWriteDlg>([](brunvel::SpectraWriteDlg& d) {
    brunvel::testing::Child<QPushButton>(d, 2)->click();
  });
  write->click();
  EXPECT_FALSE(std::filesystem::exists(spectrum));

  brunvel::testing::WhenShown<brunvel::SpectraWriteDlg>([](brunvel::SpectraWriteDlg& d) {
    brunvel::testing::Child<QPushButton>(d, 1)->click();
  });
  write->click();
  // Binary mode keeps the CR LF pairs that the checks below look for, also on platforms that
  // translate line ends.
  std::ifstream in(spectrum, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The rows of the results list, in its order: 280.0 nm (2 x 3 S), then 230.5 nm (5 x 3 S).
  const std::string bytes = text.str();
  EXPECT_NE(bytes.find("Peak 1 (  1.5-  5.5)\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Input file: " + owner_.input + "\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("280.0 6e-13\r\n230.5 1.5e-12\r\n"), std::string::npos) << bytes;
}

}  // namespace
