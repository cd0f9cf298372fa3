// One sound, whole in memory. It is heard from `Play` until it ends or the buffer is destroyed. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/system/memory_budget.h"

namespace platform {

class AudioOutput;

// Samples of 8 bits are unsigned, those of 16 bits signed.
struct WaveFormat {
  uint16_t formatTag = 1;  // PCM
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t averageBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

// In hundredths of a decibel.
struct SoundLevels {
  int pan = 0;     // below 0 softens the right channel, above 0 the left
  int volume = 0;  // 0 is full, less is softer
};

class SoundBuffer {
 public:
  // Null without a whole frame of samples, for anything but one or two channels of 8 or 16 bits, and when
  // the memory budget cannot spare the sound as it is played: the buffer holds its share while it lives.
  static std::unique_ptr<SoundBuffer> Create(const AudioOutput& output, const WaveFormat& format,
                                             std::span<const uint8_t> samples, SoundLevels levels);
  SoundBuffer(const SoundBuffer&) = delete;
  ~SoundBuffer();

  // Plays the sound from its start.
  void Play(bool loop);

 private:
  SoundBuffer() = default;

  unsigned source_ = 0;
  unsigned buffer_ = 0;
  MemoryReservation memory_;  // for the audio library's copy of the samples
};

}  // namespace platform
