// The main menu face of the main window: layout, drawing, mouse and keys, and
// the dispatch of the choices to the workflow table.
#include "ui/shell/main_menu.h"


#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "config/configuration_location.h"
#include "config/preference_set.h"
#include "platform/app_profile.h"
#include "platform/display_pipe.h"
#include "platform/help_topics.h"
#include "screens/control/control_screen_layout.h"
#include "ui/controls/dialog_units.h"
#include "ui/controls/colour_ref.h"
#include "ui/framework/pixel_rect_of.h"
#include "ui/framework/private_message.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/shared_drawing.h"
#include "ui/framework/window_fit.h"
#include "ui/preferences/preferences_edit.h"
#include "ui/shell/brunvel_app.h"
#include "ui/shell/configuration_refresh.h"
#include "ui/shell/landscape_page_print.h"
#include "ui/shell/main_menu_icons.h"
#include "ui/shell/main_workflows.h"
#include "util/free_place.h"
#include "util/program_texts.h"
#include "util/tracked_files.h"

using namespace brunvel;

namespace {

constexpr char kProfileSection[] = "MainMenu";
constexpr int kDesignWidth = 1000;
constexpr int kDesignHeight = 730;
constexpr int kBoxMargin = 12;  // right of the widest box
constexpr int kRowGapClosed = 6;  // between the rows of boxes closed up
constexpr int kMaxDescriptionLines = 6;
const QColor kHighlight(255, 164, 72);
constexpr char kCreditsText[] = "Brunvel: analysis of analytical ultracentrifugation data, by the Brunvel developers";
constexpr char kTitleText[] = "Main Menu";
constexpr int kTitleX = 390, kTitleY = 15;
// The experimental-version warning: two lines, the second this far below the first.
constexpr std::array<const char*, 2> kWarningLines = {"Warning: This is an experimental version;",
                                                      " some functions do not work properly."};
constexpr int kWarningLineStep = 17;

QFont FontOf(const char* face, int points, bool bold, bool italic) {
  QFont font(QString::fromLatin1(face));
  font.setPointSize(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// The menu's fonts are sized in the window's pixels, like its positions, so
// that the drawing keeps its proportions when scaled onto a printer's page.
QFont PixelFontOf(const char* face, int points, bool bold, bool italic, int dotsPerInch) {
  QFont font = FontOf(face, points, bold, italic);
  font.setPixelSize(static_cast<int>(std::lround(points * dotsPerInch / 72.0)));
  return font;
}

// Text with its top-left corner at (x, y), as the menu's positions are given.
void TextAt(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(QRect(x, y, 4000, 400), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

CMainMenu::CMainMenu(AppProfile& profile, QWidget* parent) : QWidget(parent), profile_(profile) {
  setObjectName("MainMenu");
  setWindowTitle(QString::fromStdString("Brunvel     " + DateStampText()));
  setWindowIcon(ProgramIcon());
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);

  DisplayScaleMeasure();
  const int dotsPerInch = thePreferences.dpiY;
  titleFont_ = PixelFontOf("Times New Roman", 36, true, true, dotsPerInch);
  captionFont_ = PixelFontOf("Times New Roman", 12, true, false, dotsPerInch);
  descriptionFont_ = PixelFontOf("Times New Roman", 12, false, true, dotsPerInch);
  // The fonts every dialog shares: one dialog face and three sizes of the code face.
  SharedDrawing& shared = TheSharedDrawing();
  shared.sharedFonts[0] = FontOf("Microsoft Sans Serif", 8, false, false);
  shared.sharedFonts[1] = FontOf("Consolas", 8, false, false);
  shared.sharedFonts[2] = FontOf("Consolas", 9, false, false);
  shared.sharedFonts[3] = FontOf("Consolas", 10, false, false);
  shared.sharedFonts[4] = FontOf("MS Sans Serif", 10, false, false);
  for (int i = 0; i < kMainChoices; ++i) images_[static_cast<size_t>(i)] = MainChoiceIcon(i);

  credits_ = new QLabel(QString::fromLatin1(kCreditsText), this);
  credits_->setObjectName("65535");
  creditsFont_ = PixelFontOf("MS Shell Dlg", 10, false, false, dotsPerInch);

  // The menu is drawn on the window itself: a screen too small for it shrinks
  // the window, and the drawing with it.
  WindowFitShrinkOnly(*this);
  ChoiceBoxesLayout();
  // The boxes are measured in the dialog font's units, which need not match
  // the design's pixels: the window is as wide as its widest box needs.
  int width = Scaled(kDesignWidth);
  for (const PixelRect& box : boxes_) width = std::max(width, box.right + Scaled(kBoxMargin));
  designSize_ = QSize(width, Scaled(kDesignHeight));
  // Closed up, the drawing ends a box margin below the lowest box.
  closedBoxes_ = ChoiceRowsClosed(boxes_, Scaled(kRowGapClosed));
  int bottom = 0;
  for (const PixelRect& box : closedBoxes_) bottom = std::max(bottom, box.bottom);
  closedSize_ = QSize(width, std::min(designSize_.height(), bottom + Scaled(kBoxMargin)));
  resize(designSize_);
  ZoomFit();
  defaultWindowRect_ = geometry();
  SessionLogWriteText(true, "Main menu created");
  SavedRectangleRestore();
}

CMainMenu::~CMainMenu() = default;

int CMainMenu::Scaled(double value) const { return static_cast<int>(std::lround(value * scale_)); }

// The window's rectangle is laid out in pixels of this scale: a screen at
// twice the dots per inch and one at two device pixels per pixel both count.
int CMainMenu::ScalePercent() const {
  return static_cast<int>(std::lround(100.0 * devicePixelRatioF() * logicalDpiY() / 96.0));
}

void CMainMenu::ZoomFit() {
  // A short window gives up the empty bands between the rows before the
  // drawing shrinks, so that its texts stay as large as the screen allows.
  closed_ = height() < designSize_.height();
  const QSize drawing = closed_ ? closedSize_ : designSize_;
  zoom_ = std::min({1.0, static_cast<double>(width()) / drawing.width(),
                    static_cast<double>(height()) / drawing.height()});
  const auto zoomed = [this](int value) { return static_cast<int>(std::lround(value * zoom_)); };
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const PixelRect& box = closed_ ? closedBoxes_[i] : boxes_[i];
    shownBoxes_[i] = {zoomed(box.left), zoomed(box.top), zoomed(box.right), zoomed(box.bottom)};
  }
  QFont font = creditsFont_;
  font.setPixelSize(std::max(1, zoomed(creditsFont_.pixelSize())));
  credits_->setFont(font);
  credits_->setGeometry(0, 0, zoomed(designSize_.width()), zoomed(Scaled(20)));
  update();
}

void CMainMenu::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ZoomFit();
}

void CMainMenu::DisplayScaleMeasure() {
  PreferenceSet& p = thePreferences;
  p.dpiX = logicalDpiX();
  p.dpiY = logicalDpiY();
  p.displayScale = static_cast<float>(p.dpiY / 96.0);
  scale_ = p.displayScale;
}

// The boxes are designed in dialog units of the menu's dialog font, whose base
// units are its average letter width and its height.
void CMainMenu::ChoiceBoxesLayout() {
  const DialogBaseUnits base = DialogBaseUnitsOf(QFontMetrics(FontOf("MS Sans Serif", 8, false, false), this));
  for (int i = 0; i < kMainChoices; ++i)
    boxes_[static_cast<size_t>(i)] = DialogUnitsToPixels(MainChoiceBox(i), base.x, base.y);
}

void CMainMenu::SavedRectangleRestore() {
  const std::array<std::string, 4> keys = SavedRectangleKeys(ScalePercent());
  const PixelRect saved{profile_.ProfileIntGet(kProfileSection, keys[0], 0),
                        profile_.ProfileIntGet(kProfileSection, keys[1], 0),
                        profile_.ProfileIntGet(kProfileSection, keys[2], 1024),
                        profile_.ProfileIntGet(kProfileSection, keys[3], 768)};
  std::vector<PixelRect> workAreas;
  for (const MonitorRecord& monitor : thePreferences.monitors)
    workAreas.push_back({monitor.workRect[0], monitor.workRect[1], monitor.workRect[2], monitor.workRect[3]});
  if (SavedRectangleAccepted(saved, workAreas) && saved.right > saved.left && saved.bottom > saved.top)
    setGeometry(saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top);
  else
    setGeometry(defaultWindowRect_);
}

void CMainMenu::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  credits_->show();
  painter.scale(zoom_, zoom_);
  const std::array<PixelRect, kMainChoices>& boxes = closed_ ? closedBoxes_ : boxes_;
  MenuPaint(painter, boxes, (closed_ ? closedSize_ : designSize_).height());
  if (mode == 0 && hasFocus() && focusedChoice_ >= 0 && focusedChoice_ < kMainChoices) {
    const PixelRect& box = boxes[static_cast<size_t>(focusedChoice_)];
    const int inset = Scaled(4);
    painter.setPen(QPen(Qt::black, std::max(1, Scaled(2)), Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(box.left + inset, box.top + inset, box.right - box.left - 2 * inset,
                           box.bottom - box.top - 2 * inset));
  }
}

void CMainMenu::MenuPaint(QPainter& painter, const std::array<PixelRect, kMainChoices>& boxes, int height) {
  painter.setPen(Qt::black);
  painter.setFont(titleFont_);
  TextAt(painter, Scaled(kTitleX), Scaled(kTitleY), kTitleText);

  const QPen boxPen(QColorOf(static_cast<COLORREF>(thePreferences.optColor)), 1);
  const bool complete = !thePreferences.configurationIncomplete;
  for (int i = 0; i < kMainChoices; ++i) {
    const PixelRect& box = boxes[static_cast<size_t>(i)];
    const QRect area(box.left, box.top, box.right - box.left, box.bottom - box.top);
    if (i == choice) painter.fillRect(area, kHighlight);
    painter.setPen(boxPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (complete || ChoiceActsWhenIncomplete(i)) {
      painter.drawPixmap(QRect(box.left + Scaled(9), box.top + Scaled(9), Scaled(64), Scaled(64)),
                         images_[static_cast<size_t>(i)]);
    }
    painter.setPen(Qt::black);
    painter.setFont(captionFont_);
    TextAt(painter, box.left + Scaled(80), box.top + Scaled(4), QString::fromStdString(MainChoiceCaption(i)));
    KeyCapPaint(painter, box, i);
    painter.setFont(descriptionFont_);
    const QStringList lines = QString::fromStdString(MainChoiceDescription(i)).split('\n');
    for (int k = 0; k < lines.size() && k < kMaxDescriptionLines; ++k)
      TextAt(painter, box.left + Scaled(80), box.top + Scaled(20) + k * Scaled(18), lines[k]);
  }

  // The warning was designed for (700, 500), in the gap right of the Kinetics
  // box; the boxes' size follows the dialog font, so the warning takes the free
  // place nearest to that point, clear of the boxes, the title, the credits and
  // the window's edges.
  if (ExperimentalBuild) {
    const QFontMetrics title(titleFont_, this), warning(captionFont_, this);
    std::vector<PixelRect> obstacles(boxes.begin(), boxes.end());
    obstacles.push_back(PixelRectOf(
        QRect(Scaled(kTitleX), Scaled(kTitleY), title.horizontalAdvance(kTitleText), title.height())));
    obstacles.push_back(PixelRectOf(credits_->geometry()));
    int width = 0;
    for (const char* line : kWarningLines) width = std::max(width, warning.horizontalAdvance(QString::fromLatin1(line)));
    const int margin = Scaled(6);
    const PixelPoint at = FreePlaceNearest(obstacles,
                                           {margin, margin, Scaled(kDesignWidth) - margin, height - margin},
                                           width, Scaled(kWarningLineStep) + warning.height(), margin,
                                           {Scaled(700), Scaled(500)});
    painter.setPen(Qt::red);
    painter.setFont(captionFont_);
    TextAt(painter, at.x, at.y, kWarningLines[0]);
    TextAt(painter, at.x, at.y + Scaled(kWarningLineStep), kWarningLines[1]);
  }
}

void CMainMenu::ChoiceBandRepaint(int shownChoice) {
  if (shownChoice < 0 || shownChoice >= kMainChoices) return;
  const PixelRect& box = shownBoxes_[static_cast<size_t>(shownChoice)];
  repaint(QRect(0, box.top, width(), box.bottom - box.top + 1));
}

// A choice acts on the release of a press the menu itself received in the
// same box, as a button does: a press or a release that belonged to a window
// closed over the menu (a question answered with a click) opens nothing.
void CMainMenu::mousePressEvent(QMouseEvent* event) {
  pressedChoice_ = -1;
  if (mode != 0 || event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint point = event->position().toPoint();
  pressedChoice_ = ChoiceAt(shownBoxes_, point.x(), point.y());
}

void CMainMenu::mouseReleaseEvent(QMouseEvent* event) {
  const int pressed = std::exchange(pressedChoice_, -1);
  if (mode != 0 || event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPoint point = event->position().toPoint();
  if (pressed < 0 || ChoiceAt(shownBoxes_, point.x(), point.y()) != pressed) return;
  choice = pressed;
  ChoiceFocus(pressed);
  ChoiceBandRepaint(choice);
  OnMainChoice(0);
}

bool CMainMenu::event(QEvent* event) {
  if (ScriptMessage(event)) return true;
  if (PrivateMessageEvent::MessageOf(event) == kAppMessageBase + 299) {  // 33067
    std::unique_ptr<ReactionTimeCourse> request =
        static_cast<PrivateMessageEvent*>(event)->takeRecord<ReactionTimeCourse>();
    if (request && TheMainWorkflows().reactionTimeCourse) TheMainWorkflows().reactionTimeCourse(*request);
    repaint();
    return true;
  }
  return QWidget::event(event);
}

void CMainMenu::OnMainChoice(char key) {
  fitScreenStyle = static_cast<const FitScreenStyleRecord&>(thePreferences);

  menuWindowRect_ = geometry();
  const std::array<std::string, 4> keys = SavedRectangleKeys(ScalePercent());
  profile_.ProfileWriteTogether([&] {
    profile_.ProfileIntWrite(kProfileSection, keys[0], menuWindowRect_.left());
    profile_.ProfileIntWrite(kProfileSection, keys[1], menuWindowRect_.top());
    profile_.ProfileIntWrite(kProfileSection, keys[2], menuWindowRect_.left() + menuWindowRect_.width());
    profile_.ProfileIntWrite(kProfileSection, keys[3], menuWindowRect_.top() + menuWindowRect_.height());
  });

  if (!thePreferences.configurationIncomplete || ChoiceActsWhenIncomplete(choice))
    ChoiceRun(key);
  else if (choice >= 0 && choice < kMainChoices)
    ConfigurationMissingSay(MainChoiceCaption(choice));

  ScriptMenuCommand();
}

void CMainMenu::ConfigurationMissingSay(const std::string& caption) {
  const std::string text = ConfigurationMissingText(caption);
  if (text.empty()) return;
  PromptRequest request;
  request.text = text;
  request.icon = PromptIcon::Information;
  PromptService::Show(request);
}

void CMainMenu::NotAvailable(const std::string& caption) {
  PromptRequest request;
  request.text = "\"" + caption + "\" is not available yet in this version of Brunvel.";
  request.icon = PromptIcon::Information;
  PromptService::Show(request);
}

void CMainMenu::ChoiceRun(char key) {
  const std::string line = MainChoiceLogLine(choice);
  if (!line.empty()) SessionLogWriteText(true, line);
  const MainWorkflows& workflows = TheMainWorkflows();
  const WorkflowContext context{this, geometry()};
  const auto runOrSay = [&](const std::function<void(const WorkflowContext&)>& entry, const std::string& caption) {
    if (entry)
      entry(context);
    else
      NotAvailable(caption);
  };
  switch (choice) {
    case 0: {
      PreprocessorRequest request;
      request.automatic = key == 'A';
      if (workflows.preprocessor)
        workflows.preprocessor(context, request);
      else
        NotAvailable(MainChoiceCaption(0));
      break;
    }
    case 1: runOrSay(workflows.dcdt, MainChoiceCaption(1)); break;
    case 2:
    case 4:
    case 6: ControlScreenRun(key); break;
    case 3: runOrSay(workflows.quorbin, MainChoiceCaption(3)); break;
    case kPreferencesChoice:
      PreferencesEdit(profile_);
      ConfigurationRefresh();
      update();
      break;
    case 7: runOrSay(workflows.script, MainChoiceCaption(7)); break;
    case kHelpChoice: HelpTopicShow(thePreferences.helpFilePath, HelpTopic::Overview); break;
    case kExitChoice:
      ExperimentFieldChoicesFree();
      Q_EMIT exitRequested();
      break;
    case kModelEditorChoice: runOrSay(workflows.modelEditor, MainChoiceCaption(kModelEditorChoice)); break;
    case kDeveloperChoice:
      if (thePreferences.developerMode) runOrSay(workflows.developerTests, "Developer tests");
      break;
    default: break;
  }
}

// The main window stays out of sight while the control screen is open and
// comes back at its place afterwards, whatever the control screen's result.
void CMainMenu::ControlScreenRun(char key) {
  const MainWorkflows& workflows = TheMainWorkflows();
  if (!workflows.controlScreen) {
    NotAvailable(MainChoiceCaption(choice));
    return;
  }
  const WorkflowContext context{this, geometry()};
  ControlScreenRequest request;
  request.equilibriumCalculator = choice == 4;
  request.kineticCalculator = choice == 6;
  request.key = key;
  request.clockReadings[0] = StartupClockMilliseconds();

  const QRect saved = geometry();
  hide();
  request.clockReadings[1] = StartupClockMilliseconds();
  // While the main menu is out of sight no window closing may end the
  // program: the control screen and its boxes are all the user has.
  const bool quitOnLastClosed = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  SendPlotMonitor("Main menu start control screen");
  request.clockReadings[2] = StartupClockMilliseconds();
  const ControlScreenOutcome outcome = workflows.controlScreen(context, request);
  if (outcome.exitAction == 2) {
    SessionLogWriteText(true, "Back to preprocessor");
    PreprocessorRequest back;
    back.openCellFile = true;
    back.cellFile.PathSplit(outcome.cellDataFilePath);
    back.cellFile.TypeSet(8);
    if (workflows.preprocessor)
      workflows.preprocessor(context, back);
    else
      NotAvailable(MainChoiceCaption(0));
  }
  setGeometry(saved);
  show();
  QGuiApplication::setQuitOnLastWindowClosed(quitOnLastClosed);

  if (outcome.accepted && outcome.exitAction == 1) {
    if (workflows.fitStart)
      workflows.fitStart(context, outcome);
    else
      NotAvailable("Start the fit");
  }
}

void CMainMenu::Print() {
  LandscapePagePrint(this, "Brunvel main window",
                     [this](QPainter& painter, const QRect& page) { PagePaint(painter, page); });
}

void CMainMenu::PagePaint(QPainter& painter, const QRect& page) {
  // The page shows the menu at its design's size, whatever the window's.
  const double fit = std::min(static_cast<double>(page.width()) / designSize_.width(),
                              static_cast<double>(page.height()) / designSize_.height());
  painter.scale(fit, fit);
  painter.setFont(creditsFont_);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, designSize_.width(), Scaled(20)), Qt::AlignLeft | Qt::AlignVCenter, credits_->text());
  MenuPaint(painter, boxes_, designSize_.height());
}
