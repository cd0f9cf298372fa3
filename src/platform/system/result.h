// The result codes of the platform layer. A code with its top bit set is a failure.
#pragma once

#include <cstdint>

namespace platform {

enum class Result : uint32_t {
  Ok = 0,
  Fail = 0x80004005,
  NotInitialized = 0x800401F0,
  FileNotFound = 0x80070002,
  OutOfMemory = 0x8007000E,
  InvalidArgument = 0x80070057,
  OutOfVideoMemory = 0x8876017C,
  DriverInternalError = 0x88760827,
  MoreData = 0x88760867,
  DeviceLost = 0x88760868,
  DeviceNotReset = 0x88760869,
  NotAvailable = 0x8876086A,
  InvalidCall = 0x8876086C,
};

constexpr bool Failed(Result result) { return (static_cast<uint32_t>(result) >> 31) != 0; }
constexpr bool Succeeded(Result result) { return !Failed(result); }

}  // namespace platform
