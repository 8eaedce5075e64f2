// The limits dialog of one fitted quantity: the range it may move in during a
// fit, and whether, and at which confidence level, F-statistics limits are
// computed for it. The caller fills the texts and anchors, runs it modally
// and parses the texts back after OK; the dialog only shows, enables and places.
#pragma once

#include <QDialog>
#include <QPoint>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace brunvel {

class CLimitsDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kCaption = 3025,
    kMinimumEdit = 3023,
    kMaximumEdit = 3024,
    kFStatisticsCheck = 3223,
    kConfidenceCaption = 3228,
    kConfidenceEdit = 3227,
    kOkButton = 1,
    kCancelButton = 2,
  };

  explicit CLimitsDlg(QWidget* parent = nullptr);

  // Filled by the caller before the dialog runs; the texts and the flag hold
  // what the user left in the controls after OK.
  std::string minimumText;
  std::string maximumText;
  bool fStatistics = false;
  std::string confidenceText;
  std::string captionText;
  // Screen pixels: the field's centre just below it, and just below its top.
  QPoint firstAnchor;
  QPoint secondAnchor;
  // Shown in the confidence edit while the confidence text is empty.
  double defaultConfidenceLevel = 0.0;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Members → controls, or controls → members.
  void Exchange(bool saving);
  // The F-statistics check: enables the level and shows it or the default.
  void OnFStatistics();
  void Place();

  QLineEdit* minimumEdit_ = nullptr;
  QLineEdit* maximumEdit_ = nullptr;
  QCheckBox* fStatisticsCheck_ = nullptr;
  QLineEdit* confidenceEdit_ = nullptr;
  QLabel* confidenceCaption_ = nullptr;
  QLabel* caption_ = nullptr;
  bool initialised_ = false;
};

// Runs the dialog for one quantity whose box is field: filled from lo, hi and
// confidence (defaultLevel shown while it has none), placed below the box or
// over it; after OK the texts are parsed back into the three values. A new
// confidence level alone is no change of the limits.
enum class LimitsDialogResult { kCancelled, kUnchanged, kChanged };
LimitsDialogResult ParamLimitsDialogRun(QWidget* parent, const QWidget& field, const std::string& caption, double& lo, double& hi,
                          double& confidence, double defaultLevel);

}  // namespace brunvel
