// The connection to the sound device, which mixes all sound buffers and streams. At most one exists, and it
// outlives them.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/audio/samples.h"

namespace platform {

class SoundStream;

class AudioOutput {
 public:
  // The default device. Without one: null, and not a word on the terminal.
  static std::unique_ptr<AudioOutput> Open();
  // An output that reaches no device. Its time passes only in `Render`.
  static std::unique_ptr<AudioOutput> OpenLoopback();
  ~AudioOutput();

  // False once the device has been unplugged. Any thread.
  bool IsConnected() const;

  // Mixes the next frames of a loopback output, at `kStreamRate`. It waits for the writers of its streams, so
  // the result does not depend on how fast they are.
  void Render(std::span<StereoFrame> frames);

 private:
  friend class SoundStream;
  struct Connection;

  explicit AudioOutput(std::unique_ptr<Connection> connection);
  static std::unique_ptr<AudioOutput> Start(std::unique_ptr<Connection> connection,
                                            std::span<const int> attributes);

  std::unique_ptr<Connection> connection_;
  std::vector<SoundStream*> streams_;
};

}  // namespace platform
