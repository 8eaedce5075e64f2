// Under a real window manager, the roads of a dc/dt analysis sent to a
// colleague (dcdt_package_roads.h): every click and key goes through the X
// server, so the package dialog over the control screen or over the dc/dt
// screen, and the dc/dt screen's "Last", are reached as a user reaches them.
// The colleague's dc/dt Sw is the sender's, and the s the scans were made
// with; the import on the control screen says how to open the analysis.
#include <gtest/gtest.h>

#include <QString>

#include <cctype>
#include <string>

#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/dcdt_package_roads.h"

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
  ImportedOnTheControlScreenLastOpensIt();
}

TEST_F(DcdtPackageWindowManagerJourney, JourneyImportedThroughDcdtsPackageBeforeAnyFileOpensWithTheSendersSw) {
  ImportedThroughDcdtsPackageOpensIt();
}

}  // namespace
}  // namespace brunvel
