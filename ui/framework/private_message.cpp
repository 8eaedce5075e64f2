// Mapping between message numbers and Qt's user event types.
#include "ui/framework/private_message.h"

#include <cassert>

namespace brunvel {

QEvent::Type PrivateMessageEvent::TypeOf(int message) {
  assert(message >= kUserMessageBase && message <= kLastPrivateMessage);
  // The last number, 0xBFFF, gives User + 48127, or 49127, still below QEvent::MaxUser (65535).
  return static_cast<QEvent::Type>(QEvent::User + (message - kUserMessageBase));
}

int PrivateMessageEvent::MessageOf(const QEvent* event) {
  const int offset = static_cast<int>(event->type()) - QEvent::User;
  // Qt's own events give a negative offset; 0 can mean none because message numbers start at
  // 0x0400.
  if (offset < 0 || offset > kLastPrivateMessage - kUserMessageBase) return 0;
  return kUserMessageBase + offset;
}

PrivateMessageEvent::PrivateMessageEvent(int message, long long wParam, long long lParam)
    : QEvent(TypeOf(message)), message_(message), wParam_(wParam), lParam_(lParam) {
  // The constructor that takes a record delegates here, then publishes again once the record is
  // stored.
  publish();
}

void PostPrivateMessage(QObject* receiver, int message, long long wParam, long long lParam) {
  QCoreApplication::postEvent(receiver, new PrivateMessageEvent(message, wParam, lParam));
}

}  // namespace brunvel
