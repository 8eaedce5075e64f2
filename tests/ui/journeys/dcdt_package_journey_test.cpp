// A dc/dt analysis sent to a colleague as a dc/dt package opens in the
// colleague's dc/dt from the first start, after the sender's files have been
// moved away, with the sender's Sw: imported on the fitting control screen
// and then opened with "Last" on the dc/dt screen, whose way the import's own
// message names, or imported by the dc/dt screen's "Package ..." before any
// file is loaded there. The roads are in dcdt_package_roads.h.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <string>

#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/journeys/dcdt_package_roads.h"

namespace brunvel {
namespace {

using namespace testing;

// Input given straight to the widgets.
class DcdtPackageJourney : public DcdtPackageRoads<JourneyTest> {
 protected:
  void Click(QWidget& control) override { static_cast<QAbstractButton&>(control).click(); }
  void KeyPress(QWidget& window, const char* key) override {
    ASSERT_EQ(std::string(key), "Return");
    KeyClick(window.focusWidget(), Qt::Key_Return);
  }
  void MenuChoose(char letter) override { Press(letter); }
  void Shown(QWidget&) override {}
};

TEST_F(DcdtPackageJourney, JourneyImportedOnTheControlScreenLastOpensItInDcdtWithTheSendersSw) {
  const Sent sent = SenderPackage();
  ASSERT_FALSE(sent.package.empty());
  ASSERT_FALSE(std::isnan(sent.sw)) << "the sender's analysis";

  ASSERT_TRUE(StartAnotherUser(receiverHome_.path()));
  ImportOnTheControlScreen(sent);
  // The import's own message names the road to the analysis.
  bool told = false;
  for (const std::string& text : MessagesSinceStart())
    told = told || (text.find("Imported from the package") != std::string::npos &&
                    text.find("\"Last\" on the dc/dt screen opens it") != std::string::npos);
  EXPECT_TRUE(told) << "the import says how to open the analysis";
  PlacedBelowTheColleaguesDataFolder(sent);
  SendersAnalysis(OpenInDcdt(true, sent), sent);
}

TEST_F(DcdtPackageJourney, JourneyImportedThroughDcdtsPackageBeforeAnyFileOpensWithTheSendersSw) {
  const Sent sent = SenderPackage();
  ASSERT_FALSE(sent.package.empty());
  ASSERT_FALSE(std::isnan(sent.sw)) << "the sender's analysis";

  ASSERT_TRUE(StartAnotherUser(receiverHome_.path()));
  const Opened opened = OpenInDcdt(false, sent);
  EXPECT_FALSE(opened.exportOffered);
  PlacedBelowTheColleaguesDataFolder(sent);
  SendersAnalysis(opened, sent);
}

}  // namespace
}  // namespace brunvel
