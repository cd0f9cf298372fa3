// Sound that a thread writes while it plays. The stream is also a clock for whatever must keep step with it:
// without an output nothing is heard, but the sound still passes in real time.
//
// The main thread creates and destroys it, which silences it at once. The rest is for any thread.
#pragma once

#include <deque>
#include <mutex>
#include <span>
#include <stop_token>

#include "platform/audio/samples.h"

namespace platform {

class AudioOutput;

class SoundStream {
 public:
  // `output` may be null.
  explicit SoundStream(AudioOutput* output);
  ~SoundStream();

  // Appends frames at `kStreamRate`, once the stream has room for them. False when stopped before that.
  bool Write(std::span<const StereoFrame> frames, const std::stop_token& stop);
  // Says that nothing more will be written.
  void Finish();
  // True while the stream is about to run dry and more is to come.
  bool IsStarving();

  // Times count from the first frame.
  Seconds Written();
  Seconds Heard();
  // False when stopped before `time` was heard.
  bool WaitUntilHeard(Seconds time, const std::stop_token& stop);

 private:
  struct Chunk {
    unsigned buffer;
    int64_t frames;
  };

  bool IsAudible() const;
  void Update();
  void FollowDevice();
  void Enqueue(std::span<const StereoFrame> frames);
  Seconds Unmixed();

  AudioOutput* const output_;
  const unsigned source_;

  std::mutex mutex_;
  std::deque<Chunk> queue_;
  int64_t writtenFrames_ = 0;
  int64_t retiredFrames_ = 0;  // of the chunks that have left the queue
  Seconds mixed_{};
  Seconds latency_{};  // from the mixer to the ear
  std::chrono::steady_clock::time_point updated_;
  bool finished_ = false;
};

}  // namespace platform
