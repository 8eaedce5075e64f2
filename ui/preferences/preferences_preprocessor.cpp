// The Preprocessor preference page and its symbol picker.
#include "ui/preferences/preferences_preprocessor.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "config/preference_table.h"
#include "ui/preferences/page_controls.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// Marker types of cells 0..9 as the plot window draws them (5 is the line).
constexpr int kCellMarkers[10] = {0, 5, 6, 7, 8, -1, 9, 10, 11, 12};

// Qt makes radio buttons with the same parent exclude one another unless they are in separate
// button groups. The x and y scale rows share one parent, so without a group for each call a
// choice for one axis would clear the other's. The group is a child of parent and goes away with
// it.
void RadioGroup(QWidget* parent, QLayout* layout, std::initializer_list<std::pair<int, const char*>> radios) {
  auto* group = new QButtonGroup(parent);
  for (auto [id, text] : radios) {
    QRadioButton* radio = NewRadio(parent, id, text);
    group->addButton(radio);
    layout->addWidget(radio);
  }
}

// The controls and the preference each edits. The tolerances are read only
// while their switches are on; out of range they, and the scans to plot, are
// set to a usable value with a message.
const SettingsBinding<PreferenceValues>& PreprocessorBinding() {
  // Built once, on the first call, and then shared by every instance of the page, so nothing that
  // belongs to a single page may be stored in it.
  static const SettingsBinding<PreferenceValues> binding = [] {
    using P = PreferenceValues;
    using Page = CPreferences_Preprocessor;
    SettingsBinding<P> b;
    b.Check(Page::kInstructionsCheck, &P::preprocessorInstructions, "preprocessorInstructions");
    b.Check(Page::kStepsInOrderCheck, &P::stepsInPreprocessor, "stepsInPreprocessor");
    b.Check(Page::kAttentionBoxesCheck, &P::showAttentionBoxes, "showAttentionBoxes");
    b.Check(Page::kExperimentTreeDisableCheck, &P::exptTreeDisable, "exptTreeDisable");
    b.Check(Page::kExperimentInfoOldFilesCheck, &P::experimentInfoOldFiles, "experimentInfoOldFiles");
    b.Check(Page::kExperimentInfoNewFilesCheck, &P::experimentInfoNewFiles, "experimentInfoNewFiles");
    // The preference says not to warn while the box says to warn, so the box is ticked when the
    // stored flag is false.
    b.Check(Page::kWarnAbrFormatChangeCheck, &P::noWarnAbrFormatChange, "noWarnAbrFormatChange").Inverted();
    // The limits come from the preference table, but the message spells out its numbers. A change
    // of range in the table needs the same change in this text, and likewise for the speed
    // tolerance below.
    b.Real(Page::kWavelengthToleranceEdit, &P::sameWavelengthTolerance, "sameWavelengthTolerance")
        .Format("%.3g")
        .EmptyAs(0.0)
        .SwitchedBy(Page::kWavelengthSwitchCheck)
        .Fallback(PreferenceRangeOf("sameWavelengthTolerance").low, PreferenceRangeOf("sameWavelengthTolerance").high, 1.0,
                  "The wavelength tolerance must be in the range 0 - 10 nm\n\nIt has been set to 1.0 nm");
    b.Integer(Page::kSpeedToleranceEdit, &P::speedTolerance, "speedTolerance")
        .SwitchedBy(Page::kSpeedSwitchCheck)
        .Fallback(PreferenceRangeOf("speedTolerance").low, PreferenceRangeOf("speedTolerance").high, 100, "The speed tolerance must be in the range 1 - 1000 RPM\n\nIt has been set to 100 RPM");
    // The upper limit is the page's own constant instead of the table's. The spin buttons and the
    // message use the same constant, so the three stay in step.
    b.Integer(Page::kScansToPlotEdit, &P::plotInitMax, "plotInitMax")
        .Strict()
        .Fallback(PreferenceRangeOf("plotInitMax").low, CPreferences_Preprocessor::kMaxScansToPlot, 30,
                  fmt::sprintf("The default number of scans to plot in the preprocessor must be in the range 1 - "
                               "%d\n\nIt has been set to 30",
                               CPreferences_Preprocessor::kMaxScansToPlot));
    b.Check(Page::kScanSummaryCheck, &P::showScanSummary, "showScanSummary");
    b.Check(Page::kCompressRunFilesCheck, &P::compressRunFiles, "compressRunFiles");
    b.Integer(Page::kCompressionLevelEdit, &P::compressionRunFilesLevel, "compressionRunFilesLevel").MaxChars(29);
    b.Choice({Page::kAbrNameDateRadio, Page::kAbrNameRunIdRadio, Page::kAbrNameNoPrefixRadio}, &P::nameAbrChoice,
             "nameAbrChoice");
    b.Check(Page::kShowNumberOfScansCheck, &P::showNumberOfScans, "showNumberOfScans");
    b.Check(Page::kShowXAxisCheck, &P::showAxisX, "showAxisX");
    b.Choice({Page::kXNoScaleRadio, Page::kXTicksRadio, Page::kXGridRadio}, &P::showScaleX, "showScaleX");
    b.Check(Page::kShowYAxisCheck, &P::showAxisY, "showAxisY");
    b.Choice({Page::kYNoScaleRadio, Page::kYTicksRadio, Page::kYGridRadio}, &P::showScaleY, "showScaleY");
    b.Choice({Page::kScanSelectCheckBoxesRadio, Page::kScanSelectGridRadio, Page::kScanSelectBySizeRadio},
             &P::scanSelectChoice, "scanSelectChoice");
    // The codes are written out: Never is 0, Always 1 and the conditional choice 2. Any other
    // stored number is treated as 0, Never.
    b.Choice({Page::kRescaleNeverRadio, Page::kRescaleAlwaysRadio, Page::kRescaleUnlessUserScaledRadio},
             &P::rescaleAfterScanSelect, "rescaleAfterScanSelect")
        .Codes({0, 1, 2})
        .Otherwise(0);
    // Two check boxes share this one preference, so neither can be changed to a plain Check
    // without disturbing the other's part of the value.
    b.Flags({Page::kApproachShowRmsdCheck, Page::kApproachShowAngleCheck}, &P::apprEqPlotWhich, "apprEqPlotWhich");
    b.Check(Page::kApproachAlwaysShowCheck, &P::showAppEqWindow, "showAppEqWindow");
    // No control is bound to this preference. The symbol picker works on the form's copy directly:
    // OnInitDialog reads it and the chosen handler writes it.
    b.Held(&P::preprocPlotPointSize, "preprocPlotPointSize");
    return b;
  }();
  return binding;
}

}  // namespace

// The fixed size holds five columns 25 pixels apart and two rows 20 apart. The last cell ends at
// 118 across and 41 down, so a change of spacing in CellAt or paintEvent needs a new size here.
PreprocessorSymbolPicker::PreprocessorSymbolPicker(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::number(CPreferences_Preprocessor::kSymbolPicker));
  setFixedSize(130, 45);
}

// Values 0 to 4 are the top row's cells, and -1 to -4 are cells 6 to 9; for example, -3 gives 5 +
// 3 = 8. Everything else, including 100, shows as cell 5, the straight line.
int PreprocessorSymbolPicker::CellOfValue(int32_t value) {
  if (value >= 0 && value <= 4) return value;
  if (value >= -4 && value <= -1) return 5 - value;
  return 5;
}

// The inverse of CellOfValue for cells 0 to 9: cell 8 gives 5 - 8 = -3, and cell 5 gives 100. The
// argument is not checked, and CellAt's -1 would come out as 6, so callers must drop a miss first.
int32_t PreprocessorSymbolPicker::ValueOfCell(int cell) {
  if (cell >= 0 && cell <= 4) return cell;
  if (cell == 5) return 100;
  return 5 - cell;
}

// Cells are 16-pixel squares starting at (2, 5); a point in the gaps between them gives -1. For
// (60, 30), the row is 25 / 20 = 1 and the column 58 / 25 = 2. That square starts at (52, 25) and
// contains the point, so the result is 2 + 5 = 7.
int PreprocessorSymbolPicker::CellAt(int x, int y) {
  // Integer division rounds toward zero, so x = 1 or y = 4 would otherwise count as the first
  // column or row. The limit of 126 keeps the column at 4 or less; 127 would give column 5, which
  // is numbered like a cell of the next row.
  if (x < 2 || x > 126 || y < 5) return -1;
  const int row = (y - 5) / 20;
  if (row > 1) return -1;
  const int column = (x - 2) / 25;
  const int left = 2 + 25 * column;
  const int top = 5 + 20 * row;
  if (x >= left + 16 || y >= top + 16) return -1;
  return column + 5 * row;
}

// Moves the frame without emitting chosen, so showing a stored value does not write it back. A
// value that CellOfValue can't place is therefore shown as the line but kept unchanged until the
// user clicks a cell.
void PreprocessorSymbolPicker::CellSet(int cell) {
  cell_ = cell;
  update();
}

// Draws all ten symbols, then the frame around the selected one. The centres lie 8 pixels inside
// the squares that CellAt tests, at (10, 13) for cell 0, so the offsets and spacings in both
// methods must change together.
void PreprocessorSymbolPicker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::black);
  // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
  // height, so without this adjustment the right and bottom edges would fall outside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QColor red(255, 0, 0);
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (int cell = 0; cell < 10; ++cell) {
    const int x = 10 + 25 * (cell % 5);
    const int y = 13 + 20 * (cell / 5);
    const int type = kCellMarkers[cell];
    painter.setPen(red);
    if (type < 0) {
      // These coordinates are fixed for cell 5, whose centre is (10, 33). Moving the -1 entry in
      // kCellMarkers would leave the line where it is.
      painter.drawLine(7, 33, 15, 33);
    } else if (type == 0) {
      painter.drawPoint(x, y);
    } else if (type <= 8) {
      // Types 5 to 8 are filled circles of radius 1 to 4, and 9 to 12 are hollow ones of the same
      // radii. The stored value's size is thus the radius and its sign the filling: 3 is a filled
      // circle of radius 3, -3 a hollow one.
      painter.setBrush(red);
      painter.drawEllipse(QPoint(x, y), type - 4, type - 4);
      // Without this reset the hollow circles and the selection frame drawn later would be filled
      // red as well.
      painter.setBrush(Qt::NoBrush);
    } else {
      painter.drawEllipse(QPoint(x, y), type - 8, type - 8);
    }
  }
  // The circles need smoothing, but the frame's straight edges would blur with it. A width of 15
  // draws an outline 16 pixels across, the same square that CellAt accepts.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::black);
  painter.drawRect(2 + 25 * (cell_ % 5), 5 + 20 * (cell_ / 5), 15, 15);
}

// A press in a gap or margin changes nothing. Otherwise the frame moves first, and then the page
// is told so that it can record the value; pressing the current cell again emits chosen as well.
void PreprocessorSymbolPicker::mousePressEvent(QMouseEvent* event) {
  const int cell = CellAt(event->position().toPoint().x(), event->position().toPoint().y());
  if (cell < 0) return;
  CellSet(cell);
  Q_EMIT chosen(cell);
}

// Only creates and arranges the controls; their values arrive in OnInitDialog. form_ is
// constructed before any control exists, so the controls can be looked up only later, and each
// needs the identifier used in PreprocessorBinding.
CPreferences_Preprocessor::CPreferences_Preprocessor(QWidget* parent)
    : CPreferencePage("Preprocessor", parent), form_(*this, PreprocessorBinding(), PreferencesTable) {
  auto* layout = new QVBoxLayout(this);
  for (auto [id, text] :
       {std::pair{kInstructionsCheck,
                  "Display instructions when meniscus, cell base, range to fit, integral fringe locate, and edit scan "
                  "points buttons are clicked."},
        std::pair{kStepsInOrderCheck,
                  "Force each step of the preprocessing of centrifuge scan files to be done in the proper order."},
        std::pair{
            kAttentionBoxesCheck,
            "Show a red attention indicator for the next step to be done in preprocessing centrifuge scan files."},
        std::pair{kExperimentTreeDisableCheck,
                  "Disable experiment tree in both Preprocessor and dc/dt, so centrifuge and cell data files can be "
                  "located only by browsing."},
        std::pair{kExperimentInfoOldFilesCheck,
                  "Ask whether experiment information should be added when editing an existing run file that doesn't "
                  "have it"},
        std::pair{kExperimentInfoNewFilesCheck,
                  "Ask whether experiment information should be added when creating a new run file"},
        std::pair{kWarnAbrFormatChangeCheck,
                  "Warn when writing an existing run file will use a newer file format (older versions of Brunvel may "
                  "not be able to read it)"}})
    layout->addWidget(NewCheck(this, id, text));

  // Three columns, side by side where the page is wide enough.
  auto* columns = new FlowLayout;
  layout->addLayout(columns);

  // Column 0: scans to plot, tolerances, scan summary.
  QVBoxLayout* left = NewColumn(this, columns, 1);
  left->addWidget(NewLabel(this, "Default number of scans to plot in preprocessor window"));
  auto* scansRow = new QHBoxLayout;
  QLineEdit* scansToPlot = NewEdit(this, kScansToPlotEdit);
  scansToPlot->setMaximumWidth(80);
  auto* scansSpin = new UpDownButtons(this, kScansToPlotSpin);
  // The same upper limit as in the binding, so the arrows can't step to a number that the check
  // would then replace with 30.
  UpDownBuddy(scansSpin, scansToPlot, 1, kMaxScansToPlot);
  scansRow->addWidget(scansToPlot);
  scansRow->addWidget(scansSpin);
  scansRow->addStretch();
  left->addLayout(scansRow);
  QCheckBox* wavelengthCheck =
      NewCheck(this, kWavelengthSwitchCheck,
               "Preprocessor should offer the option to separate scans of different wavelengths or optical system");
  left->addWidget(wavelengthCheck);
  auto* wavelengthRow = new QHBoxLayout;
  QLineEdit* wavelength = NewEdit(this, kWavelengthToleranceEdit);
  wavelength->setMaximumWidth(70);
  wavelengthRow->addWidget(
      NewLabel(this, "Scans are considered the same wavelength if within", kWavelengthToleranceLabel));
  wavelengthRow->addWidget(wavelength);
  wavelengthRow->addWidget(NewLabel(this, "nm", kWavelengthUnitLabel));
  wavelengthRow->addStretch();
  left->addLayout(wavelengthRow);
  left->addWidget(
      NewCheck(this, kSpeedSwitchCheck, "Preprocessor should allow a speed change between successive scans of"));
  auto* speedRow = new QHBoxLayout;
  QLineEdit* speed = NewEdit(this, kSpeedToleranceEdit);
  speed->setMaximumWidth(70);
  speedRow->addWidget(speed);
  speedRow->addWidget(NewLabel(this, "RPM"));
  speedRow->addWidget(
      NewLabel(this, "without considering it as a new speed for multi-speed data", kSpeedToleranceLabel));
  speedRow->addStretch();
  left->addLayout(speedRow);
  left->addWidget(NewCheck(this, kScanSummaryCheck, "Show the scan summary window"));

  QGroupBox* output = NewGroup(this, "Output .abr files");
  auto* outputLayout = new QVBoxLayout(output);
  QCheckBox* compress =
      NewCheck(output, kCompressRunFilesCheck,
               "Compress output .abr files\nNOTE: Reading these .abr files will require Brunvel v7.77 or later.");
  outputLayout->addWidget(compress);
  auto* levelRow = new QHBoxLayout;
  // Kept in members, together with the label, because the handler of the compression box enables
  // and disables both.
  level_ = NewEdit(output, kCompressionLevelEdit);
  level_->setMaximumWidth(60);
  levelLabel_ = NewLabel(output, "Level", kCompressionLevelLabel);
  levelRow->addWidget(levelLabel_);
  levelRow->addWidget(level_);
  levelRow->addStretch();
  outputLayout->addLayout(levelRow);
  outputLayout->addWidget(NewLabel(output, "Name of output .abr files begins with"));
  RadioGroup(output, outputLayout,
             {{kAbrNameDateRadio, "Date of scan files (yyyymmdd)"},
              {kAbrNameRunIdRadio, "RunID or description when available"},
              {kAbrNameNoPrefixRadio, "No prefix"}});
  left->addWidget(output);
  left->addStretch();

  // Column 1: the initial view, scan selection and rescaling.
  QVBoxLayout* middle = NewColumn(this, columns);
  QGroupBox* view = NewGroup(this, "Initial View menu settings");
  auto* viewLayout = new QGridLayout(view);
  viewLayout->addWidget(NewCheck(view, kShowNumberOfScansCheck, "Show number of scans"), 0, 0, 1, 4);
  QFont axisFont = font();
  axisFont.setBold(true);
  axisFont.setPointSize(10);
  // Row 0 is x and row 1 is y. Each takes two grid rows below the scan count: 1 and 2 for x, 3 and
  // 4 for y.
  for (int row = 0; row < 2; ++row) {
    QLabel* axis = NewLabel(view, row == 0 ? "x " : "y", row == 0 ? kXAxisLabel : kYAxisLabel);
    axis->setFont(axisFont);
    viewLayout->addWidget(axis, 1 + 2 * row, 0);
    viewLayout->addWidget(NewCheck(view, row == 0 ? kShowXAxisCheck : kShowYAxisCheck, "Show axis"), 1 + 2 * row, 1, 1,
                          3);
    auto* scaleRow = new QHBoxLayout;
    // The list type is spelled out because a bare braced list can't be an operand of the
    // conditional operator.
    RadioGroup(view, scaleRow,
               row == 0 ? std::initializer_list<std::pair<int, const char*>>{{kXNoScaleRadio, "none"},
                                                                             {kXTicksRadio, "ticks"},
                                                                             {kXGridRadio, "grid"}}
                        : std::initializer_list<std::pair<int, const char*>>{
                              {kYNoScaleRadio, "none"}, {kYTicksRadio, "ticks"}, {kYGridRadio, "grid"}});
    viewLayout->addLayout(scaleRow, 2 + 2 * row, 1, 1, 3);
  }
  middle->addWidget(view);
  QGroupBox* select = NewGroup(this, "For selecting scans to plot, use");
  auto* selectLayout = new QVBoxLayout(select);
  RadioGroup(select, selectLayout,
             {{kScanSelectCheckBoxesRadio, "Check boxes always"},
              {kScanSelectGridRadio, "Grid always"},
              {kScanSelectBySizeRadio, "Grid if >1000 scans, else checkboxes"}});
  middle->addWidget(select);
  QGroupBox* rescale = NewGroup(this, "After selecting scans to plot, rescale");
  auto* rescaleLayout = new QVBoxLayout(rescale);
  RadioGroup(rescale, rescaleLayout,
             {{kRescaleNeverRadio, "Never"},
              {kRescaleAlwaysRadio, "Always"},
              {kRescaleUnlessUserScaledRadio, "Only if scaling wasn't changed by user"}});
  middle->addWidget(rescale);
  middle->addStretch();

  // Column 2: the approach-to-equilibrium window and the plot symbol.
  QVBoxLayout* right = NewColumn(this, columns);
  right->addWidget(NewLabel(this, "For the scan comparison plot\nshowing the approach to equilibrium"));
  right->addWidget(NewCheck(this, kApproachShowRmsdCheck, "Show RMSD"));
  right->addWidget(NewCheck(this, kApproachShowAngleCheck, "Show angle"));
  QLabel* neither = NewLabel(this, "If neither is checked, the window will not appear by default.");
  neither->setWordWrap(true);
  right->addWidget(neither);
  right->addWidget(NewLabel(this, "When the plot is shown, "));
  right->addWidget(NewCheck(this, kApproachAlwaysShowCheck, " Always show when\n scans are loaded"));
  QLabel* symbolText =
      NewLabel(this, "Symbol used for plotting individual scan points; or connect with straight line");
  symbolText->setWordWrap(true);
  right->addSpacing(12);
  right->addWidget(symbolText);
  picker_ = new PreprocessorSymbolPicker(this);
  right->addWidget(picker_);
  right->addStretch();
  // Both labels wrap their text; the limit on their width keeps these long sentences from widening
  // the column.
  for (QLabel* label : {neither, symbolText}) label->setMaximumWidth(220);

  // clicked comes from the user's action and not from setChecked, so OnInitDialog has to call
  // WavelengthControlsEnable itself after setting the box.
  connect(wavelengthCheck, &QCheckBox::clicked, this, [this] { WavelengthControlsEnable(); });
  connect(compress, &QCheckBox::clicked, this, [this](bool checked) {
    level_->setEnabled(checked);
    levelLabel_->setEnabled(checked);
  });
  // The choice goes into the form's copy, not into the program's preferences. It reaches them
  // through Store, which the editor calls only on OK, so Cancel discards it.
  connect(picker_, &PreprocessorSymbolPicker::chosen, this,
          [this](int cell) { form_.settings().preprocPlotPointSize = PreprocessorSymbolPicker::ValueOfCell(cell); });
}

// Gives null when no check box has this identifier. The callers use the result unchecked, so a box
// they ask for must be created in the constructor.
QCheckBox* CPreferences_Preprocessor::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }

// Has to run before the page is shown, because OnInitDialog takes its values from the form's copy.
// The editor loads each page before it opens the sheet.
void CPreferences_Preprocessor::Load(const PreferenceSet& set) { form_.Load(set); }

// Hands over the form's copy without reading the controls here; what the user typed gets into that
// copy through OnKillActive.
void CPreferences_Preprocessor::Store(PreferenceSet& set) const { form_.Store(set); }

void CPreferences_Preprocessor::OnInitDialog() {
  // A tolerance is on while it holds a usable value.
  const PreferenceValues& copy = form_.settings();
  // The two switches aren't preferences themselves but are derived from the numbers, and zero
  // differs between them: a wavelength tolerance of 0 is on, while a speed tolerance of 0 is off.
  // They are set before Fill because the tolerance fields depend on them.
  Check(kWavelengthSwitchCheck)->setChecked(copy.sameWavelengthTolerance >= 0.0);
  Check(kSpeedSwitchCheck)->setChecked(copy.speedTolerance > 0);
  form_.Fill();
  WavelengthControlsEnable();
  picker_->CellSet(PreprocessorSymbolPicker::CellOfValue(copy.preprocPlotPointSize));
}

// Enables or greys the edit together with the texts on either side of it. The lookups aren't
// checked for null, so all three identifiers must belong to existing controls.
void CPreferences_Preprocessor::WavelengthControlsEnable() {
  const bool on = Check(kWavelengthSwitchCheck)->isChecked();
  for (const int id : {kWavelengthToleranceLabel, kWavelengthToleranceEdit, kWavelengthUnitLabel})
    findChild<QWidget*>(QString::number(id))->setEnabled(on);
}

// The controls are read first, and then the switches that are off override the result. With the
// speed switch cleared, a held 100 becomes -1, and the box comes up unticked next time; a held 0
// stays 0. The result is always true, so an unusable entry never keeps the user on the page; the
// binding's fallbacks deal with it instead.
bool CPreferences_Preprocessor::OnKillActive() {
  form_.Take();
  // A tolerance switched off here is stored as -1; a speed tolerance that was
  // off already (0 or below) keeps the value the file holds.
  PreferenceValues& copy = form_.settings();
  if (!Check(kWavelengthSwitchCheck)->isChecked()) copy.sameWavelengthTolerance = -1.0;
  if (!Check(kSpeedSwitchCheck)->isChecked() && copy.speedTolerance > 0) copy.speedTolerance = -1;
  return true;
}
