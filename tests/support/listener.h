// Hearing what the player plays.
#pragma once

#include <vector>

#include "platform/audio/samples.h"

namespace kq::test {

// A stretch of the mixed output. Levels are amplitudes from 0 to 1, of the mean of the two channels.
struct Recording {
  // Times are in seconds from the start of this recording.
  Recording Between(double from, double to) const;
  Recording Left() const;
  Recording Right() const;

  double Peak() const;
  bool IsSilent() const;
  // How strongly one frequency sounds.
  double Level(double hertz) const;
  // The strongest frequency of the first tenth of a second, from 100 to 4000 Hz and within 4; 0 for silence.
  double Pitch() const;

  std::vector<platform::StereoFrame> frames;
};

// Sets up music and sound effects on an output that only this hears. Sound stands still between the calls of
// `Listen`, and so does a video. Make it inside a `LibraryTest`, before anything opens the sound device.
class Listener {
 public:
  Listener();

  // Lets the time pass, much faster than in life.
  Recording Listen(double seconds);
};

}  // namespace kq::test
