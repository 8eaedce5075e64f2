// Tool tips over whole windows: a frameless tip window that lets the mouse through.
#include "ui/controls/tool_tip_ctrl_ex.h"

#include <QEvent>
#include <QMouseEvent>

const QString& CToolTipCtrlEx::TextCallback() {
  static const QString marker = QStringLiteral("\x01text-callback\x01");
  return marker;
}

CToolTipCtrlEx::CToolTipCtrlEx(QWidget* parent) : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  setMargin(2);
  initialTimer_.setSingleShot(true);
  initialTimer_.setInterval(500);
  autoPopTimer_.setSingleShot(true);
  autoPopTimer_.setInterval(5000);
  connect(&initialTimer_, &QTimer::timeout, this, [this] {
    if (const Tool* tool = ToolOf(pendingTool_)) ShowFor(*tool, pendingPosition_);
  });
  connect(&autoPopTimer_, &QTimer::timeout, this, [this] {
    if (const Tool* tool = ToolOf(activeTool_); tool && !tool->tracking) hide();
  });
}

bool CToolTipCtrlEx::WindowToolAdd(QWidget* window, const QString& text, bool tracking) {
  if (window == nullptr || ToolOf(window) != nullptr) return false;
  tools_.push_back(Tool{window, text, tracking});
  if (!tracking) {
    window->setMouseTracking(true);
    window->installEventFilter(this);
  }
  return true;
}

const CToolTipCtrlEx::Tool* CToolTipCtrlEx::ToolOf(const QObject* window) const {
  if (window == nullptr) return nullptr;
  for (const Tool& tool : tools_)
    if (tool.window == window) return &tool;
  return nullptr;
}

void CToolTipCtrlEx::ShowFor(const Tool& tool, const QPoint& globalPosition) {
  QString text = tool.text;
  if (text == TextCallback()) {
    text.clear();
    Q_EMIT textNeeded(tool.window, &text);
  }
  activeTool_ = tool.window;
  if (text.isEmpty()) {
    hide();
    return;
  }
  setText(text);
  adjustSize();
  move(globalPosition);
  show();
  raise();
  if (!tool.tracking) autoPopTimer_.start();
}

void CToolTipCtrlEx::TrackActivate(QWidget* tool, bool on) {
  const Tool* entry = ToolOf(tool);
  if (entry == nullptr || !entry->tracking) return;
  if (on) {
    activeTool_ = tool;
  } else if (activeTool_ == tool) {
    hide();
    activeTool_ = nullptr;
  }
}

void CToolTipCtrlEx::TrackPosition(const QPoint& globalPosition) {
  const Tool* tool = ToolOf(activeTool_);
  if (tool != nullptr && tool->tracking) ShowFor(*tool, globalPosition);
}

void CToolTipCtrlEx::SetDelayTime(int initialDelay, int autoPopDelay) {
  if (initialDelay >= 0) initialTimer_.setInterval(initialDelay);
  if (autoPopDelay >= 0) autoPopTimer_.setInterval(autoPopDelay);
}

void CToolTipCtrlEx::SetMaxTipWidth(int width) {
  setWordWrap(width >= 0);
  setMaximumWidth(width >= 0 ? width : QWIDGETSIZE_MAX);
}

void CToolTipCtrlEx::SetTipFont(const QFont& font) {
  setFont(font);
  if (isVisible()) adjustSize();
}

bool CToolTipCtrlEx::eventFilter(QObject* watched, QEvent* event) {
  const Tool* tool = ToolOf(watched);
  if (tool != nullptr && !tool->tracking) {
    switch (event->type()) {
      case QEvent::MouseMove:
        if (!isVisible() || activeTool_ != tool->window) {
          pendingTool_ = tool->window;
          pendingPosition_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() + QPoint(0, 20);
          initialTimer_.start();
        }
        break;
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::Hide:
        initialTimer_.stop();
        if (activeTool_ == tool->window) hide();
        break;
      default:
        break;
    }
  }
  return QLabel::eventFilter(watched, event);
}
