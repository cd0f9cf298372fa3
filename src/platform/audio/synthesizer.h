// A General MIDI synthesiser. It costs nothing until the first `Reset`, which loads the sound font; without
// one it stays silent. One thread at a time.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/samples.h"

namespace platform {

// Where the main distributions keep a General MIDI sound font, best first.
std::vector<std::string> UsualSoundFonts();

class Synthesizer {
 public:
  // Takes the first of `soundFonts` that loads.
  explicit Synthesizer(std::vector<std::string> soundFonts = UsualSoundFonts());
  ~Synthesizer();

  // Silence, with every channel at its defaults. It comes before any other call.
  void Reset();
  // A whole channel message, or a system-exclusive one from its 0xF0 to its 0xF7.
  void Send(std::span<const uint8_t> message);
  // Lets go of every key and pedal.
  void ReleaseNotes();
  bool IsSounding() const;
  void Render(std::span<StereoFrame> frames);

 private:
  struct Engine;

  std::vector<std::string> soundFonts_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace platform
