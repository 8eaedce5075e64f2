// The control screen's parameter boxes under the mouse, offscreen: right
// click and Shift with right click, simulation rows, the Ks matrix menu with a
// screenshot, the limits dialog for one data set and for all cells, the
// double click on a kinetic model's reaction, the developers' fill of s and
// Delete on the dropped-down recent list.
#include "ui/control/fit_params_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

#include "config/preference_set.h"
#include "screens/control/analysis_rows.h"
#include "files/recent_file_list.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/developer/mfc_grid_ctrl.h"
#include "ui/control/limits_dlg.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using namespace testing;

constexpr int kKeq = 1271, kKf = 1277, kKr = 1283, kMolPar = 1312;
constexpr int kAbRowS = 1, kAbRowExt = 2, kAbRowKs = 3;

// A + B = AB, kinetic, A the one component; velocity rows M, s, extinction, Ks and BM1.
ModelRecord KineticPairModel() {
  ModelRecord model = AssociationModelRecord("Pair");
  model.componentCount = 1;
  model.reactionNames[0] = "#A + #B = #C";
  model.isKinetic = 1;
  VelocityRowsSet(model, {{4, "Molar mass"}, {30, "s"}, {6, "Ext coeff"}, {80, "Ks"}, {81, "BM1"}});
  return model;
}

// Runs act on the next popup menu as soon as it shows.
void WhenMenuShown(std::function<void(QMenu&)> act) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*menu);
  });
  timer->start(10);
}

// Chooses the item with the given text as a user would, with the keyboard.
void MenuChoose(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions())
    if (action->text() == text) menu.setActiveAction(action);
  QTest::keyClick(&menu, Qt::Key_Return);
}

QString CheckedItem(const QMenu& menu) {
  for (const QAction* action : menu.actions())
    if (action->isChecked()) return action->text();
  return {};
}

class FitParamsDlgMouseTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    thePreferences.developerMode = true;
    ModelsWrite({KineticPairModel()});
    screen_ = ScreenOpen("Pair");
  }
  void TearDown() override {
    ControlScreenFixture::TearDown();
    thePreferences.developerMode = false;
  }

  ControlFileRecord& c() { return screen_->Record(); }
  QLineEdit* Box(int id) { return Child<QLineEdit>(*screen_, id); }
  static int MolBox(int row, int species) { return kMolPar + 7 * row + species; }
  void Press(int id, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(Box(id), button, modifiers, QPoint(5, 5));
    QTest::mouseRelease(Box(id), button, modifiers, QPoint(5, 5));
    Settle();
  }
};

TEST_F(FitParamsDlgMouseTest, RightClicksToggleFitHoldAndLinLog) {
  ASSERT_EQ(c().paramRowKs, kAbRowKs);
  c().KeqHeld[0] = c().kfHeld[0] = c().molParHeld[0][1] = false;
  Press(kKeq, Qt::RightButton);
  EXPECT_TRUE(c().KeqHeld[0]);
  Press(kKeq, Qt::RightButton);
  EXPECT_FALSE(c().KeqHeld[0]);
  EXPECT_FALSE(c().KeqLog[0]);

  Press(kKf, Qt::RightButton, Qt::ShiftModifier);
  EXPECT_TRUE(c().kfLog[0]);
  EXPECT_TRUE(Box(kKf)->font().italic());
  EXPECT_EQ(Box(kKf)->font().family(), "Arial");
  Press(kKf, Qt::RightButton);  // holding clears log
  EXPECT_TRUE(c().kfHeld[0]);
  EXPECT_FALSE(c().kfLog[0]);
  EXPECT_FALSE(Box(kKf)->font().italic());
  Press(kKf, Qt::RightButton, Qt::ShiftModifier);  // a held value stays held and linear
  EXPECT_TRUE(c().kfHeld[0]);
  EXPECT_FALSE(c().kfLog[0]);

  Press(MolBox(0, 1), Qt::RightButton);
  EXPECT_TRUE(c().molParHeld[0][1]);

  // Beyond the model's species nothing reacts.
  const bool beyond = c().molParHeld[0][3];
  Press(MolBox(0, 3), Qt::RightButton);
  EXPECT_EQ(c().molParHeld[0][3], beyond);
}

TEST_F(FitParamsDlgMouseTest, SimulationLeavesOnlyTheMatrixRows) {
  c().simulation = true;
  c().krHeld[0] = c().molParHeld[0][0] = c().molParHeld[kAbRowKs][0] = false;
  Press(kKr, Qt::RightButton);
  Press(MolBox(0, 0), Qt::RightButton, Qt::ShiftModifier);
  EXPECT_FALSE(c().krHeld[0]);
  EXPECT_FALSE(c().molParLog[0][0]);

  bool shown = false;
  WhenMenuShown([&](QMenu& menu) {
    shown = true;
    QTest::keyClick(&menu, Qt::Key_Escape);
  });
  Press(MolBox(kAbRowKs, 0), Qt::RightButton);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(c().molParHeld[kAbRowKs][0]);
}

TEST_F(FitParamsDlgMouseTest, MatrixMenuHoldsFitsAndSetsTheMatrix) {
  c().molParHeld[kAbRowKs][1] = false;
  QString checked;
  WhenMenuShown([&](QMenu& menu) {
    checked = CheckedItem(menu);
    // The popup is a window of its own: drawn over the screen below the Ks box.
    QImage image = screen_->grab().toImage();
    QPainter painter(&image);
    QLineEdit* box = Box(MolBox(kAbRowKs, 1));
    painter.drawImage(box->mapTo(screen_.get(), QPoint(box->width() / 2, box->height())), menu.grab().toImage());
    painter.end();
    Screenshot(image, "fit_params_dlg_matrix_menu");
    MenuChoose(menu, "Hold constant");
  });
  Press(MolBox(kAbRowKs, 1), Qt::RightButton);
  EXPECT_EQ(checked, "Fit");
  EXPECT_TRUE(c().molParHeld[kAbRowKs][1]);

  // "Matrix..." opens the cross-coefficient grid; OK puts the row on the matrix.
  bool gridShown = false;
  WhenShown<MFCGridCtrl>([&](MFCGridCtrl& grid) {
    gridShown = true;
    grid.accept();
  });
  WhenMenuShown([&](QMenu& menu) {
    checked = CheckedItem(menu);
    MenuChoose(menu, "Matrix...");
  });
  Press(MolBox(kAbRowKs, 1), Qt::RightButton);
  EXPECT_EQ(checked, "Hold constant");
  EXPECT_TRUE(gridShown);
  EXPECT_EQ(c().addendum[0].kind, 1);
  EXPECT_TRUE(c().molParDerived[kAbRowKs][0]);
  EXPECT_EQ(Box(MolBox(kAbRowKs, 2))->text(), "matrix");

  // "Fit" with the matrix in use switches it off and clears the derived marks.
  WhenMenuShown([&](QMenu& menu) {
    checked = CheckedItem(menu);
    MenuChoose(menu, "Fit");
  });
  Press(MolBox(kAbRowKs, 1), Qt::RightButton);
  EXPECT_EQ(checked, "Matrix...");
  EXPECT_EQ(c().addendum[0].kind, 0);
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(c().molParDerived[kAbRowKs][s]) << s;
  EXPECT_FALSE(c().molParHeld[kAbRowKs][1]);
  EXPECT_NE(Box(MolBox(kAbRowKs, 2))->text(), "matrix");

  // Escape chooses nothing and changes nothing.
  WhenMenuShown([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
  Press(MolBox(kAbRowKs, 1), Qt::RightButton);
  EXPECT_FALSE(c().molParHeld[kAbRowKs][1]);
}

TEST_F(FitParamsDlgMouseTest, LimitsForAllCellsAndForOneDataSet) {
  c().numDataSets = 3;
  c().extCoeffShownCell = 32;
  std::string caption;
  WhenShown<CLimitsDlg>([&](CLimitsDlg& dialog) {
    caption = dialog.captionText;
    dialog.minimumText = "0.25";
    dialog.maximumText = "4";
    dialog.QDialog::accept();
  });
  Press(MolBox(kAbRowExt, 1), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(caption, "Ext coeff for B in all cells");
  EXPECT_EQ(c().molParLo[kAbRowExt][1], 0.25);
  for (int d : {0, 2, 31}) {
    EXPECT_EQ(c().molParCellLo[1][d], 0.25) << d;
    EXPECT_EQ(c().molParCellHi[1][d], 4.0) << d;
  }

  c().extCoeffShownCell = 1;
  WhenShown<CLimitsDlg>([&](CLimitsDlg& dialog) {
    caption = dialog.captionText;
    dialog.minimumText = "1";
    dialog.QDialog::accept();
  });
  Press(MolBox(kAbRowExt, 1), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(caption, "Ext coeff for B in cell 2");
  EXPECT_EQ(c().molParCellLo[1][1], 1.0);
  EXPECT_EQ(c().molParCellLo[1][0], 0.25);
  EXPECT_EQ(c().molParLo[kAbRowExt][1], 0.25);

  // Cancel keeps the values; a derived constant opens nothing.
  WhenShown<CLimitsDlg>([](CLimitsDlg& dialog) {
    dialog.minimumText = "7";
    dialog.reject();
  });
  Press(kKr, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_NE(c().krLo[0], 7.0);
  c().KeqDerived[0] = true;
  bool opened = false;
  WhenShown<CLimitsDlg>([&](CLimitsDlg& dialog) {
    opened = true;
    dialog.reject();
  });
  Press(kKeq, Qt::LeftButton, Qt::ShiftModifier);  // a window it opened would have shown inside the press
  EXPECT_FALSE(opened);
}

TEST_F(FitParamsDlgMouseTest, DoubleClickEmptiesTheKineticRow) {
  for (int id : {kKeq, kKf, kKr}) Box(id)->setText("2.5");
  Box(kKf)->setFocus();
  QTest::mouseDClick(Box(kKf), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  Settle();
  for (int id : {kKeq, kKf, kKr}) EXPECT_TRUE(Box(id)->text().isEmpty()) << id;
  EXPECT_EQ(screen_->focusWidget(), Box(kKf));
}

TEST_F(FitParamsDlgMouseTest, DeveloperFillsSOverTheSpecies) {
  Box(MolBox(kAbRowS, 0))->setText("4");
  c().molParHeld[kAbRowS][0] = false;
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  Press(MolBox(kAbRowS, 0), Qt::RightButton, Qt::ShiftModifier);
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text, "Populate s for all species as s(1)*i^(2/3)");
  // 2^(2/3) = 1.5874010520, 3^(2/3) = 2.0800838231.
  EXPECT_NEAR(c().molPar[kAbRowS][1], 4 * 1.5874010520, 1e-8);
  EXPECT_NEAR(c().molPar[kAbRowS][2], 4 * 2.0800838231, 1e-8);
  EXPECT_TRUE(c().molParLog[kAbRowS][0]);  // the click goes on as Shift with right click
}

// The fit's drop-down hides the kinetic entry between its two files, so the
// highlighted item is not the list entry of the same number.
TEST_F(FitParamsDlgMouseTest, DeleteRemovesTheHighlightedRecentFile) {
  const RecentFileSettings saved = RecentFileSettingsGet();
  RecentFileSettings settings = saved;
  settings.folder = dir_.path();
  RecentFileSettingsSet(settings);
  thePreferences.showOnlyValidInLastList = true;
  RecentFilesUpdate(kRecentControlFilesList, "", "/runs/one.abc", 'F', 0, nullptr);
  RecentFilesUpdate(kRecentControlFilesList, "", "/runs/kinetic.abc", 'K', 0, nullptr);
  RecentFilesUpdate(kRecentControlFilesList, "", "/runs/two.abc", 'F', 0, nullptr);
  QTest::mouseClick(Child<QWidget>(*screen_, CFitParamsDlg::kRecentButton), Qt::LeftButton);
  Settle();
  auto* combo = Child<QComboBox>(*screen_, CFitParamsDlg::kRecentCombo);
  ASSERT_EQ(combo->count(), 2);
  ASSERT_TRUE(combo->view()->isVisible());
  combo->view()->setCurrentIndex(combo->model()->index(1, 0));
  QTest::keyClick(combo->view(), Qt::Key_Delete);
  Settle();
  ASSERT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->itemText(0), "/runs/two");
  std::vector<RecentFileEntry> entries;
  RecentFilesRead(kRecentControlFilesList, entries);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "/runs/kinetic.abc");
  EXPECT_EQ(entries[1].path, "/runs/two.abc");
  combo->hidePopup();

  // With the list closed, Delete in a parameter box deletes text as usual.
  Box(MolBox(0, 0))->setText("12");
  Box(MolBox(0, 0))->setFocus();
  Box(MolBox(0, 0))->setCursorPosition(0);
  QTest::keyClick(Box(MolBox(0, 0)), Qt::Key_Delete);
  EXPECT_EQ(Box(MolBox(0, 0))->text(), "2");
  thePreferences.showOnlyValidInLastList = false;
  RecentFileSettingsSet(saved);
}

// The filters of the boxes, of "Last" and of the rows' descriptions call the
// screen; none of them may reach it once its destruction has begun. A control
// that still gets events while the screen's base destroys it (here the events
// sent as its last child goes) must not hand them to the screen, whose derived
// members are destroyed by then: a call on them is undefined (it stops the
// build with the dynamic-type check, scripts/sanitize-address).
TEST_F(FitParamsDlgMouseTest, AnEventWhileTheScreenIsDestroyedDoesNotReachTheScreen) {
  int sent = 0;
  const auto whileDestroyed = [&sent](QWidget* control, std::function<void(QWidget*)> send) {
    ASSERT_NE(control, nullptr);
    QObject::connect(new QObject(control), &QObject::destroyed, [control, send, &sent] {
      send(control);
      ++sent;
    });
  };
  whileDestroyed(Box(MolBox(0, 0)), [](QWidget* box) {
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(box, &focus);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
  });
  whileDestroyed(Child<QWidget>(*screen_, CFitParamsDlg::kLastButton), [](QWidget* last) {
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(last, &twice);
  });
  whileDestroyed(Child<QWidget>(*screen_, kRowDescriptionEdit), [](QWidget* description) {
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
    QCoreApplication::sendEvent(description, &tip);
  });
  screen_.reset();
  EXPECT_EQ(sent, 3);
}

}  // namespace
}  // namespace brunvel
