// The controls the control screen's pages share.
#include "ui/control/fit_params_pages.h"

#include <QAbstractSlider>
#include <QLineEdit>

#include "ui/controls/colour_button.h"

namespace brunvel {

// Makes the small controls that the control screen's pages have in common, and turns slider
// actions into scroll codes. A control gets its decimal identifier as object name, which is how
// the simulation page finds it again, and belongs to the parent passed in.
QLineEdit* FixedWidthEdit(QWidget* parent, int id, int width) {
  auto* edit = NamedControl<QLineEdit>(parent, id);
  edit->setFixedWidth(width);
  return edit;
}

CClrButton* LoadConcHeadingButton(QWidget* parent, int column) {
  // Columns count from 0, so column 2 is named 3405.
  auto* button = NamedControl<CClrButton>(parent, kLoadConcHeadingId + column);
  button->setText("Loading conc");
  button->setMinimumHeight(34);
  // The type square (bottom left) and the units square (bottom right).
  button->StripeSet(2, CClrButton::kStripeBand, 7, 7, 0x0000FF);
  button->StripeSet(3, CClrButton::kStripeBand, 7, 7, 0xFF0000);
  return button;
}

int SliderScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return 0;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return 2;
    case QAbstractSlider::SliderPageStepAdd: return 3;
    case QAbstractSlider::SliderMove: return 5;
    case QAbstractSlider::SliderToMinimum: return 6;
    case QAbstractSlider::SliderToMaximum: return 7;
    // Covers SliderNoAction and unknown values; code 4 is not used.
    default: return -1;
  }
}

}  // namespace brunvel
