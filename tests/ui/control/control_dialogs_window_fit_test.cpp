// The windows the control screen's lower button row and its "Model editor"
// open fit the screen they open on: the frame inside the available area, the
// end buttons whole in sight, every page without a sideways scroll; the limit
// summary opens clear of the screen's buttons, or of its commands and of as
// many others as it can; Tab moves the screen only for a field out of view.
// CTest runs these again on a 1366x768 laptop screen and at twice the scale;
// the screenshots carry the screen's name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/files/package_dlg.h"
#include "ui/control/advanced_parameters.h"
#include "ui/control/fitting_outputs.h"
#include "ui/control/limit_summary_dlg.h"
#include "ui/models/model_editor_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

std::vector<QAbstractButton*> SheetButtons(QWidget& sheet) {
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* button : sheet.findChild<QDialogButtonBox*>()->buttons())
    if (button->isVisibleTo(&sheet)) buttons.push_back(button);
  return buttons;
}

// Every page of a sheet in turn, then Cancel.
void SheetPagesFit(CPropertySheet& sheet, const std::string& name) {
  for (int i = 0; i < sheet.PageCount(); ++i) {
    sheet.SetActivePage(i);
    ExpectFits(sheet, name + "_" + std::to_string(i), SheetButtons(sheet));
  }
  ClickCancel(sheet);
}

class WindowFitControlDialogsTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({DimerModelRecord("Dimer")});
    screen_ = ScreenOpen("Dimer");
  }
  void Click(int id) { Child<QPushButton>(*screen_, id)->click(); }
};

TEST_F(WindowFitControlDialogsTest, OutputFilesAndAdvancedFitOnEveryPage) {
  bool shown = false;
  WhenShown<CFittingOutputs>([&](CFittingOutputs& sheet) {
    shown = true;
    SheetPagesFit(sheet, "output_files");
  });
  Click(CFitParamsDlg::kOutputFilesButton);
  EXPECT_TRUE(shown);
  shown = false;
  WhenShown<CAdvancedParameters>([&](CAdvancedParameters& sheet) {
    shown = true;
    SheetPagesFit(sheet, "advanced");
  });
  Click(CFitParamsDlg::kAdvancedButton);
  EXPECT_TRUE(shown);
}

TEST_F(WindowFitControlDialogsTest, PackageFits) {
  bool shown = false;
  WhenShown<CPackageDlg>([&](CPackageDlg& dialog) {
    shown = true;
    ExpectFits(dialog, "package", {Child<QPushButton>(dialog, 1), Child<QPushButton>(dialog, 2)});
    Child<QPushButton>(dialog, 2)->click();
  });
  Click(CFitParamsDlg::kPackageButton);
  EXPECT_TRUE(shown);
}

TEST_F(WindowFitControlDialogsTest, TheModelEditorFitsOnEveryPage) {
  Click(CFitParamsDlg::kModelEditorButton);
  Settle();
  auto* editor = screen_->findChild<CModelEditorNewDlg*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  std::vector<QAbstractButton*> buttons;
  for (int id : {CModelEditorNewDlg::kStoreButton, CModelEditorNewDlg::kExitButton, CModelEditorNewDlg::kNewModelButton,
                 CModelEditorNewDlg::kCopyButton, CModelEditorNewDlg::kDeleteButton, CModelEditorNewDlg::kPurgeButton,
                 CModelEditorNewDlg::kHelpButton})
    buttons.push_back(Child<QPushButton>(*editor, id));
  auto* tabs = Child<QTabWidget>(*editor, CModelEditorNewDlg::kPagesTab);
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    // A page that widens the window (the species panel's captions are first
    // laid out when it shows) has it fitted again once the window has grown.
    const QRect area = editor->screen()->availableGeometry();
    SettleUntil([&] {
      return editor->width() >= editor->minimumSizeHint().width() && area.contains(editor->frameGeometry());
    });
      ExpectFits(*editor, "model_editor_" + std::to_string(i), buttons);
  }
  editor->close();
}

// Show limits opens its window beside the screen, or where there is no room
// beside it, on the screen clear of every button the screen shows. Where no
// place on the area is clear of them all (the screen fills the area at twice
// the scale), it covers none of the buttons that store, start or cancel nor
// Show limits, and of the others no more than the best place on the area,
// sought here pixel by pixel.
TEST_F(WindowFitControlDialogsTest, TheLimitSummaryCoversNoCommandAndAsFewButtonsAsItCan) {
  Click(CFitParamsDlg::kShowLimitsButton);
  Settle();
  auto* summary = screen_->findChild<FittingParams_LimitSummary*>();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(summary->isVisible());
  ExpectFits(*summary, "limit_summary", {});
  std::vector<const QPushButton*> commands;
  for (int id : {CFitParamsDlg::kStoreOnlyButton, CFitParamsDlg::kOkButton, CFitParamsDlg::kCancelButton,
                 CFitParamsDlg::kShowLimitsButton})
    commands.push_back(Child<QPushButton>(*screen_, id));
  const QRect covered = summary->frameGeometry();
  std::vector<QRect> commandsShown, othersShown;
  std::string othersCovered;
  for (const QPushButton* button : screen_->findChildren<QPushButton*>()) {
    const QRect shown = button->visibleRegion().boundingRect();
    if (!button->isVisible() || shown.isEmpty()) continue;
    const QRect onScreen(button->mapToGlobal(shown.topLeft()), shown.size());
    const std::string name = "\"" + button->text().replace('\n', ' ').toStdString() + "\" at " + RectText(onScreen);
    if (std::find(commands.begin(), commands.end(), button) != commands.end()) {
      commandsShown.push_back(onScreen);
      EXPECT_FALSE(covered.intersects(onScreen)) << name << " under " << RectText(covered);
    } else {
      othersShown.push_back(onScreen);
      if (covered.intersects(onScreen)) othersCovered += " " + name;
    }
  }
  if (!othersCovered.empty()) {
    const auto coveredCount = [](const QRect& frame, const std::vector<QRect>& buttons) {
      return std::count_if(buttons.begin(), buttons.end(), [&frame](const QRect& b) { return frame.intersects(b); });
    };
    const QRect area = screen_->screen()->availableGeometry();
    auto fewest = static_cast<std::ptrdiff_t>(othersShown.size());
    for (int y = area.top(); y + covered.height() <= area.bottom() + 1; ++y)
      for (int x = area.left(); x + covered.width() <= area.right() + 1; ++x) {
        const QRect frame(QPoint(x, y), covered.size());
        if (coveredCount(frame, commandsShown) == 0) fewest = std::min(fewest, coveredCount(frame, othersShown));
      }
    EXPECT_EQ(coveredCount(covered, othersShown), fewest) << RectText(covered) << " covers" << othersCovered;
  }
  // What the user sees: the summary drawn over the screen where it lies.
  QImage seen = screen_->grab().toImage();
  QPainter painter(&seen);
  painter.drawPixmap(summary->geometry().topLeft() - screen_->geometry().topLeft(), summary->grab());
  painter.end();
  Screenshot(seen, "window_fit_" + ScreenName() + "_limit_summary_over_the_screen");
}

// Tab through the control screen where it scrolls (the screen as a whole, or
// its two panes): a field already wholly in view is reached without the view
// moving, and a field out of view is brought just into it, so that the field
// under the pointer moves no more than that.
TEST_F(WindowFitControlDialogsTest, TabMovesTheScreenOnlyForAFieldOutOfView) {
  std::vector<QScrollArea*> scrolling;
  for (const char* name : {"windowFitScroll", "parametersPane", "pagePane"}) {
    auto* scroll = screen_->findChild<QScrollArea*>(name);
    if (scroll != nullptr && scroll->verticalScrollBar()->maximum() > 0) scrolling.push_back(scroll);
  }
  if (scrolling.empty()) GTEST_SKIP() << "the screen and its panes show whole on this screen";
  for (QScrollArea* scroll : scrolling) scroll->verticalScrollBar()->setValue(0);
  Child<QWidget>(*screen_, kModelCombo)->setFocus();
  Settle();
  // The innermost scrolling area that holds the field.
  const auto holder = [&scrolling](const QWidget& field) -> QScrollArea* {
    QScrollArea* found = nullptr;
    for (QScrollArea* scroll : scrolling)
      if (scroll->widget()->isAncestorOf(&field) && (found == nullptr || found->isAncestorOf(scroll))) found = scroll;
    return found;
  };
  std::vector<QScrollArea*> reached;
  for (int step = 0; step < 200; ++step) {
    QWidget* from = QApplication::focusWidget();
    ASSERT_NE(from, nullptr);
    std::vector<QRect> views;
    for (QScrollArea* scroll : scrolling)
      views.emplace_back(0, scroll->verticalScrollBar()->value(), scroll->viewport()->width(),
                         scroll->viewport()->height());
    KeyClick(from, Qt::Key_Tab);
    Settle();
    QWidget* field = QApplication::focusWidget();
    QScrollArea* scroll = field != nullptr ? holder(*field) : nullptr;
    if (scroll == nullptr) continue;
    if (std::find(reached.begin(), reached.end(), scroll) == reached.end()) reached.push_back(scroll);
    const QRect view =
        views[static_cast<size_t>(std::find(scrolling.begin(), scrolling.end(), scroll) - scrolling.begin())];
    const QRect at(field->mapTo(scroll->widget(), QPoint(0, 0)), field->size());
    const std::string name = scroll->objectName().toStdString() + ": " + field->metaObject()->className() + " " +
                             field->objectName().toStdString();
    const int value = scroll->verticalScrollBar()->value();
    if (view.contains(at)) {
      EXPECT_EQ(value, view.top()) << name << " was in view, yet the view moved";
    } else if (field->height() <= view.height()) {
      // Just into view at the edge it came from, and no further.
      EXPECT_EQ(value, at.top() < view.top() ? at.top() : at.bottom() + 1 - view.height())
          << name << " at " << RectText(at) << " scrolled to from " << view.top();
    }
  }
  EXPECT_EQ(reached.size(), scrolling.size()) << "Tab reaches a field in every area that scrolls";
  Screenshot(*screen_, "window_fit_" + ScreenName() + "_control_screen_after_tabs");
}

}  // namespace
}  // namespace brunvel
