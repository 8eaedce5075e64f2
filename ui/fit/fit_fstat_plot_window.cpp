// The F-statistics plot window.
#include "ui/fit/fit_fstat_plot_window.h"

#include <QFont>
#include <QLabel>
#include <QResizeEvent>

#include <cmath>

#include "config/preference_set.h"
#include "ui/controls/plot/plot_window.h"

namespace brunvel {

namespace {

// The window's design, in client pixels.
constexpr QRect kClient(0, 0, 480, 380);
constexpr QRect kPlot(40, 10, 430, 320);
constexpr QRect kYCaption(0, 160, 30, 20);
constexpr QRect kXCaption(90, 340, 350, 30);
constexpr QSize kSmallest(320, 240);

constexpr COLORREF kPlotBackground = 0x00F0FFFF;  // 255, 255, 240
constexpr COLORREF kBlack = 0;

QFont BoldTahoma(int points) {
  QFont font("Tahoma", points);
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  return font;
}

}  // namespace

CFitFStatPlotWindow::CFitFStatPlotWindow(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName("248");
  setWindowTitle("F-statistics plot");
  setAttribute(Qt::WA_ShowWithoutActivating);  // the core shows it while the user may be typing elsewhere
  setFont(BoldTahoma(10));
  sizingFrame_ = new QWidget(this);
  sizingFrame_->setObjectName(QString::number(kSizingFrameBox));
  sizingFrame_->setToolTip("This rectangle is the minimum size for the dialog; it isn't visible");
  sizingFrame_->setGeometry(QRect(QPoint(0, 0), kSmallest));
  sizingFrame_->hide();
  plot_ = new CPlotWindow(this);
  plot_->setObjectName(QString::number(kPlotArea));
  plot_->setGeometry(kPlot);
  xCaption_ = new QLabel("Difference from best-fit parameter", this);
  xCaption_->setObjectName(QString::number(kXCaptionLabel));
  xCaption_->setAlignment(Qt::AlignCenter);
  xCaption_->setGeometry(kXCaption);
  yCaption_ = new QLabel("F", this);
  yCaption_->setObjectName(QString::number(kYCaptionLabel));
  yCaption_->setAlignment(Qt::AlignCenter);
  yCaption_->setGeometry(kYCaption);
  setMinimumSize(kSmallest);
  resize(kClient.size());

  clientRect_ = kClient;
  plotRect_ = kPlot;
  yCaptionRect_ = kYCaption;
  initialWidth_ = kClient.width();
  PlotAttach();
  // The offsets are read off the bottom edge, beside the x-axis caption below
  // the plot; on the top edge they ran into the top F label and the points.
  plot_->upperLabels = false;
  plot_->lowerLabels = true;
  const double scale = thePreferences.displayScale > 0.0f ? thePreferences.displayScale : 1.0;
  plot_->tickLength = static_cast<int>(std::lround(plot_->tickLength * scale));
  plot_->labelTickLength = static_cast<int>(std::lround(plot_->labelTickLength * scale));
  plot_->InvalidateCtrl();
}

void CFitFStatPlotWindow::PlotAttach() {
  plot_->Attach(this, kPlotIdentifier, kPlotClick, kPlotDragEnd, 0);
  plot_->ColoursSet(kPlotBackground, kBlack, kBlack, kBlack);
}

FStatPlotTarget CFitFStatPlotWindow::Target() { return {plot_, xCaption_, initialWidth_}; }

void CFitFStatPlotWindow::reject() {
  hide();
  Q_EMIT closedByUser();
}

// The plot keeps its left and top edges and its distances to the right and
// bottom; the "F" caption stays centred beside it; the x-axis caption stays.
void CFitFStatPlotWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (clientRect_.isEmpty() || resizing_) return;
  resizing_ = true;
  const QSize size = event->size();
  const QRect plot(plotRect_.left(), plotRect_.top(), plotRect_.width() + size.width() - clientRect_.width(),
                   plotRect_.height() + size.height() - clientRect_.height());
  plot_->setGeometry(plot);
  const int top = (plot.top() + plot.top() + plot.height()) / 2 - yCaptionRect_.height() / 2;
  yCaption_->setGeometry(0, top, yCaptionRect_.width(), yCaptionRect_.height());
  plot_->BuffersRelease();
  PlotAttach();
  plot_->InvalidateCtrl();
  resizing_ = false;
  Q_EMIT redrawWanted();
}

}  // namespace brunvel
