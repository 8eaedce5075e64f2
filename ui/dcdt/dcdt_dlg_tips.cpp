// The tips of the dc/dt screen's plots (the cursor's read-out, and on the WDA
// plot the scan whose point lies under the cursor) and of its other controls,
// and the screen image with the balloon that confirms it.
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "config/preference_set.h"
#include "config/run_dates.h"
#include "core/data/values/core_capacities.h"
#include "screens/dcdt/dcdt_control_tips.h"
#include "screens/dcdt/dcdt_plot_tips.h"
#include "screens/dcdt/screen_image_number.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/screen_capture.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {

namespace {
// Answers tip requests with text computed at that moment, so nothing has to be refreshed when a
// setting changes. The two setup methods register the controls and connect textNeeded; plot tips
// then go through PlotTipText, which reads the axis mapping and the hit grid left by the last
// drawing, while control tips are built from a state snapshot. OnScreenShot saves the window under
// the next image number and, only after a successful save, shows the balloon for these 15000 ms,
// which is 15 seconds.
constexpr int kBalloonMilliseconds = 15000;
}  // namespace

void CdcdtDlg::PlotTipsSetup() {
  for (CPlotWindow* plot : {leftPlot_, rightPlot_}) {
    CToolTipCtrlEx* tip = plot->ToolTipEnable(0, 800, 30000, 0, &font(), 1300);
    // The plot is captured by value, so each tip keeps answering for its own plot after the loop
    // has moved on. The cursor is read when the text is asked for.
    connect(tip, &CToolTipCtrlEx::textNeeded, this,
            [this, plot](QWidget*, QString* text) { *text = PlotTipText(plot, plot->mapFromGlobal(QCursor::pos())); });
  }
}

void CdcdtDlg::ControlTipsSetup() {
  auto* tips = new CToolTipCtrlEx(this);
  tips->setObjectName("controlTips");
  tips->SetDelayTime(800, 30000);
  tips->SetMaxTipWidth(1300);
  tips->SetTipFont(font());
  static const int kTools[] = {kAdvancedButton,
                               kZoomLeftButton,
                               kZoomRightButton,
                               kAveragesButton,
                               kLastScanSpanEdit,
                               kFirstScanSpanEdit,
                               kMaxMolarMassEdit,
                               kSmoothingPointsEdit,
                               kSmoothingPercentEdit,
                               kZeroAdjustButton,
                               kDcdtRadio,
                               kWideDistributionRadio,
                               kLinearAxisRadio,
                               kLogAxisRadio,
                               kMaxSStarEdit,
                               kSStarStepEdit,
                               kWeightAverageList,
                               kAverageToEdit,
                               kAverageFromEdit,
                               kZeroEdit,
                               kCellDataCombo,
                               kExperimentEdit,
                               kScreenShotButton,
                               kLibraryCompareButton,
                               1,
                               2,
                               kInterpolateCheck,
                               kReportFileButton,
                               kPackageButton,
                               kBrowseButton,
                               kLastControlFileButton,
                               kRecentControlFileButton,
                               kFlotationCheck,
                               kLeftPlotShowButton,
                               kRightPlotShowButton,
                               kRadialPointSpin,
                               kErrorBarsButton};
  std::vector<int> ids(std::begin(kTools), std::end(kTools));
  // Speed labels have consecutive identifiers from kSpeedLabelFirst, one per possible speed group.
  // Identifiers without a matching child widget are skipped below, so the list may name controls
  // that do not exist.
  for (int i = 0; i < kDcdtMaxSpeedGroups; ++i) ids.push_back(kSpeedLabelFirst + i);
  for (const int id : ids)
    if (auto* control = findChild<QWidget*>(QString::number(id)))
      tips->WindowToolAdd(control, CToolTipCtrlEx::TextCallback(), false);
  connect(tips, &CToolTipCtrlEx::textNeeded, this, [this](QWidget* tool, QString* text) {
    DcdtTipState state;
    state.doWide = screen_.Wide();
    // NO_VALUE as the first bound of the averaging range stands for no averages being shown.
    state.averagesShown = screen_.AvgRange()[0] != NO_VALUE;
    state.fileChosen = !cellDataPath_.empty();
    state.fileListEmpty = cellCombo_->count() == 0;
    state.treeDisabled = thePreferences.exptTreeDisable;
    if (state.fileChosen) {
      struct stat info {};
      // A file that can no longer be examined gives time 0 instead of stopping the tip.
      const int64_t modified = ::stat(cellDataPath_.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : 0;
      std::string time = FileModifiedTimeText("", modified);
      // Strips leading blanks. If the text is all blanks, find_first_not_of returns npos and the
      // erase empties the string.
      time.erase(0, time.find_first_not_of(' '));
      // RunTitle is asked for only when a run is loaded; a chosen file without a run shows just
      // its time.
      const std::string description = screen_.Run() != nullptr ? RunTitle() : std::string();
      state.fileDescription = time + "\n\n" + description;
    }
    *text = QString::fromStdString(DcdtControlTip(tool->objectName().toInt(), state)).left(2000);
  });
}

QString CdcdtDlg::PlotTipText(const CPlotWindow* plot, QPoint position) const {
  // A zero scale means there is no usable axis mapping, and the divisions below would fail on it.
  if (!dataLoaded_ || plot->xScale == 0 || plot->yScale == 0) return {};
  const int px = plot->ScreenToPixelX(position.x()), py = plot->ScreenToPixelY(position.y());
  // Inverts the drawing's mapping, pixel = value * scale + offset. With a scale of 50 and an
  // offset of 100, pixel 350 gives (350 - 100) / 50 = 5.
  const double x = (px - plot->xOffset) / plot->xScale, y = (py - plot->yOffset) / plot->yScale;
  if (plot == leftPlot_) return QString::fromStdString(LeftPlotTipText(x, y));
  // The label is looked up by pixel, not by axis value, because the WDA drawing marks its points
  // in the hit grid at their rounded pixel positions.
  return QString::fromStdString(RightPlotTipText(screen_.Wide() || logPlot_, screen_.LogBase10(),
                                                 screen_.Flotation(), x, y, curveHitGrid_.LabelAt(px, py)));
}

void CdcdtDlg::OnScreenShot() {
  if (!dataLoaded_) return;
  const std::string folder = cellDataFile_.directory;
  const std::string prefix = cellDataFile_.ScanFileName(0) + (screen_.Wide() ? "_WDA_" : "_dcdt_");
  static const char* const kExtensions[] = {".bmp", ".jpg", ".PNG"};
  const int32_t format = thePreferences.imageFormat;
  // The format indexes the table only within 0 to 2; any other value leaves the extension empty.
  const std::string extension = format >= 0 && format <= 2 ? kExtensions[format] : "";
  // A folder that cannot be listed holds no image.
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads report a failure instead of throwing, and a failure part way ends the
  // loop with the names gathered so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  std::string path = folder + "/" + prefix + std::to_string(NextScreenImageNumber(names, prefix, extension));
  // If the image is not saved, the method leaves without touching lastImagePath_ or the balloon.
  if (ScreenImageSave(format, this, path) != kScreenImageSaved) return;
  lastImagePath_ = path;
  // Must come before the balloon is used, because the first call creates the label.
  BalloonPlace();
  // The label is set to rich text, so a path containing & or < has to be escaped to appear
  // literally.
  balloon_->setText("<b>Screen shot stored</b><br>" + QString::fromStdString(path).toHtmlEscaped());
  balloon_->adjustSize();
  balloon_->show();
  // With the balloon as context object, the timer's call is dropped if the label is destroyed
  // first.
  QTimer::singleShot(kBalloonMilliseconds, balloon_, &QWidget::hide);
}

// Creates the balloon on first use, owned by the dialog, and moves it on every call because the
// window may have moved since. The label is a top-level window, so the button's corner is
// converted to screen coordinates.
void CdcdtDlg::BalloonPlace() {
  if (balloon_ == nullptr) {
    balloon_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    balloon_->setObjectName("balloon");
    balloon_->setTextFormat(Qt::RichText);
    balloon_->setStyleSheet("QLabel { background: #FFFFE1; border: 1px solid black; padding: 6px; }");
    balloon_->hide();
  }
  balloon_->move(screenShotButton_->mapToGlobal(QPoint(0, 0)));
}

}  // namespace brunvel
