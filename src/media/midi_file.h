// The reader of standard MIDI files, bare or wrapped as RMID.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/byte_reader.h"
#include "platform/audio/samples.h"

namespace kq {

struct MidiEvent {
  Bytes Message() const { return Bytes(bytes).first(size); }

  platform::Seconds time{};
  // A channel message, or a system-exclusive one that is as short as the resets and mode switches are.
  std::array<uint8_t, 15> bytes{};
  uint8_t size = 0;
};

struct MidiSequence {
  std::vector<MidiEvent> events;  // of all tracks, in order of time
  platform::Seconds length{};
};

// How much of a file `LooksLikeMidi` needs.
inline constexpr size_t kMidiSignatureBytes = 12;
bool LooksLikeMidi(Bytes fileStart);

// Nothing for a file of another kind. A damaged track ends where the damage begins.
std::optional<MidiSequence> ReadMidiFile(Bytes file);

}  // namespace kq
