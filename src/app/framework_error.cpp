/*
 * Turns result codes into message boxes and makes a fatal one the last that the user sees. A code
 * is looked up in a table of texts, with a generic text for codes outside it, and shown under the
 * framework's window title. A fatal error sets `Framework.fatalErrorShown` and then asks the
 * window to close. Once that flag is set, later errors go back to the caller without a box.
 */
#include "app/framework_error.h"

#include "app/framework.h"
#include "platform/window/dialogs.h"
#include "platform/window/messages.h"

namespace kq {
namespace {

using platform::Result;

// Shared by the framework's own code and the platform's file error, so that both read the same to
// the user.
constexpr char kMissingMedia[] = "Could not load required media.";

constexpr std::pair<Result, const char*> kMessages[] = {
    {kNoGraphics,
     "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
     "installed on your\nsystem.  Also make sure that this program\nwas compiled with header files that "
     "match\nthe installed DirectX DLLs."},
    {kNoCompatibleDevices,
     "ビデオカードが、DirectX 9 に対応していない可能性があります。\n"
     "使用できる Direct3D デバイスが、見つかりませんでした。"},
    {kNoWindowableDevices,
     "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease change your "
     "desktop settings to a\n16- or 32-bit display mode and re-run this\nsample."},
    {kNoHardwareDevice, "No hardware-accelerated Direct3D devices\nwere found."},
    {kHalNotCompatible,
     "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator."},
    {kNoWindowedHal,
     "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is running to "
     "see a\nlist of available devices and modes."},
    {kNoDesktopHal,
     "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
     "settings.\nPress F2 while the app is running to see a\nlist of available devices and modes."},
    {kNoHalThisMode,
     "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator with "
     "the current desktop display\nsettings.\nPress F2 while the app is running to see a\nlist of available "
     "devices and modes."},
    {kNonZeroRefCount,
     "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up)."},
    {kMediaNotFound, kMissingMedia},
    {Result::FileNotFound, kMissingMedia},
    {kResetFailed, "Could not reset the Direct3D device."},
    {kNullRefDevice, "ビデオカードが、DirectX 9 に対応していない可能性があります。\nD3DAPPERR_NULLREFDEVICE"},
    {Result::OutOfMemory, "Not enough memory."},
    {Result::OutOfVideoMemory, "Not enough video memory."},
    {Result::DriverInternalError, "A serious problem occured inside the display driver."}};

constexpr char kReferenceNote[] =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D "
    "feature set, but runs very slowly.";

std::string MessageFor(Result error) {
  for (const auto& [code, text] : kMessages) {
    if (code == error) return text;
  }
  return "Generic application error. Enable\ndebug output for detailed information.";
}

// The box gets no owner window, because an error such as `kNoGraphics` comes before `KQ.window`
// has been made.
void Show(const std::string& text, platform::MessageBoxStyle style) {
  platform::CurrentDialogs().MessageBox({nullptr, text, Framework.windowTitle, style});
}

}  // namespace

Result ShowFrameworkError(Result error, ErrorKind kind) {
  if (Framework.fatalErrorShown) return error;
  // An internal driver error is fatal whatever kind the caller gave it.
  if (kind == ErrorKind::Fatal || error == Result::DriverInternalError) {
    // Set before the box goes up, so that a further error raised while it is open returns at the
    // top instead of stacking a second box.
    Framework.fatalErrorShown = true;
    Show(MessageFor(error), platform::MessageBoxStyle::Error);
    // The error may come while a box is up, whose loop must not lose its window under it.
    RequestClose();
  } else {
    // This path leaves the flag alone, so a later warning or fatal error is still shown.
    Show(MessageFor(error) + (kind == ErrorKind::SwitchedToReference ? kReferenceNote : ""),
         platform::MessageBoxStyle::Warning);
  }
  return error;
}

Result ShowResetFailure(Result error) {
  // The caller gets the replaced code back: `OutOfMemory` comes in and `kResetFailed` goes out,
  // while `OutOfVideoMemory` keeps its own text and code.
  return ShowFrameworkError(error == Result::OutOfVideoMemory ? error : kResetFailed, ErrorKind::Fatal);
}

}  // namespace kq
