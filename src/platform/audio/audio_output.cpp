/*
 * Opens a sound device, real or loopback, through OpenAL and makes its context current. Both ways
 * meet in `Start`, and `Connection` owns the handles throughout, so a failure at any step closes
 * what was opened before it. A loopback output advances only as `Render` asks for frames, and
 * before each block it waits for the streams that are short of data.
 */
#include "platform/audio/audio_output.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/audio/openal.h"
#include "platform/audio/sound_stream.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// About 11.6 ms at 44100 frames a second, which is how often the streams are looked at.
constexpr size_t kRenderBlockFrames = 512;
constexpr auto kWriterPatience = 10s;

// The sound systems that are tried in turn each complain about a missing device, and have no common switch.
class MutedErrorStream {
 public:
  MutedErrorStream() {
    // Without a saved copy the stream could not be restored, so it is not redirected at all. The
    // redirection holds for the whole process, other threads included.
    if (saved_ < 0) return;
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) return;
    dup2(sink, STDERR_FILENO);
    close(sink);
  }
  MutedErrorStream(const MutedErrorStream&) = delete;
  ~MutedErrorStream() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  // Runs before the constructor's body, and so still duplicates the real error stream.
  int saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
};

// The deadline keeps a writer that has stopped from blocking the caller for good.
void AwaitWriter(SoundStream& stream) {
  const auto deadline = std::chrono::steady_clock::now() + kWriterPatience;
  while (stream.IsStarving() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
}

}  // namespace

struct AudioOutput::Connection {
  ~Connection() {
    if (context) {
      // A context must not be current when it is destroyed, and the device can close only after
      // its contexts are gone.
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

std::unique_ptr<AudioOutput> AudioOutput::Open() {
  // Lives until the function returns, so it also covers the creation of the context.
  const MutedErrorStream muted;
  auto connection = std::make_unique<Connection>();
  connection->device = alcOpenDevice(nullptr);
  constexpr int kAttributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
  return Start(std::move(connection), kAttributes);
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback() {
  auto connection = std::make_unique<Connection>();
  connection->device = alcLoopbackOpenDeviceSOFT(nullptr);
  // Must describe `StereoFrame` exactly, since `Render` lets the mixer write straight into the
  // caller's frames.
  constexpr int kAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,  //
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,  //
                                 ALC_FREQUENCY,
                                 kStreamRate,
                                 0};
  return Start(std::move(connection), kAttributes);
}

std::unique_ptr<AudioOutput> AudioOutput::Start(std::unique_ptr<Connection> connection,
                                                std::span<const int> attributes) {
  if (!connection->device) return nullptr;
  connection->context = alcCreateContext(connection->device, attributes.data());
  if (!connection->context || !alcMakeContextCurrent(connection->context)) return nullptr;
  return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(connection)));
}

AudioOutput::AudioOutput(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

AudioOutput::~AudioOutput() = default;

bool AudioOutput::IsConnected() const {
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(connection_->device, ALC_CONNECTED, 1, &connected);
  return connected != ALC_FALSE;
}

void AudioOutput::Render(std::span<StereoFrame> frames) {
  while (!frames.empty()) {
    for (SoundStream* stream : streams_) AwaitWriter(*stream);
    const size_t count = std::min(frames.size(), kRenderBlockFrames);
    alcRenderSamplesSOFT(connection_->device, frames.data(), static_cast<ALCsizei>(count));
    frames = frames.subspan(count);
  }
}

}  // namespace platform
