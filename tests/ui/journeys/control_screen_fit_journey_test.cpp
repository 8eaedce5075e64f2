// A new user opens the fitting control screen from the main menu on the
// screen they have (CTest runs this on a desktop, a 1366x768 laptop and at
// twice the scale on 1920x1080 and 2560x1440), chooses a model and the
// analysis page: the row of Advanced ..., Output files ..., Package... and
// Show limits is in sight or reached by scrolling up and down, and nothing
// of the screen lies beyond its width.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

class WindowFitControlScreenJourney : public JourneyTest {};

TEST_F(WindowFitControlScreenJourney, JourneyTheLowerButtonRowIsReachedByScrollingUpAndDownOnly) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  bool shown = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    shown = true;
    auto* models = Child<QComboBox>(screen, 1233);
    models->setCurrentIndex(models->findText("Ideal"));
    Settle();
    Child<QRadioButton>(screen, 1390)->click();  // Analyze data
    Settle();
    Screenshot(screen, "control_screen_" + ScreenName());

    const QRect whole(screen.mapToGlobal(QPoint(0, 0)), screen.size());
    EXPECT_TRUE(area.left() <= whole.left() && whole.right() <= area.right())
        << "the screen at " << RectText(whole) << " on the area " << RectText(area);
    auto* scroll = screen.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly);
    if (scroll != nullptr) {
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the screen scrolls sideways";
    }
    for (const int id : {CFitParamsDlg::kAdvancedButton, CFitParamsDlg::kOutputFilesButton,
                         CFitParamsDlg::kPackageButton, CFitParamsDlg::kShowLimitsButton}) {
      auto* button = Child<QPushButton>(screen, id);
      EXPECT_TRUE(button->isVisible()) << id;
      const std::string name = button->text().toStdString();
      if (scroll != nullptr) {
        scroll->ensureWidgetVisible(button, 0, 0);
        EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0) << name << " needs a sideways scroll";
      }
      Settle();
      const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
      EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name << " at " << RectText(at) << " not in sight";
      EXPECT_TRUE(area.contains(at)) << name << " at " << RectText(at) << " off the area " << RectText(area);
    }
    answerer_.nextMessageAnswer(PromptAnswer::No);  // nothing to keep
    screen.reject();
    if (!SettleUntil([&] { return !screen.isVisible(); })) screen.done(QDialog::Rejected);
  });
  Press('F');
  EXPECT_TRUE(shown) << "the control screen did not open";
}

}  // namespace
}  // namespace brunvel
