/*
 * Decides when the timer runs and when a waiting size change may reach the device, and composes
 * the frame statistics. Pauses and device use are both counted in `Framework`, so nested calls
 * take effect only at the outermost one. The statistics set the chosen display mode beside the
 * back buffer that the device really has.
 */
#include "app/framework.h"

#include "app/format_name.h"
#include "core/strings.h"
#include "platform/window/messages.h"

namespace kq {
namespace {

constexpr size_t kLongestStatsText = 89;

// A back buffer in A8R8G8B8 on an X8R8G8B8 display gives "backbuf A8R8G8B8, adapter X8R8G8B8";
// equal formats give the one name.
std::string FormatText() {
  std::string adapter = FormatName(Framework.settings.Current().displayMode.format, false);
  if (Framework.settings.Current().displayMode.format == Framework.backBuffer.format) return adapter;
  return "backbuf " + FormatName(Framework.backBuffer.format, false) + ", adapter " + adapter;
}

std::string DepthText() {
  if (!Framework.enumeration.usesDepthBuffer) return {};
  return " (" + FormatName(Framework.settings.Current().depthStencilFormat, false) + ")";
}

std::string MultisampleText() {
  const platform::MultisampleType type = Framework.settings.Current().multisampleType;
  if (type == platform::MultisampleType::None) return {};
  if (type == platform::MultisampleType::NonMaskable) return " (Nonmaskable Multisample)";
  return StringPrintf(" (%dx Multisample)", static_cast<int>(type));
}

}  // namespace

void SetPaused(bool pause) {
  Framework.pauseCount += pause ? 1 : -1;
  // Two nested pauses count 1, 2, 1, 0: the timer stops at the first 1 and starts again at 0.
  // While `frameMoving` is false the calls are still counted, but the timer is left alone.
  if (!Framework.frameMoving) return;
  if (pause && Framework.pauseCount == 1) Framework.timer(TimerCommand::Stop);
  if (Framework.pauseCount == 0) Framework.timer(TimerCommand::Start);
}

DeviceInUse::~DeviceInUse() {
  // The waiting flag is read and cleared only when the last holder goes, so an inner one leaves it
  // set. The message is posted, not sent, so a message loop handles it later and not inside this
  // destructor.
  if (--Framework.deviceInUse == 0 && std::exchange(Framework.sizeChangeWaiting, false)) {
    platform::PostMessage({platform::MessageId::Size, platform::kSizeRestored});
  }
}

void RequestClose() {
  const platform::Message close = {platform::MessageId::Close};
  // At the head of the queue, so that no command that came meanwhile asks anything before it.
  platform::InNestedLoop() ? platform::PutBackMessages({close}) : platform::SendMessage(close);
}

void RequestSingleStep() {
  Framework.singleStep = true;
  Framework.timer(TimerCommand::Start);
  Framework.timer(TimerCommand::Stop);
}

void UpdateFrameStats() {
  FrameStats& stats = Framework.frameStats;
  const double now = Framework.timer(TimerCommand::AbsoluteTime);
  ++stats.frames;
  // With 61 frames in 1.02 seconds the rate is 59.80, and the count starts again from zero at
  // `now`.
  if (now - stats.since <= 1) return;
  const double rate = stats.frames / (now - stats.since);
  const std::string text = StringPrintf("%.02f fps (%dx%d), %s%s%s", rate, Framework.backBuffer.size.width,
                                        Framework.backBuffer.size.height, FormatText().c_str(),
                                        DepthText().c_str(), MultisampleText().c_str());
  stats = {now, 0, rate, text.substr(0, kLongestStatsText)};
}

int OsVersionCode(const platform::OsVersion& version) {
  using Family = platform::OsVersion::Family;
  if (version.family == Family::Win32s) return 1;
  if (version.family == Family::Windows9x) return 2;
  if (version.family != Family::WindowsNt) return 0;
  if (version.major < 5) return 3;
  // Version 5.0 gives 4, 5.1 gives 5, 6.0 gives 6 and 6.1 gives 7.
  return (version.major == 5 ? 4 : 6) + (version.minor != 0 ? 1 : 0);
}

}  // namespace kq
