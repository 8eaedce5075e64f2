// The Preprocessor preference page and its symbol picker.
#include "ui/preferences/preferences_preprocessor.h"

#include <QButtonGroup>
#include <QGridLayout>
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

constexpr int kWavelengthSwitch = 3581, kSpeedSwitch = 3585;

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
  static const SettingsBinding<PreferenceValues> binding = [] {
    using P = PreferenceValues;
    SettingsBinding<P> b;
    b.Check(3329, &P::preprocessorInstructions, "preprocessorInstructions");
    b.Check(3330, &P::stepsInPreprocessor, "stepsInPreprocessor");
    b.Check(3331, &P::showAttentionBoxes, "showAttentionBoxes");
    b.Check(3332, &P::exptTreeDisable, "exptTreeDisable");
    b.Check(3307, &P::experimentInfoOldFiles, "experimentInfoOldFiles");
    b.Check(3308, &P::experimentInfoNewFiles, "experimentInfoNewFiles");
    b.Check(3309, &P::noWarnAbrFormatChange, "noWarnAbrFormatChange").Inverted();
    b.Real(3582, &P::sameWavelengthTolerance, "sameWavelengthTolerance")
        .Format("%.3g")
        .EmptyAs(0.0)
        .SwitchedBy(kWavelengthSwitch)
        .Fallback(0.0, 10.0, 1.0, "The wavelength tolerance must be in the range 0 - 10 nm\n\nIt has been set to 1.0 nm");
    b.Integer(3586, &P::speedTolerance, "speedTolerance")
        .SwitchedBy(kSpeedSwitch)
        .Fallback(1, 1000, 100, "The speed tolerance must be in the range 1 - 1000 RPM\n\nIt has been set to 100 RPM");
    b.Integer(3005, &P::plotInitMax, "plotInitMax")
        .Strict()
        .Fallback(1, CPreferences_Preprocessor::kMaxScansToPlot, 30,
                  fmt::sprintf("The default number of scans to plot in the preprocessor must be in the range 1 - "
                               "%d\n\nIt has been set to 30",
                               CPreferences_Preprocessor::kMaxScansToPlot));
    b.Check(6056, &P::showScanSummary, "showScanSummary");
    b.Check(6070, &P::compressRunFiles, "compressRunFiles");
    b.Integer(5523, &P::compressionRunFilesLevel, "compressionRunFilesLevel").MaxChars(29);
    b.Choice({6071, 6072, 6073}, &P::nameAbrChoice, "nameAbrChoice");
    b.Check(4830, &P::showNumberOfScans, "showNumberOfScans");
    b.Check(4826, &P::showAxisX, "showAxisX");
    b.Choice({4831, 4827, 3068}, &P::showScaleX, "showScaleX");
    b.Check(4829, &P::showAxisY, "showAxisY");
    b.Choice({3071, 4828, 3070}, &P::showScaleY, "showScaleY");
    b.Choice({6035, 6036, 6037}, &P::scanSelectChoice, "scanSelectChoice");
    b.Choice({6109, 6110, 6111}, &P::rescaleAfterScanSelect, "rescaleAfterScanSelect").Codes({0, 1, 2}).Otherwise(0);
    b.Flags({6057, 6058}, &P::apprEqPlotWhich, "apprEqPlotWhich");
    b.Check(6059, &P::showAppEqWindow, "showAppEqWindow");
    b.Held(&P::preprocPlotPointSize, "preprocPlotPointSize");
    return b;
  }();
  return binding;
}

}  // namespace

PreprocessorSymbolPicker::PreprocessorSymbolPicker(QWidget* parent) : QWidget(parent) {
  setObjectName("4834");
  setFixedSize(130, 45);
}

int PreprocessorSymbolPicker::CellOfValue(int32_t value) {
  if (value >= 0 && value <= 4) return value;
  if (value >= -4 && value <= -1) return 5 - value;
  return 5;
}

int32_t PreprocessorSymbolPicker::ValueOfCell(int cell) {
  if (cell >= 0 && cell <= 4) return cell;
  if (cell == 5) return 100;
  return 5 - cell;
}

int PreprocessorSymbolPicker::CellAt(int x, int y) {
  if (x < 2 || x > 126 || y < 5) return -1;
  const int row = (y - 5) / 20;
  if (row > 1) return -1;
  const int column = (x - 2) / 25;
  const int left = 2 + 25 * column;
  const int top = 5 + 20 * row;
  if (x >= left + 16 || y >= top + 16) return -1;
  return column + 5 * row;
}

void PreprocessorSymbolPicker::CellSet(int cell) {
  cell_ = cell;
  update();
}

void PreprocessorSymbolPicker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QColor red(255, 0, 0);
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (int cell = 0; cell < 10; ++cell) {
    const int x = 10 + 25 * (cell % 5);
    const int y = 13 + 20 * (cell / 5);
    const int type = kCellMarkers[cell];
    painter.setPen(red);
    if (type < 0) {
      painter.drawLine(7, 33, 15, 33);
    } else if (type == 0) {
      painter.drawPoint(x, y);
    } else if (type <= 8) {
      painter.setBrush(red);
      painter.drawEllipse(QPoint(x, y), type - 4, type - 4);
      painter.setBrush(Qt::NoBrush);
    } else {
      painter.drawEllipse(QPoint(x, y), type - 8, type - 8);
    }
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::black);
  painter.drawRect(2 + 25 * (cell_ % 5), 5 + 20 * (cell_ / 5), 15, 15);
}

void PreprocessorSymbolPicker::mousePressEvent(QMouseEvent* event) {
  const int cell = CellAt(event->position().toPoint().x(), event->position().toPoint().y());
  if (cell < 0) return;
  CellSet(cell);
  Q_EMIT chosen(cell);
}

CPreferences_Preprocessor::CPreferences_Preprocessor(QWidget* parent)
    : CPreferencePage("Preprocessor", parent), form_(*this, PreprocessorBinding(), PreferencesTable) {
  auto* layout = new QVBoxLayout(this);
  for (auto [id, text] :
       {std::pair{3329,
                  "Display instructions when meniscus, cell base, range to fit, integral fringe locate, and edit scan "
                  "points buttons are clicked."},
        std::pair{3330, "Force each step of the preprocessing of centrifuge scan files to be done in the proper order."},
        std::pair{3331,
                  "Show a red attention indicator for the next step to be done in preprocessing centrifuge scan files."},
        std::pair{3332,
                  "Disable experiment tree in both Preprocessor and dc/dt, so centrifuge and cell data files can be "
                  "located only by browsing."},
        std::pair{3307,
                  "Ask whether experiment information should be added when editing an existing run file that doesn't "
                  "have it"},
        std::pair{3308, "Ask whether experiment information should be added when creating a new run file"},
        std::pair{3309,
                  "Warn when writing an existing run file will use a newer file format (older versions of Brunvel may "
                  "not be able to read it)"}})
    layout->addWidget(NewCheck(this, id, text));

  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  // Column 0: scans to plot, tolerances, scan summary.
  auto* left = new QVBoxLayout;
  left->addWidget(NewLabel(this, "Default number of scans to plot in preprocessor window"));
  auto* scansRow = new QHBoxLayout;
  QLineEdit* scansToPlot = NewEdit(this, 3005);
  scansToPlot->setMaximumWidth(80);
  auto* scansSpin = new UpDownButtons(this, 3007);
  UpDownBuddy(scansSpin, scansToPlot, 1, kMaxScansToPlot);
  scansRow->addWidget(scansToPlot);
  scansRow->addWidget(scansSpin);
  scansRow->addStretch();
  left->addLayout(scansRow);
  QCheckBox* wavelengthCheck = NewCheck(
      this, kWavelengthSwitch, "Preprocessor should offer the option to separate scans of different wavelengths or optical system");
  left->addWidget(wavelengthCheck);
  auto* wavelengthRow = new QHBoxLayout;
  QLineEdit* wavelength = NewEdit(this, 3582);
  wavelength->setMaximumWidth(70);
  wavelengthRow->addWidget(NewLabel(this, "Scans are considered the same wavelength if within", 3583));
  wavelengthRow->addWidget(wavelength);
  wavelengthRow->addWidget(NewLabel(this, "nm", 3584));
  wavelengthRow->addStretch();
  left->addLayout(wavelengthRow);
  left->addWidget(NewCheck(this, kSpeedSwitch, "Preprocessor should allow a speed change between successive scans of"));
  auto* speedRow = new QHBoxLayout;
  QLineEdit* speed = NewEdit(this, 3586);
  speed->setMaximumWidth(70);
  speedRow->addWidget(speed);
  speedRow->addWidget(NewLabel(this, "RPM"));
  speedRow->addWidget(NewLabel(this, "without considering it as a new speed for multi-speed data", 3588));
  speedRow->addStretch();
  left->addLayout(speedRow);
  left->addWidget(NewCheck(this, 6056, "Show the scan summary window"));

  QGroupBox* output = NewGroup(this, "Output .abr files");
  auto* outputLayout = new QVBoxLayout(output);
  QCheckBox* compress =
      NewCheck(output, 6070, "Compress output .abr files\nNOTE: Reading these .abr files will require Brunvel v7.77 or later.");
  outputLayout->addWidget(compress);
  auto* levelRow = new QHBoxLayout;
  level_ = NewEdit(output, 5523);
  level_->setMaximumWidth(60);
  levelLabel_ = NewLabel(output, "Level", 6075);
  levelRow->addWidget(levelLabel_);
  levelRow->addWidget(level_);
  levelRow->addStretch();
  outputLayout->addLayout(levelRow);
  outputLayout->addWidget(NewLabel(output, "Name of output .abr files begins with"));
  RadioGroup(output, outputLayout,
                        {{6071, "Date of scan files (yyyymmdd)"}, {6072, "RunID or description when available"},
                         {6073, "No prefix"}});
  left->addWidget(output);
  left->addStretch();
  grid->addLayout(left, 0, 0);

  // Column 1: the initial view, scan selection and rescaling.
  auto* middle = new QVBoxLayout;
  QGroupBox* view = NewGroup(this, "Initial View menu settings");
  auto* viewLayout = new QGridLayout(view);
  viewLayout->addWidget(NewCheck(view, 4830, "Show number of scans"), 0, 0, 1, 4);
  QFont axisFont = font();
  axisFont.setBold(true);
  axisFont.setPointSize(10);
  for (int row = 0; row < 2; ++row) {
    QLabel* axis = NewLabel(view, row == 0 ? "x " : "y", row == 0 ? 4832 : 4833);
    axis->setFont(axisFont);
    viewLayout->addWidget(axis, 1 + 2 * row, 0);
    viewLayout->addWidget(NewCheck(view, row == 0 ? 4826 : 4829, "Show axis"), 1 + 2 * row, 1, 1, 3);
    auto* scaleRow = new QHBoxLayout;
    RadioGroup(view, scaleRow,
                                     row == 0 ? std::initializer_list<std::pair<int, const char*>>{
                                                    {4831, "none"}, {4827, "ticks"}, {3068, "grid"}}
                                              : std::initializer_list<std::pair<int, const char*>>{
                                                    {3071, "none"}, {4828, "ticks"}, {3070, "grid"}});
    viewLayout->addLayout(scaleRow, 2 + 2 * row, 1, 1, 3);
  }
  middle->addWidget(view);
  QGroupBox* select = NewGroup(this, "For selecting scans to plot, use");
  auto* selectLayout = new QVBoxLayout(select);
  RadioGroup(select, selectLayout,
                           {{6035, "Check boxes always"}, {6036, "Grid always"},
                            {6037, "Grid if >1000 scans, else checkboxes"}});
  middle->addWidget(select);
  QGroupBox* rescale = NewGroup(this, "After selecting scans to plot, rescale");
  auto* rescaleLayout = new QVBoxLayout(rescale);
  RadioGroup(rescale, rescaleLayout,
                        {{6109, "Never"}, {6110, "Always"}, {6111, "Only if scaling wasn't changed by user"}});
  middle->addWidget(rescale);
  middle->addStretch();
  grid->addLayout(middle, 0, 1);

  // Column 2: the approach-to-equilibrium window and the plot symbol.
  auto* right = new QVBoxLayout;
  right->addWidget(NewLabel(this, "For the scan comparison plot\nshowing the approach to equilibrium"));
  right->addWidget(NewCheck(this, 6057, "Show RMSD"));
  right->addWidget(NewCheck(this, 6058, "Show angle"));
  QLabel* neither = NewLabel(this, "If neither is checked, the window will not appear by default.");
  neither->setWordWrap(true);
  right->addWidget(neither);
  right->addWidget(NewLabel(this, "When the plot is shown, "));
  right->addWidget(NewCheck(this, 6059, " Always show when\n scans are loaded"));
  QLabel* symbolText =
      NewLabel(this, "Symbol used for plotting individual scan points; or connect with straight line");
  symbolText->setWordWrap(true);
  right->addSpacing(12);
  right->addWidget(symbolText);
  picker_ = new PreprocessorSymbolPicker(this);
  right->addWidget(picker_);
  right->addStretch();
  for (QLabel* label : {neither, symbolText}) label->setMaximumWidth(220);
  grid->addLayout(right, 0, 2);
  grid->setColumnStretch(0, 1);

  connect(wavelengthCheck, &QCheckBox::clicked, this, [this] { WavelengthControlsEnable(); });
  connect(compress, &QCheckBox::clicked, this, [this](bool checked) {
    level_->setEnabled(checked);
    levelLabel_->setEnabled(checked);
  });
  connect(picker_, &PreprocessorSymbolPicker::chosen, this,
          [this](int cell) { form_.settings().preprocPlotPointSize = PreprocessorSymbolPicker::ValueOfCell(cell); });
}

QCheckBox* CPreferences_Preprocessor::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }

void CPreferences_Preprocessor::Load(const PreferenceSet& set) { form_.Load(set); }

void CPreferences_Preprocessor::Store(PreferenceSet& set) const { form_.Store(set); }

void CPreferences_Preprocessor::OnInitDialog() {
  // A tolerance is on while it holds a usable value.
  const PreferenceValues& copy = form_.settings();
  Check(kWavelengthSwitch)->setChecked(copy.sameWavelengthTolerance >= 0.0);
  Check(kSpeedSwitch)->setChecked(copy.speedTolerance > 0);
  form_.Fill();
  WavelengthControlsEnable();
  picker_->CellSet(PreprocessorSymbolPicker::CellOfValue(copy.preprocPlotPointSize));
}

void CPreferences_Preprocessor::WavelengthControlsEnable() {
  const bool on = Check(kWavelengthSwitch)->isChecked();
  for (const char* id : {"3583", "3582", "3584"}) findChild<QWidget*>(id)->setEnabled(on);
}

bool CPreferences_Preprocessor::OnKillActive() {
  form_.Take();
  // A tolerance switched off is stored as -1.
  PreferenceValues& copy = form_.settings();
  if (!Check(kWavelengthSwitch)->isChecked()) copy.sameWavelengthTolerance = -1.0;
  if (!Check(kSpeedSwitch)->isChecked()) copy.speedTolerance = -1;
  return true;
}
