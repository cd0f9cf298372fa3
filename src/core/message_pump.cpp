#include "core/message_pump.h"

#include <thread>
#include <vector>

#include "platform/window/messages.h"

namespace kq {
namespace {

using platform::Message;
using platform::MessageId;

DuringLoads (*commandRule)(int command) = nullptr;
uint64_t cutShorts = 0;

// What a dialog holds back, the loads hold back too, but for the commands that the rule lets run at once.
DuringLoads RuleFor(const Message& message) {
  if (platform::AsksForTheEnd(message)) return DuringLoads::CutShort;
  if (!platform::HeldBelowTheMainLoop(message)) return DuringLoads::RunAtOnce;
  return commandRule ? commandRule(message.param) : DuringLoads::RunAfter;
}

// Puts what it holds back into the queue however the wait ends, so that no close is ever lost.
class HeldMessages {
 public:
  HeldMessages() = default;
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;
  ~HeldMessages() { platform::PutBackMessages(std::move(held_)); }

  void Hold(const Message& message, DuringLoads rule) {
    held_.push_back(message);
    cutShort_ = cutShort_ || rule == DuringLoads::CutShort;
  }
  bool CutShort() const { return cutShort_; }

 private:
  std::vector<Message> held_;
  bool cutShort_ = false;
};

}  // namespace

void SetCommandsDuringLoads(DuringLoads (*rule)(int command)) { commandRule = rule; }

bool PumpMessagesUntil(const std::function<bool()>& done) {
  const platform::NestedLoop nested;
  HeldMessages held;
  while (true) {
    if (const std::optional<Message> message = platform::PeekMessage()) {
      DuringLoads rule = RuleFor(*message);
      // Once the user has asked for the end, no command asks anything more before it.
      if (rule == DuringLoads::RunAtOnce && message->id == MessageId::Command && held.CutShort())
        rule = DuringLoads::RunAfter;
      rule == DuringLoads::RunAtOnce ? platform::DispatchMessage(*message) : held.Hold(*message, rule);
    } else if (done()) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  platform::RunPostedTasks();
  if (held.CutShort()) ++cutShorts;
  return held.CutShort();
}

bool UserIsWaiting() {
  return PumpMessagesUntil([] { return true; });
}

uint64_t CutShortCount() { return cutShorts; }

bool LoadList::CutShort() {
  if (!cutShort_) {
    UserIsWaiting();
    cutShort_ = CutShortCount() != cutShortsBefore_;
  }
  return cutShort_;
}

}  // namespace kq
