// The framework's own result codes, and its message box.
#pragma once

#include "platform/system/result.h"

namespace kq {

inline constexpr platform::Result kNoGraphics{0x82000001};
inline constexpr platform::Result kNoCompatibleDevices{0x82000003};
inline constexpr platform::Result kNoWindowableDevices{0x82000004};
inline constexpr platform::Result kNoHardwareDevice{0x82000005};
inline constexpr platform::Result kHalNotCompatible{0x82000006};
inline constexpr platform::Result kNoWindowedHal{0x82000007};
inline constexpr platform::Result kNoDesktopHal{0x82000008};
inline constexpr platform::Result kNoHalThisMode{0x82000009};
inline constexpr platform::Result kNonZeroRefCount{0x8200000A};
inline constexpr platform::Result kMediaNotFound{0x8200000B};
inline constexpr platform::Result kResetFailed{0x8200000C};
inline constexpr platform::Result kNullRefDevice{0x8200000D};

enum class ErrorKind { Warning, Fatal, SwitchedToReference };

// Returns `error`. A fatal one closes the window, and no framework message is shown after it.
platform::Result ShowFrameworkError(platform::Result error, ErrorKind kind);

// The fatal message for a device that could not be reset or made again.
platform::Result ShowResetFailure(platform::Result error);

}  // namespace kq
