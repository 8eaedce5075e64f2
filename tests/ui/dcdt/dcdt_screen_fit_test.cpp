// The dc/dt screen at the size it opens with, on each screen the window-fit
// tests run on: with a run analysed, in WDA mode and after the switch to
// dc/dt, no control covers another or the plots, and every caption and value
// shows whole.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
  QWidget* content = Child<QPushButton>(dialog, 1)->parentWidget();
  std::vector<QWidget*> shown;
  for (QWidget* widget : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (widget->isVisible() && !widget->isWindow()) shown.push_back(widget);
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
          << name << ": " << NameOf(shown[i]) << " and " << NameOf(shown[j]) << " overlap";
  for (const QLabel* label : content->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->isVisible() && !label->wordWrap())
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name << ": " << NameOf(label);
  for (const QLineEdit* field : content->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (field->isVisible())
      EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) + 8)
          << name << ": " << NameOf(field) << " shows part of " << field->text().toStdString();
  Screenshot(dialog, "dcdt_screen_" + ScreenName() + "_" + name);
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
    ModeChoose(dialog, false);
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_TRUE(dialog.DataLoaded());
    ExpectClearLayout(dialog, "dcdt");
    dialog.QDialog::done(QDialog::Rejected);
  });
  TheMainWorkflows().dcdt(WorkflowContext{});
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace brunvel
