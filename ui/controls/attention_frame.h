// The red frame that points the user at the next control to use: drawn over
// the controls' own parent, so it moves with them when their window scrolls
// or is laid out again, and lets every click through to them.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace brunvel {

class AttentionFrame : public QWidget {
 public:
  explicit AttentionFrame(QWidget* parent);

  // Frames the controls (children of one parent) until Clear; an empty list clears.
  void Mark(const std::vector<QWidget*>& controls);
  void Clear() { Mark({}); }
  // The framed rectangle in the controls' parent, empty while nothing is marked.
  QRect Framed() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The parent the frame is drawn on: that of the first control.
  QWidget* Owner() const;
  void Place();

  std::vector<QPointer<QWidget>> controls_;
};

}  // namespace brunvel
