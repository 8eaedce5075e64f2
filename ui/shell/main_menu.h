// The program's main window. In menu mode it shows the title, the eleven
// choice boxes with picture, caption and description, and a credits line; a
// click in a box or a letter key runs that choice's workflow through
// OnMainChoice. (Its second face, the fit screen, comes with the fit.)
#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

#include "core/data/records/fit_screen_style.h"
#include "util/main_menu_model.h"

class QLabel;
class QPainter;
class QPrinter;

namespace brunvel {
class AppProfile;
}

class CMainMenu : public QWidget {
  Q_OBJECT

 public:
  // The window, sized to the menu's design and placed at the rectangle saved
  // in the profile section "MainMenu" when that lies on a monitor.
  explicit CMainMenu(brunvel::AppProfile& profile, QWidget* parent = nullptr);
  ~CMainMenu() override;

  // Runs the workflow of `choice`; key is 0, 'A' or 'L'.
  void OnMainChoice(char key);

  // Prints the window on one landscape page, after the print dialog (the fit
  // screen offers it on a right click).
  void Print();
  // Prints the window on printer, which is set to landscape and given one
  // page: the window drawn by its own paint code, scaled to fit the page.
  void PrintPage(QPrinter& printer);

  // 0 menu mode, 1 fit running, 2 fit finished with the fit screen still shown.
  int32_t mode = 0;
  // The workflow being run or highlighted: -1 none, 0..10, 99 developer tests.
  int32_t choice = -1;
  // Closing the fit screen opens the control screen of the same kind again.
  bool repeatChoice = true;
  // The fit screen's display settings, refreshed at each choice.
  brunvel::FitScreenStyleRecord fitScreenStyle;

  const std::array<brunvel::PixelRect, brunvel::kMainChoices>& choiceBoxes() const { return boxes_; }
  QRect defaultWindowRect() const { return defaultWindowRect_; }
  QRect menuWindowRect() const { return menuWindowRect_; }

 Q_SIGNALS:
  // The Exit choice: the program is to end (connected to the application's quit, queued).
  void exitRequested();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DisplayScaleMeasure();
  void ChoiceBoxesLayout();
  void SavedRectangleRestore();
  void MenuPaint(QPainter& painter);
  void ChoiceRun(char key);
  void ControlScreenRun(char key);
  void NotAvailable(const std::string& caption);
  void ChoiceBandRepaint(int shownChoice);
  void Centre(bool horizontally, bool vertically);
  int Scaled(double value) const;

  brunvel::AppProfile& profile_;
  float scale_ = 1.0f;
  std::array<brunvel::PixelRect, brunvel::kMainChoices> boxes_{};
  std::array<QPixmap, brunvel::kMainChoices> images_;
  QFont titleFont_;
  QFont captionFont_;
  QFont descriptionFont_;
  QLabel* credits_ = nullptr;
  QRect defaultWindowRect_;
  QRect menuWindowRect_;
};
