#include "core/message_pump.h"

#include <thread>
#include <vector>

#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"

namespace kq {
namespace {

using platform::Message;
using platform::MessageId;

uint64_t holdBacks = 0;

bool MustWait(const Message& message) {
  return message.id == MessageId::Quit || message.id == MessageId::Close ||
         message.id == MessageId::Command || message == Message{MessageId::KeyUp, platform::kKeyEscape};
}

}  // namespace

bool PumpMessagesUntil(const std::function<bool()>& done) {
  std::vector<Message> held;
  while (true) {
    if (const std::optional<Message> message = platform::PeekMessage()) {
      MustWait(*message) ? held.push_back(*message) : platform::DispatchMessage(*message);
    } else if (done()) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  platform::RunPostedTasks();
  for (const Message& message : held) platform::PostMessage(message);
  if (!held.empty()) ++holdBacks;
  return !held.empty();
}

bool UserIsWaiting() {
  return PumpMessagesUntil([] { return true; });
}

uint64_t HoldBackCount() { return holdBacks; }

}  // namespace kq
