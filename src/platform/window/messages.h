// The main thread's message queue. The desktop's events arrive in it while `PeekMessage`, `GetMessage` or a
// modal dialog runs, and reach the window procedure only through `DispatchMessage` and `SendMessage`. A
// modal dialog dispatches what arrives meanwhile, as the desktop's own dialogs do, but holds back what would
// close the window, run a command or quit. The queue also works without a `WindowSystem`.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace platform {

enum class MessageId {
  Quit,
  Close,
  Size,  // param: a `SizeKind`
  Activate,
  Paint,
  GetMinMaxInfo,
  KeyDown,  // param: the virtual-key code
  KeyUp,    // param: the virtual-key code
  Command,  // param: the command id
  SetCursor,
  MouseMove,  // follows the `SetCursor` of each move of the pointer over the client area
  ButtonDown,
  ButtonUp,
  EnterMenuLoop,
  ExitMenuLoop,
  MediaStopped,  // param: the serial number of the media window that reached the end of its file
};

enum SizeKind { kSizeRestored = 0, kSizeMinimized = 1 };

struct Message {
  MessageId id;
  int param = 0;
  bool operator==(const Message&) const = default;
};

using WindowProcedure = void (*)(const Message&);

// Null drops the messages dispatched from now on.
void SetWindowProcedure(WindowProcedure procedure);

// Takes the next message, if there is one.
std::optional<Message> PeekMessage();
// Sleeps until there is a message, and takes it.
Message GetMessage();

void DispatchMessage(const Message& message);
// Calls the window procedure at once, past the queue.
inline void SendMessage(const Message& message) { DispatchMessage(message); }

// Appends a message. Any thread.
void PostMessage(const Message& message);
// Has the main thread run `task` when it next looks for a message, and does not wait for that. Any thread.
void PostTask(std::function<void()> task);
void RunPostedTasks();

// A close, Esc released or the quit: what asks for the end of the player.
bool AsksForTheEnd(const Message& message);

// What a loop below the main loop holds back until it returns: what asks for the end, and every command. A
// wait for loads lets some commands run at once all the same (`kq::SetCommandsDuringLoads`).
bool HeldBelowTheMainLoop(const Message& message);

// Puts messages that were taken back at the head of the queue: what asks for the end first, so that no
// command held with it asks, opens or resets anything before the player ends, and then the others, each in
// their order.
void PutBackMessages(std::vector<Message> taken);

// The loop of a modal dialog: runs the desktop and dispatches messages until `done`. What it holds back
// (`HeldBelowTheMainLoop`) is put back when it returns, ahead of whatever comes after; posted tasks wait too.
void RunModalLoop(const std::function<bool()>& done);

// Held by a loop of the main thread that dispatches messages below the main loop, as `RunModalLoop` does.
class NestedLoop {
 public:
  NestedLoop();
  ~NestedLoop();
  NestedLoop(const NestedLoop&) = delete;
  NestedLoop& operator=(const NestedLoop&) = delete;
};

// True while such a loop runs. Its caller goes on once it returns, so what it dispatches must not close the
// window under it: a close then waits in the queue.
bool InNestedLoop();

}  // namespace platform
