/*
 * Keeps two queues that any thread may fill, messages and tasks, and lets the main thread empty
 * them. `PeekMessage` and `GetMessage` serve the main loop: they run tasks, take messages and pump
 * Qt, whose event handlers may post more. `RunModalLoop` pumps and dispatches by itself, sets
 * aside what must wait and returns it to the head of the queue. Without a desktop the same
 * functions poll instead of sleeping in Qt.
 */
#include "platform/window/messages.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/virtual_keys.h"
#include "platform/window/window_system.h"

namespace platform {
namespace {

template <class Item>
class SharedQueue {
 public:
  void Push(Item item) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
    // Comes after the insertion, so that a main thread asleep in `PumpDesktop` finds the item when
    // it wakes.
    if (WindowSystem::IsConnected()) QCoreApplication::eventDispatcher()->wakeUp();
  }

  // In their order, before those already waiting.
  void PushFront(std::vector<Item> items) {
    const std::lock_guard lock(mutex_);
    items_.insert(items_.begin(), std::make_move_iterator(items.begin()),
                  std::make_move_iterator(items.end()));
  }

  std::optional<Item> Pop() {
    const std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    std::optional<Item> item = std::move(items_.front());
    items_.pop_front();
    return item;
  }

 private:
  std::mutex mutex_;
  std::deque<Item> items_;
};

SharedQueue<Message> messages;
SharedQueue<std::function<void()>> tasks;
WindowProcedure windowProcedure = nullptr;
// Not guarded by a lock, since the loops it counts run on the main thread.
int nestedLoops = 0;

void PumpDesktop(QEventLoop::ProcessEventsFlags flags) {
  if (!WindowSystem::IsConnected()) return;
  QCoreApplication::processEvents(flags);
  // Qt leaves these to its own main loop, which never runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

bool AsksForTheEnd(const Message& message) {
  return message.id == MessageId::Quit || message.id == MessageId::Close ||
         message == Message{MessageId::KeyUp, kKeyEscape};
}

bool HeldBelowTheMainLoop(const Message& message) {
  return AsksForTheEnd(message) || message.id == MessageId::Command;
}

void SetWindowProcedure(WindowProcedure procedure) { windowProcedure = procedure; }

std::optional<Message> PeekMessage() {
  RunPostedTasks();
  if (std::optional<Message> message = messages.Pop()) return message;
  // Qt gets its turn when the queue is empty, and what its events post is taken right after.
  PumpDesktop(QEventLoop::AllEvents);
  return messages.Pop();
}

Message GetMessage() {
  while (true) {
    if (std::optional<Message> message = PeekMessage()) return *message;
    if (WindowSystem::IsConnected()) {
      // A posted task ends this sleep too, and the next `PeekMessage` runs it.
      PumpDesktop(QEventLoop::WaitForMoreEvents);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

void DispatchMessage(const Message& message) {
  if (windowProcedure && message.id != MessageId::Quit) windowProcedure(message);
}

void PostMessage(const Message& message) { messages.Push(message); }

void PostTask(std::function<void()> task) { tasks.Push(std::move(task)); }

// `Pop` has let go of the lock before the task runs, so a task may post another, which still runs
// in this call.
void RunPostedTasks() {
  while (const auto task = tasks.Pop()) (*task)();
}

void PutBackMessages(std::vector<Message> taken) {
  // Stable, to keep the order within both parts: command 5, close, command 6 becomes close,
  // command 5, command 6.
  std::stable_partition(taken.begin(), taken.end(), AsksForTheEnd);
  messages.PushFront(std::move(taken));
}

void RunModalLoop(const std::function<bool()>& done) {
  const NestedLoop nested;
  // Kept outside the queue, or the loop would take the same messages again and again. If a modal
  // loop runs inside another, the inner one puts its messages back and the outer one then holds
  // them in turn.
  std::vector<Message> held;
  while (!done()) {
    // Taken straight from the queue, because `PeekMessage` would run the posted tasks.
    if (std::optional<Message> message = messages.Pop()) {
      HeldBelowTheMainLoop(*message) ? held.push_back(*message) : DispatchMessage(*message);
    } else if (WindowSystem::IsConnected()) {
      PumpDesktop(QEventLoop::WaitForMoreEvents);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  PutBackMessages(std::move(held));
}

NestedLoop::NestedLoop() { ++nestedLoops; }

NestedLoop::~NestedLoop() { --nestedLoops; }

bool InNestedLoop() { return nestedLoops > 0; }

}  // namespace platform
