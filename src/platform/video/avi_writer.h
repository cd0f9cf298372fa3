// Writes an AVI file of uncompressed key frames. The file is complete once the writer is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/system/geometry.h"

namespace platform {

class AviWriter {
 public:
  // Creates or replaces the file; null when that fails.
  static std::unique_ptr<AviWriter> Create(std::string_view name, Size size, int framesPerSecond);
  ~AviWriter();

  // `bits` are laid out as in a BMP file of 24 bits. Frame numbers must rise.
  bool WriteFrame(int number, std::span<const uint8_t> bits);

 private:
  struct State;
  AviWriter();

  std::unique_ptr<State> state_;
};

}  // namespace platform
