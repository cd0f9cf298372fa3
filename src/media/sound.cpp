/*
 * Loads sound effects into the tables of `KQ.soundPlayer` and plays them through a fixed set of
 * buffers. `CreateSoundPlayer` must run first, as the other functions reach the player through
 * `AvailablePlayer`, which gives null until a device is open. Playing builds a new device buffer
 * from the stored samples each time.
 */
#include "media/sound.h"

#include "core/library_state.h"
#include "core/log.h"
#include "platform/audio/audio_output.h"
#include "platform/system/file_system.h"

namespace kq {
namespace {

bool IsSoundSlot(int index) { return index >= 0 && index < kSoundSlots; }

SoundPlayer* AvailablePlayer() {
  return KQ.soundPlayer && KQ.soundPlayer->available ? KQ.soundPlayer.get() : nullptr;
}

int NextOneShotBuffer(SoundPlayer& player) {
  // Runs through 1 to 7 and never gives 0, the loop buffer: a counter of 6 becomes 7, and 7
  // becomes 1.
  return player.oneShotCounter = player.oneShotCounter % SoundPlayer::kOneShotBuffers + 1;
}

}  // namespace

bool InitSound() {
  if (!KQ.audio) KQ.audio = platform::AudioOutput::Open();
  return KQ.audio != nullptr;
}

void CreateSoundPlayer() {
  KQ.soundPlayer = std::make_unique<SoundPlayer>();
  KQ.soundPlayer->available = InitSound();
}

// Samples that the memory budget cannot spare fail as a missing file does.
bool WaveLoad(WaveData& wave, const std::string& path) try {
  DebugTrace("WaveLoad %s", path.c_str());
  const auto file = platform::ReadFile(path);
  if (!file) LogPrintf("*** ERROR *** %s Loadできませんでした。", path.c_str());
  return file && FillWaveData(wave, *file);
} catch (const std::bad_alloc&) {
  // The format and the reservation may already be set when the allocation fails, so both are
  // dropped.
  wave = {};
  LogPrintf("*** ERROR *** %s Loadできませんでした。", path.c_str());
  return false;
}

bool SoundLoad(int index, const std::string& path) {
  if (!IsSoundSlot(index)) return false;
  SoundPlayer* player = AvailablePlayer();
  if (!player) return true;

  std::optional<WaveData>& slot = player->SoundTable[index];
  // `emplace` discards the old sound before the file is read, so a failed load leaves the slot
  // empty.
  if (!WaveLoad(slot.emplace(), path)) slot.reset();
  return slot.has_value();
}

void SoundFree(int index) {
  if (SoundPlayer* player = AvailablePlayer(); player && IsSoundSlot(index))
    player->SoundTable[index].reset();
}

bool ModelSoundLoad(int modelId, int index, const std::string& path) {
  if (modelId < 0 || !IsSoundSlot(index)) return false;
  SoundPlayer* player = AvailablePlayer();
  if (!player) return true;

  WaveData wave;
  const bool loaded = WaveLoad(wave, path);
  // Index 5 of model 2 is 205. The index stays below `kSoundSlots`, so models cannot share a key.
  const int slot = modelId * kSoundSlots + index;
  // The file has been read by now, so the lock is held only while the table changes.
  const std::lock_guard lock(player->modelSoundLock);
  player->ModelSoundTable.erase(slot);
  if (loaded) player->ModelSoundTable.emplace(slot, std::move(wave));
  return loaded;
}

bool SoundPlay(int index) {
  const SoundPlayer* player = AvailablePlayer();
  if (!player || !IsSoundSlot(index) || !player->SoundTable[index]) return false;
  PlayWave(*player->SoundTable[index], player->SoundPan, player->SoundVolume, player->SoundLoop);
  return true;
}

platform::Result PlayWave(const WaveData& wave, int pan, int volume, bool loop) {
  SoundPlayer* player = AvailablePlayer();
  if (!player) return platform::Result::Fail;

  auto& buffer = player->buffers[loop ? SoundPlayer::kLoopBuffer : NextOneShotBuffer(*player)];
  // Assigning destroys the buffer that was here, which is what cuts off an older sound.
  buffer = platform::SoundBuffer::Create(*KQ.audio, wave.format, wave.data, {pan, volume});
  if (!buffer) return platform::Result::Fail;
  buffer->Play(loop);
  return platform::Result::Ok;
}

}  // namespace kq
