#include "support/device_test.h"

#include <stdexcept>

#include "platform/window/window_system.h"

namespace kq::test {

void ConnectToDisplay() {
  // Never destroyed: at exit the toolkit's own statics may already be gone.
  // Volatile, so that the pointer is really kept and the leak checker can see it.
  [[maybe_unused]] static const platform::WindowSystem* volatile connection = new platform::WindowSystem;
}

DeviceTest::DeviceTest(platform::Size size) : parameters{.backBufferSize = size} {
  ConnectToDisplay();
  KQ.device = platform::Device::Create(parameters);
  if (!KQ.device) throw std::runtime_error("no graphics device");
  KQ.WindowWidth = size.width;
  KQ.WindowHeight = size.height;
}

}  // namespace kq::test
