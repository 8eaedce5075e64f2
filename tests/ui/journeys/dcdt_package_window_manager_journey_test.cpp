// Under a real window manager, the roads of a dc/dt analysis sent to a
// colleague (dcdt_package_roads.h): every click and key goes through the X
// server, so the package dialog over the control screen or over the dc/dt
// screen, and the dc/dt screen's "Last", are reached as a user reaches them.
// The colleague's dc/dt Sw is the sender's, and the s the scans were made with.
#include <gtest/gtest.h>

#include <QString>

#include <cctype>
#include <cmath>
#include <string>

#include "tests/support/gui/window_manager_journey.h"
#include "tests/ui/journeys/dcdt_package_roads.h"

namespace brunvel {
namespace {

using namespace testing;

class DcdtPackageWindowManagerJourney : public DcdtPackageRoads<WindowManagerJourneyTest> {
 protected:
  void Click(QWidget& control) override { UserClick(control); }
  void KeyPress(QWidget& window, const char* key) override { UserKeys(window, QString::fromLatin1(key)); }
  void MenuChoose(char letter) override {
    UserKeys(*App().mainWindow(), QString(QChar(std::tolower(static_cast<unsigned char>(letter)))));
  }
  void Shown(QWidget& window) override {
    ShownByWindowManagerWait(window);
    EXPECT_TRUE(OnScreen(window));
  }
};

TEST_F(DcdtPackageWindowManagerJourney, JourneyImportedOnTheControlScreenLastOpensItInDcdtWithTheSendersSw) {
  const Sent sent = SenderPackage();
  ASSERT_FALSE(sent.package.empty());
  ASSERT_FALSE(std::isnan(sent.sw)) << "the sender's analysis";

  ASSERT_TRUE(StartAnotherUser(receiverHome_.path()));
  ImportOnTheControlScreen(sent);
  PlacedBelowTheColleaguesDataFolder(sent);
  SendersAnalysis(OpenInDcdt(true, sent), sent);
}

TEST_F(DcdtPackageWindowManagerJourney, JourneyImportedThroughDcdtsPackageBeforeAnyFileOpensWithTheSendersSw) {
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
