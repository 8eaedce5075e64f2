// The Preprocessor preference page and its symbol picker.
#include "ui/preferences/preferences_preprocessor.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "ui/preferences/page_controls.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// Marker types of cells 0..9 as the plot window draws them (5 is the line).
constexpr int kCellMarkers[10] = {0, 5, 6, 7, 8, -1, 9, 10, 11, 12};

QButtonGroup* RadioGroup(QWidget* parent, QLayout* layout, std::initializer_list<std::pair<int, const char*>> radios) {
  auto* group = new QButtonGroup(parent);
  int index = 0;
  for (auto [id, text] : radios) {
    QRadioButton* radio = NewRadio(parent, id, text);
    group->addButton(radio, index++);
    layout->addWidget(radio);
  }
  return group;
}

void RadioIndexSet(QButtonGroup* group, int index) {
  if (QAbstractButton* button = group->button(index)) {
    button->setChecked(true);
    return;
  }
  // No button for the value: none is checked.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(false);
  group->setExclusive(true);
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

CPreferences_Preprocessor::CPreferences_Preprocessor(QWidget* parent) : CPreferencePage("Preprocessor", parent) {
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
  scansToPlot_ = NewEdit(this, 3005);
  scansToPlot_->setMaximumWidth(80);
  auto* scansSpin = new UpDownButtons(this, 3007);
  UpDownBuddy(scansSpin, scansToPlot_, 1, kMaxScansToPlot);
  scansRow->addWidget(scansToPlot_);
  scansRow->addWidget(scansSpin);
  scansRow->addStretch();
  left->addLayout(scansRow);
  QCheckBox* wavelengthCheck = NewCheck(
      this, 3581, "Preprocessor should offer the option to separate scans of different wavelengths or optical system");
  left->addWidget(wavelengthCheck);
  auto* wavelengthRow = new QHBoxLayout;
  wavelength_ = NewEdit(this, 3582);
  wavelength_->setMaximumWidth(70);
  wavelengthRow->addWidget(NewLabel(this, "Scans are considered the same wavelength if within", 3583));
  wavelengthRow->addWidget(wavelength_);
  wavelengthRow->addWidget(NewLabel(this, "nm", 3584));
  wavelengthRow->addStretch();
  left->addLayout(wavelengthRow);
  left->addWidget(NewCheck(this, 3585, "Preprocessor should allow a speed change between successive scans of"));
  auto* speedRow = new QHBoxLayout;
  speed_ = NewEdit(this, 3586);
  speed_->setMaximumWidth(70);
  speedRow->addWidget(speed_);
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
  nameAbr_ = RadioGroup(output, outputLayout,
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
    QButtonGroup* scale = RadioGroup(view, scaleRow,
                                     row == 0 ? std::initializer_list<std::pair<int, const char*>>{
                                                    {4831, "none"}, {4827, "ticks"}, {3068, "grid"}}
                                              : std::initializer_list<std::pair<int, const char*>>{
                                                    {3071, "none"}, {4828, "ticks"}, {3070, "grid"}});
    viewLayout->addLayout(scaleRow, 2 + 2 * row, 1, 1, 3);
    (row == 0 ? scaleX_ : scaleY_) = scale;
  }
  middle->addWidget(view);
  QGroupBox* select = NewGroup(this, "For selecting scans to plot, use");
  auto* selectLayout = new QVBoxLayout(select);
  scanSelect_ = RadioGroup(select, selectLayout,
                           {{6035, "Check boxes always"}, {6036, "Grid always"},
                            {6037, "Grid if >1000 scans, else checkboxes"}});
  middle->addWidget(select);
  QGroupBox* rescale = NewGroup(this, "After selecting scans to plot, rescale");
  auto* rescaleLayout = new QVBoxLayout(rescale);
  rescale_ = RadioGroup(rescale, rescaleLayout,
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
          [this](int cell) { preprocPlotPointSize = PreprocessorSymbolPicker::ValueOfCell(cell); });
}

QCheckBox* CPreferences_Preprocessor::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }

void CPreferences_Preprocessor::Load(const PreferenceSet& s) {
  plotInitMax = s.plotInitMax;
  experimentInfoOldFiles = s.experimentInfoOldFiles;
  experimentInfoNewFiles = s.experimentInfoNewFiles;
  preprocessorInstructions = s.preprocessorInstructions;
  stepsInPreprocessor = s.stepsInPreprocessor;
  showAttentionBoxes = s.showAttentionBoxes;
  sameWavelengthTolerance = s.sameWavelengthTolerance;
  speedTolerance = s.speedTolerance;
  scanSelectChoice = s.scanSelectChoice;
  showScanSummary = s.showScanSummary;
  showAppEqWindow = s.showAppEqWindow;
  compressRunFiles = s.compressRunFiles;
  compressionRunFilesLevel = s.compressionRunFilesLevel;
  nameAbrChoice = s.nameAbrChoice;
  rescaleAfterScanSelect = s.rescaleAfterScanSelect;
  noWarnAbrFormatChange = s.noWarnAbrFormatChange;
  showAxisX = s.showAxisX;
  showAxisY = s.showAxisY;
  showNumberOfScans = s.showNumberOfScans;
  showScaleX = s.showScaleX;
  showScaleY = s.showScaleY;
  preprocPlotPointSize = s.preprocPlotPointSize;
  exptTreeDisable = s.exptTreeDisable;
  apprEqPlotWhich = s.apprEqPlotWhich;
}

void CPreferences_Preprocessor::Store(PreferenceSet& s) const {
  s.plotInitMax = plotInitMax;
  s.experimentInfoOldFiles = experimentInfoOldFiles;
  s.experimentInfoNewFiles = experimentInfoNewFiles;
  s.preprocessorInstructions = preprocessorInstructions;
  s.stepsInPreprocessor = stepsInPreprocessor;
  s.showAttentionBoxes = showAttentionBoxes;
  s.sameWavelengthTolerance = sameWavelengthTolerance;
  s.speedTolerance = speedTolerance;
  s.scanSelectChoice = scanSelectChoice;
  s.showScanSummary = showScanSummary;
  s.showAppEqWindow = showAppEqWindow;
  s.compressRunFiles = compressRunFiles;
  s.compressionRunFilesLevel = compressionRunFilesLevel;
  s.nameAbrChoice = nameAbrChoice;
  s.rescaleAfterScanSelect = rescaleAfterScanSelect;
  s.noWarnAbrFormatChange = noWarnAbrFormatChange;
  s.showAxisX = showAxisX;
  s.showAxisY = showAxisY;
  s.showNumberOfScans = showNumberOfScans;
  s.showScaleX = showScaleX;
  s.showScaleY = showScaleY;
  s.preprocPlotPointSize = preprocPlotPointSize;
  s.exptTreeDisable = exptTreeDisable;
  s.apprEqPlotWhich = apprEqPlotWhich;
}

void CPreferences_Preprocessor::OnInitDialog() {
  Check(3308)->setChecked(experimentInfoNewFiles);
  Check(3307)->setChecked(experimentInfoOldFiles);
  Check(6056)->setChecked(showScanSummary);
  Check(6059)->setChecked(showAppEqWindow);
  Check(3309)->setChecked(!noWarnAbrFormatChange);
  Check(6057)->setChecked((apprEqPlotWhich & 1) != 0);
  Check(6058)->setChecked((apprEqPlotWhich & 2) != 0);
  RadioIndexSet(scaleX_, showScaleX);
  RadioIndexSet(scaleY_, showScaleY);
  RadioIndexSet(scanSelect_, scanSelectChoice);
  RadioIndexSet(nameAbr_, nameAbrChoice);
  RadioIndexSet(rescale_, rescaleAfterScanSelect == 1 || rescaleAfterScanSelect == 2 ? rescaleAfterScanSelect : 0);

  Check(3329)->setChecked(preprocessorInstructions);
  Check(3330)->setChecked(stepsInPreprocessor);
  Check(3331)->setChecked(showAttentionBoxes);
  Check(3332)->setChecked(exptTreeDisable);
  Check(6070)->setChecked(compressRunFiles);
  TextSet(level_, std::to_string(compressionRunFilesLevel));
  Check(3581)->setChecked(sameWavelengthTolerance >= 0.0);
  if (sameWavelengthTolerance >= 0.0) TextSet(wavelength_, fmt::sprintf("%.3g", sameWavelengthTolerance));
  Check(3585)->setChecked(speedTolerance > 0);
  TextSet(speed_, speedTolerance > 0 ? std::to_string(speedTolerance) : std::string());
  WavelengthControlsEnable();
  TextSet(scansToPlot_, std::to_string(plotInitMax));
  Check(4826)->setChecked(showAxisX);
  Check(4829)->setChecked(showAxisY);
  Check(4830)->setChecked(showNumberOfScans);
  picker_->CellSet(PreprocessorSymbolPicker::CellOfValue(preprocPlotPointSize));
}

void CPreferences_Preprocessor::WavelengthControlsEnable() {
  const bool on = Check(3581)->isChecked();
  for (const char* id : {"3583", "3582", "3584"}) findChild<QWidget*>(id)->setEnabled(on);
}

bool CPreferences_Preprocessor::OnKillActive() {
  experimentInfoNewFiles = Check(3308)->isChecked();
  experimentInfoOldFiles = Check(3307)->isChecked();
  showScanSummary = Check(6056)->isChecked();
  showAppEqWindow = Check(6059)->isChecked();
  noWarnAbrFormatChange = !Check(3309)->isChecked();
  apprEqPlotWhich = (Check(6057)->isChecked() ? 1 : 0) | (Check(6058)->isChecked() ? 2 : 0);
  showScaleX = scaleX_->checkedId();
  showScaleY = scaleY_->checkedId();
  scanSelectChoice = scanSelect_->checkedId();
  nameAbrChoice = nameAbr_->checkedId();
  const int rescale = rescale_->checkedId();
  rescaleAfterScanSelect = rescale == 1 || rescale == 2 ? rescale : 0;

  preprocessorInstructions = Check(3329)->isChecked();
  stepsInPreprocessor = Check(3330)->isChecked();
  showAttentionBoxes = Check(3331)->isChecked();
  compressRunFiles = Check(6070)->isChecked();
  compressionRunFilesLevel = DecimalValue(TextOf(level_).substr(0, 29));
  exptTreeDisable = Check(3332)->isChecked();

  if (Check(3581)->isChecked()) {
    sameWavelengthTolerance = RealValue(TextOf(wavelength_));
    if (sameWavelengthTolerance < 0.0 || sameWavelengthTolerance > 10.0) {
      Warning("The wavelength tolerance must be in the range 0 - 10 nm\n\nIt has been set to 1.0 nm");
      sameWavelengthTolerance = 1.0;
    }
  } else {
    sameWavelengthTolerance = -1.0;
  }
  if (Check(3585)->isChecked()) {
    speedTolerance = DecimalValue(TextOf(speed_));
    if (speedTolerance < 1 || speedTolerance > 1000) {
      Warning("The speed tolerance must be in the range 1 - 1000 RPM\n\nIt has been set to 100 RPM");
      speedTolerance = 100;
    }
  } else {
    speedTolerance = -1;
  }
  bool whole = false;
  const int scans = scansToPlot_->text().trimmed().toInt(&whole);
  if (!whole || scans < 1 || scans > kMaxScansToPlot) {
    Warning(fmt::sprintf(
        "The default number of scans to plot in the preprocessor must be in the range 1 - %d\n\nIt has been set to 30",
        kMaxScansToPlot));
    plotInitMax = 30;
  } else {
    plotInitMax = scans;
  }
  showAxisX = Check(4826)->isChecked();
  showAxisY = Check(4829)->isChecked();
  showNumberOfScans = Check(4830)->isChecked();
  return true;
}
