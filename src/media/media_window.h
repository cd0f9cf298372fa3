// The media window, which plays a video or sound file over the client area. Main thread.
#pragma once

#include <string>

namespace kq {

struct MediaState {
  std::string CurrentMedia;  // the file last started
  bool MediaLoop = false;
  bool VideoPlaying = false;
};

// While this is true the video has the window to itself: nothing is animated or drawn.
bool VideoPlaying();

}  // namespace kq
