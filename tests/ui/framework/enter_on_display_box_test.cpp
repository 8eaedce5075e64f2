// Enter in a dialog, by the kind of control in focus: where the user cannot
// type, nothing takes it; elsewhere it reaches the dialog's default button as
// it always did.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <functional>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

// A one-cell grid that, like the program's grids, selects nothing.
QTableWidget* Grid(QWidget* parent, bool typedIn) {
  auto* grid = new QTableWidget(1, 1, parent);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  auto* cell = new QTableWidgetItem("1.5");
  // Only the editable flag goes; the cell stays enabled and can still be the current one.
  if (!typedIn) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  grid->setItem(0, 0, cell);
  grid->setCurrentCell(0, 0);
  return grid;
}

struct EnterCase {
  // Printed when a check fails, to tell which case it was.
  const char* control;
  // Builds the control as a child of the given dialog, which then owns it.
  std::function<QWidget*(QWidget*)> make;
  bool defaultButtonClicked;
};

TEST(EnterOnDisplayBox, EnterReachesTheDefaultButtonOnlyFromControlsThatTakeTyping) {
  // Being read-only does not decide a case alone: the text browser and the check box cell cannot
  // be typed in either, yet Enter there is expected to click the button.
  const EnterCase cases[] = {
      {"read-only text box",
       [](QWidget* p) {
         auto* box = new QLineEdit("6.001", p);
         box->setReadOnly(true);
         return box;
       },
       false},
      {"text box typed in", [](QWidget* p) { return new QLineEdit("6.001", p); }, true},
      {"read-only text pane",
       [](QWidget* p) {
         auto* pane = new QPlainTextEdit("Scans 1 - 40", p);
         pane->setReadOnly(true);
         return pane;
       },
       false},
      {"text pane whose links the keyboard follows", [](QWidget* p) { return new QTextBrowser(p); }, true},
      {"display cell of a grid", [](QWidget* p) { return Grid(p, false); }, false},
      {"grid cell typed in", [](QWidget* p) { return Grid(p, true); }, true},
      {"check box cell of a grid",
       [](QWidget* p) {
         QTableWidget* grid = Grid(p, false);
         // The check state is set on a cell that is not editable, so this case differs from the
         // display cell only by its check box.
         grid->item(0, 0)->setCheckState(Qt::Checked);
         return grid;
       },
       true},
  };
  for (const EnterCase& c : cases) {
    // Each case gets its own dialog, so no focus or default button carries over from the one
    // before.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    QWidget* control = c.make(&dialog);
    layout->addWidget(control);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    // A count, not a flag, so that one Enter clicking the button twice fails too.
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
    dialog.show();
    control->setFocus(Qt::MouseFocusReason);
    // If the focus were elsewhere, the key would test another control, so a miss ends the whole
    // test, later cases included.
    ASSERT_EQ(dialog.focusWidget(), control) << c.control;
    testing::WindowKeyClick(dialog, Qt::Key_Return);
    testing::Settle();
    EXPECT_EQ(clicks, c.defaultButtonClicked ? 1 : 0) << c.control;
  }
}

}  // namespace
}  // namespace brunvel
