// The fit analysis page: its controls, and the mouse, scroll and tooltip
// handling that carries the widget-free decisions to them.
#include "ui/control/fit_analyze_page.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <cstdio>

#include "config/run_dates.h"
#include "core/data/services/prompt_services.h"
#include "files/control/data_set_geometry.h"
#include "platform/display_pipe.h"
#include "screens/control/analysis_page_tips.h"
#include "screens/control/control_screen_scroll.h"
#include "screens/control/load_conc_header_click.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/colour_ref.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/limits_dlg.h"
#include "ui/control/weight_dlg.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "util/tracked_files.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// The identifier becomes the means of finding the box again: Edit looks it up by that number as
// object name.
QLineEdit* RowEdit(QWidget* parent, int id, int width) {
  auto* edit = NamedControl<QLineEdit>(parent, id);
  edit->setFixedWidth(width);
  return edit;
}

// Passed to AnalysisFieldRightClick as its way to ask the user, so the decision code itself needs
// no widget.
bool AskYesNo(const std::string& text) { return CoreYesNo(text, PromptIcon::Warning); }

// A row's value in its box; empty for a negative or missing one.
void RowValueShow(QLineEdit* edit, double x) {
  // Signals are held back so that filling a box from the record does not look like a change to its
  // listeners. Zero is a real value and is shown as a number.
  const QSignalBlocker blocker(edit);
  edit->setText(x < 0.0 || x == NO_VALUE ? QString() : QString::fromStdString(DoubleTextCompact(x, 6)));
}

// Sets both the slider position and the value, because a scroll handler runs while the bar has
// moved its slider but not yet its value. The signals must be blocked: moving the slider of a
// tracking bar can itself raise actionTriggered, which would lead back into the handler.
void BarPlace(QScrollBar* bar, int first) {
  const QSignalBlocker blocker(bar);
  bar->setSliderPosition(first);
  bar->setValue(first);
}

void Background(QWidget* widget, int32_t colour) {
  // Starts from the parent's palette and not the widget's own, so that a negative colour really
  // removes an earlier tint instead of keeping it.
  QPalette palette = widget->parentWidget() ? widget->parentWidget()->palette() : widget->palette();
  if (colour >= 0) {
    // The same colour goes into three roles because labels and combo boxes paint their background
    // from different ones.
    palette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(colour)));
    palette.setColor(QPalette::Window, QColorOf(static_cast<COLORREF>(colour)));
    palette.setColor(QPalette::Button, QColorOf(static_cast<COLORREF>(colour)));
  }
  widget->setAutoFillBackground(colour >= 0);
  widget->setPalette(palette);
}

}  // namespace

// Builds the fixed grid: row 0 holds the headings and screen row k sits in grid row k + 1. Columns
// are the row number, file, description, meniscus, fit from, fit to, base, four loading
// concentrations from column 7, the y offset in 11 and the row bar in 12. Widgets show a window
// onto the record that starts at firstRow and firstComponent, so a widget belongs to a screen row
// and not to a data set.
CFitAnalyzeDialog::CFitAnalyzeDialog(QWidget* parent, CFitParamsDlg* screen) : QWidget(parent), screen_(screen) {
  setObjectName("152");
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(2);
  const char* headings[] = {"Cell data file\n(right-click for cell menu)", "Description, cell data", "Meniscus,\ncm",
                            "Fit from\nradius", "Fit to\nradius, cm", "Base\nof cell, cm"};
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(headings[c], this), 0, c + 1);
  const char* captions[] = {"Loading conc of A,\nmol/L", "Loading conc\nratio B/A", "Loading conc\nratio C/A",
                            "Loading conc\nratio D/A"};
  for (int j = 0; j < kLoadConcColumns; ++j) {
    auto* header = NamedControl<CClrButton>(this, kLoadConcHeadingId + j);
    header->setText(captions[j]);
    header->setMinimumHeight(34);
    header->StripeSet(2, CClrButton::kStripeBand, 7, 7, 0x0000FF);
    header->StripeSet(3, CClrButton::kStripeBand, 7, 7, 0xFF0000);
    // The page's event filter gives the heading its tooltip and its clicks, which need the
    // position of the press and not just a clicked signal.
    header->installEventFilter(this);
    headers_[static_cast<size_t>(j)] = header;
    grid->addWidget(header, 0, 7 + j);
  }
  grid->addWidget(NamedControl<QLabel>(this, kYOffsetLabel, "y offset (equi-\nlibrium fit only)"), 0, 11);
  auto* browse = NamedControl<QPushButton>(this, kBrowseButton, "Browse");
  browse->installEventFilter(this);
  connect(browse, &QPushButton::clicked, this, &CFitAnalyzeDialog::OnBrowse);
  grid->addWidget(browse, 0, 0);
  for (int k = 0; k < kAnalysisRows; ++k) {
    auto* number = NamedControl<QLabel>(this, kRowNumber + k);
    number->installEventFilter(this);
    rowNumbers_[static_cast<size_t>(k)] = number;
    grid->addWidget(number, k + 1, 0);
    auto* combo = NamedControl<QComboBox>(this, kRowFileBox + k);
    combo->setMinimumWidth(150);
    combo->installEventFilter(this);
    fileCombos_[static_cast<size_t>(k)] = combo;
    // activated comes only from a user's choice, so setCurrentIndex calls elsewhere on the page
    // never load a file.
    connect(combo, &QComboBox::activated, this, [this, k](int index) { OnDataFileSelect(k, index, false); });
    grid->addWidget(combo, k + 1, 1);
    auto* description = NamedControl<QLineEdit>(this, kRowDescriptionEdit + k);
    description->setReadOnly(true);
    grid->addWidget(description, k + 1, 2);
    grid->addWidget(RowEdit(this, kRowMeniscusEdit + k, 64), k + 1, 3);
    grid->addWidget(RowEdit(this, kRowFitFromEdit + k, 64), k + 1, 4);
    grid->addWidget(RowEdit(this, kRowFitToEdit + k, 64), k + 1, 5);
    grid->addWidget(RowEdit(this, kRowBaseEdit + k, 64), k + 1, 6);
    // Loading boxes are numbered row by row, four to a row: row 2, column 3 is kRowLoadConcEdit +
    // 11, and 11 / 4 and 11 % 4 lead back to row 2 and column 3. Many methods below rely on this,
    // so the 4 and kLoadConcColumns must change together.
    for (int j = 0; j < kLoadConcColumns; ++j) grid->addWidget(RowEdit(this, kRowLoadConcEdit + 4 * k + j, 78), k + 1, 7 + j);
    grid->addWidget(RowEdit(this, kRowYOffsetEdit + k, 64), k + 1, 11);
    // The fit range is only displayed here; FieldOf has no entry for these boxes either, so right
    // clicks and limit editing pass them by.
    for (int id : {kRowFitFromEdit + k, kRowFitToEdit + k}) Edit(id)->setReadOnly(true);
  }
  // Must come after the rows are built, since only boxes that exist by now get the filter and the
  // edit signal. textEdited reports typing alone, so texts set by code do not reach OnFieldEdited.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { OnFieldEdited(edit->objectName().toInt()); });
  }
  // An emptied loading concentration is held from now on, so it shows as held at once.
  for (int offset = 0; offset < 4 * kAnalysisRows; ++offset)
    connect(Edit(kRowLoadConcEdit + offset), &QLineEdit::textChanged, this,
            [this, offset] { LoadConcPaint(offset / 4, offset % 4); });
  rowBar_ = NamedControl<QScrollBar>(this, kRowScrollBar, Qt::Vertical);
  grid->addWidget(rowBar_, 1, 12, kAnalysisRows, 1);
  componentBar_ = NamedControl<QScrollBar>(this, kComponentScrollBar, Qt::Horizontal);
  grid->addWidget(componentBar_, kAnalysisRows + 1, 7, 1, kLoadConcColumns);
  // actionTriggered arrives before the bar's value changes, which lets the handler decide the new
  // first row and put the bar where it belongs.
  connect(rowBar_, &QScrollBar::actionTriggered, this, &CFitAnalyzeDialog::OnVerticalScroll);
  connect(componentBar_, &QScrollBar::actionTriggered, this, &CFitAnalyzeDialog::OnHorizontalScroll);
  RowNumbersSet(0);
}

// Searches the children by object name and gives null for an unknown identifier; callers pass only
// identifiers the constructor has used.
QLineEdit* CFitAnalyzeDialog::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

// Numbers count from 1 for the user: firstRow 9 makes the top row "10". A single digit is padded
// to two places.
void CFitAnalyzeDialog::RowNumbersSet(int firstRow) {
  for (int k = 0; k < kAnalysisRows; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", firstRow + k + 1);
    rowNumbers_[static_cast<size_t>(k)]->setText(text);
  }
}

// Translates a box into the data it shows at the present scroll position. With firstRow 8 and
// firstComponent 2, loading box 7 is row 1, column 3, hence data set 9, component 5. For the other
// fields the component is simply the first one shown. No value comes back without a screen or for
// boxes such as the description and fit range, so callers can use this as their only check.
std::optional<CFitAnalyzeDialog::FieldAt> CFitAnalyzeDialog::FieldOf(int id) const {
  if (!screen_) return std::nullopt;
  const ControlFileRecord& c = screen_->Record();
  const auto at = [&c](AnalysisField field, int row, int column) {
    return FieldAt{field, c.firstRow + row, c.firstComponent + column};
  };
  if (id >= kRowMeniscusEdit && id < kRowMeniscusEdit + kAnalysisRows) return at(AnalysisField::kMeniscus, id - kRowMeniscusEdit, 0);
  if (id >= kRowBaseEdit && id < kRowBaseEdit + kAnalysisRows) return at(AnalysisField::kBase, id - kRowBaseEdit, 0);
  if (id >= kRowYOffsetEdit && id < kRowYOffsetEdit + kAnalysisRows) return at(AnalysisField::kYOffset, id - kRowYOffsetEdit, 0);
  if (id >= kRowLoadConcEdit && id < kRowLoadConcEdit + 4 * kAnalysisRows) {
    const int offset = id - kRowLoadConcEdit;
    return at(AnalysisField::kLoadConc, offset / 4, offset % 4);
  }
  return std::nullopt;
}

// Begins with the page's own palette, so colours of an earlier state disappear; a negative colour
// leaves the page's one. Without a font argument the box keeps its font, while any font other than
// kLog returns it to the page's.
void CFitAnalyzeDialog::FieldPaint(QLineEdit* edit, const FieldColours& colours, std::optional<FieldFont> font) {
  QPalette palette = this->palette();
  if (colours.background >= 0) palette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(colours.background)));
  if (colours.text >= 0) palette.setColor(QPalette::Text, QColorOf(static_cast<COLORREF>(colours.text)));
  edit->setPalette(palette);
  if (font) {
    QFont face = this->font();
    if (*font == FieldFont::kLog) {
      face.setFamily("Arial");
      face.setItalic(true);
    }
    edit->setFont(face);
  }
}

void CFitAnalyzeDialog::LoadConcPaint(int row, int column) {
  if (!screen_) return;
  const ControlFileRecord& c = screen_->Record();
  const int cell = c.firstRow + row, comp = c.firstComponent + column;
  // Near the end of the components a column may have none behind it; the check comes before the
  // record's arrays are indexed.
  if (comp >= kControlComponents) return;
  const size_t d = static_cast<size_t>(cell), k = static_cast<size_t>(comp);
  QLineEdit* edit = Edit(kRowLoadConcEdit + 4 * row + column);
  // The held state comes from the record's flag together with the box's present text, so an
  // emptied box can already look held before it is stored.
  const bool held = CFitParamsDlg::HeldAsStored(c.loadConcHeld[d][k], *edit);
  FieldPaint(edit,
             AnalysisFieldColours(AnalysisFieldLocked(c, AnalysisField::kLoadConc, cell, comp), held,
                                  c.loadConcLog[d][k], c.loadConcFromFit[d][k]),
             FieldFitFont(held, c.loadConcLog[d][k]));
}

// Repaints all rows and headings from the record. Whatever changes a held, locked, log or
// master-cell state calls this afterwards. The loading boxes also depend on their text, so
// RowsShow has to run first when both are needed.
void CFitAnalyzeDialog::ColoursRefresh() {
  if (!screen_) return;
  const ControlFileRecord& c = screen_->Record();
  for (int r = 0; r < kAnalysisRows; ++r) {
    const int cell = c.firstRow + r;
    const size_t d = static_cast<size_t>(cell);
    FieldPaint(Edit(kRowMeniscusEdit + r), AnalysisFieldColoursOf(c, AnalysisField::kMeniscus, cell, 0), std::nullopt);
    FieldPaint(Edit(kRowBaseEdit + r), AnalysisFieldColoursOf(c, AnalysisField::kBase, cell, 0), std::nullopt);
    FieldPaint(Edit(kRowYOffsetEdit + r), AnalysisFieldColoursOf(c, AnalysisField::kYOffset, cell, 0),
               FieldFitFont(c.yOffsetHeld[d], c.yOffsetLog[d]));
    for (int j = 0; j < kLoadConcColumns; ++j) LoadConcPaint(r, j);
    for (int id : {kRowFitFromEdit + r, kRowFitToEdit + r}) FieldPaint(Edit(id), {kLockedColour, -1}, std::nullopt);
    FieldPaint(Edit(kRowDescriptionEdit + r), {c.simulation ? -1 : kLockedColour, -1}, std::nullopt);
    // A row without a colour of its own passes -1, which makes Background take off any earlier
    // tint.
    Background(rowNumbers_[static_cast<size_t>(r)], RowNumberColour(c.masterCell, cell).value_or(-1));
    // A row whose list was replaced by a browsed file stands out by its colour; OnBrowse clears
    // the flag read here.
    Background(fileCombos_[static_cast<size_t>(r)], rowState_.listsFolder[d] ? -1 : kBrowsedFileColour);
  }
  for (int j = 0; j < kLoadConcColumns; ++j) {
    const int comp = c.firstComponent + j;
    if (comp >= kControlComponents) break;
    auto* header = static_cast<CClrButton*>(headers_[static_cast<size_t>(j)]);
    // Both stripes follow data set 0, which speaks for all rows because OnDataFileSelect copies
    // its types and units to each data set it handles.
    header->StripeSet(2, CClrButton::kStripeBand, 7, 7, c.loadConcType[0][static_cast<size_t>(comp)] == 3 ? 0x00FF00 : 0x00FFFF);
    header->StripeSet(3, CClrButton::kStripeBand, 7, 7, c.loadConcUnits[0][static_cast<size_t>(comp)] == 1 ? 0xFF0000 : 0x0000FF);
  }
}

// The rules live in AnalysisFieldRightClick, which may change the record and reports what the box
// must show; this method only carries that out. A click on anything FieldOf does not know ends
// here without effect.
void CFitAnalyzeDialog::FieldRightClick(int id, bool shift) {
  const std::optional<FieldAt> at = FieldOf(id);
  if (!at) return;
  ControlFileRecord& c = screen_->Record();
  // The value from the data file is offered for the decision: the base for a base box, otherwise
  // the meniscus. It stays 0 when the data set has no run loaded.
  float preprocessorValue = 0.0f;
  if (const CellScanData2* run = at->cell < kControlDataSets ? c.cellRun[static_cast<size_t>(at->cell)].get() : nullptr)
    preprocessorValue = at->field == AnalysisField::kBase ? DataSetFileBase(*run, c.scansToFit[static_cast<size_t>(at->cell)])
                                                          : DataSetFileMeniscus(*run, c.scansToFit[static_cast<size_t>(at->cell)]);
  const FieldMarkChange change =
      AnalysisFieldRightClick(c, at->field, at->cell, at->comp, shift, preprocessorValue, AskYesNo);
  if (!change.toggled) return;
  QLineEdit* edit = Edit(id);
  edit->setFocus();
  // Read-only state, text and font are optional parts of the change; one that is absent leaves the
  // box as it is.
  if (change.readOnly) edit->setReadOnly(*change.readOnly);
  if (change.text) {
    const QSignalBlocker blocker(edit);
    edit->setText(QString::fromStdString(*change.text));
  }
  screen_->Model().ParamLimitsRefresh(change.refreshKind);
  ColoursRefresh();
  // A loading concentration is painted as it will be stored, empty ones held, by the refresh above.
  if (change.font && at->field != AnalysisField::kLoadConc)
    FieldPaint(edit, AnalysisFieldColoursOf(c, at->field, at->cell, at->comp), change.font);
  edit->update();
}

// Opens the limits dialog for the box with the focus. The event filter moves the focus to the
// clicked box before calling this, so the order there matters.
void CFitAnalyzeDialog::FocusedFieldLimitsEdit() {
  QWidget* focused = focusWidget();
  auto* edit = qobject_cast<QLineEdit*>(focused);
  if (!edit) return;
  const std::optional<FieldAt> at = FieldOf(edit->objectName().toInt());
  if (!at) return;
  ControlFileRecord& c = screen_->Record();
  // A locked field gets no limits dialog.
  if (AnalysisFieldLocked(c, at->field, at->cell, at->comp)) return;
  const size_t d = static_cast<size_t>(at->cell), k = static_cast<size_t>(at->comp);
  // These point straight into the record, so the dialog edits the limits and confidence level in
  // place and nothing has to be copied back.
  double* lo = nullptr;
  double* hi = nullptr;
  double* level = nullptr;
  switch (at->field) {
    case AnalysisField::kMeniscus: lo = &c.meniscusLo[d], hi = &c.meniscusHi[d], level = &c.meniscusFStatConfLev[d]; break;
    case AnalysisField::kBase: lo = &c.baseLo[d], hi = &c.baseHi[d], level = &c.baseFStatConfLev[d]; break;
    case AnalysisField::kYOffset: lo = &c.yOffsetLo[d], hi = &c.yOffsetHi[d], level = &c.yOffsetFStatConfLev[d]; break;
    case AnalysisField::kLoadConc:
      lo = &c.loadConcLo[d][k], hi = &c.loadConcHi[d][k], level = &c.loadConcFStatConfLev[d][k];
      break;
  }
  const std::string caption = AnalysisFieldLimitsCaption(at->field, at->cell, at->comp, c.loadConcType[d][k],
                                                         c.loadConcUnits[d][k]);
  // Only a real change refreshes the limits; any other result leaves the screen alone.
  if (ParamLimitsDialogRun(screen_, *edit, caption, *lo, *hi, *level, screen_->Model().preferences().confidenceLevel) ==
      LimitsDialogResult::kChanged)
    screen_->Model().ParamLimitsRefresh(2);
}

void CFitAnalyzeDialog::OnRunNumberClick(int row) {
  if (!screen_) return;
  ControlFileRecord& c = screen_->Record();
  // The click is passed on as a data set index, not a screen row. Colours follow because the row
  // number's tint comes from masterCell.
  RunNumberClick(c, screen_, c.firstRow + row);
  ColoursRefresh();
}

// A press on a heading either hits one of its squares, which changes type or units, or falls
// outside them, which for type 3 switches the constant ratio on or off. The settings are read from
// data set 0.
void CFitAnalyzeDialog::OnLoadConcHeader(int column, int x, int y) {
  if (!screen_) return;
  ControlFileRecord& c = screen_->Record();
  const int comp = c.firstComponent + column;
  if (comp < 0 || comp >= kControlComponents) return;
  const size_t k = static_cast<size_t>(comp);
  QPushButton* header = headers_[static_cast<size_t>(column)];
  // Worked out from the heading's present size, since the layout can stretch the button and move
  // the squares.
  const HeaderSquares squares = HeaderSquaresFor(header->width(), header->height());
  const int type = c.loadConcType[0][k], units = c.loadConcUnits[0][k];
  const HeaderClick click = HeaderClickDecide(comp, x, y, squares, type, units);
  if (TheDisplayPipe().connected())
    SendPlotMonitor(HeaderClickTrace(column, comp, x, y, squares, click, type, units, c.constantRatio[k], true));
  // Outside the squares type and units stay as they are, so the rows need no refill, only fresh
  // limits and colours.
  if (click.Outside()) {
    if (type == 3) ConstantRatioSet(c, screen_, comp, !c.constantRatio[k]);
    screen_->Model().ParamLimitsRefresh(0);
    ColoursRefresh();
    return;
  }
  // A constant ratio survives only a click that leaves newUnits at 99 and gives newType as 3 or
  // -1. So newType 1 with 99 drops it and newType 3 with 99 keeps it. It is switched off before
  // the expression changes.
  if ((click.newType != -1 && click.newType != 3) || click.newUnits != 99) ConstantRatioSet(c, screen_, comp, false);
  LoadConcExpressionChange(screen_->Model(), screen_, comp, click.newType, click.newUnits, kControlDataSets,
                           LoadConcPage::kAnalysis);
  // The converted values go into the boxes before the colours are refreshed, because painting a
  // loading box looks at its text.
  RowsShow();
  screen_->LoadConcHeadersSet();
  screen_->Model().ParamLimitsRefresh(click.refreshKind);
  ColoursRefresh();
}

void CFitAnalyzeDialog::OnBrowse() {
  if (!screen_) return;
  ControlFileRecord& c = screen_->Record();
  // Checked before the file dialog opens, so the user does not pick a file that has no row to go
  // to. It also keeps n below within the record's arrays.
  if (c.numDataSets >= kControlDataSets) {
    SystemSoundPlay(SystemSound::Beep);
    CoreMessageShow(PromptIcon::Error, BrowseLimitMessage());
    return;
  }
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.caption = "Cell data files to open";
  request.directory = c.controlFileDir;
  request.fileName = "*.abr";
  request.filter = "Cell data files (*.abr);;All files (*)";
  request.defaultExtension = "abr";
  const std::optional<std::string> path = PromptService::FileDialog(request);
  if (!path) return;
  // The new file takes the first unused data set, with a negative count treated as 0. The same n
  // is its bit in dataSetMask: with n = 3 the loop below clears the 8 from other files' masks,
  // turning 12 into 4.
  const int n = std::max(c.numDataSets, 0);
  const std::tm written = FileModifiedTimeGet(*path);
  // mktime may normalise the structure it is given, so it works on a copy.
  std::tm copy = written;
  DataFileEntry entry = BrowsedFileEntry(*path, n, static_cast<int64_t>(std::mktime(&copy)));
  // Until the entry is accepted nothing in the rows has changed, so a full list can simply end the
  // method.
  if (!dataFiles_.Append(entry)) {
    CoreMessageShow(PromptIcon::Error, "The list of data files is full (" + std::to_string(kMaxDataFiles) +
                                           " files); this file cannot be added.");
    return;
  }
  // Row n lists only its browsed file.
  for (DataFileEntry& other : dataFiles_.entries)
    if (other.file != entry.file)
      other.file->dataSetMask = static_cast<int32_t>(static_cast<uint32_t>(other.file->dataSetMask) & ~(1u << n));
  // Marks the row as no longer listing the folder, which ColoursRefresh shows as a tint on its
  // file box.
  rowState_.listsFolder[static_cast<size_t>(n)] = false;
  // The new data set may lie outside the rows on screen; then there is no box to fill, but the
  // file is still taken.
  const int row = n - c.firstRow;
  if (row >= 0 && row < kAnalysisRows) {
    QComboBox* combo = fileCombos_[static_cast<size_t>(row)];
    const QSignalBlocker blocker(combo);
    combo->clear();
    std::string name = *path;
    // Cuts after the last slash or backslash; with neither, find_last_of plus 1 wraps to 0 and the
    // whole name is used.
    combo->addItem(QString::fromStdString(name.substr(name.find_last_of("/\\") + 1)));
    combo->setCurrentIndex(0);
  }
  // OnDataFileSelect adds firstRow again and arrives back at n: with n = 7 and firstRow = 5 the
  // row is 2 and the data set 7. Index 0 is the single file the row lists.
  OnDataFileSelect(row, 0, true);
  rowState_.selIndex[static_cast<size_t>(n)] = 0;
}

void CFitAnalyzeDialog::DataSetDelete(int row) {
  if (!screen_) return;
  ControlFileRecord& c = screen_->Record();
  const int cell = c.firstRow + row;
  // With no data sets, an index out of range or a row without a file there is nothing to delete,
  // and the user hears a beep.
  if (c.numDataSets <= 0 || cell < 0 || cell >= kControlDataSets || c.cellFile[static_cast<size_t>(cell)].baseName.empty()) {
    SystemSoundPlay(SystemSound::Beep);
    return;
  }
  // What is typed on the screen has to reach the record before the data sets move; afterwards the
  // boxes would stand for different ones.
  screen_->ScreenToControlData();
  // last is both the index of the slot that falls free and the new count: with 5 data sets it is
  // 4, and after deleting data set 1 the old 2 to 4 occupy 1 to 3.
  const int last = std::min(c.numDataSets, kControlDataSets) - 1;
  DataSetShiftUp(c, rowState_, dataFiles_, cell);
  screen_->Model().CellRowsReset(last);
  c.numDataSets = last;
  screen_->RunTypeCheck(last, true);
  // A negative entry means that the data set follows no other, so the freed slot does not stay
  // part of a chain.
  c.masterCell[static_cast<size_t>(last)] = -1;
  screen_->ShowControlData();
  RowsShow();
  screen_->Model().ParamLimitsRefresh(2);
  ColoursRefresh();
}

void CFitAnalyzeDialog::OnFieldEdited(int id) {
  const std::optional<FieldAt> at = FieldOf(id);
  // Only typing in the focused box counts. FieldOf also covers a page without a screen, so Record
  // can be used after this line.
  if (!at || !Edit(id)->hasFocus()) return;
  ControlFileRecord& c = screen_->Record();
  if (at->field == AnalysisField::kLoadConc) {
    const int row = at->cell - c.firstRow;
    // A constant ratio is led by the first data set. The typed number is stored before
    // ConstantRatioSet runs again, so that it has the new ratio to work from.
    if (at->cell == 0 && at->comp > 0 && c.constantRatio[static_cast<size_t>(at->comp)]) {
      c.loadConc[0][static_cast<size_t>(at->comp)] = TextToDouble(Edit(id)->text().toStdString());
      ConstantRatioSet(c, screen_, at->comp, true);
    }
    // A negative masterCell marks the head of a chain, and the entries after it that are 0 or more
    // are its members. With -1, 0, 0, -1, typing in data set 0 updates the boxes of 1 and 2 and
    // stops at 3.
    if (c.masterCell[static_cast<size_t>(at->cell)] < 0) {
      // The chain's shown members show the head's four values.
      for (int member = at->cell + 1; member < kControlDataSets && c.masterCell[static_cast<size_t>(member)] >= 0; ++member) {
        const int memberRow = member - c.firstRow;
        // Members scrolled off the page have no boxes and are passed over; this loop copies texts
        // only and does not write the record.
        if (memberRow < 0 || memberRow >= kAnalysisRows) continue;
        for (int j = 0; j < kLoadConcColumns; ++j) {
          QLineEdit* target = Edit(kRowLoadConcEdit + 4 * memberRow + j);
          const QSignalBlocker blocker(target);
          target->setText(Edit(kRowLoadConcEdit + 4 * row + j)->text());
        }
      }
    }
  }
  screen_->Model().FocusedFieldCheck();
  if (at->field == AnalysisField::kLoadConc) screen_->Model().ParamLimitsRefresh(at->comp > 0 ? 7 : 6);
  if (at->field == AnalysisField::kYOffset) screen_->Model().ParamLimitsRefresh(2);
}

// Common path for a file picked in a row's box and one browsed for. It refuses or takes the file,
// then sets up run type, scans, spectra, limits and colours for that data set. Row may lie outside
// the screen after browsing, so each use of a box tests it again.
void CFitAnalyzeDialog::OnDataFileSelect(int row, int index, bool browsed) {
  if (!screen_) return;
  ControlFileRecord& c = screen_->Record();
  const int cell = c.firstRow + row;
  if (cell < 0 || cell >= kControlDataSets) return;
  if (const std::optional<std::string> refusal = DataFileChoiceRefusal(c, cell)) {
    c.loadConcType[static_cast<size_t>(cell)] = c.loadConcType[0];
    c.loadConcUnits[static_cast<size_t>(cell)] = c.loadConcUnits[0];
    CoreMessageShow(PromptIcon::Error, *refusal);
    // Index -1 leaves the box without a choice, so it does not name a file that was not taken.
    if (row >= 0 && row < kAnalysisRows) fileCombos_[static_cast<size_t>(row)]->setCurrentIndex(-1);
    return;
  }
  // A browsed file is the page's own; a box's choice is one of the screen's
  // list, which fills the boxes. Nothing taken, nothing changes.
  c.loadConcType[static_cast<size_t>(cell)] = c.loadConcType[0];
  c.loadConcUnits[static_cast<size_t>(cell)] = c.loadConcUnits[0];
  const bool taken =
      browsed ? DataFileTake(c, dataFiles_, rowState_, cell, index) : screen_->FileChoiceTake(cell, index);
  if (!taken) {
    if (row >= 0 && row < kAnalysisRows) fileCombos_[static_cast<size_t>(row)]->setCurrentIndex(-1);
    return;
  }
  screen_->RunTypeCheck(cell, false);
  ControlBitSet& scans = c.scansToFit[static_cast<size_t>(cell)];
  scans.Clear();
  // Choosing in the row just after the last one adds a data set: with 3 in use, data set 3 raises
  // the count to 4. A new choice in a row already in use replaces its file and leaves the count.
  if (cell == c.numDataSets) ++c.numDataSets;
  screen_->ExtByCellButtonShow(true);
  // Every scan the file does not mark as bad is fitted, and the run shows
  // that choice: the scans the preprocessor plotted are no choice of scans
  // to fit, and "Select scans to fit" starts from what will be fitted.
  if (CellScanData2* run = c.cellRun[static_cast<size_t>(cell)].get()) {
    // Sized to this run first, then filled: of 5 scans with number 2 marked bad, scans 0, 1, 3 and
    // 4 are set. Without a run the selection stays empty.
    scans.Reset(run->ScanCount());
    for (int s = 0; s < run->ScanCount(); ++s)
      if (!run->cellInfo.badScanSet.count(static_cast<int16_t>(s))) scans.Set(s);
    run->SelectionSet(scans.Flags(run->ScanCount()));
  }
  DataSetSpectraTake(c, cell);
  DataSetDefaultLimitsSet(screen_->Model(), cell);
  screen_->Model().ParamLimitsRefresh(c.numDataSets == 1 ? 26 : 27);
  ColoursRefresh();
}

// The meniscus and base of a row: the ones given, else those of its scans'
// speed in its file.
void CFitAnalyzeDialog::RowGeometryShow(int row) {
  const ControlFileRecord& c = screen_->Record();
  const int cell = c.firstRow + row;
  // Rows off the screen and data sets not in use are ignored, so RowCommand can call this without
  // checking.
  if (row < 0 || row >= kAnalysisRows || cell < 0 || cell >= std::min(c.numDataSets, kControlDataSets)) return;
  const size_t d = static_cast<size_t>(cell);
  const CellScanData2* run = c.cellRun[d].get();
  // A given value wins, then the file's value for the chosen scans; with neither, NO_VALUE leaves
  // the box empty.
  RowValueShow(Edit(kRowMeniscusEdit + row),
            c.meniscusGiven[d] ? c.meniscus[d] : run ? DataSetFileMeniscus(*run, c.scansToFit[d]) : NO_VALUE);
  RowValueShow(Edit(kRowBaseEdit + row), c.baseGiven[d] ? c.base[d] : run ? DataSetFileBase(*run, c.scansToFit[d]) : NO_VALUE);
}

// Refills the visible rows from the record, overwriting what is in the boxes. Typed values must
// therefore be stored first, as both scroll handlers and DataSetDelete do. Colours are left to a
// ColoursRefresh afterwards.
void CFitAnalyzeDialog::RowsShow() {
  if (!screen_) return;
  const ControlFileRecord& c = screen_->Record();
  for (int r = 0; r < kAnalysisRows; ++r) {
    const size_t d = static_cast<size_t>(c.firstRow + r);
    for (int j = 0; j < kLoadConcColumns && c.firstComponent + j < kControlComponents; ++j) {
      const size_t k = static_cast<size_t>(c.firstComponent + j);
      QLineEdit* edit = Edit(kRowLoadConcEdit + 4 * r + j);
      // Without the blocker each setText would raise textChanged and repaint its box through
      // LoadConcPaint, halfway through the refill.
      const QSignalBlocker blocker(edit);
      edit->setText(QString::fromStdString(DoubleTextCompact(c.loadConc[d][k], 6)));
      edit->setReadOnly(c.loadConcReadOnly[d][k]);
    }
    QComboBox* combo = fileCombos_[static_cast<size_t>(r)];
    const QSignalBlocker comboBlocker(combo);
    // Rows past the last data set lose their file list and other texts, but their loading
    // concentrations were already written above and stay visible.
    if (static_cast<int>(d) >= c.numDataSets) {
      combo->clear();
      for (int id : {kRowDescriptionEdit, kRowMeniscusEdit, kRowBaseEdit, kRowFitFromEdit, kRowFitToEdit, kRowYOffsetEdit})
        Edit(id + r)->clear();
      continue;
    }
    const auto set = [this](int id, double x) { RowValueShow(Edit(id), x); };
    set(kRowYOffsetEdit + r, c.yOffset[d]);
    RowGeometryShow(r);
    set(kRowFitFromEdit + r, c.fitRangeStart[d]);
    set(kRowFitToEdit + r, c.fitRangeEnd[d]);
    Edit(kRowDescriptionEdit + r)->setText(QString::fromStdString(c.runDescription[d]));
    // Meniscus and base can be typed only where they are given; otherwise the box displays the
    // file's value and is locked.
    Edit(kRowMeniscusEdit + r)->setReadOnly(!c.meniscusGiven[d]);
    Edit(kRowBaseEdit + r)->setReadOnly(!c.baseGiven[d]);
  }
  screen_->FileChoicesShow();
}

void CFitAnalyzeDialog::OnVerticalScroll(int action) {
  if (!screen_) return;
  ControlFileRecord& c = screen_->Record();
  // The decision gets the bar's slider position and the present first row; no value means that the
  // rows stay where they are.
  const std::optional<int> first =
      ScrollFirstFor(SliderScrollCode(action), rowBar_->sliderPosition(), c.firstRow, kControlDataSets, kAnalysisRows);
  if (first) {
    const FocusedBox focused = FocusedBoxGet();
    std::array<int, kAnalysisRows> selection{};
    for (int r = 0; r < kAnalysisRows; ++r) selection[static_cast<size_t>(r)] = fileCombos_[static_cast<size_t>(r)]->currentIndex();
    // Must run while firstRow still has its old value, because the boxes and file choices belong
    // to those data sets. RowsShow then replaces them with the new ones.
    RowsToControlData(screen_->Model(), rowState_, c.firstRow, c.firstRow + kAnalysisRows - 1, selection);
    c.firstRow = *first;
    RowNumbersSet(c.firstRow);
    RowsShow();
    ColoursRefresh();
    FocusedBoxRestore(focused);
  }
  // Done even when nothing scrolled, so the slider cannot rest at a place that differs from the
  // rows on show.
  BarPlace(rowBar_, c.firstRow);
}

void CFitAnalyzeDialog::OnHorizontalScroll(int action) {
  if (!screen_) return;
  ControlFileRecord& c = screen_->Record();
  // The scroll range follows the current model's number of components, held within what the record
  // can store.
  const int components = std::clamp(screen_->Model().currentModel().componentCount, 0, kControlComponents);
  const std::optional<int> first =
      ScrollFirstFor(SliderScrollCode(action), componentBar_->sliderPosition(), c.firstComponent, components, kLoadConcColumns);
  if (first) {
    const FocusedBox focused = FocusedBoxGet();
    // Stores the visible loading concentrations under the old firstComponent. Changing it first
    // would write them to the wrong components: at 0, column 1 is component 1, but at 1 the same
    // box is component 2.
    for (int r = 0; r < kAnalysisRows; ++r)
      for (int j = 0; j < kLoadConcColumns && c.firstComponent + j < kControlComponents; ++j)
        c.loadConc[static_cast<size_t>(c.firstRow + r)][static_cast<size_t>(c.firstComponent + j)] =
            TextToDouble(Edit(kRowLoadConcEdit + 4 * r + j)->text().toStdString());
    c.firstComponent = *first;
    screen_->LoadConcHeadersSet();
    RowsShow();
    ColoursRefresh();
    FocusedBoxRestore(focused);
  }
  BarPlace(componentBar_, c.firstComponent);
}

// Describes the focused box by its data set and component instead of its place on the screen, so
// it can be found again after scrolling. With firstRow 2, the base box of row 3 is data set 5;
// scrolled to firstRow 4, it is restored in row 1. The component is -1 outside the loading boxes.
CFitAnalyzeDialog::FocusedBox CFitAnalyzeDialog::FocusedBoxGet() const {
  const ControlFileRecord& c = screen_->Record();
  const QWidget* focus = QApplication::focusWidget();
  bool isNumber = false;
  // The focus may be in another part of the window or on a widget without a numeric name; both
  // give an empty result, and the restore then does nothing.
  const int id = focus != nullptr && isAncestorOf(focus) ? focus->objectName().toInt(&isNumber) : 0;
  if (!isNumber) return {};
  for (int base : {kRowMeniscusEdit, kRowFitFromEdit, kRowFitToEdit, kRowBaseEdit, kRowFileBox, kRowDescriptionEdit,
                   kRowYOffsetEdit})
    if (id >= base && id < base + kAnalysisRows) return {c.firstRow + id - base, base, -1};
  if (id >= kRowLoadConcEdit && id < kRowLoadConcEdit + 4 * kAnalysisRows)
    return {c.firstRow + (id - kRowLoadConcEdit) / 4, kRowLoadConcEdit, c.firstComponent + (id - kRowLoadConcEdit) % 4};
  return {};
}

void CFitAnalyzeDialog::FocusedBoxRestore(const FocusedBox& box) {
  const ControlFileRecord& c = screen_->Record();
  const int row = box.dataSet - c.firstRow;
  // A box scrolled out of view is not followed; the focus stays where it is.
  if (box.dataSet < 0 || row < 0 || row >= kAnalysisRows) return;
  int id = box.base + row;
  if (box.component >= 0) {
    const int column = box.component - c.firstComponent;
    if (column < 0 || column >= kLoadConcColumns) return;
    id = kRowLoadConcEdit + 4 * row + column;
  }
  // Checked for visibility because a hidden box should not be given the focus.
  if (auto* widget = findChild<QWidget*>(QString::number(id)); widget != nullptr && widget->isVisible())
    widget->setFocus();
}

// Picks the tip by the identifier range, from the record and the live boxes at the present scroll
// position. Numbers given to the user are data set index plus 1. ReadOnlyTypingExplain shows the
// same text, so it has to make sense as an answer to typing in a locked box too.
std::string CFitAnalyzeDialog::TipText(int id) const {
  if (!screen_) return "";
  const ControlFileRecord& c = screen_->Record();
  const auto inRow = [id](int base) { return id >= base && id < base + kAnalysisRows; };
  const auto cellOf = [&c, id](int base) { return c.firstRow + id - base; };
  std::string text;
  if (id == kBrowseButton) {
    text = BrowseTip();
  } else if (inRow(kRowFitFromEdit)) {
    text = FitFromTip(cellOf(kRowFitFromEdit) + 1);
  } else if (inRow(kRowFitToEdit)) {
    text = FitToTip(cellOf(kRowFitToEdit) + 1);
  } else if (inRow(kRowYOffsetEdit)) {
    text = YOffsetTip(cellOf(kRowYOffsetEdit) + 1);
  } else if (inRow(kRowMeniscusEdit)) {
    const int cell = cellOf(kRowMeniscusEdit);
    text = MeniscusBaseTipTextBuild("meniscus", Edit(id)->isReadOnly(), c.meniscusHeld[static_cast<size_t>(cell)]);
  } else if (inRow(kRowBaseEdit)) {
    const int cell = cellOf(kRowBaseEdit);
    text = MeniscusBaseTipTextBuild("cell base", Edit(id)->isReadOnly(), c.baseHeld[static_cast<size_t>(cell)]);
  } else if (inRow(kRowNumber)) {
    text = PhysicalCellTip(c.masterCell, cellOf(kRowNumber));
  } else if (inRow(kRowFileBox)) {
    const size_t d = static_cast<size_t>(cellOf(kRowFileBox));
    const CFileInfo& file = c.cellFile[d];
    // The dot is added only when there is an extension, so a file without one does not get a
    // trailing dot.
    const std::string name = file.ScanFileName(0) + (file.extension.empty() ? "" : "." + file.extension);
    text = DataFileBoxTip(!file.baseName.empty(), FileModifiedTimeText(name, file.lastWriteTime),
                          fileCombos_[static_cast<size_t>(id - kRowFileBox)]->count() > 0);
  } else if (inRow(kRowDescriptionEdit)) {
    const std::string& description = c.runDescription[static_cast<size_t>(cellOf(kRowDescriptionEdit))];
    text = description.empty() ? "[no description]" : description;
  } else if (id >= kLoadConcHeadingId && id < kLoadConcHeadingId + kLoadConcColumns) {
    text = LoadConcHeaderTipTextBuild(screen_->Model(), id - kLoadConcHeadingId);
  } else if (id >= kRowLoadConcEdit && id < kRowLoadConcEdit + 4 * kAnalysisRows) {
    const int cell = c.firstRow + (id - kRowLoadConcEdit) / 4;
    text = LoadConcTipTextBuild(screen_->Model(), Edit(id)->text().toStdString(), id, LoadConcPage::kAnalysis,
                                LoadConcTotal(screen_->Model(), cell, LoadConcPage::kAnalysis));
  }
  return TooltipCut(text);
}

void CFitAnalyzeDialog::RowMenuShow(int row, const QPoint& globalPos) {
  if (!screen_ || row < 0 || row >= kAnalysisRows) return;
  const ControlFileRecord& c = screen_->Record();
  const int cell = c.firstRow + row;
  // A row without a file has nothing the commands could work on, so no menu appears.
  if (cell < 0 || cell >= kControlDataSets || c.cellFile[static_cast<size_t>(cell)].baseName.empty()) return;
  const CellScanData2* run = c.cellRun[static_cast<size_t>(cell)].get();
  // Without a loaded run the data set counts as not multi-wavelength, which leaves the extinction
  // file entry disabled.
  const bool multiWavelength = run && (run->cellInfo.flags & kCellMultiWavelength) != 0;
  const ControlScreenModel& model = screen_->Model();
  QMenu menu(this);
  const std::pair<int, const char*> items[] = {{kScansToFit, "Select scans to fit"},
                                               {kWeights, "Weights for this cell"},
                                               {kSyntheticBoundary, "Synthetic boundary..."},
                                               {kExtCoeffFile, "Extinction coeff file"},
                                               {kPreprocess, "Preprocess this cell"}};
  for (const auto& [command, text] : items) {
    QAction* action = menu.addAction(text);
    // The object name lets the entry be found below to enable or disable it; the data carries the
    // command back from exec.
    action->setObjectName(QString::number(command));
    action->setData(command);
  }
  // Spectrum files belong to multi-wavelength data, and their rows to a model of the model file.
  menu.findChild<QAction*>(QString::number(kExtCoeffFile))
      ->setEnabled(multiWavelength && model.currentSlot < model.modelCount);
  // exec waits for the user and returns null when the menu is dismissed, in which case nothing is
  // run.
  if (const QAction* chosen = menu.exec(globalPos)) RowCommand(cell, chosen->data().toInt());
}

// Takes the data set's index and not the screen row, since the menu has already added firstRow.
void CFitAnalyzeDialog::RowCommand(int cell, int command) {
  switch (command) {
    case kScansToFit:
      screen_->ScanSelectMenu(cell);
      RowGeometryShow(cell - screen_->Record().firstRow);  // the chosen scans' speed may have its own
      break;
    case kWeights: WeightsEditFor(cell); break;
    case kSyntheticBoundary: screen_->SyntheticBoundaryEdit(cell); break;
    case kExtCoeffFile: screen_->ExtCoeffFilesEdit(cell, false); break;
    case kPreprocess: GoToPreprocessor(cell); break;
    default: break;
  }
}

void CFitAnalyzeDialog::WeightsEditFor(int cell) {
  ControlFileRecord& c = screen_->Record();
  const size_t d = static_cast<size_t>(cell);
  const CellScanData2* run = c.cellRun[d].get();
  // A row without a run gets default cell information, so the weights can still be edited.
  const CellInfo cellInfo = run ? run->cellInfo : CellInfo{};
  WeightsEdit(c.weighting[d], cell, (cellInfo.flags & kCellMultiWavelength) != 0, cellInfo, screen_);
}

// Leaves the control screen for the preprocessor. The path is stored on the screen before it
// closes, for example "/data/run1.abr" from directory "/data", base name "run1" and extension
// "abr".
void CFitAnalyzeDialog::GoToPreprocessor(int cell) {
  const CFileInfo& file = screen_->Record().cellFile[static_cast<size_t>(cell)];
  screen_->preprocessFilePath = file.directory + "/" + file.baseName + (file.extension.empty() ? "" : "." + file.extension);
  SessionLogWriteText(true, "Cancel");
  // Cancel at the question about unsaved changes keeps the screen open; any other answer closes it
  // as rejected.
  if (screen_->SaveChangesAsk(2) == PromptAnswer::Cancel) return;
  screen_->done(QDialog::Rejected);
}

// Typing into a box that is not the user's to type in changes nothing: the
// box's tip says at once why, and where its value comes from.
void CFitAnalyzeDialog::ReadOnlyTypingExplain(QWidget& widget, const QKeyEvent& key) {
  auto* edit = qobject_cast<QLineEdit*>(&widget);
  // Arrow keys have no text and shortcuts such as Ctrl+C give a control character, so only keys
  // that would have typed something bring up the tip.
  if (edit == nullptr || !edit->isReadOnly() || key.text().isEmpty() || !key.text().at(0).isPrint()) return;
  const std::string text = TipText(edit->objectName().toInt());
  if (!text.empty())
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), QString::fromStdString(text), edit);
}

// Receives the events of the watched boxes, headings and row numbers before they do. Returning
// true stops an event there; the call at the end lets it go on to the widget. The order of the
// mouse tests matters, as the first match wins.
bool CFitAnalyzeDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return QWidget::eventFilter(watched, event);
  // A widget without a numeric name gives 0.
  const int id = widget->objectName().toInt();
  switch (event->type()) {
    case QEvent::ToolTip: {
      const std::string text = TipText(id);
      if (text.empty())
        QToolTip::hideText();
      else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(text), widget);
      return true;
    }
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool shift = (mouse->modifiers() & Qt::ShiftModifier) != 0;
      // File boxes come before the general right-click case, which would otherwise consume the
      // press without opening the menu.
      if (mouse->button() == Qt::RightButton && id >= kRowFileBox && id < kRowFileBox + kAnalysisRows) {
        RowMenuShow(id - kRowFileBox, mouse->globalPosition().toPoint());
        return true;
      }
      if (mouse->button() == Qt::RightButton) {
        FieldRightClick(id, shift);
        return true;  // every right press on the page is consumed
      }
      if (mouse->button() == Qt::LeftButton && shift) {
        // The press is consumed below, so the widget would not take the focus by itself, and
        // FocusedFieldLimitsEdit works on the focused box.
        if (widget->focusPolicy() != Qt::NoFocus) widget->setFocus(Qt::MouseFocusReason);
        FocusedFieldLimitsEdit();
        return true;
      }
      if (mouse->button() == Qt::LeftButton && id >= kRowNumber && id < kRowNumber + kAnalysisRows) {
        OnRunNumberClick(id - kRowNumber);
        return true;
      }
      if (mouse->button() == Qt::LeftButton && id >= kLoadConcHeadingId && id < kLoadConcHeadingId + kLoadConcColumns) {
        // The position is relative to the heading, as the squares are. Consuming the press also
        // means that the button never sees it and raises no clicked signal.
        OnLoadConcHeader(id - kLoadConcHeadingId, mouse->position().toPoint().x(), mouse->position().toPoint().y());
        return true;
      }
      break;
    }
    case QEvent::KeyPress:
      // Delete on a file box removes the whole data set; in the other boxes the key keeps its
      // usual meaning.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && id >= kRowFileBox && id < kRowFileBox + kAnalysisRows) {
        DataSetDelete(id - kRowFileBox);
        return true;
      }
      // The tip is shown beside the normal handling: the key still goes on to the box, which
      // ignores typing while it is read-only.
      ReadOnlyTypingExplain(*widget, *static_cast<QKeyEvent*>(event));
      break;
    // The right button has its own meaning on this page, so the standard context menu of an edit
    // box is kept from opening on top of it.
    case QEvent::ContextMenu: return true;
    // Entered or left, a loading concentration without a number shows its
    // flag or the held state it will be stored in.
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (id >= kRowLoadConcEdit && id < kRowLoadConcEdit + 4 * kAnalysisRows)
        LoadConcPaint((id - kRowLoadConcEdit) / 4, (id - kRowLoadConcEdit) % 4);
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace brunvel
