// Writers of WAV and MIDI files.
#pragma once

#include <functional>
#include <initializer_list>

#include "support/writers/byte_writer.h"

namespace kq::test {

// A sound: its value from -1 to 1 at a time in seconds.
using Signal = std::function<double(double time)>;

Signal Sine(double hertz, double amplitude = 0.25);

struct WaveDesc {
  double seconds = 1;
  Signal left;
  Signal right;  // none: mono
  int rate = 22050;
  int bits = 16;
};

FileBytes WriteWave(const WaveDesc& desc);
// A mono `Sine`.
FileBytes WriteTone(double hertz, double seconds, double amplitude = 0.25);

// Without padding.
FileBytes RiffChunkBytes(std::string_view id, const FileBytes& data);
FileBytes RiffFile(std::string_view form, std::initializer_list<FileBytes> chunks);

// General MIDI programs, counted from 0, and keys.
inline constexpr int kRecorderProgram = 74;
inline constexpr int kConcertAKey = 69;  // 440 Hz
inline constexpr int kDrumChannel = 9;

// Events may be added in any order. Times are in beats, which are half a second long until a `Tempo`.
class MidiTrack {
 public:
  static constexpr int kTicksPerBeat = 480;

  explicit MidiTrack(int channel = 0) : channel_(channel) {}

  MidiTrack& Tempo(double beat, double beatsPerMinute);
  MidiTrack& Program(int program, double beat = 0);
  MidiTrack& Control(double beat, int controller, int value);
  MidiTrack& Note(double beat, double beats, int key, int velocity = 100);
  MidiTrack& Event(double beat, FileBytes bytes);
  // Otherwise the track ends with its last event.
  MidiTrack& EndAt(double beat);

  FileBytes Chunk() const;

 private:
  MidiTrack& ChannelEvent(double beat, int kind, std::initializer_list<int> data);

  int channel_;
  int endTick_ = 0;
  std::vector<std::pair<int, FileBytes>> events_;  // by tick
};

FileBytes WriteMidi(const std::vector<MidiTrack>& tracks);
FileBytes WrapAsRmid(const FileBytes& midi);

}  // namespace kq::test
