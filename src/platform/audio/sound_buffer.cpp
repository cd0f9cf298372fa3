/*
 * Converts mono or stereo samples of 8 or 16 bits to 16-bit stereo and hands them to OpenAL as a
 * buffer with a source of its own. Pan is worked into the samples, while volume becomes the
 * source's gain and the sample rate is passed on as it is. `Create` checks the format, size and
 * memory budget before it converts anything, and each refusal gives null.
 */
#include "platform/audio/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/openal.h"

namespace platform {
namespace {

constexpr uint32_t kHighestRate = 1'000'000;

bool IsPlayable(const WaveFormat& format) {
  return (format.channels == 1 || format.channels == 2) &&
         (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSecond > 0 &&
         format.samplesPerSecond <= kHighestRate;
}

// -600 gives 10^(-0.3), about 0.5. Values above 0 count as 0, so a gain never exceeds 1 and a
// scaled sample still fits 16 bits.
float Gain(double hundredthsOfDecibel) { return std::pow(10.0, std::min(hundredthsOfDecibel, 0.0) / 2000); }

// The mixer would place a mono sound in a room, which softens it, and cannot pan a stereo one.
std::vector<StereoFrame> ToStereo(const WaveFormat& format, std::span<const uint8_t> samples, double pan) {
  const size_t sampleBytes = format.bitsPerSample / 8;
  const size_t frameBytes = sampleBytes * format.channels;
  const auto read = [sampleBytes](const uint8_t* at, float gain) {
    // Samples of 8 bits are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
    // 32512. Those of 16 bits have the low byte first.
    const int sample = sampleBytes == 1 ? (at[0] - 128) * 256 : static_cast<int16_t>(at[0] | at[1] << 8);
    return static_cast<int16_t>(sample * gain);
  };
  // A pan of -600 leaves the left side at full gain and halves the right.
  const float leftGain = Gain(-pan);
  const float rightGain = Gain(pan);

  // An incomplete last frame is dropped.
  std::vector<StereoFrame> frames(samples.size() / frameBytes);
  const uint8_t* at = samples.data();
  for (StereoFrame& frame : frames) {
    // For mono the offset is 0, so both sides read the same sample.
    frame = {read(at, leftGain), read(at + frameBytes - sampleBytes, rightGain)};
    at += frameBytes;
  }
  return frames;
}

}  // namespace

std::unique_ptr<SoundBuffer> SoundBuffer::Create(const AudioOutput& output, const WaveFormat& format,
                                                 std::span<const uint8_t> samples, SoundLevels levels) {
  if (!output.IsConnected() || !IsPlayable(format)) return nullptr;
  // The size is known before anything is converted: a mono sound of 8 bits takes four times its bytes.
  const size_t bytes = samples.size() / (format.bitsPerSample / 8 * format.channels) * sizeof(StereoFrame);
  // The size is passed on as a signed 32-bit number. Input shorter than one frame comes to 0
  // bytes.
  if (bytes == 0 || bytes > INT32_MAX) return nullptr;
  // The converted frames, while they are handed over, and the audio library's copy of them.
  std::optional<MemoryReservation> converting = MemoryReservation::TryWithHeadroom(bytes, bytes);
  std::optional<MemoryReservation> held = MemoryReservation::Try(bytes);
  if (!converting || !held) return nullptr;
  std::vector<StereoFrame> frames;
  try {
    frames = ToStereo(format, samples, levels.pan);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }

  std::unique_ptr<SoundBuffer> sound(new SoundBuffer);
  sound->memory_ = std::move(*held);
  sound->source_ = openal::CreateStereoSource();
  alGenBuffers(1, &sound->buffer_);
  // The sound already owns whatever was obtained, so its destructor frees it here.
  if (!sound->source_ || !sound->buffer_) return nullptr;
  alBufferData(sound->buffer_, AL_FORMAT_STEREO16, frames.data(), static_cast<ALsizei>(bytes),
               static_cast<ALsizei>(format.samplesPerSecond));
  alSourcei(sound->source_, AL_BUFFER, static_cast<ALint>(sound->buffer_));
  alSourcef(sound->source_, AL_GAIN, Gain(levels.volume));
  return sound;
}

SoundBuffer::~SoundBuffer() {
  // The source goes first, because a buffer cannot be deleted while a source uses it.
  if (source_) alDeleteSources(1, &source_);
  if (buffer_) alDeleteBuffers(1, &buffer_);
}

void SoundBuffer::Play(bool loop) {
  alSourcei(source_, AL_LOOPING, loop);
  // On a source that is already playing, this starts again from the beginning.
  alSourcePlay(source_);
}

}  // namespace platform
