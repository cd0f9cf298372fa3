// Plays a list of media files on threads of its own, from its construction until the list ends or it is
// destroyed. The sound stream is the clock that the pictures follow; where a file has no sound, silence is
// played.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "media/playlist.h"
#include "platform/audio/sound_stream.h"
#include "platform/audio/synthesizer.h"
#include "platform/video/media_decoders.h"
#include "platform/video/video_view.h"

namespace kq {

// The objects outlive the playback, which has the synthesiser to itself.
struct PlaybackDesc {
  Playlist files;
  platform::AudioOutput* output = nullptr;  // null: nothing is heard
  platform::VideoView* view = nullptr;      // null: nothing is seen
  platform::Synthesizer* synthesizer = nullptr;
  // The files that play nothing are passed over, and added. Null: every file is tried.
  RefusedFiles* refused = nullptr;
  bool ringOut = true;  // as in `PerformanceOptions`
  // Called on the playback's thread, only when the last file has been played to its end.
  std::function<void()> onEnd;
};

class Playback {
 public:
  explicit Playback(PlaybackDesc desc);

  const Playlist& Files() const { return desc_.files; }
  // After the end: whether the files had any length at all.
  bool HadLength() const { return hadLength_; }

 private:
  void Run(const std::stop_token& stop);
  // These return the stream's time at which the file ends.
  platform::Seconds PlayMidi(const MidiSequence& sequence, const std::stop_token& stop);
  platform::Seconds PlayClip(const std::string& path, const std::stop_token& stop);

  void WriteSound(const std::string& path, const std::stop_token& stop);
  void ShowPictures(platform::PictureDecoder& decoder, platform::Seconds start, const std::stop_token& stop);
  void UncoverScene() const;

  const PlaybackDesc desc_;
  platform::SoundStream stream_;
  std::atomic<bool> hadLength_ = false;
  std::jthread thread_;
};

}  // namespace kq
