// The "Plot appearance" running-fit window: ticks or grid lines per axis, the
// observed and residual point sizes, the pane labels and their corners, the
// optional list of the points that set each plot's scaling, and for the
// kinetic calculator the time range and point count of its time course.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "core/data/values/fit_screen_style_record.h"
#include "screens/control/kinetic_range.h"
#include "screens/control/plot_appearance.h"

class CListCtrlKeyboard;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace brunvel {

// What the window changes in the main window and asks of it.
struct PlotAppearanceHost {
  FitScreenStyleRecord* style = nullptr;  // the plot settings the window edits
  std::function<bool()> kinetic;          // a kinetic-calculator run is shown
  std::function<void()> redraw;           // after every change of a setting
  // The top right corner of the main window's plot area on the screen.
  std::function<QPoint()> plotAreaTopRight;
  // The reaction calculator's current time course: points, start and end in percent.
  std::function<KineticRangeRequest()> reactionRange;
  // "Go": the main window recomputes the time course over the range.
  std::function<void(const KineticRangeRequest&)> rangePost;
};

class CFitGridWindow final : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by their template identifiers; grid choice i of an axis is its first + i.
  enum ControlId : int {
    kSizingFrameBox = 3691,
    kXGridGroup = 6676,
    kYGridGroup = 6677,
    kXGridFirst = 3680,
    kYGridFirst = 3683,
    kObservedCaption = 6663,
    kResidualCaption = 6662,
    kObservedStepSpin = 5619,
    kResidualStepSpin = 3609,
    kCellNumberCheck = 6049,
    kFitStatCheck = 6048,
    kCellTopLeftRadio = 6050,
    kCellTopRightRadio = 6051,
    kCellBottomLeftRadio = 4829,
    kCellBottomRightRadio = 4830,
    kStatTopLeftRadio = 4831,
    kStatTopRightRadio = 4832,
    kStatBottomLeftRadio = 4833,
    kStatBottomRightRadio = 4834,
    kDetailsCheck = 3692,
    kFromLabel = 6659,
    kStartTimeEdit = 5524,
    kToLabel = 6660,
    kEndTimeEdit = 5525,
    kSecondsLabel = 6661,
    kGoButton = 4415,
    kPointsCaption = 6664,
    kPointsEdit = 5523,
    kGridList = 3689,
    kHelpNote = 3309,
  };

  static constexpr const char* kHelpText =
      " For each run now visible, the points that determined\n the scaling of the plot are shown. Columns indicate\n"
      " whether calculated, observed or residual contained\n the y minimum or maximum, lower of the scan pair,\n"
      " and order of the extreme point within that scan.\n\n Uncheck \"Show scaling details\" to hide this data.";

  CFitGridWindow(QWidget* owner, PlotAppearanceHost host);

  // The captions of the two axis groups (radius and signal, or time and conc).
  void ScalingTextsSet(const QString& xCaption, const QString& yCaption);
  // Every control from the main window's settings; for the kinetic calculator
  // also the range controls, the calculator's current range, and the window shown.
  void ControlsFromSettings();
  // The kinetic run time T in seconds, which an end typed in seconds is divided by.
  void RunTimeSet(double seconds) { runTime_ = seconds; }
  // The point count of the calculator's first course, for a window that
  // opened before there was one (its count then showed 0).
  void CoursePointsShow(int points);
  // The scaling list: one row per plot shown, or per species of the time course.
  void RunListFill(int firstShownRun, const std::vector<PlotScalingRecord>& plots);
  void TimeCourseListFill(int points, int species, const double* times, const double* values);

  // The range typed, checked; a refusal is shown in an error box and nothing is sent.
  void OnKineticRangeGo();
  // Shows or hides the scaling details: the window grows to its full size or
  // shrinks to the sizing frame.
  void OnShowScalingDetails();

  bool detailsShown() const { return detailsShown_; }
  const KineticRangeRequest& lastRange() const { return lastRange_; }
  CListCtrlKeyboard* scalingList() const { return list_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ScalingColumnsSet(bool kinetic);
  void GridTypeChanged(bool xAxis);
  void PointSizeStepped(bool observed, int delta);
  void CornerClicked(bool fitStatistics, int button);
  void CornersShow();
  void Changed();

  PlotAppearanceHost host_;
  double runTime_ = 0.0;
  KineticRangeRequest lastRange_;
  CListCtrlKeyboard* list_ = nullptr;
  QWidget* sizingFrame_ = nullptr;
  QLabel* help_ = nullptr;
  QSpinBox* observedSpin_ = nullptr;
  QSpinBox* residualSpin_ = nullptr;
  std::array<QRadioButton*, 3> xRadios_{};
  std::array<QRadioButton*, 3> yRadios_{};
  QCheckBox* cellNumber_ = nullptr;
  QCheckBox* fitStat_ = nullptr;
  QCheckBox* details_ = nullptr;
  std::array<QRadioButton*, 4> cellCorners_{};
  std::array<QRadioButton*, 4> fitStatCorners_{};
  std::vector<QWidget*> kineticControls_;
  QLineEdit* startEdit_ = nullptr;
  QLineEdit* endEdit_ = nullptr;
  QLineEdit* pointsEdit_ = nullptr;
  QLabel* observedCaption_ = nullptr;
  QLabel* residualCaption_ = nullptr;
  QGroupBox* xGroup_ = nullptr;
  QGroupBox* yGroup_ = nullptr;
  QString xCaption_ = "For radius (x-axis), show";
  QString yCaption_ = "For signal (y-axis), show";
  // Recorded when the window is built.
  QSize fullSize_;
  QSize frameSize_;
  bool detailsShown_ = false;
};

}  // namespace brunvel
