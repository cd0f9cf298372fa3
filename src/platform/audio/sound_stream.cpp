/*
 * Queues written blocks on an OpenAL source and keeps a clock of how much has been mixed and
 * heard. Update moves that clock, by the source's offset while there is an output to hear and by
 * the steady clock otherwise. One mutex guards the queue, the counts and the clock; Update,
 * FollowDevice and Enqueue expect it to be held.
 */
#include "platform/audio/sound_stream.h"

#include <algorithm>

#include "platform/audio/audio_output.h"
#include "platform/audio/openal.h"
#include "platform/system/threads.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// How far the writer may run ahead of the mixer, and how near the mixer may come before it counts as starved.
constexpr Seconds kLead = 300ms;
constexpr Seconds kLeastLead = 30ms;

constexpr Seconds kLongestNap = 10ms;
constexpr Seconds kShortestNap = 1ms;

}  // namespace

SoundStream::SoundStream(AudioOutput* output)
    : output_(output), source_(output ? openal::CreateStereoSource() : 0) {
  if (output_) output_->streams_.push_back(this);
}

SoundStream::~SoundStream() {
  if (output_) std::erase(output_->streams_, this);
  // The source goes first, as OpenAL refuses to delete a buffer that is still queued on one.
  if (source_) alDeleteSources(1, &source_);
  for (const Chunk& chunk : queue_) alDeleteBuffers(1, &chunk.buffer);
}

bool SoundStream::Write(std::span<const StereoFrame> frames, const std::stop_token& stop) {
  while (Unmixed() > kLead && SleepUnlessStopped(kLongestNap, stop)) continue;
  if (stop.stop_requested()) return false;

  const std::lock_guard lock(mutex_);
  // Runs before the count grows, so that time spent dry without an output is capped at the old end
  // and not taken from the new frames.
  Update();
  if (IsAudible() && !frames.empty()) Enqueue(frames);
  writtenFrames_ += std::ssize(frames);
  return true;
}

void SoundStream::Finish() {
  const std::lock_guard lock(mutex_);
  finished_ = true;
}

bool SoundStream::IsStarving() {
  // Called before the lock, because Unmixed locks the same mutex, which is not recursive.
  const bool low = Unmixed() < kLeastLead;
  const std::lock_guard lock(mutex_);
  return low && !finished_;
}

Seconds SoundStream::Written() {
  const std::lock_guard lock(mutex_);
  return DurationOf(writtenFrames_);
}

Seconds SoundStream::Heard() {
  const std::lock_guard lock(mutex_);
  Update();
  return mixed_ - latency_;
}

bool SoundStream::WaitUntilHeard(Seconds time, const std::stop_token& stop) {
  // With 25 ms left the naps are about 10, 10 and 5 ms.
  for (Seconds left = time - Heard(); left > 0s; left = time - Heard()) {
    if (!SleepUnlessStopped(std::clamp(left, kShortestNap, kLongestNap), stop)) break;
  }
  return !stop.stop_requested();
}

Seconds SoundStream::Unmixed() {
  const std::lock_guard lock(mutex_);
  Update();
  return DurationOf(writtenFrames_) - mixed_;
}

bool SoundStream::IsAudible() const { return source_ && output_->IsConnected(); }

void SoundStream::Update() {
  const auto now = std::chrono::steady_clock::now();
  latency_ = {};
  if (IsAudible()) {
    FollowDevice();
  } else {
    mixed_ = std::min<Seconds>(mixed_ + (now - updated_), DurationOf(writtenFrames_));
  }
  updated_ = now;
}

void SoundStream::FollowDevice() {
  // A source that has stopped reports the offset 0, so the offset is read first and the state after it.
  double offsetAndLatency[2] = {};
  alGetSourcedvSOFT(source_, AL_SEC_OFFSET_LATENCY_SOFT, offsetAndLatency);
  const bool playing = openal::SourceValue(source_, AL_SOURCE_STATE) == AL_PLAYING;
  // The offset counts from the head of the queue before the loop below shortens it: 4000 retired
  // frames and an offset worth 1500 make 5500.
  mixed_ = playing ? DurationOf(retiredFrames_) + Seconds(offsetAndLatency[0]) : DurationOf(writtenFrames_);
  if (playing) latency_ = Seconds(offsetAndLatency[1]);

  for (int done = openal::SourceValue(source_, AL_BUFFERS_PROCESSED); done > 0 && !queue_.empty(); --done) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    alDeleteBuffers(1, &buffer);
    retiredFrames_ += queue_.front().frames;
    queue_.pop_front();
  }
}

void SoundStream::Enqueue(std::span<const StereoFrame> frames) {
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_STEREO16, frames.data(), static_cast<ALsizei>(frames.size_bytes()),
               kStreamRate);
  alSourceQueueBuffers(source_, 1, &buffer);
  queue_.push_back({buffer, std::ssize(frames)});
  // A source that ran dry has stopped and does not resume by itself when fed.
  if (openal::SourceValue(source_, AL_SOURCE_STATE) != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace platform
