// The limits dialog: its controls, the F-statistics switch and its placement
// beside the field it was opened for.
#include "ui/control/limits_dlg.h"

#include "screens/control/analysis_field_marking.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "screens/control/limits_placement.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Edits a lower and an upper limit and a confidence level as text in a modal dialog.
// ParamLimitsDialogRun turns the numbers into texts, puts them and two screen anchors into the
// dialog's public members and runs it; the first show event copies the members to the controls and
// places the window. On OK, accept() copies the controls back and LimitsDialogApply gets the
// texts. Members and controls are separate copies that meet in Exchange, so call Exchange(true)
// before reading a member the user may have edited. RectOf adds 1 because QRect's right and bottom
// are inclusive: left 10 and width 5 give right() 14 and an edge of 15.
WindowRect RectOf(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

template <class Widget, class... Args>
Widget* Named(QWidget* parent, int id, Args&&... args) {
  // The parent goes last, after the forwarded arguments, as in QLabel(text, parent); with no
  // arguments this is just Widget(parent).
  auto* widget = new Widget(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::number(id));
  return widget;
}

}  // namespace

CLimitsDlg::CLimitsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("165");
  setWindowTitle("Limits");
  QFont dialogFont("MS Sans Serif");
  dialogFont.setPointSize(8);
  setFont(dialogFont);
  // The dialog and its static texts on a light brown; edits keep their own colours.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(192, 165, 134));
  setPalette(palette);
  setAutoFillBackground(true);

  auto* grid = new QGridLayout(this);
  caption_ = Named<QLabel>(this, kCaption, "Limits of XXX during fitting");
  grid->addWidget(caption_, 0, 0, 1, 2);
  grid->addWidget(new QLabel("Minimum", this), 1, 0);
  minimumEdit_ = Named<QLineEdit>(this, kMinimumEdit);
  grid->addWidget(minimumEdit_, 1, 1);
  grid->addWidget(new QLabel("Maximum", this), 2, 0);
  maximumEdit_ = Named<QLineEdit>(this, kMaximumEdit);
  grid->addWidget(maximumEdit_, 2, 1);
  fStatisticsCheck_ = Named<QCheckBox>(this, kFStatisticsCheck, "F-statistics");
  grid->addWidget(fStatisticsCheck_, 3, 0, 1, 2);
  confidenceCaption_ = Named<QLabel>(this, kConfidenceCaption, "Confidence level");
  grid->addWidget(confidenceCaption_, 4, 0);
  confidenceEdit_ = Named<QLineEdit>(this, kConfidenceEdit);
  grid->addWidget(confidenceEdit_, 4, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(kOkButton));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(kCancelButton));
  grid->addWidget(buttons, 5, 0, 1, 2);
  // accept() is virtual, so naming QDialog::accept here still runs the override below, which saves
  // the controls first.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // clicked comes from the user and not from setChecked, so filling the controls does not run the
  // handler; showEvent has to call it itself.
  connect(fStatisticsCheck_, &QCheckBox::clicked, this, [this] { OnFStatistics(); });
}

void CLimitsDlg::Exchange(bool saving) {
  if (saving) {
    minimumText = minimumEdit_->text().toStdString();
    maximumText = maximumEdit_->text().toStdString();
    fStatistics = fStatisticsCheck_->isChecked();
    confidenceText = confidenceEdit_->text().toStdString();
    return;
  }
  minimumEdit_->setText(QString::fromStdString(minimumText));
  maximumEdit_->setText(QString::fromStdString(maximumText));
  fStatisticsCheck_->setChecked(fStatistics);
  confidenceEdit_->setText(QString::fromStdString(confidenceText));
}

void CLimitsDlg::OnFStatistics() {
  // Reads the controls first, so that the flag is the new state of the check and a level already
  // typed is put back instead of lost.
  Exchange(true);
  confidenceEdit_->setEnabled(fStatistics);
  confidenceCaption_->setEnabled(fStatistics);
  // A default shown here goes into the edit alone; the next Exchange(true), at another click or at
  // OK, takes it into confidenceText.
  confidenceEdit_->setText(QString::fromStdString(confidenceText.empty() ? DoubleTextCompact6(defaultConfidenceLevel)
                                                                         : confidenceText));
}

void CLimitsDlg::showEvent(QShowEvent* event) {
  // Runs for the first show by the program only. A later show, or one from the window system such
  // as a restore, would otherwise overwrite the user's entries with the members.
  if (!initialised_ && !event->spontaneous()) {
    initialised_ = true;
    Exchange(false);
    caption_->setText(QString::fromStdString(captionText));
    // Must come after Exchange(false): it starts by reading the controls back, and empty controls
    // would wipe the caller's texts.
    OnFStatistics();
    // The size has to be final before Place, which works from the frame's geometry.
    adjustSize();
    Place();
  }
  QDialog::showEvent(event);
}

void CLimitsDlg::Place() {
  // The top-level window is taken because its frame is in screen coordinates, while a child
  // widget's is relative to its parent. Without a parent an empty rectangle is passed.
  QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  const WindowRect parentRect = owner != nullptr ? RectOf(owner->frameGeometry()) : WindowRect{};
  const ScreenPoint corner = LimitsDialogPlace(RectOf(frameGeometry()), parentRect, {firstAnchor.x(), firstAnchor.y()},
                                               {secondAnchor.x(), secondAnchor.y()});
  move(corner.x, corner.y);
}

void CLimitsDlg::accept() {
  Exchange(true);
  QDialog::accept();
}

LimitsDialogResult ParamLimitsDialogRun(QWidget* parent, const QWidget& field, const std::string& caption, double& lo, double& hi,
                          double& confidence, double defaultLevel) {
  const LimitsDialogFill fill = LimitsDialogFillFor(caption, lo, hi, confidence, defaultLevel);
  CLimitsDlg dialog(parent);
  dialog.captionText = fill.caption;
  dialog.minimumText = fill.low;
  dialog.maximumText = fill.high;
  dialog.fStatistics = fill.fStatistics;
  dialog.confidenceText = fill.levelText;
  dialog.defaultConfidenceLevel = fill.level;
  const QRect box = field.rect();
  // For a field 20 pixels high, bottom() is 19, so the anchors lie at y 22 and y 3 of the field
  // before they are mapped to the screen.
  dialog.firstAnchor = field.mapToGlobal(QPoint(box.center().x(), box.bottom() + 3));
  dialog.secondAnchor = field.mapToGlobal(QPoint(box.center().x(), box.top() + 3));
  // Cancel leaves before the texts are applied, so lo, hi and confidence keep their values.
  if (dialog.exec() != QDialog::Accepted) return LimitsDialogResult::kCancelled;
  return LimitsDialogApply(dialog.minimumText, dialog.maximumText, dialog.fStatistics, dialog.confidenceText, lo, hi,
                           confidence)
             ? LimitsDialogResult::kChanged
             : LimitsDialogResult::kUnchanged;
}

}  // namespace brunvel
