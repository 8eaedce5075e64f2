// A tool tip that takes a whole window as its tool in one call, either popping up
// while the mouse rests on the window or tracking a position its owner moves.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <vector>

class CToolTipCtrlEx : public QLabel {
  Q_OBJECT

 public:
  // The text of a tool added with this marker is asked for through textNeeded each
  // time the tip shows or moves.
  static const QString& TextCallback();

  explicit CToolTipCtrlEx(QWidget* parent = nullptr);

  // Adds the window as a tool. Tracking tools show where TrackPosition puts them
  // while TrackActivate has them on; other tools show after the initial delay of a
  // rest on the window and hide after the auto-pop delay or when the mouse leaves.
  // Returns false for a null window or one that is a tool already.
  bool WindowToolAdd(QWidget* window, const QString& text, bool tracking);

  void TrackActivate(QWidget* tool, bool on);
  // Global screen position of a tracking tip's top left corner.
  void TrackPosition(const QPoint& globalPosition);
  // Delays in ms; a negative delay leaves that delay as it is.
  void SetDelayTime(int initialDelay, int autoPopDelay);
  void SetMaxTipWidth(int width);
  void SetTipFont(const QFont& font);

  QWidget* activeTool() const { return activeTool_; }

 Q_SIGNALS:
  // The owner sets *text for a tool added with TextCallback().
  void textNeeded(QWidget* tool, QString* text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Tool {
    QPointer<QWidget> window;
    QString text;
    bool tracking = false;
  };
  const Tool* ToolOf(const QObject* window) const;
  void ShowFor(const Tool& tool, const QPoint& globalPosition);

  std::vector<Tool> tools_;
  QPointer<QWidget> activeTool_;
  QPoint pendingPosition_;
  QPointer<QWidget> pendingTool_;
  QTimer initialTimer_;
  QTimer autoPopTimer_;
};
