#include "support/player_test.h"

#include "app/message_loop.h"
#include "app/player.h"
#include "core/frame_clock.h"
#include "support/device_test.h"

namespace kq::test {

PlayerTest::PlayerTest() {
  ConnectToDisplay();
  InstallSystemFiles();
  instance.executablePath = exeFolder.Path() / "Player";
}

bool PlayerTest::Start() {
  if (!StartPlayer(instance)) return false;
  PumpMessages();
  // From here on every frame, the first too, is worth exactly one tick.
  clock.Sleep(std::chrono::seconds(1));
  ResetFrameClock();
  clock.Sleep(std::chrono::milliseconds(16));
  return true;
}

void PlayerTest::PumpMessages() {
  while (const auto message = platform::PeekMessage()) {
    // Activation restarts the frame clock, and other tests' windows come and go on the same screen.
    if (message->id != platform::MessageId::Activate) platform::DispatchMessage(*message);
  }
}

void PlayerTest::RunFrames(int count) {
  for (int frame = 0; frame < count; ++frame) {
    PumpMessages();
    RunIdlePass();
  }
}

void PlayerTest::SendCommand(int command) { platform::SendMessage({platform::MessageId::Command, command}); }

}  // namespace kq::test
