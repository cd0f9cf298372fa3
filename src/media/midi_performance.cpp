/*
 * Renders a sequence in step with a running count of frames. Performer renders up to an event's
 * frame, sends the event, and goes on to the next, so messages take effect at their exact frame.
 * Sound gathers in a chunk that is written when full, and PerformMidi has to flush the remainder
 * at the end. A stop request is noticed between blocks.
 */
#include "media/midi_performance.h"

#include <algorithm>
#include <array>

namespace kq {
namespace {

using namespace std::chrono_literals;
using platform::FramesIn;
using platform::Seconds;

constexpr int64_t kChunkFrames = 1024;
constexpr Seconds kLongestRingOut = 3s;
// Repeating a shorter piece any faster would only keep the processor busy.
constexpr Seconds kShortestRepeat = 100ms;

class Performer {
 public:
  Performer(platform::Synthesizer& synthesizer, platform::SoundStream& stream, const std::stop_token& stop)
      : synthesizer_(synthesizer), stream_(stream), stop_(stop) {}

  // False once stopped.
  bool PlayOnce(const MidiSequence& sequence, Seconds length) {
    // Event times count from here, so a repeat follows the previous round without a gap.
    const int64_t start = position_;
    for (const MidiEvent& event : sequence.events) {
      if (!RenderUntil(start + FramesIn(event.time))) return false;
      synthesizer_.Send(event.Message());
    }
    const bool completed = RenderUntil(start + FramesIn(length));
    // Notes still held at the end would otherwise sound on into the next round.
    synthesizer_.ReleaseNotes();
    return completed;
  }

  void RingOut() {
    const int64_t end = position_ + FramesIn(kLongestRingOut);
    while (position_ < end && synthesizer_.IsSounding() && RenderUntil(position_ + kChunkFrames)) continue;
  }

  void Flush() {
    stream_.Write(std::span(chunk_).first(filled_), stop_);
    filled_ = 0;
  }

 private:
  bool RenderUntil(int64_t end) {
    while (position_ < end && !stop_.stop_requested()) {
      // Limited by the room left in the chunk: 3000 frames from an empty chunk go as 1024, 1024
      // and 952, and the last 952 wait for more.
      const int64_t count = std::min(end - position_, kChunkFrames - filled_);
      synthesizer_.Render(std::span(chunk_).subspan(filled_, count));
      position_ += count;
      filled_ += count;
      if (filled_ == kChunkFrames) Flush();
    }
    return !stop_.stop_requested();
  }

  platform::Synthesizer& synthesizer_;
  platform::SoundStream& stream_;
  const std::stop_token& stop_;
  std::array<platform::StereoFrame, kChunkFrames> chunk_;
  int64_t filled_ = 0;
  int64_t position_ = 0;
};

}  // namespace

void PerformMidi(const MidiSequence& sequence, PerformanceOptions options, platform::Synthesizer& synthesizer,
                 platform::SoundStream& stream, const std::stop_token& stop) {
  synthesizer.Reset();
  Performer performer(synthesizer, stream, stop);
  const Seconds length = options.repeats != 0 ? std::max(sequence.length, kShortestRepeat) : sequence.length;
  int repeatsLeft = options.repeats;
  while (performer.PlayOnce(sequence, length) && repeatsLeft != 0) {
    // A negative count is never lowered, so it repeats until a stop. A count of 2 plays the piece
    // three times.
    if (repeatsLeft > 0) --repeatsLeft;
  }
  if (options.ringOut) performer.RingOut();
  performer.Flush();
}

}  // namespace kq
