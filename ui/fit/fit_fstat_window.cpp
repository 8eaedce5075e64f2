// The F-statistics list window.
#include "ui/fit/fit_fstat_window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

#include "ui/fit/fcalculator_dlg.h"
#include "ui/fit/fit_fstat_plot_window.h"
#include "ui/fit/list_column_widths.h"
#include "ui/framework/window_fit.h"

namespace brunvel {

namespace {

struct FStatColumn {
  const char* caption;
  int width;  // 0: as wide as the longest value text
};
constexpr std::array<FStatColumn, 7> kColumns{
    {{"Variable", 60}, {"Dir", 25}, {"Max", 35}, {"Iter", 35}, {"Value", 0}, {"F", 0}, {"Result", 120}}};

}  // namespace

CFitFStatWindow::CFitFStatWindow(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName("223");
  setWindowTitle("F-statistics");
  list_ = new QTreeWidget(this);
  list_->setObjectName(QString::number(kValueList));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(static_cast<int>(kColumns.size()));
  QStringList captions;
  for (const FStatColumn& column : kColumns) captions << column.caption;
  list_->setHeaderLabels(captions);
  list_->header()->setMinimumSectionSize(0);
  list_->header()->setStretchLastSection(false);
  const int valueWidth = QFontMetrics(list_->font()).horizontalAdvance("-1.234567890123456E+99");
  for (size_t c = 0; c < kColumns.size(); ++c) {
    widths_[c] = kColumns[c].width > 0 ? kColumns[c].width : valueWidth;
    list_->setColumnWidth(static_cast<int>(c), widths_[c]);
  }

  showPlot_ = new QPushButton(kShowPlot, this);
  showPlot_->setObjectName(QString::number(kShowPlotButton));
  auto* calculator = new QPushButton("F calculator", this);
  calculator->setObjectName(QString::number(kCalculatorButton));
  auto* unused = new QLineEdit(this);  // kept from the window's layout; it has no role
  unused->setObjectName(QString::number(kUnusedEdit));
  unused->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(showPlot_);
  buttons->addWidget(calculator);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(380 + 2 * valueWidth, 240);

  connect(showPlot_, &QPushButton::clicked, this, [this] { OnShowPlot(); });
  connect(calculator, &QPushButton::clicked, this, [this] { OnFCalculator(); });
}

void CFitFStatWindow::PlotWindowSet(CFitFStatPlotWindow* plot) {
  plot_ = plot;
  if (plot == nullptr) return;
  plot->installEventFilter(this);
  connect(plot, &CFitFStatPlotWindow::closedByUser, this, [this] {
    plotShownByButton_ = false;
    ShowPlotCaptionSet();
  });
}

void CFitFStatWindow::ShowPlotCaptionSet() { showPlot_->setText(plotShownByButton_ ? kHidePlot : kShowPlot); }

void CFitFStatWindow::RowsSet(const std::vector<std::vector<std::string>>& rows) {
  list_->clear();
  for (const std::vector<std::string>& cells : rows) {
    auto* item = new QTreeWidgetItem(list_);
    for (size_t c = 0; c < cells.size(); ++c) item->setText(static_cast<int>(c), QString::fromStdString(cells[c]));
  }
  // The core's values carry more digits, and its results more words, than
  // the design's widths hold.
  ColumnWidthsFitTexts(*list_, widths_);
}

void CFitFStatWindow::OnShowPlot() {
  plotShownByButton_ = !plotShownByButton_;
  ShowPlotCaptionSet();
  if (plot_) plot_->setVisible(plotShownByButton_);
}

void CFitFStatWindow::PlotKeepClear() {
  if (plot_ && plot_->isVisible() && isVisible() && plot_->frameGeometry().intersects(frameGeometry()))
    WindowPlaceOffOwner(*plot_, *this);
}

void CFitFStatWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlotKeepClear();
}

// The plot shown by the button or at the fit's asking. The event's type is
// asked first: the plot's events while it is destroyed (no longer a plot
// window) are no Show, and are not compared with it.
bool CFitFStatWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched == plot_) PlotKeepClear();
  return QDialog::eventFilter(watched, event);
}

void CFitFStatWindow::OnFCalculator() { FCalculatorRun(this); }

}  // namespace brunvel
