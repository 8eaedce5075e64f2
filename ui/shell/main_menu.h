// The program's main window. In menu mode it shows the title, the eleven
// choice boxes with picture, caption and description, and a credits line; a
// click in a box or a letter key runs that choice's workflow through
// OnMainChoice. From the keyboard, the box with the focus carries a focus
// mark: Tab and the arrows move it, Enter and Space run its choice, F1 opens
// the help, and each box shows its letter. (Its second face, the fit screen,
// comes with the fit.) A
// window smaller than the menu's design (a small screen, a large scale) shows
// the whole menu drawn smaller, never a part of it.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

#include "config/preference_set.h"
#include "screens/shell/main_menu_model.h"

class CScriptSelectDlg;
class QLabel;
class QPainter;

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

  // Loads the script chosen in the script chooser (its message 33031).
  void LoadScript();
  // Runs the next script line when it is a MENU line; called at the end of
  // every choice and by the chooser's "Run script" (its message 33032).
  void ScriptMenuCommand();

  // Prints the window on one landscape page, after the print dialog (the fit
  // screen offers it on a right click).
  void Print();
  // The printed page: the window drawn by its own paint code, scaled to fit
  // page (the printable rectangle).
  void PagePaint(QPainter& painter, const QRect& page);

  // 0 menu mode, 1 fit running, 2 fit finished with the fit screen still shown.
  int32_t mode = 0;
  // The workflow being run or highlighted: -1 none, 0..10, 99 developer tests.
  int32_t choice = -1;
  // The open script chooser, if any.
  QPointer<CScriptSelectDlg> scriptChooser;
  // The resolved path of the script loaded last.
  std::string scriptFileName;
  // Closing the fit screen opens the control screen of the same kind again.
  bool repeatChoice = true;
  // The fit screen's display settings, refreshed at each choice.
  brunvel::FitScreenStyleRecord fitScreenStyle;

  // The choice boxes where the window shows them.
  const std::array<brunvel::PixelRect, brunvel::kMainChoices>& choiceBoxes() const { return shownBoxes_; }
  // The pixel size of the descriptions' text as the window draws it.
  double descriptionPixelSize() const { return descriptionFont_.pixelSize() * zoom_; }
  // The choice whose box has the keyboard focus.
  int focusedChoice() const { return focusedChoice_; }
  QRect defaultWindowRect() const { return defaultWindowRect_; }
  QRect menuWindowRect() const { return menuWindowRect_; }

 Q_SIGNALS:
  // The Exit choice: the program is to end (connected to the application's quit, queued).
  void exitRequested();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void DisplayScaleMeasure();
  void ChoiceBoxesLayout();
  void SavedRectangleRestore();
  // The menu with the boxes at their places in a drawing of the given height.
  void MenuPaint(QPainter& painter, const std::array<brunvel::PixelRect, brunvel::kMainChoices>& boxes, int height);
  void ChoiceRun(char key);
  bool ScriptMessage(QEvent* event);
  void ScriptMenuStep();
  void ControlScreenRun(char key);
  void NotAvailable(const std::string& caption);
  // Says why a choice that needs a complete configuration does not start.
  void ConfigurationMissingSay(const std::string& caption);
  void ChoiceBandRepaint(int shownChoice);
  // The focus mark moved to another box.
  void ChoiceFocus(int focused);
  // The keys that walk the boxes and press the one with the focus; false for any other key.
  bool FocusKey(const QKeyEvent& event);
  // The box's letter in a key cap right of its caption.
  void KeyCapPaint(QPainter& painter, const brunvel::PixelRect& box, int choice);
  void Centre(bool horizontally, bool vertically);
  int Scaled(double value) const;
  // The display scale in percent, under which the window's rectangle is kept.
  int ScalePercent() const;
  // The drawing's size to the window's: 1 at the design's size or larger. A
  // window shorter than the design closes up the rows of boxes first.
  void ZoomFit();

  brunvel::AppProfile& profile_;
  float scale_ = 1.0f;
  std::array<brunvel::PixelRect, brunvel::kMainChoices> boxes_{};        // in the design's pixels
  std::array<brunvel::PixelRect, brunvel::kMainChoices> closedBoxes_{};  // the rows closed up
  std::array<brunvel::PixelRect, brunvel::kMainChoices> shownBoxes_{};   // zoomed, as shown
  QSize designSize_;
  QSize closedSize_;    // the drawing's size with the rows closed up
  bool closed_ = false;  // the window draws the rows closed up
  double zoom_ = 1.0;
  int pressedChoice_ = -1;  // the box the menu's own left press went down in, -1 for none
  int focusedChoice_ = 0;   // the box with the keyboard focus
  QFont creditsFont_;
  std::array<QPixmap, brunvel::kMainChoices> images_;
  QFont titleFont_;
  QFont captionFont_;
  QFont descriptionFont_;
  QLabel* credits_ = nullptr;
  QRect defaultWindowRect_;
  QRect menuWindowRect_;
  bool scriptMenuActive_ = false;  // ScriptMenuCommand is taking lines
  bool scriptMenuAgain_ = false;   // a workflow it ran has ended: take the next line
};
