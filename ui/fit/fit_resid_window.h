// The "Residuals" window beside the fit screen: one run's residuals as an
// image, a pixel row (or band) per scan and a column per radial position,
// in grey, the built-in colour map or the user's colour file; and the small
// dialog that sets the fixed residual range all runs can be scaled to.
#pragma once

#include <QDialog>

#include <memory>

#include "core/data/values/residuals_snapshot.h"
#include "util/residual_image.h"

class CPlotWindow;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QSpinBox;

class CFitResidualLimits : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int { kNote = 3621, kMinimumEdit = 3619, kMaximumEdit = 3620 };

  // The limits shown when it opens and read back on OK (NO_VALUE for an empty text).
  CFitResidualLimits(QWidget* parent, float minimum, float maximum);
  float minimum() const { return minimum_; }
  float maximum() const { return maximum_; }
  void accept() override;

 private:
  float minimum_;
  float maximum_;
  QLineEdit* minimumEdit_ = nullptr;
  QLineEdit* maximumEdit_ = nullptr;
};

class CFitResidWindow : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by their template identifiers.
  enum ControlId : int {
    kRunSpin = 3594,
    kStepSpin = 3596,
    kGreyRadio = 3598,
    kColourRadio = 3602,
    kCustomRadio = 3603,
    kFillCheck = 3607,
    kAbsoluteCheck = 3618,
    kPlotArea = 3593,
    kVerticalScrollBar = 3599,
    kHorizontalScrollBar = 3600,
  };

  explicit CFitResidWindow(QWidget* parent = nullptr);

  // Takes a snapshot of the fit's residuals: the plot's x range from its
  // radii and the scroll bars' ranges from its extent; marks the window loaded.
  void PlotDataSet(std::shared_ptr<const brunvel::ResidualsSnapshot> snapshot);
  // Draws the image; a minimum below the maximum is the scale, otherwise
  // each replot scales to the run's own range.
  void Replot(double minimum, double maximum);
  // The replot of a changed setting: the absolute limits when "Abs" is on.
  // Nothing until the window is loaded.
  void ReplotRequest();
  // Forgets the snapshot (the core's arrays are being resized).
  void Unload();
  bool loaded() const { return loaded_; }

  // The custom colour file in the user data directory, when it exists.
  static std::string CustomColourPath();

  CPlotWindow* plot() const { return plot_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AbsoluteClicked();
  void PlotAttach();
  void ScrollRangesSet();

  CPlotWindow* plot_ = nullptr;
  QSpinBox* run_ = nullptr;
  QSpinBox* step_ = nullptr;
  QRadioButton* grey_ = nullptr;
  QRadioButton* colour_ = nullptr;
  QRadioButton* custom_ = nullptr;
  QCheckBox* fill_ = nullptr;
  QCheckBox* absolute_ = nullptr;
  QScrollBar* vertical_ = nullptr;
  QScrollBar* horizontal_ = nullptr;
  std::shared_ptr<const brunvel::ResidualsSnapshot> snapshot_;
  brunvel::ResidualLayout layout_;
  bool loaded_ = false;
  bool absoluteOn_ = false;
  float absoluteMinimum_;
  float absoluteMaximum_;
  brunvel::ResidualColourMap colourMap_;
  brunvel::ResidualColourMap customMap_;
};

namespace brunvel {
// Gives the fit screen its residuals window (command "Resid" and the data
// hand-over at each paint with plots).
void InstallResidualsWindow();
}  // namespace brunvel
