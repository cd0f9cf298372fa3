// The media window, which plays a video, a sound file, a MIDI file or an ASX list of them. Pictures cover the
// client area; a file without any leaves the scene visible. Without a main window nothing is seen and without
// a sound device nothing is heard, but the file takes its time all the same. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "media/playback.h"
#include "media/refused_files.h"

namespace kq {

struct MediaWindow {
  int serial = 0;                                // tells its stop notification from those of earlier windows
  std::optional<platform::FileStanding> opened;  // the file that the window was opened on, unless a list
  std::unique_ptr<platform::VideoView> view;     // null without a main window
  std::unique_ptr<Playback> playback;
};

struct MediaState {
  platform::Synthesizer synthesizer;  // outlasts the windows, so that the sound font is loaded only once
  // The files found to play nothing, named or listed: opened again only once they have changed. They outlast
  // the windows, whose playback adds to them.
  RefusedFiles refused;
  std::unique_ptr<kq::MediaWindow> MediaWindow;  // null while closed
  int windowsOpened = 0;
  std::string CurrentMedia;  // the file last started
  bool MediaLoop = false;
  bool VideoPlaying = false;
};

// Closes what is playing and plays the file from its beginning. False when it cannot be played: the media
// window then stays closed. A file that played nothing, at its opening or to its end, is not opened again
// while it stays as it was, until `ForgetRefusedMedia`, so that a looping movie does not probe it at each of
// its restarts; nor is an entry of a list that played nothing, at any of the list's loops or restarts. A list
// itself is read again each time, so that an entry mended on disk plays. The file's natural
// end, and nothing else, posts `MessageId::MediaStopped`.
bool MediaPlay(const std::string& name, bool loop);
void MediaClose();

// Lets the files found to play nothing be opened again: for a start of the user's, when the budget may spare
// what it could not before.
void ForgetRefusedMedia();

// The answer to `MessageId::MediaStopped`: plays a looping file again, and closes any other.
void HandleMediaStopped(int serial);

// Makes the media window as large as the client area.
void FitMediaWindow();

// While this is true the video has the window to itself: nothing is animated or drawn. It goes by the name's
// extension alone, which must be ASX, AVI, MPG or WMV in capitals.
bool VideoPlaying();

}  // namespace kq
