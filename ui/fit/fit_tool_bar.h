// The fit screen's toolbar: six commands that show and hide the running-fit
// windows, with a larger set of pictures (and one inert button) on displays
// scaled above 1.0.
#pragma once

#include <QToolBar>

class QAction;

namespace brunvel {

class CFitToolBar final : public QToolBar {
  Q_OBJECT

 public:
  static constexpr int kInputData = 32787, kClaverie = 32788, kFStatistics = 32789, kResiduals = 32790,
                       kPlotAppearance = 32794, kWavelength = 32807, kInert = 128;

  // The set follows the display scale factor: above 1.0 the large pictures.
  CFitToolBar(QWidget* parent, double displayScale);

  bool large() const { return large_; }
  // The action of a command (its object name is the command's number); null
  // for a command the bar does not have.
  QAction* Command(int id) const;

 private:
  bool large_ = false;
};

}  // namespace brunvel
