// A confirmation balloon over a window: a rounded box with a bold title and a
// text, a drawn pointer whose tip sits on an anchor point, and a timer that
// closes it.
#pragma once

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace brunvel {

class CBalloonHelp : public QWidget {
  Q_OBJECT

 public:
  // A hidden balloon over parent (a child of it, so it moves with it) that
  // closes itself timeoutMs after each Show.
  CBalloonHelp(QWidget* parent, int timeoutMs);

  void TitleSet(const QString& title);
  void TextSet(const QString& text);
  const QString& Title() const { return title_; }
  const QString& Text() const { return text_; }
  int Timeout() const { return timer_.interval(); }
  void TimeoutSet(int ms) { timer_.setInterval(ms); }
  // Places the balloon so that its pointer's tip lies on anchor (in the
  // parent's coordinates), shows it and starts the timer.
  void ShowAt(QPoint anchor);
  // Where the pointer's tip lies, in the balloon's own coordinates.
  QPoint PointerTip() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Relayout();
  QRect BodyRect() const;

  QString title_;
  QString text_;
  QTimer timer_;
  QSize body_;
};

}  // namespace brunvel
