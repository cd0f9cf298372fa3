/*
 * Reads a MIDI file into one list of messages with times in seconds. ReadMidiFile strips the RMID
 * wrapping, checks the header and runs a TrackParser over each track; the parsers append to one
 * shared list, still timed in ticks. ToSequence then merges the tracks by sorting and turns ticks
 * into seconds. That has to wait until the last track is read, since a tempo set in one track
 * governs the others too.
 */
#include "media/midi_file.h"

#include <algorithm>

#include "media/riff.h"

namespace kq {
namespace {

using platform::Seconds;

// Counted over all tracks together, since they share one list.
constexpr size_t kMostEvents = 1 << 20;
constexpr Seconds kLongestPiece = std::chrono::hours(24);

constexpr int kTracksInTurnFormat = 2;
constexpr int kDefaultTempo = 500'000;

constexpr uint8_t kStatusBit = 0x80;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kSystemExclusive = 0xF0;
constexpr uint8_t kEscape = 0xF7;
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kSetTempo = 0x51;

struct TrackEvent {
  int64_t tick = 0;
  int tempo = 0;  // microseconds per quarter note; 0 unless the event sets it
  MidiEvent event;
};

// Each byte adds seven bits, the highest first, and its top bit says that another follows: 0x81
// 0x48 gives 1 << 7 | 0x48 = 200. Reading stops after four bytes whatever the last one says.
uint32_t ReadVariableLength(ByteReader& in) {
  constexpr int kMostBytes = 4;
  uint32_t value = 0;
  for (int i = 0; i < kMostBytes; ++i) {
    const uint8_t byte = in.Byte();
    value = value << 7 | (byte & ~kStatusBit);
    if (!(byte & kStatusBit)) break;
  }
  return value;
}

MidiEvent MakeEvent(uint8_t status, Bytes data) {
  MidiEvent event{.bytes = {status}, .size = static_cast<uint8_t>(1 + data.size())};
  std::ranges::copy(data, event.bytes.begin() + 1);
  return event;
}

class TrackParser {
 public:
  TrackParser(Bytes track, int64_t startTick, std::vector<TrackEvent>& events)
      : in_(track), tick_(startTick), events_(events) {}

  // Returns the tick at which the track ends.
  int64_t Parse() {
    while (in_.Remaining() > 0 && events_.size() < kMostEvents) {
      const uint32_t delta = ReadVariableLength(in_);
      // A delta with no event behind it does not lengthen the track.
      if (in_.Remaining() == 0) break;
      tick_ += delta;
      if (!ParseEvent()) break;
    }
    return tick_;
  }

 private:
  // These return false when the track is over.
  bool ParseEvent() {
    // Peeks through a copy of the reader, so that a data byte stays in place when the status is
    // left out and the previous channel status applies. Before the first channel message that
    // status is 0, which fails the range check below and ends the track.
    const uint8_t status = ByteReader(in_).Byte() & kStatusBit ? in_.Byte() : runningStatus_;
    if (status == kMetaEvent) return ParseMetaEvent();
    if (status == kSystemExclusive || status == kEscape) return ParseSystemExclusive(status);
    return status >= kStatusBit && status < kSystemExclusive && ParseChannelMessage(status);
  }

  bool ParseChannelMessage(uint8_t status) {
    runningStatus_ = status;
    // Statuses 0xC0 to 0xDF carry one data byte, the other channel messages two.
    const Bytes data = in_.Take(status >= kProgramChange && status < kPitchBend ? 1 : 2);
    // Exhaustion is tested first, because front and back must not be called on an empty span. With
    // one data byte both name the same one.
    if (in_.Exhausted() || ((data.front() | data.back()) & kStatusBit)) return false;
    events_.push_back({.tick = tick_, .event = MakeEvent(status, data)});
    return true;
  }

  bool ParseSystemExclusive(uint8_t status) {
    const Bytes data = in_.Take(ReadVariableLength(in_));
    // A message split over several packets lacks the closing 0xF7 in its first one and is dropped,
    // as are escape packets. The track goes on after them.
    const bool whole = status == kSystemExclusive && !data.empty() && data.back() == kEscape;
    if (whole && data.size() < sizeof MidiEvent::bytes) {
      events_.push_back({.tick = tick_, .event = MakeEvent(status, data)});
    }
    return true;
  }

  bool ParseMetaEvent() {
    const uint8_t kind = in_.Byte();
    const Bytes data = in_.Take(ReadVariableLength(in_));
    if (kind == kSetTempo && data.size() == 3) {
      // The tempo is stored with its highest byte first: 07 A1 20 is 500,000 microseconds, or 120
      // quarter notes a minute.
      events_.push_back({.tick = tick_, .tempo = data[0] << 16 | data[1] << 8 | data[2]});
    }
    return kind != kEndOfTrack;
  }

  ByteReader in_;
  int64_t tick_;
  uint8_t runningStatus_ = 0;
  std::vector<TrackEvent>& events_;
};

// `division` counts the ticks of a quarter note or, when negative, those of a film's frame.
Seconds TickDuration(int16_t division, int tempo) {
  // At a tempo of 500,000 and a division of 480, a tick lasts 0.5 / 480 s, about 1.04 ms.
  if (division > 0) return Seconds(tempo / 1e6 / division);
  constexpr int kDropFrame = 29;
  // The high byte is the negated frame rate and the low byte the ticks per frame: 0xE728 means 25
  // frames of 40 ticks, so 1 ms a tick.
  const int rate = -(division >> 8);
  return Seconds(1 / ((rate == kDropFrame ? 29.97 : rate) * std::max(division & 0xFF, 1)));
}

MidiSequence ToSequence(std::vector<TrackEvent> events, int64_t endTick, int16_t division) {
  // Stable, so that events of the same tick keep the order of the file, in which a program change
  // may precede its note.
  std::ranges::stable_sort(events, {}, &TrackEvent::tick);
  MidiSequence sequence;
  int64_t tick = 0;
  int tempo = kDefaultTempo;
  const auto advanceTo = [&](int64_t next) {
    sequence.length =
        std::min(sequence.length + (next - tick) * TickDuration(division, tempo), kLongestPiece);
    tick = next;
  };
  for (TrackEvent& entry : events) {
    advanceTo(entry.tick);
    entry.event.time = sequence.length;
    // Takes effect only after advanceTo has charged the ticks before it at the old tempo. With a
    // division of 480, a change from 500,000 to 250,000 at tick 960 puts tick 1440 at 1 + 0.25 =
    // 1.25 s.
    if (entry.tempo > 0) tempo = entry.tempo;
    if (entry.event.size > 0) sequence.events.push_back(entry.event);
  }
  advanceTo(endTick);
  return sequence;
}

// An RMID file without a data chunk yields nothing, which then fails the signature check in
// ReadMidiFile.
Bytes Unwrap(Bytes file) {
  std::optional<RiffReader> riff = RiffReader::Open(file, "RMID");
  if (!riff) return file;
  while (const std::optional<RiffChunk> chunk = riff->Next()) {
    if (StartsWith(chunk->id, "data")) return chunk->data;
  }
  return {};
}

}  // namespace

bool LooksLikeMidi(Bytes fileStart) {
  return StartsWith(fileStart, "MThd") || RiffReader::Open(fileStart, "RMID");
}

std::optional<MidiSequence> ReadMidiFile(Bytes file) {
  ByteReader in(Unwrap(file));
  if (!StartsWith(in.Take(kChunkIdBytes), "MThd")) return std::nullopt;
  // A reader of its own confines the header to its stated length, so extra header bytes are
  // stepped over.
  ByteReader header(in.Take(in.ReadBigEndian32()));
  const int format = header.ReadBigEndian16();
  header.Skip(sizeof(uint16_t));  // the number of tracks, which the chunks tell more reliably
  const auto division = static_cast<int16_t>(header.ReadBigEndian16());
  // TickDuration would divide by zero.
  if (division == 0) return std::nullopt;

  std::vector<TrackEvent> events;
  int64_t endTick = 0;
  while (in.Remaining() > 0) {
    const bool isTrack = StartsWith(in.Take(kChunkIdBytes), "MTrk");
    const Bytes chunk = in.Take(in.ReadBigEndian32());
    // In format 2 a track begins where the ones before it ended; otherwise all tracks begin
    // together at tick 0.
    const int64_t startTick = format == kTracksInTurnFormat ? endTick : 0;
    if (isTrack) endTick = std::max(endTick, TrackParser(chunk, startTick, events).Parse());
  }
  return ToSequence(std::move(events), endTick, division);
}

}  // namespace kq
