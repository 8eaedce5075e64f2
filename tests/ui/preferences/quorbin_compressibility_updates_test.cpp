// The Quorbin, Compressibility and updates pages: what they show of the
// working copies and what they store when they are left.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QUrl>

#include <fstream>

#include "ui/preferences/preference_quorbin.h"
#include "ui/preferences/preferences_compressibility.h"
#include "ui/preferences/preferences_updates.h"
#include "tests/ui/preferences/page_test_support.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/keyboard_list.h"
#include "util/value_text_formats.h"

// Checks three preference pages by what they show and what they keep. The first two are loaded
// from thePreferences, edited through their controls, left with OnKillActive and copied back with
// Store. The updates page instead reads a version list whose availability and path come from a
// registered UpdateIndexProvider, so its tests write that text file before creating the page.
// UrlCatcher collects addresses that would otherwise go to the system browser. As a Q_OBJECT class
// defined in a source file, it needs the .moc include at the end.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  std::vector<std::string> urls;

 public Q_SLOTS:
  // QDesktopServices calls this slot by name, so it must match the "open" passed to setUrlHandler.
  void open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }
};

namespace brunvel {
namespace {

using testing::Child;

class QuorbinPageTest : public testing::PageTest {};

TEST_F(QuorbinPageTest, ButtonDigitsDegreeAndBlankFields) {
  PreferenceSet& p = thePreferences;
  // The decimal digits are the buttons from left to right, 1 for latched. 110010 latches buttons
  // 0, 1 and 4 of six, and 1110 the first three of four.
  p.QuorbinButtons12 = 110010;
  p.QuorbinButtons3 = 1110;
  // There is no choice for degree 4: the page shows cubics and stores 3 when it is left.
  p.QuorbinFitDegree = 4;
  p.QuorbinLog = false;
  // NO_VALUE here and -1 for the number of points are shown as blank boxes, and blank boxes turn
  // back into the same markers.
  p.QuorbinMin = NO_VALUE;
  p.QuorbinMax = 2.5;
  p.QuorbinNPoints = -1;
  p.QuorbinRange = 0.3;
  auto* page = new CPreferenceQuorbin;
  page->Load(p);
  auto sheet = testing::SheetShown(page);
  testing::Screenshot(*sheet, "preference_quorbin");
  std::string latched;
  for (int k = 0; k < 6; ++k)
    latched += Child<CClrButton>(*page, CPreferenceQuorbin::kPlot12CurveButtonFirst + k)->CheckGet() ? '1' : '0';
  for (int k = 0; k < 4; ++k)
    latched += Child<CClrButton>(*page, CPreferenceQuorbin::kPlot3CurveButtonFirst + k)->CheckGet() ? '1' : '0';
  EXPECT_EQ(latched, "1100101110");
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceQuorbin::kCubicsRadio)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceQuorbin::kLinearRadio)->isChecked());
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferenceQuorbin::kSigmaMinEdit)->text(), "");
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferenceQuorbin::kSigmaMaxEdit)->text(), "2.5");
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferenceQuorbin::kMinimumPointsEdit)->text(), "");
  // Leaving without an edit must give back the same button codes and markers; the degree alone is
  // brought to a valid value.
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->settings().QuorbinButtons12, 110010);
  EXPECT_EQ(page->settings().QuorbinButtons3, 1110);
  EXPECT_EQ(page->settings().QuorbinFitDegree, 3);
  EXPECT_EQ(page->settings().QuorbinMin, NO_VALUE);
  EXPECT_EQ(page->settings().QuorbinNPoints, -1);
  EXPECT_FALSE(page->settings().QuorbinLog);

  // The sixth button is the units digit, so 110010 becomes 110011.
  Child<CClrButton>(*page, CPreferenceQuorbin::kPlot12CurveButtonFirst + 5)->click();  // latches "z+1"
  Child<QRadioButton>(*page, CPreferenceQuorbin::kQuadraticsRadio)->setChecked(true);
  // The number at the start is taken and the rest ignored, so 12 is stored.
  Child<QLineEdit>(*page, CPreferenceQuorbin::kMinimumPointsEdit)->setText("12x");
  page->OnKillActive();
  page->Store(p);
  EXPECT_EQ(p.QuorbinButtons12, 110011);
  EXPECT_EQ(p.QuorbinFitDegree, 2);
  EXPECT_EQ(p.QuorbinNPoints, 12);

  // Fewer than six digits: the leading buttons are off.
  p.QuorbinButtons12 = 10;
  auto* second = new CPreferenceQuorbin;
  second->Load(p);
  auto secondSheet = testing::SheetShown(second);
  // In 10 the 1 is the tens digit, which belongs to the fifth of the six buttons.
  EXPECT_TRUE(Child<CClrButton>(*second, CPreferenceQuorbin::kPlot12CurveButtonFirst + 4)->CheckGet());
  EXPECT_FALSE(Child<CClrButton>(*second, CPreferenceQuorbin::kPlot12CurveButtonFirst)->CheckGet());
  second->OnKillActive();
  // The missing leading digits come back as zeros, so the code is still 10.
  EXPECT_EQ(second->settings().QuorbinButtons12, 10);
}

// The range of data is lowered 0.1 at a time until the profile spans it, and
// the # points sizes the fit windows: values that no cell could meet, or that
// the preferences file's next read would replace, are refused where typed;
// blank boxes mean "chosen automatically".
TEST_F(QuorbinPageTest, RangeAndPointsOutsideTheirRangesAreRefused) {
  auto* page = new CPreferenceQuorbin;
  page->Load(thePreferences);
  auto sheet = testing::SheetShown(page);
  auto* range = Child<QLineEdit>(*page, CPreferenceQuorbin::kMinimumRangeEdit);
  auto* points = Child<QLineEdit>(*page, CPreferenceQuorbin::kMinimumPointsEdit);
  const std::string rangeRefusal = "The range of data must be 0 - 100 (0: chosen automatically)";
  const std::string pointsRefusal = "The # points must be 0 - 100000 (blank or 0: chosen automatically)";
  // A refused row has one bad value beside a good one, so the expected message can come from that
  // box alone. 100 and 100000 are the highest values taken. The last row must be a valid one,
  // because its values are what Store copies after the loop.
  const struct {
    const char* range;
    const char* points;
    const char* refusal;  // null: taken
  } cases[] = {
      {"1e308", "15", rangeRefusal.c_str()}, {"1e20", "15", rangeRefusal.c_str()},
      {"-0.5", "15", rangeRefusal.c_str()},
      {"0.6", "1000000", pointsRefusal.c_str()}, {"0.6", "-7", pointsRefusal.c_str()},
      {"", "", nullptr},                     {"100", "100000", nullptr},
      {"0.45", "20", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " / " + c.points);
    // Messages pile up over the rows, so the count is compared with the one before this attempt.
    const size_t before = MessageTexts().size();
    range->setText(c.range);
    points->setText(c.points);
    // A refusal keeps the user on the page, and OnKillActive returns false.
    EXPECT_EQ(page->OnKillActive(), c.refusal == nullptr);
    if (c.refusal != nullptr) {
      ASSERT_EQ(MessageTexts().size(), before + 1);
      EXPECT_EQ(MessageTexts().back(), c.refusal);
    } else {
      EXPECT_EQ(MessageTexts().size(), before);
    }
  }
  page->Store(thePreferences);
  EXPECT_EQ(thePreferences.QuorbinRange, 0.45);
  EXPECT_EQ(thePreferences.QuorbinNPoints, 20);
}

class CompressibilityPageTest : public testing::PageTest {};

TEST_F(CompressibilityPageTest, OnlyImplementedChoicesAndTheValueOfTheThird) {
  PreferenceSet& p = thePreferences;
  // Both analyses ask for choice 2, a value of the user's own. Controls at offset 0 belong to the
  // dc/dt row, where that choice is disabled, and those at offset 3 to the SV row, where it can be
  // used.
  p.ComprChoiceDcdt = 2;
  p.ComprValueDcdt = 1e-10;
  p.ComprChoiceSV = 2;
  p.ComprValueSV = 4.591e-11;
  auto* page = new Preferences_Compressibility;
  page->Load(p);
  auto sheet = testing::SheetShown(page);
  testing::Screenshot(*sheet, "preferences_compressibility");
  // The loaded choice 2 cannot be had in this row, so the page falls back to no compressibility.
  EXPECT_TRUE(Child<QRadioButton>(*page, Preferences_Compressibility::kNoCompressibilityRadioFirst)->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(*page, Preferences_Compressibility::kOwnValueRadioFirst)->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(*page, Preferences_Compressibility::kValueEditFirst)->isEnabled());
  EXPECT_FALSE(
      Child<QRadioButton>(*page, Preferences_Compressibility::kSolventCompressibilityRadioFirst + 3)->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(*page, Preferences_Compressibility::kOwnValueRadioFirst + 3)->isChecked());
  EXPECT_EQ(Child<QLineEdit>(*page, Preferences_Compressibility::kValueEditFirst + 3)->text(), "4.591e-11");
  EXPECT_TRUE(Child<QLineEdit>(*page, Preferences_Compressibility::kValueEditFirst + 3)->isEnabled());
  Child<QLineEdit>(*page, Preferences_Compressibility::kValueEditFirst + 3)->setText("5e-11");
  ASSERT_TRUE(page->OnKillActive());
  page->Store(p);
  EXPECT_EQ(p.ComprChoiceDcdt, 0);
  // Only the choice was reset to 0; the value loaded with it is kept.
  EXPECT_EQ(p.ComprValueDcdt, 1e-10);
  EXPECT_EQ(p.ComprChoiceSV, 2);
  EXPECT_EQ(p.ComprValueSV, 5e-11);

  Child<QRadioButton>(*page, Preferences_Compressibility::kNoCompressibilityRadioFirst + 3)->click();
  EXPECT_FALSE(Child<QLineEdit>(*page, Preferences_Compressibility::kValueEditFirst + 3)->isEnabled());
  page->OnKillActive();
  EXPECT_EQ(page->settings().ComprChoiceSV, 0);
  // Turning compressibility off greys the box but keeps the value typed in it.
  EXPECT_EQ(page->settings().ComprValueSV, 5e-11);
}

// Supplies the update index from plain fields, so a test can switch availability and file path
// separately.
class FakeIndex : public UpdateIndexProvider {
 public:
  bool UpdateIndexAvailable() const override { return available; }
  std::string UpdateIndexPath() const override { return path; }
  std::string UpdateSiteAddress() const override { return "https://updates.example.org"; }
  bool available = true;
  std::string path;
};

class UpdatesPageTest : public testing::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Sends https addresses to the catcher, so a page that opens the browser by mistake is noticed
    // and no browser starts.
    QDesktopServices::setUrlHandler("https", &catcher_, "open");
    index_.path = Path("ChangeLogIndex.txt");
    UpdateIndexProviderSet(&index_);
  }
  // Both registrations point at members of this fixture, so they must be undone here, before the
  // fixture is destroyed.
  void TearDown() override {
    UpdateIndexProviderSet(nullptr);
    QDesktopServices::unsetUrlHandler("https");
    PageTest::TearDown();
  }
  static std::string Cell(Preferences_Updates& page, int row, int column) {
    QTableWidgetItem* item = Child<CListCtrlKeyboard>(page, Preferences_Updates::kVersionList)->item(row, column);
    return item == nullptr ? std::string("<none>") : item->text().toStdString();
  }

  UrlCatcher catcher_;
  FakeIndex index_;
};

TEST_F(UpdatesPageTest, TheIndexListsVersionsAndOpensReleaseNotesOfWellFormedVersions) {
  // Mixes what the reader must cope with: both kinds of line end, several spaces between the
  // columns, a malformed version, and a last line with neither date nor line end. Binary mode
  // keeps the line ends as written here.
  std::ofstream(index_.path, std::ios::binary) << "7.94 2024-10-22\r\n7.93   2024-01-05\n7.9/../x 2023\n7.90 2023-05-01\n"
                                                  "8.00";
  auto* page = new Preferences_Updates;
  auto sheet = testing::SheetShown(page);
  testing::Screenshot(*sheet, "preferences_updates");
  EXPECT_EQ(Child<QLineEdit>(*page, Preferences_Updates::kCurrentVersionEdit)->text(), "v7.94RC1");
  EXPECT_EQ(Cell(*page, 0, 0), "7.94");
  EXPECT_EQ(Cell(*page, 1, 1), "2024-01-05");
  // The malformed third line still takes up row 2, so 8.00 is in row 4.
  EXPECT_EQ(Cell(*page, 4, 0), "8.00");
  EXPECT_EQ(Cell(*page, 4, 1), "");
  // The first version listed, 7.94, is the one running, so the page starts with this address.
  EXPECT_EQ(page->releaseNotesPage().toString(),
            "https://updates.example.org/BrunvelUpdates/YouHaveTheLatestVersion.htm");

  // The clicks build on one another, so their order matters. Row 3 drops the dot of 7.90 to give
  // Changes790. Row 2 yields no address and leaves that one in place, and row 7, beyond the five
  // rows, likewise leaves the address set by row 0.
  const struct {
    int row;
    const char* page;
  } clicks[] = {
      {3, "https://updates.example.org/BrunvelUpdates/Changes790.htm"},
      {2, "https://updates.example.org/BrunvelUpdates/Changes790.htm"},  // not a version number: no address
      {0, "https://updates.example.org/BrunvelUpdates/YouHaveTheLatestVersion.htm"},
      {7, "https://updates.example.org/BrunvelUpdates/YouHaveTheLatestVersion.htm"},  // no row
  };
  for (const auto& click : clicks) {
    page->OnVersionClick(click.row);
    EXPECT_EQ(page->releaseNotesPage().toString().toStdString(), click.page) << click.row;
  }
  EXPECT_TRUE(catcher_.urls.empty()) << "release notes are shown in the page, never in the system browser";
}

TEST_F(UpdatesPageTest, WithoutAnIndexThePageSaysSo) {
  std::ofstream(index_.path) << "7.95 2025-01-01\n7.94 2024-10-22\n";
  // Two ways to have no index: first the provider says no although a readable file exists, then it
  // says yes but the file is missing. The list reads the same in both cases.
  for (bool available : {false, true}) {
    index_.available = available;
    if (available) index_.path = Path("missing.txt");
    auto* page = new Preferences_Updates;
    auto sheet = testing::SheetShown(page);
    EXPECT_EQ(Cell(*page, 0, 0), "Update information");
    EXPECT_EQ(Cell(*page, 0, 1), "file not available.");
    EXPECT_EQ(Cell(*page, 1, 0), "Requires internet");
    EXPECT_EQ(Cell(*page, 1, 1), "connection.");
    EXPECT_EQ(Child<CListCtrlKeyboard>(*page, Preferences_Updates::kVersionList)->OnGetCellTextColor(0, 1), 0x0000FFu);
    // The address tells the two cases apart: it is empty when the provider is unavailable, and the
    // Working page when just the file is missing.
    EXPECT_EQ(page->releaseNotesPage().toString().toStdString(),
              available ? "https://updates.example.org/BrunvelUpdates/Working.htm" : "");
  }
  // An index whose first version is not the running one points to the list.
  index_.path = Path("ChangeLogIndex.txt");
  // The loop has left the provider available, and the file written at the start begins with 7.95,
  // newer than the running 7.94.
  auto* page = new Preferences_Updates;
  auto sheet = testing::SheetShown(page);
  EXPECT_EQ(page->releaseNotesPage().path(), "/BrunvelUpdates/ClickAVersionToSeeItsReleaseNotes.htm");
  page->OnVersionClick(1);
  // Row 1 is 7.94, the running version but not the first in the list, so it leads to neither the
  // "latest version" page nor a Changes page.
  EXPECT_EQ(page->releaseNotesPage().toString(), "https://updates.example.org/BrunvelUpdates/UseHelp.htm");
}

}  // namespace
}  // namespace brunvel

#include "quorbin_compressibility_updates_test.moc"
