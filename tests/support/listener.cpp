/*
 * Renders the mixed output into a buffer on request and measures what came out. The listener puts
 * a loopback output in the global records, and each `Listen` pulls just enough frames from it for
 * the time asked. The measurements work on the mean of both channels, and the pitch search repeats
 * the single-frequency measurement over a short opening stretch.
 */
#include "support/listener.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

#include "core/library_state.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/audio/audio_output.h"

namespace kq::test {
namespace {

using platform::StereoFrame;

constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr double kNoiseFloor = 0.001;

// The divisor is 2 × 32768, so 16384 in both channels gives 0.5. Opposite channels cancel to 0;
// `Left` and `Right` let one be measured alone.
double Mean(StereoFrame frame) { return (frame.left + frame.right) / 65536.0; }

int64_t FrameAt(double seconds) { return std::llround(seconds * platform::kStreamRate); }

}  // namespace

Recording Recording::Between(double from, double to) const {
  const auto at = [this](double time) {
    // Times past the end are clamped, so the result may be shorter than asked, or empty.
    return frames.begin() + std::min(FrameAt(time), std::ssize(frames));
  };
  return {{at(from), at(to)}};
}

Recording Recording::Left() const {
  Recording channel = *this;
  for (StereoFrame& frame : channel.frames) frame.right = frame.left;
  return channel;
}

Recording Recording::Right() const {
  Recording channel = *this;
  for (StereoFrame& frame : channel.frames) frame.left = frame.right;
  return channel;
}

double Recording::Peak() const {
  double peak = 0;
  for (const StereoFrame frame : frames) peak = std::max(peak, std::abs(Mean(frame)));
  return peak;
}

bool Recording::IsSilent() const { return Peak() < kNoiseFloor; }

double Recording::Level(double hertz) const {
  // One bin of a Fourier transform under a Hann window.
  const std::complex<double> toneStep = std::polar(1.0, kFullTurn * hertz / platform::kStreamRate);
  const std::complex<double> windowStep = std::polar(1.0, kFullTurn / frames.size());
  std::complex<double> sum, tone = 1, window = 1;
  for (const StereoFrame frame : frames) {
    sum += Mean(frame) * (1 - window.real()) * tone;
    tone *= toneStep;
    window *= windowStep;
  }
  // The window weights average 1, so doubling the mean gives a sine's amplitude. Needs at least
  // one frame; `Pitch` returns early on an empty recording, which counts as silent.
  return 2 * std::abs(sum) / frames.size();
}

double Recording::Pitch() const {
  if (IsSilent()) return 0;
  // A longer stretch would have peaks so narrow that the search could step over them.
  const Recording start = Between(0, 0.1);
  double pitch = 0, strongest = 0;
  // Steps grow with the frequency up to 4 Hz, reached at 800; near 440 they are 2.2 Hz.
  for (double hertz = 100; hertz < 4000; hertz += std::min(hertz / 200, 4.0)) {
    if (const double level = start.Level(hertz); level > strongest) {
      strongest = level;
      pitch = hertz;
    }
  }
  return pitch;
}

Listener::Listener() {
  KQ.audio = platform::AudioOutput::OpenLoopback();
  if (!KQ.audio) throw std::runtime_error("no loopback output");
  MusicInit();
  CreateSoundPlayer();
}

Recording Listener::Listen(double seconds) {
  Recording recording{std::vector<StereoFrame>(FrameAt(seconds))};
  KQ.audio->Render(recording.frames);
  return recording;
}

}  // namespace kq::test
