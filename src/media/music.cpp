/*
 * Keeps one manager, which owns the synthesiser, and one segment, which plays on its own thread.
 * MusicPlay replaces the segment when the name changes; the segment's thread renders into a stream
 * made anew for each start.
 */
#include "media/music.h"

#include "core/library_state.h"
#include "media/playlist.h"
#include "media/sound.h"

namespace kq {
namespace {

std::unique_ptr<MusicManager> InitMusicManager() {
  return InitSound() ? std::make_unique<MusicManager>(*KQ.audio) : nullptr;
}

std::unique_ptr<CMusicSegment> CreateMusicSegment(MusicManager& manager, const std::string& name) {
  std::optional<MidiSequence> sequence = LoadMidiFile(name);
  return sequence ? std::make_unique<CMusicSegment>(manager, std::move(*sequence)) : nullptr;
}

void MusicLoadSegment(MusicState& music, const std::string& name) {
  music.segment.reset();
  if (music.manager) music.segment = CreateMusicSegment(*music.manager, name);
}

}  // namespace

CMusicSegment::CMusicSegment(MusicManager& manager, MidiSequence sequence)
    : manager_(manager), sequence_(std::move(sequence)) {}

void CMusicSegment::Play() {
  Stop();
  stream_ = std::make_unique<platform::SoundStream>(&manager_.output);
  // The count is copied, so a later SetRepeats does not touch the running thread.
  performer_ = std::jthread([this, repeats = repeats_](const std::stop_token& stop) {
    PerformMidi(sequence_, {.repeats = repeats}, manager_.synthesizer, *stream_, stop);
    stream_->Finish();
  });
}

void CMusicSegment::Stop() {
  // Assigning an empty jthread requests a stop and joins. This must precede the reset of the
  // stream, which the thread writes to until then.
  performer_ = {};
  stream_.reset();
}

void MusicInit() {
  // The segment refers to the manager and so has to go first.
  KQ.music->segment.reset();
  KQ.music->manager = InitMusicManager();
}

void MusicPlay(const std::string& name, bool loop) {
  MusicState& music = *KQ.music;
  if (name == music.CurrentMusic) return;
  // Recorded before loading, so that a file that fails is not tried again on every call.
  music.CurrentMusic = name;
  MusicLoadSegment(music, name);
  if (!music.segment) return;
  music.segment->SetRepeats(loop ? kRepeatForever : 0);
  music.segment->Play();
}

void MusicStop() {
  KQ.music->CurrentMusic.clear();
  if (KQ.music->segment) KQ.music->segment->Stop();
}

}  // namespace kq
