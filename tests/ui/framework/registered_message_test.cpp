// Registered message numbers travel as private messages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include "config/preference_set.h"
#include "config/registered_messages.h"
#include "ui/framework/private_message.h"

namespace brunvel {
namespace {

// Posts the list control's checkbox message under the number held in thePreferences and checks
// that the receiver reads the same number back. The assertions tie the constants for registered
// and private message numbers together at compile time.
static_assert(kRegisteredMessageTop == kLastPrivateMessage, "registered numbers are private message numbers");
static_assert(kRegisteredMessageLimit > kAppMessageBase);

class RegisteredReceiver : public QObject {
 public:
  bool event(QEvent* event) override {
    const int message = PrivateMessageEvent::MessageOf(event);
    // Zero means an ordinary Qt event, which still needs QObject's own handling.
    if (message == 0) return QObject::event(event);
    received = message;
    return true;
  }
  int received = 0;
};

TEST(RegisteredMessage, ListControlMessagesArriveUnderTheirNumbers) {
  RegisteredReceiver receiver;
  PostPrivateMessage(&receiver, static_cast<int>(thePreferences.listCheckboxClickedMessage), 4, 2);
  QCoreApplication::sendPostedEvents(&receiver);
  EXPECT_EQ(receiver.received, static_cast<int>(thePreferences.listCheckboxClickedMessage));
}

}  // namespace
}  // namespace brunvel
