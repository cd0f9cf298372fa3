// The reader of WAV files for sound effects. The samples are taken to be PCM, whatever the file says.
#pragma once

#include <optional>
#include <vector>

#include "core/byte_reader.h"
#include "platform/audio/sound_buffer.h"
#include "platform/system/memory_budget.h"

namespace kq {

struct WaveData {
  platform::WaveFormat format;
  std::vector<uint8_t> data;
  platform::MemoryReservation reservation;  // for the data
};

// A view into the file's bytes.
struct WaveContents {
  platform::WaveFormat format;
  Bytes data;
};

// Nothing unless the file has a format followed by samples. Samples that are cut short count as far as they
// go.
std::optional<WaveContents> ParseWaveFile(Bytes file);
// False, with `wave` as it was, when `ParseWaveFile` finds nothing. Samples that the memory budget cannot
// spare throw `platform::MemoryBudgetExceeded`.
bool FillWaveData(WaveData& wave, Bytes file);

}  // namespace kq
