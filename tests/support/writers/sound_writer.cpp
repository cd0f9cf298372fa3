/*
 * Samples signals into WAV files and collects timed events into MIDI files. WAV data is nested in
 * RIFF chunks, whose numbers are little-endian, while those of MIDI are big-endian. The calls that
 * add to a MidiTrack all end in Event, which keeps the list sorted by tick, and Chunk then writes
 * the gaps between ticks. WrapAsRmid puts a finished MIDI file into a RIFF chunk.
 */
#include "support/writers/sound_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kq::test {
namespace {

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kControlChange = 0xB0;
constexpr int kProgramChange = 0xC0;

void WriteSample(ByteWriter& out, double value, int bits) {
  // Louder values are cut off here, since they would not fit the sample.
  value = std::clamp(value, -1.0, 1.0);
  // 8-bit WAV samples are unsigned around 128, so -1 to 1 becomes 1 to 255. 16-bit ones are
  // signed.
  bits == 8 ? out.Byte(128 + std::lround(127 * value)) : out.Int16(std::lround(32767 * value));
}

// Seven bits a byte, highest first, with the top bit set on all but the last: 480 becomes 0x83
// 0x60. The value must be from 0 to 28 bits long.
void WriteVariableLength(ByteWriter& out, int value) {
  for (const int shift : {21, 14, 7}) {
    if (value >> shift) out.Byte(0x80 | value >> shift);
  }
  out.Byte(value & 0x7F);
}

int ToTicks(double beats) { return std::lround(beats * MidiTrack::kTicksPerBeat); }

}  // namespace

Signal Sine(double hertz, double amplitude) {
  return [=](double time) { return amplitude * std::sin(2 * std::numbers::pi * hertz * time); };
}

FileBytes RiffChunkBytes(std::string_view id, const FileBytes& data) {
  // The length leaves out the eight bytes of the id and of itself.
  return ByteWriter().Text(id).Int32(std::ssize(data)).Raw(data).bytes;
}

FileBytes RiffFile(std::string_view form, std::initializer_list<FileBytes> chunks) {
  ByteWriter body;
  body.Text(form);
  for (const FileBytes& chunk : chunks) body.Raw(chunk);
  return RiffChunkBytes("RIFF", body.bytes);
}

FileBytes WriteWave(const WaveDesc& desc) {
  constexpr int kPcm = 1;
  const int channels = desc.right ? 2 : 1;
  // Stereo at 16 bits gives 4 bytes a frame, left before right.
  const int frameBytes = channels * desc.bits / 8;
  ByteWriter format, data;
  format.Int16(kPcm).Int16(channels).Int32(desc.rate).Int32(desc.rate * frameBytes);
  format.Int16(frameBytes).Int16(desc.bits);
  for (long frame = 0; frame < std::lround(desc.seconds * desc.rate); ++frame) {
    // Worked out from the frame number, so that rounding errors do not add up over a long sound.
    const double time = static_cast<double>(frame) / desc.rate;
    WriteSample(data, desc.left(time), desc.bits);
    if (desc.right) WriteSample(data, desc.right(time), desc.bits);
  }
  return RiffFile("WAVE", {RiffChunkBytes("fmt ", format.bytes), RiffChunkBytes("data", data.bytes)});
}

FileBytes WriteTone(double hertz, double seconds, double amplitude) {
  return WriteWave({.seconds = seconds, .left = Sine(hertz, amplitude)});
}

MidiTrack& MidiTrack::Tempo(double beat, double beatsPerMinute) {
  const long microseconds = std::lround(60e6 / beatsPerMinute);
  // The 3 is the length byte ahead of a 24-bit number: 120 beats a minute are 500000 microseconds,
  // written 03 07 A1 20. Slower than about 3.6 beats a minute does not fit.
  return Event(beat, ByteWriter().BigEndian16(0xFF51).BigEndian32(3 << 24 | microseconds).bytes);
}

MidiTrack& MidiTrack::Program(int program, double beat) {
  return ChannelEvent(beat, kProgramChange, {program});
}

MidiTrack& MidiTrack::Control(double beat, int controller, int value) {
  return ChannelEvent(beat, kControlChange, {controller, value});
}

MidiTrack& MidiTrack::Note(double beat, double beats, int key, int velocity) {
  return ChannelEvent(beat, kNoteOn, {key, velocity}).ChannelEvent(beat + beats, kNoteOff, {key, 0});
}

MidiTrack& MidiTrack::ChannelEvent(double beat, int kind, std::initializer_list<int> data) {
  ByteWriter event;
  // The channel fills the low four bits, so it must be from 0 to 15: a note on channel 9 starts
  // with 0x99.
  event.Byte(kind | channel_);
  for (const int value : data) event.Byte(value);
  return Event(beat, event.bytes);
}

MidiTrack& MidiTrack::Event(double beat, FileBytes bytes) {
  const int tick = ToTicks(beat);
  // Goes behind events of the same tick, so these keep the order in which they were added. If a
  // key is struck again just as it ends, the earlier note's end comes first, provided that it was
  // added first.
  const auto later = std::ranges::upper_bound(events_, tick, {}, &std::pair<int, FileBytes>::first);
  events_.emplace(later, tick, std::move(bytes));
  return *this;
}

MidiTrack& MidiTrack::EndAt(double beat) {
  endTick_ = ToTicks(beat);
  return *this;
}

FileBytes MidiTrack::Chunk() const {
  ByteWriter body;
  int reached = 0;
  for (const auto& [tick, bytes] : events_) {
    // Events at ticks 0, 480 and 480 are written with gaps of 0, 480 and 0.
    WriteVariableLength(body, tick - reached);
    body.Raw(bytes);
    reached = tick;
  }
  // An end before the last event, or none set, gives a gap of 0.
  WriteVariableLength(body, std::max(endTick_ - reached, 0));
  body.BigEndian16(0xFF2F).Byte(0);
  return ByteWriter().Text("MTrk").BigEndian32(std::ssize(body.bytes)).Raw(body.bytes).bytes;
}

FileBytes WriteMidi(const std::vector<MidiTrack>& tracks) {
  constexpr int kTracksTogetherFormat = 1;
  ByteWriter out;
  out.Text("MThd").BigEndian32(6).BigEndian16(kTracksTogetherFormat).BigEndian16(std::ssize(tracks));
  out.BigEndian16(MidiTrack::kTicksPerBeat);
  for (const MidiTrack& track : tracks) out.Raw(track.Chunk());
  return out.bytes;
}

FileBytes WrapAsRmid(const FileBytes& midi) { return RiffFile("RMID", {RiffChunkBytes("data", midi)}); }

}  // namespace kq::test
