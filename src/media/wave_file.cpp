/*
 * Finds the format and samples in a WAV file's chunks, then copies them into a `WaveData` that no
 * longer needs the file's bytes.
 */
#include "media/wave_file.h"

#include "media/riff.h"

namespace kq {
namespace {

platform::WaveFormat ReadFormat(Bytes chunk) {
  ByteReader in(chunk);
  platform::WaveFormat format;
  // The tag is passed over, so `formatTag` keeps its default.
  in.Skip(sizeof format.formatTag);
  format.channels = in.UInt16();
  format.samplesPerSecond = in.UInt32();
  format.averageBytesPerSecond = in.UInt32();
  format.blockAlign = in.UInt16();
  format.bitsPerSample = in.UInt16();
  return format;
}

}  // namespace

std::optional<WaveContents> ParseWaveFile(Bytes file) {
  std::optional<RiffReader> riff = RiffReader::Open(file, "WAVE");
  if (!riff) return std::nullopt;

  std::optional<platform::WaveFormat> format;
  while (const std::optional<RiffChunk> chunk = riff->Next()) {
    if (StartsWith(chunk->id, "fmt")) format = ReadFormat(chunk->data);
    if (!StartsWith(chunk->id, "data")) continue;
    // Samples that come before any format cannot be interpreted, so the search ends.
    if (!format) break;
    return WaveContents{*format, chunk->data};
  }
  return std::nullopt;
}

bool FillWaveData(WaveData& wave, Bytes file) {
  const std::optional<WaveContents> contents = ParseWaveFile(file);
  if (!contents) return false;
  wave.format = contents->format;
  // Reserving before the copy lets the budget refuse before memory for the samples is allocated.
  wave.reservation = platform::ReserveMemory(contents->data.size());
  wave.data.assign(contents->data.begin(), contents->data.end());
  return true;
}

}  // namespace kq
