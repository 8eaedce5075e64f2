// The "F-statistics plot" running-fit window: the F value of each refit
// against its difference from the best-fit parameter value, drawn by the fit
// screen into the window's plot; the plot follows the window's size and the
// window never shrinks below its hidden sizing frame.
#pragma once

#include <QDialog>
#include <QRect>

#include "ui/fit/fit_companions.h"

class CPlotWindow;
class QLabel;

namespace brunvel {

class CFitFStatPlotWindow final : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by their template identifiers.
  enum ControlId : int { kSizingFrameBox = 4414, kPlotArea = 1020, kXCaptionLabel = 4412, kYCaptionLabel = 4413 };

  static constexpr int kPlotIdentifier = 70;
  static constexpr unsigned kPlotClick = 33028;
  static constexpr unsigned kPlotDragEnd = 33027;

  explicit CFitFStatPlotWindow(QWidget* owner);

  // What the fit screen's F-statistics drawing needs: the plot, the x-axis
  // caption whose font grows with the window, and the window's first width.
  FStatPlotTarget Target();

  // Close box or Escape: hidden, and the list window's button says "Show plot" again.
  void reject() override;

  CPlotWindow* plot() const { return plot_; }
  QLabel* xCaption() const { return xCaption_; }
  QLabel* yCaption() const { return yCaption_; }
  QWidget* sizingFrame() const { return sizingFrame_; }
  int initialWidth() const { return initialWidth_; }

 Q_SIGNALS:
  void closedByUser();
  // The plot was rebuilt at a new size; its drawing must be done again.
  void redrawWanted();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlotAttach();

  CPlotWindow* plot_ = nullptr;
  QLabel* xCaption_ = nullptr;
  QLabel* yCaption_ = nullptr;
  QWidget* sizingFrame_ = nullptr;
  // Recorded once, in client coordinates, for every later resize.
  QRect clientRect_;
  QRect plotRect_;
  QRect yCaptionRect_;
  int initialWidth_ = 0;
  bool resizing_ = false;
};

}  // namespace brunvel
