// The controls the fitting control screen's pages share: controls named by
// their identifiers, fixed-width edits, the loading-concentration heading
// buttons and the scroll codes of scroll-bar actions. The pages themselves
// have files of their own (fit_analyze_page, fit_simulate_page,
// fit_kinetics_page).
#pragma once

#include <QWidget>

class CClrButton;
class QLineEdit;

namespace brunvel {

// Builds a page control with its identifier as object name.
template <class Widget, class... Args>
Widget* NamedControl(QWidget* parent, int id, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::number(id));
  return widget;
}

inline constexpr int kAnalysisRows = 10;
inline constexpr int kLoadConcColumns = 4;
inline constexpr int kLoadConcEditId = 2800;
inline constexpr int kLoadConcHeadingId = 3403;

// An edit of fixed width, and the heading button of loading-concentration column.
QLineEdit* FixedWidthEdit(QWidget* parent, int id, int width);
CClrButton* LoadConcHeadingButton(QWidget* parent, int column);
// The scroll code of a scroll bar's action (0 line back, 1 line on, 2 page
// back, 3 page on, 5 thumb, 6 first, 7 last); -1 for none.
int SliderScrollCode(int action);

}  // namespace brunvel
