// The message box's controls, its size from its text and its place.
#include "ui/framework/message_box_window.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/framework/active_window_return.h"
#include "ui/framework/window_fit.h"

namespace brunvel {

namespace {

// Lines of the text measured for the box's size: more than the tallest box
// shows, so that the measure never waits on a long text's layout.
constexpr int kMeasuredLines = 200;
// The readable measure of a line, and the least the box shows of its text
// when a user makes it small, in average characters and lines.
constexpr int kWidestLineCharacters = 120;
constexpr int kNarrowestLineCharacters = 40;
constexpr int kLeastCharacters = 20;
constexpr int kLeastLines = 3;

QStyle::StandardPixmap IconOf(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information:
      return QStyle::SP_MessageBoxInformation;
    case PromptIcon::Warning:
      return QStyle::SP_MessageBoxWarning;
    case PromptIcon::Error:
      return QStyle::SP_MessageBoxCritical;
    case PromptIcon::Question:
      return QStyle::SP_MessageBoxQuestion;
    case PromptIcon::None:
      break;
  }
  return QStyle::SP_CustomBase;
}

struct ButtonChoice {
  QDialogButtonBox::StandardButton qt;
  PromptAnswer answer;
  const char* caption = nullptr;  // replaces the standard caption when set
};

std::vector<ButtonChoice> ChoicesOf(PromptButtons buttons) {
  using B = QDialogButtonBox;
  switch (buttons) {
    case PromptButtons::Ok:
      return {{B::Ok, PromptAnswer::Ok}};
    case PromptButtons::OkCancel:
      return {{B::Ok, PromptAnswer::Ok}, {B::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::YesNo:
      return {{B::Yes, PromptAnswer::Yes}, {B::No, PromptAnswer::No}};
    case PromptButtons::YesNoCancel:
      return {{B::Yes, PromptAnswer::Yes}, {B::No, PromptAnswer::No}, {B::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::RetryCancel:
      return {{B::Retry, PromptAnswer::Retry}, {B::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::AbortRetryIgnore:
      return {{B::Abort, PromptAnswer::Abort}, {B::Retry, PromptAnswer::Retry}, {B::Ignore, PromptAnswer::Ignore}};
    case PromptButtons::CancelTryContinue:
      // Qt has no Try Again and Continue buttons: two standard buttons wear
      // those captions.
      return {{B::Cancel, PromptAnswer::Cancel},
              {B::Retry, PromptAnswer::TryAgain, "&Try Again"},
              {B::Ignore, PromptAnswer::Continue, "&Continue"}};
  }
  return {{B::Ok, PromptAnswer::Ok}};
}

// The screen the box opens on: its owner's, else the one under the pointer.
QScreen* ScreenFor(const QWidget* parent) {
  if (parent != nullptr && parent->window()->screen() != nullptr) return parent->window()->screen();
  if (QScreen* pointed = QGuiApplication::screenAt(QCursor::pos())) return pointed;
  return QGuiApplication::primaryScreen();
}

// The first lines of a text, at most kMeasuredLines of them; `more` tells
// whether lines were left out.
QString FirstLines(const QString& text, bool& more) {
  qsizetype end = -1;
  for (int line = 0; line < kMeasuredLines; ++line) {
    end = text.indexOf(QLatin1Char('\n'), end + 1);
    if (end < 0) {
      more = false;
      return text;
    }
  }
  more = end + 1 < text.size();
  return text.left(end);
}

// The width of the widest line and the height of the lines wrapped to `width`
// as the text view lays them out (at word boundaries, within a long word
// anywhere).
int WidestLine(const QString& lines, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& line : lines.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.boundingRect(QRect(), Qt::TextExpandTabs, line).width());
  return widest;
}

int WrappedHeight(const QString& lines, const QPlainTextEdit& view, int width) {
  QTextDocument document;
  document.setDefaultFont(view.font());
  document.setDocumentMargin(0);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(view.tabStopDistance());
  document.setDefaultTextOption(option);
  document.setPlainText(lines);
  document.setTextWidth(width);
  // The document lays its lines out when first asked for its size: counted
  // before that, every block would be one unwrapped line.
  document.size();
  int count = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    count += std::max(1, block.layout()->lineCount());
  // Each line as tall as the text view makes it (whole pixels), and half a
  // line to spare below the last.
  const int line = static_cast<int>(std::ceil(QFontMetricsF(view.font()).lineSpacing()));
  return count * line + line / 2;
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(const PromptRequest& request, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("messageBox"));
  setWindowTitle(QString::fromStdString(request.caption));
  setAttribute(Qt::WA_QuitOnClose, false);  // a box never ends the program
  setSizeGripEnabled(true);

  auto* layout = new QGridLayout(this);
  const QStyle::StandardPixmap icon = IconOf(request.icon);
  if (icon != QStyle::SP_CustomBase) {
    auto* iconLabel = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(side, side));
    layout->addWidget(iconLabel, 0, 0, Qt::AlignTop);
  }

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("messageText"));
  text_->setFrameShape(QFrame::NoFrame);
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The text reads as the box's own, not as a field to type in.
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  text_->setPalette(palette);
  text_->document()->setDocumentMargin(0);
  text_->setPlainText(QString::fromStdString(request.text));
  layout->addWidget(text_, 0, 1);

  auto* buttons = new QDialogButtonBox(this);
  const std::vector<ButtonChoice> choices = ChoicesOf(request.buttons);
  for (const ButtonChoice& choice : choices) {
    QPushButton* button = buttons->addButton(choice.qt);
    if (choice.caption != nullptr) button->setText(QString::fromUtf8(choice.caption));
    connect(button, &QPushButton::clicked, this, [this, answer = choice.answer] {
      pressed_ = answer;
      accept();
    });
  }
  layout->addWidget(buttons, 1, 0, 1, 2);
  const size_t defaultIndex = request.defaultButton >= 1 && request.defaultButton <= static_cast<int>(choices.size())
                                  ? static_cast<size_t>(request.defaultButton - 1)
                                  : 0;
  QPushButton* defaultButton = buttons->button(choices[defaultIndex].qt);
  defaultButton->setDefault(true);
  defaultButton->setFocus();

  closed_ = choices.size() == 1 ? choices.front().answer : PromptAnswer::Cancel;
  pressed_ = closed_;

  SizeToText();
  PlaceOnScreen();
}

PromptAnswer MessageBoxWindow::Ask() {
  pressed_ = closed_;
  const ActiveWindowReturn back(parentWidget());
  exec();
  return pressed_;
}

QString MessageBoxWindow::text() const { return text_->toPlainText(); }

// The box as large as its text needs within three quarters of the screen's
// free area: as wide as its widest line up to a readable measure, as tall as
// its lines wrapped to that width. A text taller than that scrolls, and the
// text view can be made no smaller than a few lines of a few words.
void MessageBoxWindow::SizeToText() {
  const QRect area = ScreenFor(parentWidget())->availableGeometry();
  const QFontMetrics metrics(text_->font());
  const int character = std::max(1, metrics.averageCharWidth());

  // What the box needs besides its text: margins, icon, buttons.
  text_->setFixedSize(0, 0);
  layout()->activate();
  const QSize chrome = sizeHint();

  bool more = false;
  const QString measured = FirstLines(text_->toPlainText(), more);
  const int widthRoom = std::max(kLeastCharacters * character, area.width() * 3 / 4 - chrome.width());
  const int heightRoom = std::max(kLeastLines * metrics.lineSpacing(), area.height() * 3 / 4 - chrome.height());
  const int widest = std::min(widthRoom, kWidestLineCharacters * character);
  const int width =
      std::clamp(WidestLine(measured, metrics) + 1, std::min(widest, kNarrowestLineCharacters * character), widest);
  const int height = more ? heightRoom : std::min(WrappedHeight(measured, *text_, width), heightRoom);
  // The text view lays its lines out a little narrower than it is (room for
  // the cursor), and keeps room for its scroll bar: a bar that shows would
  // otherwise narrow the lines, wrap one more and so keep itself shown.
  const int slack = 2 * character + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text_);

  text_->setFixedSize(width + slack, height);
  layout()->activate();
  const QSize whole = sizeHint();
  text_->setMinimumSize(std::min(width, kLeastCharacters * character) + slack,
                        std::min(height, kLeastLines * metrics.lineSpacing()));
  text_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout()->activate();
  resize(whole);
}

// Centred on the window it belongs to, or on the screen's free area; then
// moved, frame and all, onto the area.
void MessageBoxWindow::PlaceOnScreen() {
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  const QRect over =
      owner != nullptr && owner->isVisible() ? owner->frameGeometry() : ScreenFor(parentWidget())->availableGeometry();
  QRect client(QPoint(), size());
  client.moveCenter(over.center());
  setGeometry(client);
  WindowPlaceFit(*this);
}

}  // namespace brunvel
