// A `LibraryTest` with a real device in `KQ.device`: no window, no antialiasing, no waiting in `Present`.
#pragma once

#include "core/library_state.h"
#include "platform/graphics/device.h"
#include "support/library_test.h"
#include "support/pictures.h"

namespace kq::test {

// Connects to the display, once for the whole process.
void ConnectToDisplay();

class DeviceTest : public LibraryTest {
 protected:
  explicit DeviceTest(platform::Size size = {64, 64});

  platform::Device& device() { return *KQ.device; }
  platform::Bitmap Picture() { return device().ReadBackBuffer(); }

  platform::PresentParameters parameters;
};

}  // namespace kq::test
