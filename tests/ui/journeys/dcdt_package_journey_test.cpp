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
#include "tests/support/gui/dcdt_package_roads.h"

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
  ImportedOnTheControlScreenLastOpensIt();
}

TEST_F(DcdtPackageJourney, JourneyImportedThroughDcdtsPackageBeforeAnyFileOpensWithTheSendersSw) {
  ImportedThroughDcdtsPackageOpensIt();
}

}  // namespace
}  // namespace brunvel
