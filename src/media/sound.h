// Sound effects: WAV files that are loaded into numbered slots and played over one another.
//
// Before `CreateSoundPlayer`, and without a sound device, loading succeeds without loading and nothing plays.
// Main thread, except for `ModelSoundLoad`.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "media/wave_file.h"
#include "platform/system/result.h"

namespace kq {

inline constexpr int kSoundSlots = 100;

struct SoundPlayer {
  static constexpr int kLoopBuffer = 0;
  static constexpr int kOneShotBuffers = 7;

  bool available = false;
  std::array<std::unique_ptr<platform::SoundBuffer>, 1 + kOneShotBuffers> buffers;
  int oneShotCounter = 1;

  std::array<std::optional<WaveData>, kSoundSlots> SoundTable;
  // By model id × `kSoundSlots` + index. Nothing plays these.
  std::map<int, WaveData> ModelSoundTable;
  std::mutex modelSoundLock;

  // What `SoundPlay` hands to `PlayWave`.
  int SoundPan = 0;
  int SoundVolume = 0;
  bool SoundLoop = false;
};

// Opens the sound device as `KQ.audio`, unless it is open. False when there is none.
bool InitSound();
void CreateSoundPlayer();

// False for a file that is missing, which is logged, or is not a WAV file.
bool WaveLoad(WaveData& wave, const std::string& path);

// These return false for an index outside the slots, and for a file that `WaveLoad` refuses: that empties the
// slot.
bool SoundLoad(int index, const std::string& path);
bool ModelSoundLoad(int modelId, int index, const std::string& path);
// Empties the slot.
void SoundFree(int index);

// False for an empty slot.
bool SoundPlay(int index);

// Seven one-shot sounds overlap, and the eighth cuts off the oldest. A looping sound plays until the next
// one. `pan` and `volume` are those of `platform::SoundLevels`.
platform::Result PlayWave(const WaveData& wave, int pan, int volume, bool loop);

}  // namespace kq
