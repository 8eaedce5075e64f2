// The dc/dt screen at the size it opens with, on each screen the window-fit
// tests run on: with a run analysed, in WDA mode and after the switch to
// dc/dt, no control covers another or the plots, every caption and value
// shows whole, and each value box scrolled to is wholly in sight. Back in
// dc/dt the screen is as tall as it opened.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <string>
#include <vector>

#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {
namespace {

using namespace testing;

std::string NameOf(const QWidget* widget) {
  const auto* label = qobject_cast<const QLabel*>(widget);
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  const QString text = label != nullptr ? label->text() : button != nullptr ? button->text() : QString();
  return widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString() + " \"" +
         text.toStdString() + "\"";
}

void ExpectClearLayout(CdcdtDlg& dialog, const std::string& name) {
  // The geometry checked below is the layouts' work: run the pending ones now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The controls lie on the screen, or on the rows a small screen scrolls
  // (its row of OK and Cancel stays on the screen below them).
  QWidget* content = Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->parentWidget();
  std::vector<QWidget*> shown;
  for (QWidget* widget : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (widget->isVisible() && !widget->isWindow()) shown.push_back(widget);
  const QPushButton* ok = Child<QPushButton>(dialog, 1);
  EXPECT_EQ(ok->visibleRegion().boundingRect(), ok->rect()) << name << ": OK is not whole in sight";
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
          << name << ": " << NameOf(shown[i]) << " and " << NameOf(shown[j]) << " overlap";
  for (const QLabel* label : content->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->isVisible() && !label->wordWrap()) {
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name << ": " << NameOf(label);
    }
  for (const QLineEdit* field : content->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (field->isVisible()) {
      EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) + 8)
          << name << ": " << NameOf(field) << " shows part of " << field->text().toStdString();
    }
  Screenshot(dialog, "dcdt_screen_" + ScreenName() + "_" + name);
}

// Each of the analysis's value boxes, scrolled to, shows whole in the scroll
// area's viewport and clear of every other control; nothing scrolls sideways.
void ExpectValueBoxesReachable(CdcdtDlg& dialog, const std::string& name) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  auto* scroll = dialog.findChild<QScrollArea*>();
  if (scroll == nullptr) return;  // everything is in sight without one
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << name << ": scrolls sideways";
  QWidget* content = scroll->widget();
  std::vector<QWidget*> shown;
  for (QWidget* widget : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (widget->isVisible()) shown.push_back(widget);
  for (const int id : {CdcdtDlg::kSStarStepEdit, CdcdtDlg::kMaxSStarEdit, CdcdtDlg::kSmoothingPercentEdit,
                       CdcdtDlg::kSmoothingPointsEdit, CdcdtDlg::kFirstScanSpanEdit, CdcdtDlg::kLastScanSpanEdit,
                       CdcdtDlg::kMaxMolarMassEdit}) {
    auto* box = dialog.findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(box, nullptr) << id;
    if (!box->isVisible()) continue;
    // As far as a user scrolls to see the whole box (the scroll area's own
    // ensureWidgetVisible shows no more of a line edit than its cursor).
    const QPoint centre = box->mapTo(content, box->rect().center());
    scroll->ensureVisible(centre.x(), centre.y(), box->width() / 2 + 1, box->height() / 2 + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect inViewport(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport))
        << name << ": box " << id << " at " << inViewport.y() << ".." << inViewport.bottom() << " in a viewport of "
        << scroll->viewport()->height();
    for (const QWidget* other : shown) {
      if (other == box) continue;
      EXPECT_FALSE(box->geometry().intersects(other->geometry()))
          << name << ": box " << id << " under " << NameOf(other);
    }
  }
  Screenshot(dialog, "dcdt_screen_" + ScreenName() + "_" + name + "_scrolled");
}

class WindowFitDcdtScreen : public DcdtDlgTest {};

TEST_F(WindowFitDcdtScreen, AtItsOpeningSizeNothingOverlapsInEitherMode) {
  const std::string path = Write("run.abr", {});
  InstallDcdtWorkflow();
  bool shown = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    shown = true;
    ModeChoose(dialog, true);
    Browse(dialog, path);
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_TRUE(dialog.DataLoaded());
    ExpectClearLayout(dialog, "wda");
    ExpectValueBoxesReachable(dialog, "wda");
    ModeChoose(dialog, false);
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_TRUE(dialog.DataLoaded());
    // The strip the screen gave up to the radial panel in WDA mode comes back
    // with the panel gone: the screen is as tall as the area for windows.
    EXPECT_EQ(dialog.frameGeometry().height(), dialog.screen()->availableGeometry().height());
    ExpectClearLayout(dialog, "dcdt");
    ExpectValueBoxesReachable(dialog, "dcdt");
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().dcdt(WorkflowContext{});
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace brunvel
