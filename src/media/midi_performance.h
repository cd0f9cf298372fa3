// Plays a MIDI sequence through a synthesiser into a stream.
#pragma once

#include <stop_token>

#include "media/midi_file.h"
#include "platform/audio/sound_stream.h"
#include "platform/audio/synthesizer.h"

namespace kq {

inline constexpr int kRepeatForever = -1;

struct PerformanceOptions {
  int repeats = 0;      // how many more times the piece is played, each without a gap
  bool ringOut = true;  // the last notes may die away after the piece's end
};

// Returns when all is written, or soon after a stop. It is work for a thread of its own.
void PerformMidi(const MidiSequence& sequence, PerformanceOptions options, platform::Synthesizer& synthesizer,
                 platform::SoundStream& stream, const std::stop_token& stop);

}  // namespace kq
