// Music: one MIDI file at a time, played through the synthesiser beside all other sound. A file is known by
// its bytes, whatever its name. Failures are silent; before `MusicInit` and without a sound device nothing
// plays. Main thread.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "media/midi_performance.h"

namespace kq {

struct MusicManager {
  explicit MusicManager(platform::AudioOutput& audio) : output(audio) {}

  platform::AudioOutput& output;
  platform::Synthesizer synthesizer;
};

// One loaded piece. Only one of a manager's segments may play at a time.
class CMusicSegment {
 public:
  CMusicSegment(MusicManager& manager, MidiSequence sequence);

  // For the next `Play`: a count, or `kRepeatForever`.
  void SetRepeats(int count) { repeats_ = count; }
  // Plays the segment from its start.
  void Play();
  void Stop();

 private:
  MusicManager& manager_;
  const MidiSequence sequence_;
  int repeats_ = 0;
  std::unique_ptr<platform::SoundStream> stream_;
  std::jthread performer_;
};

struct MusicState {
  std::unique_ptr<MusicManager> manager;  // null while music is unavailable
  std::unique_ptr<CMusicSegment> segment;
  std::string CurrentMusic;  // empty when stopped
};

// Quick: the sound font is loaded when the first piece plays.
void MusicInit();

// Does nothing when `name` is the current music, even if that could not be loaded.
void MusicPlay(const std::string& name, bool loop);
void MusicStop();

}  // namespace kq
