// The media window, which plays a video, a sound file, a MIDI file or an ASX list of them. Pictures cover the
// client area; a file without any leaves the scene visible. Without a main window nothing is seen and without
// a sound device nothing is heard, but the file takes its time all the same. Main thread.
#pragma once

#include <memory>
#include <string>

#include "media/playback.h"

namespace kq {

struct MediaWindow {
  int serial = 0;                             // tells its stop notification from those of earlier windows
  std::unique_ptr<platform::VideoView> view;  // null without a main window
  std::unique_ptr<Playback> playback;
};

struct MediaState {
  platform::Synthesizer synthesizer;  // outlasts the windows, so that the sound font is loaded only once
  std::unique_ptr<kq::MediaWindow> MediaWindow;  // null while closed
  int windowsOpened = 0;
  std::string CurrentMedia;  // the file last started
  bool MediaLoop = false;
  bool VideoPlaying = false;
};

// Closes what is playing and plays the file from its beginning. False when it cannot be played. The file's
// natural end, and nothing else, posts `MessageId::MediaStopped`.
bool MediaPlay(const std::string& name, bool loop);
void MediaClose();

// The answer to `MessageId::MediaStopped`: plays a looping file again, and closes any other.
void HandleMediaStopped(int serial);

// Makes the media window as large as the client area.
void FitMediaWindow();

// While this is true the video has the window to itself: nothing is animated or drawn. It goes by the name's
// extension alone, which must be ASX, AVI, MPG or WMV in capitals.
bool VideoPlaying();

}  // namespace kq
