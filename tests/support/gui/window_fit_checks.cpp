// The window-fit tests' common checks.
#include "tests/support/gui/window_fit_checks.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel::testing {

std::string RectText(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
         std::to_string(rect.height());
}

std::vector<QAbstractButton*> EndButtons(QWidget& window, const std::vector<int>& others) {
  std::vector<QAbstractButton*> buttons;
  const auto add = [&](QAbstractButton* button) {
    if (button != nullptr && button->isVisibleTo(&window)) buttons.push_back(button);
  };
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->objectName() == "1" || button->objectName() == "2") add(button);
  }
  for (QDialogButtonBox* box : window.findChildren<QDialogButtonBox*>()) {
    for (QAbstractButton* button : box->buttons()) add(button);
  }
  for (int id : others) add(window.findChild<QAbstractButton*>(QString::number(id)));
  return buttons;
}

std::vector<std::string> FieldsWithTextCut(const QWidget& window) {
  std::vector<std::string> found;
  for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (!field->isVisible() || field->text().isEmpty() || field->echoMode() != QLineEdit::Normal) continue;
    // The text runs between the frame and a margin of two pixels on each side.
    const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
    const QMargins margins = field->textMargins();
    const int room = field->contentsRect().width() - 2 * frame - 4 - margins.left() - margins.right();
    if (field->fontMetrics().horizontalAdvance(field->text()) > room)
      found.push_back("\"" + field->text().toStdString() + "\" in field " + field->objectName().toStdString() + " (" +
                      std::to_string(room) + " pixels)");
  }
  return found;
}

std::vector<std::string> ButtonsUnderOwnersCompanions(const QWidget& window,
                                                      const std::vector<QAbstractButton*>& buttons) {
  std::vector<std::string> found;
  if (window.parentWidget() == nullptr) return found;
  for (const QWidget* other : window.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == &window || !other->isWindow() || !other->isVisible()) continue;
    for (const QAbstractButton* button : buttons) {
      const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
      if (other->frameGeometry().intersects(onScreen))
        found.push_back("\"" + button->text().replace('\n', ' ').toStdString() + "\" under " +
                        other->metaObject()->className() + " \"" + other->windowTitle().toStdString() + "\" at " +
                        RectText(other->frameGeometry()));
    }
  }
  return found;
}

void ExpectFits(QWidget& window, const std::string& name, const std::vector<QAbstractButton*>& buttons) {
  Settle();
  const QRect area = window.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(window.frameGeometry()))
      << name << ": frame " << RectText(window.frameGeometry()) << " on the area " << RectText(area);
  for (QAbstractButton* button : buttons) {
    const std::string caption = button->text().replace('\n', ' ').toStdString();
    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name << ": \"" << caption << "\" is cut";
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(area.contains(onScreen)) << name << ": \"" << caption << "\" at " << RectText(onScreen);
  }
  for (const std::string& sideways : SidewaysScrolling(window)) ADD_FAILURE() << name << ": " << sideways;
  for (const std::string& tab : TabsNotNamedWhole(window)) ADD_FAILURE() << name << ": tab " << tab;
  Screenshot(window, "window_fit_" + ScreenName() + "_" + name);
}

}  // namespace brunvel::testing
