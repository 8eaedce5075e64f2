// The plot comparison dialog: library lists read, reports drawn and opened.
#include "ui/dcdt/compare_plots_dlg.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "files/report_library.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/my_static.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/dcdt/compare_plots_file_picker.h"
#include "ui/dcdt/dcdt_library_maintenance_dlg.h"
#include "ui/framework/private_message.h"
#include "ui/framework/text_conversions.h"
#include "util/tracked_files.h"

namespace {

using brunvel::ComparePlotRecord;

// Overlays the curves of stored reports in one plot and lets the user switch between two kinds of
// report. ListPlots reads the library into records_ and fills the selector with one row per record
// in the same order, so a row number is also an index into records_. The selector reports changes
// as private messages, which event() turns into a redraw, an opened report or a filled path
// column. PlotsRedraw asks the selector for the checked rows, fixes a common range and then draws
// one curve after another. isWda_, plotKind_ and xAxisKind_ decide which columns are drawn.
constexpr double kLn10 = 2.302585092994046;
// The error number shown when no program could open a report.
constexpr int kNoAssociation = 31;

constexpr unsigned kShowXAxis = 32771, kXGrid = 32772, kXTicks = 32773, kShowYAxis = 32777, kYGrid = 32775,
                   kYTicks = 32776, kLibraryMaintenance = 32806, kExit = 32804;

const char* const kKindCaptions[8] = {"g",  "s* x g",  "Norm<s* x g>",  "<s* x g>*ln 10",
                                      "g^", "s* x g^", "Norm<s* x g^>", "<s* x g^>*ln 10"};

// The y-axis label of each WDA kind; the dc/dt plot shows gHat as kind 4 does.
const char* const kKindYLabels[8] = {"g(s*)", "s* x g", "Norm(s* x g)", "s* x g x ln 10",
                                     "ĝ",     "s* x ĝ", "Norm(s* x ĝ)", "s* x ĝ x ln 10"};
constexpr int kGHatKind = 4;

QAction* CommandAdd(QMenu* menu, const QString& text, unsigned command) {
  QAction* action = menu->addAction(text);
  action->setData(command);
  action->setObjectName(QString::number(command));
  return action;
}

}  // namespace

// The opener is a function-local static returned by reference, so assigning to the result replaces
// it for all dialogs from then on. The default turns a refused open into kNoAssociation, since Qt
// reports just true or false.
ComparePlotsDlg::ReportOpenerFn& ComparePlotsDlg::ReportOpener() {
  static ReportOpenerFn opener = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))) ? 0 : kNoAssociation;
  };
  return opener;
}

// A plotKind outside 0 to 7 falls back to 6, because it indexes the label tables and the radio
// group. The order of construction matters: ListPlots at the end uses the radios, labels, plot and
// selector, so all of them must exist by then.
ComparePlotsDlg::ComparePlotsDlg(bool isWda, int plotKind, QWidget* parent)
    : QDialog(parent), isWda_(isWda), plotKind_(plotKind >= 0 && plotKind < 8 ? plotKind : 6) {
  setObjectName("280");
  setWindowTitle("Compare plots from dc/dt or WDA");
  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu("File");
  connect(CommandAdd(file, "Library maintenance...", kLibraryMaintenance), &QAction::triggered, this,
          &ComparePlotsDlg::LibraryMaintenance);
  file->addSeparator();
  connect(CommandAdd(file, "Exit", kExit), &QAction::triggered, this, &QDialog::reject);
  viewMenu_ = menuBar->addMenu("View");
  for (const auto& [text, command] : {std::pair{"Show x-axis", kShowXAxis}, {"Show x grid", kXGrid},
                                      {"Show x ticks", kXTicks}, {"Show y-axis", kShowYAxis},
                                      {"Show y grid", kYGrid}, {"Show y ticks", kYTicks}}) {
    QAction* action = CommandAdd(viewMenu_, text, command);
    action->setCheckable(true);
    // The init capture copies the command, since a structured binding cannot be captured by name
    // in C++17.
    connect(action, &QAction::triggered, this, [this, c = command] { ViewCommand(c); });
  }

  dcdtRadio_ = new QRadioButton("dc/dt", this);
  dcdtRadio_->setObjectName(QString::number(kDcdtRadio));
  wdaRadio_ = new QRadioButton("WDA (wide distribution analysis)", this);
  wdaRadio_->setObjectName(QString::number(kWdaRadio));
  auto* showPicker = new QPushButton("Show plot selector", this);
  showPicker->setObjectName("3");
  auto* back = new QPushButton(QString("Back to %").replace(QString("%"), isWda ? "WDA" : "dc/dt"), this);
  back->setObjectName("2");
  auto* top = new QHBoxLayout;
  top->addWidget(dcdtRadio_);
  top->addWidget(wdaRadio_);
  top->addStretch();
  top->addWidget(showPicker);
  top->addWidget(back);

  kinds_ = new QButtonGroup(this);
  auto* kindRow = new QHBoxLayout;
  for (int k = 0; k < 8; ++k) {
    auto* radio = new QRadioButton(kKindCaptions[k], this);
    radio->setObjectName(QString::number(kPlotKindRadioFirst + k));
    kinds_->addButton(radio, k);
    kindRow->addWidget(radio);
  }
  kindRow->addStretch();
  kinds_->button(plotKind_)->setChecked(true);
  // Kinds 0 and 4 are drawn over s*, the others over ln s*. PlotKindChoose applies the same rule,
  // so the two must be changed together.
  xAxisKind_ = plotKind_ == 0 || plotKind_ == 4 ? 2 : 0;

  labelFont_ = QFont("Tahoma", 14, QFont::Bold);
  xLabel_ = new QLabel(this);
  xLabel_->setObjectName(QString::number(kXAxisLabel));
  xLabel_->setFont(labelFont_);
  xLabel_->setAlignment(Qt::AlignCenter);
  yLabel_ = new CMyStatic(this);
  yLabel_->setObjectName(QString::number(kYAxisLabel));
  // The label gets a pointer to the font, which is why the font is a member and not a local of the
  // constructor.
  yLabel_->textFont = &labelFont_;
  yLabel_->textUpward = true;
  yLabel_->backColour = brunvel::ColorRefOf(palette().window().color());
  yLabel_->setFixedWidth(QFontMetrics(labelFont_).height());
  plot_ = new CPlotWindow(this);
  plot_->setObjectName(QString::number(kPlot));
  plot_->setMinimumSize(400, 300);
  plot_->installEventFilter(this);
  auto* plotRow = new QHBoxLayout;
  plotRow->addWidget(yLabel_);
  plotRow->addWidget(plot_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addLayout(top);
  layout->addLayout(kindRow);
  layout->addLayout(plotRow, 1);
  layout->addWidget(xLabel_);
  resize(900, 650);

  // A click on the radio already in force does nothing, which spares a new read of the library and
  // keeps the current check marks.
  connect(dcdtRadio_, &QRadioButton::clicked, this, [this] {
    if (isWda_) ListPlots(false);
  });
  connect(wdaRadio_, &QRadioButton::clicked, this, [this] {
    if (!isWda_) ListPlots(true);
  });
  connect(kinds_, &QButtonGroup::idClicked, this, &ComparePlotsDlg::PlotKindChoose);
  connect(back, &QPushButton::clicked, this, &QDialog::reject);

  picker_ = new ComparePlotsFilePicker(isWda_, this);
  connect(showPicker, &QPushButton::clicked, picker_, &QWidget::show);
  legendFont_ = font();

  // Activating the layout gives the plot its laid-out size before it is attached for the first
  // time.
  layout->activate();
  PlotAttach();
  plot_->OriginLinesSet(viewMenu_, kShowXAxis, kShowYAxis, 1, 1);
  plot_->AxisStylesSet(viewMenu_, kXTicks, kYTicks, 1, 1, {kXGrid, kXTicks}, {kYGrid, kYTicks});
  ModeControlsSet(isWda_);
  ListPlots(isWda_);
  // Set last, so that resizes and view commands during construction do not trigger a redraw of a
  // half-built dialog.
  initialised_ = true;
}

// Runs its own part on the first showing alone; later showings leave the selector as the user left
// it. The zero timer fires once control is back in the event loop, and by then the dialog may be
// hidden again, hence the visibility test.
void ComparePlotsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (pickerShown_) return;
  pickerShown_ = true;
  // The selector opens once the comparison's own window is there: shown
  // before, it would have no window to stay in front of, and the comparison,
  // mapped after it, would cover it.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) return;
    picker_->move(pos() + QPoint(30, 132));
    picker_->show();
    picker_->raise();
    picker_->activateWindow();
  });
}

ComparePlotsDlg::~ComparePlotsDlg() = default;

void ComparePlotsDlg::PlotAttach() {
  plot_->BuffersRelease();
  plot_->Attach(this, 80, 33028, 33027, 0);
  plot_->ColoursSet(0xFFFFFF, 0x000000, 0xFF00FF, 0x0000FF);
  plot_->InvalidateCtrl();
}

// A resize attaches the plot anew and then redraws the curves, as the attachment is set up afresh.
// The event is passed on, so the plot still handles its own resize afterwards.
bool ComparePlotsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plot_ && event->type() == QEvent::Resize) {
    PlotAttach();
    if (initialised_) PlotsRedraw();
  }
  return QDialog::eventFilter(watched, event);
}

// Switching to dc/dt hides the kind radios but leaves plotKind_ and xAxisKind_ alone, so going
// back to WDA restores the former choice and labels.
void ComparePlotsDlg::ModeControlsSet(bool isWda) {
  dcdtRadio_->setChecked(!isWda);
  wdaRadio_->setChecked(isWda);
  for (QAbstractButton* radio : kinds_->buttons()) radio->setVisible(isWda);
  if (isWda) {
    xLabel_->setText(xAxisKind_ == 2 ? "s*" : "ln s*");
    YLabelSet();
  } else {
    xLabel_->setText("s*");
    yLabel_->TextSet(QString::fromUtf8(kKindYLabels[kGHatKind]));
  }
}

void ComparePlotsDlg::YLabelSet() { yLabel_->TextSet(QString::fromUtf8(kKindYLabels[plotKind_])); }

QString ComparePlotsDlg::xLabel() const { return xLabel_->text(); }
QString ComparePlotsDlg::yLabel() const { return yLabel_->text; }

// The records stay as read; PlotsRedraw picks the matching range and columns for the new kind, so
// both members must be set before it is called.
void ComparePlotsDlg::PlotKindChoose(int kind) {
  plotKind_ = kind;
  xAxisKind_ = kind == 0 || kind == 4 ? 2 : 0;
  xLabel_->setText(xAxisKind_ == 2 ? "s*" : "ln s*");
  YLabelSet();
  PlotsRedraw();
}

int ComparePlotsDlg::ListPlots(bool isWda) {
  isWda_ = isWda;
  picker_->ModeSet(isWda);
  ModeControlsSet(isWda);
  const std::string& libraryDir = brunvel::thePreferences.plotOptions.dcdtReportDir;
  const int code = brunvel::ReportListRead(isWda, libraryDir, records_);
  // Rows go before any redraw: with no row checked, PlotsRedraw merely empties the plot. Otherwise
  // old check marks would be applied to the new records.
  picker_->RowsClear();
  if (code != 0) {
    // Nothing of the other kind stays listed or drawn.
    PlotsRedraw();
    brunvel::ChoiceRequest request;
    request.caption = "Problem with the report library";
    request.texts = {"Library is not configured correctly:",
                     brunvel::ReportListProblemText(code, libraryDir, brunvel::ReportListPath(isWda, libraryDir))};
    request.buttons = {"OK"};
    brunvel::CoreChoice(request);
    return 0;
  }
  for (const ComparePlotRecord& r : records_) {
    // The cells follow the selector's column order. The blanks in the first are a placeholder that
    // the selector overwrites with the key, and the path is dropped by RowAdd while the path
    // column is hidden.
    picker_->RowAdd({std::string(10, ' '), brunvel::PathFileName(r.cellDataPath),
                     brunvel::ReportAnalysisInfo(r.reportPath), r.description, r.collectedDate + " " + r.collectedTime,
                     r.analysisDate + " " + r.analysisTime, r.reportPath},
                    r.normsAvailable);
  }
  // An empty list causes no check change and hence no redraw message, so the plot is cleared
  // directly.
  if (records_.empty())
    PlotsRedraw();
  else
    picker_->RowCheck(0, true);  // draws the newest report through the check handling
  picker_->ColumnsAutoSize();
  return 0;
}

void ComparePlotsDlg::AxesDraw() {
  plot_->OriginLinesDraw();
  plot_->XAxisDraw(1.0, 1, 0, 0);
  const double larger = std::max(std::fabs(plot_->yMin), std::fabs(plot_->yMax));
  // Decimals follow from the size of the largest value and the tick exponent. For a largest value
  // of 250 and a tick exponent of 1, log10 gives 2.39, cut to 2, and 2 - 1 + 2 makes 3. A range of
  // zero takes 2 and avoids the logarithm of zero.
  const int digits = larger > 0 ? static_cast<int>(std::log10(larger)) - plot_->yTickExponent[0] + 2 : 2;
  plot_->YAxisDraw(1.0, 1, 0, digits);
}

// Works in two passes over the checked rows: the first merges their ranges, the second draws. The
// scale has to be final before the first curve is drawn, as the curves share it.
void ComparePlotsDlg::PlotsRedraw() {
  plot_->DataClear(false);
  plot_->AnnotationsClear();
  plot_->InvalidateCtrl();
  const std::vector<int> checked = picker_->CheckedRows();
  brunvel::PlotRange all;
  for (const int i : checked) {
    if (i < 0 || i >= static_cast<int>(records_.size())) continue;
    ComparePlotRecord& record = records_[static_cast<size_t>(i)];
    brunvel::PlotRange r;
    if (isWda_) {
      // Entry 8 is read after PlotRangeSelect has run for the current kind and axis, so the call
      // has to come first.
      brunvel::PlotRangeSelect(record, plotKind_, xAxisKind_);
      r = record.ranges[8];
      // Reports that store log10 are converted to natural logarithms: an x of 2 becomes about
      // 4.605. ReportPlot applies the same factor to the points, and the two must agree or the
      // curve would not fit its range.
      if (xAxisKind_ == 0 && record.xIsLog10) {
        r.xMin *= kLn10;
        r.xMax *= kLn10;
      }
    } else {
      r = record.ranges[2];
    }
    brunvel::CoreTrace(QString::asprintf(isWda_ ? " WDA: %le <= x <= %le   %le <= y <= %le"
                                                : " dc/dt: %le <= x <= %le   %le <= y <= %le",
                                         r.xMin, r.xMax, r.yMin, r.yMax)
                           .toStdString());
    all.xMin = std::min(all.xMin, r.xMin);
    all.xMax = std::max(all.xMax, r.xMax);
    all.yMin = std::min(all.yMin, r.yMin);
    all.yMax = std::max(all.yMax, r.yMax);
  }
  // With nothing checked there is no range to scale to, so the emptied plot is shown as it is.
  if (checked.empty() || records_.empty()) {
    plot_->update();
    return;
  }
  plot_->RangeSet({all.xMin, all.xMax, all.xMinPositive, all.xMaxPositive, all.yMin, all.yMax});
  plot_->ScaleCompute(0, 0);
  AxesDraw();
  const auto& options = brunvel::thePreferences.plotOptions;
  const int lineStep = QFontMetrics(legendFont_).lineSpacing();
  int n = 0;
  for (const int i : checked) {
    if (i >= static_cast<int>(records_.size())) continue;
    // Colours go by row number and not by the order of checking, so a report keeps its colour
    // while others are switched on or off. They repeat after ten rows: row 12 has the colour of
    // row 2.
    const auto colour = static_cast<unsigned>(options.wavelengthColours[i % 10]);
    const auto legend = static_cast<unsigned>(options.legendTextColours[i % 10]);
    ReportPlot(records_[static_cast<size_t>(i)], colour);
    const QTableWidgetItem* key = picker_->list()->item(i, 0);
    const QTableWidgetItem* info = picker_->list()->item(i, 2);
    PlotAnnotation annotation;
    // The legend joins the key and the analysis info from the selector's table. The selector
    // assigns keys before it sends the redraw message, so the key read here is current.
    annotation.text = (key != nullptr ? key->text().trimmed().left(100) : QString()) + " " +
                      (info != nullptr ? info->text().left(100) : QString());
    annotation.font = &legendFont_;
    annotation.textColour = legend;
    annotation.backColour = colour;
    annotation.alignment = 0x31;
    annotation.x = -5;
    // Lines are stacked downwards by the font's line spacing: with a spacing of 16, the third line
    // lies at 27 + 2 * 16 = 59. n is raised after this use, so identifiers start at 1 and differ
    // for every curve.
    annotation.y = 27 + n * lineStep;
    annotation.identifier = ++n;
    plot_->AnnotationReplace(annotation);
  }
  plot_->update();
}

// Reads the report file again at every redraw, so a changed file shows up without a new listing. A
// read error is returned as its code, and PlotsRedraw goes on to the next curve.
int ComparePlotsDlg::ReportPlot(const ComparePlotRecord& record, unsigned colour) {
  std::string bytes;
  if (const int code = FileReadWhole(record.reportPath.c_str(), bytes); code != 0) return code;

  const bool wantS = !isWda_ || xAxisKind_ == 2;
  const int32_t xColumn = wantS ? record.sStarColumn : record.lnSColumn;
  // For WDA the y column depends on the chosen kind; dc/dt draws gHat. The test below keeps both
  // column numbers inside a row before they are used as indices.
  const int32_t yColumn = isWda_ ? brunvel::WdaYColumn(record, plotKind_) : record.gHatColumn;
  if (xColumn < 0 || xColumn >= brunvel::kReportRowValues || yColumn < 0 || yColumn >= brunvel::kReportRowValues)
    return 0;  // the report has no such column: nothing to draw
  const double xFactor = !wantS && record.xIsLog10 ? kLn10 : 1.0;
  std::vector<double> x, y;
  brunvel::ReportRow values{};
  size_t position = record.dataStart;
  // Reading ends at the first row that cannot be read or at the row limit, and the rows gathered
  // so far are drawn. position carries the place in the text from one call to the next.
  for (int row = 0; row < brunvel::kReportRowLimit; ++row) {
    if (brunvel::ReportDataRowRead(bytes, position, values) != 0) break;
    x.push_back(values[static_cast<size_t>(xColumn)] * xFactor);
    y.push_back(values[static_cast<size_t>(yColumn)]);
  }
  plot_->DataPlot(static_cast<int>(x.size()), x.data(), y.data(), nullptr, nullptr, colour, 6, 14, 1, 0, -1, false);
  return 0;
}

// A grid command and a ticks command both get the pair of menu ids, since the plot handles grid
// and ticks of an axis together. An unknown command leaves before the redraw.
void ComparePlotsDlg::ViewCommand(unsigned command) {
  switch (command) {
    case kShowXAxis: plot_->XAxisLineToggle(viewMenu_, command); break;
    case kShowYAxis: plot_->YAxisLineToggle(viewMenu_, command); break;
    case kXGrid: plot_->XGridLinesToggle(viewMenu_, kXGrid, kXTicks, command); break;
    case kXTicks: plot_->XTicksToggle(viewMenu_, kXGrid, kXTicks, command); break;
    case kYGrid: plot_->YGridLinesToggle(viewMenu_, kYGrid, kYTicks, command); break;
    case kYTicks: plot_->YTicksToggle(viewMenu_, kYGrid, kYTicks, command); break;
    default: return;
  }
  if (initialised_) PlotsRedraw();
}

// The row comes from a message, so it is checked against records_ first. A record that
// ReportOpenable refuses is passed over silently; a failing opener gives a message with its error
// number.
void ComparePlotsDlg::ReportOpen(int row) {
  if (row < 0 || row >= static_cast<int>(records_.size())) return;
  const ComparePlotRecord& record = records_[static_cast<size_t>(row)];
  if (!brunvel::ReportOpenable(record)) return;
  const int error = ReportOpener()(record.reportPath);
  if (error != 0)
    brunvel::CoreMessageShow(brunvel::PromptIcon::Error,
                             fmt::sprintf("Error %d attempting to open report file %s", error, record.reportPath));
}

// Answers the selector's request after it has inserted the path column; without that column
// nothing is written. Setting these items does not disturb the check marks, as the selector
// ignores changes outside column 0.
void ComparePlotsDlg::PathsFill() {
  CListCtrlKeyboard* list = picker_->list();
  if (list->columnCount() <= ComparePlotsFilePicker::kPathColumn) return;
  for (int r = 0; r < list->rowCount() && r < static_cast<int>(records_.size()); ++r)
    list->setItem(r, ComparePlotsFilePicker::kPathColumn,
                  new QTableWidgetItem(brunvel::Latin1Text(records_[static_cast<size_t>(r)].reportPath)));
  picker_->ColumnsAutoSize();
}

// On acceptance the list is read again, and ListPlots takes the library directory afresh from the
// preferences, so a changed directory takes effect at once.
void ComparePlotsDlg::LibraryMaintenance() {
  CDcdtLibraryMaintenanceDlg dialog(this);
  if (dialog.exec() == QDialog::Accepted) ListPlots(isWda_);
}

// Zero means the event is no private message and goes to the base class, as does a private message
// not known here. The selector sends synchronously, so a redraw is finished before its sending
// call returns.
bool ComparePlotsDlg::event(QEvent* event) {
  const int message = brunvel::PrivateMessageEvent::MessageOf(event);
  if (message != 0) {
    auto* privateEvent = static_cast<brunvel::PrivateMessageEvent*>(event);
    if (message == ComparePlotsFilePicker::kRedrawMessage) {
      PlotsRedraw();
      return true;
    }
    if (message == ComparePlotsFilePicker::kOpenMessage) {
      ReportOpen(static_cast<int>(privateEvent->wParam()));
      return true;
    }
    if (message == ComparePlotsFilePicker::kPathsMessage) {
      PathsFill();
      return true;
    }
  }
  return QDialog::event(event);
}
