#include "media/media_window.h"

#include "core/files.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/log.h"
#include "platform/system/file_system.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace kq {
namespace {

bool NamesVideo(const std::string& name) {
  const std::string extension = FileExtension(name);
  return extension == "ASX" || extension == "AVI" || extension == "MPG" || extension == "WMV";
}

// The view of the window before is taken over, or the scene would flash up between two runs of a video.
std::unique_ptr<platform::VideoView> CloseAndKeepView() {
  MediaWindow* window = KQ.media->MediaWindow.get();
  std::unique_ptr<platform::VideoView> view = window ? std::move(window->view) : nullptr;
  MediaClose();
  return view;
}

bool StartMedia(std::string name, Playlist files, std::optional<platform::FileStanding> opened, bool loop) {
  LogPrintf("MediaPlay %s", name.c_str());
  MediaState& media = *KQ.media;
  std::unique_ptr<platform::VideoView> view = CloseAndKeepView();
  media.CurrentMedia = std::move(name);
  if (files.empty()) return false;

  if (!view && KQ.window) view = std::make_unique<platform::VideoView>(*KQ.window);
  const int serial = ++media.windowsOpened;
  auto playback = std::make_unique<Playback>(PlaybackDesc{
      .files = std::move(files),
      .output = KQ.audio.get(),
      .view = view.get(),
      .synthesizer = &media.synthesizer,
      .refused = &media.refused,
      .ringOut = !loop,
      .onEnd =
          [serial] {
            platform::PostMessage({platform::MessageId::MediaStopped, serial});
          },
  });
  media.MediaWindow =
      std::make_unique<MediaWindow>(MediaWindow{serial, opened, std::move(view), std::move(playback)});
  media.VideoPlaying = NamesVideo(media.CurrentMedia);
  media.MediaLoop = loop;
  ResetFrameClock();
  return true;
}

}  // namespace

bool MediaPlay(const std::string& name, bool loop) {
  MediaState& media = *KQ.media;
  // A list is judged by its entries alone, so that one that is mended plays although the list stays as it
  // was.
  const std::optional<platform::FileStanding> standing =
      NamesPlaylist(name) ? std::nullopt : platform::StandingOf(name);
  const bool refused = standing && media.refused.Hold(*standing);
  Playlist files = refused ? Playlist{} : OpenPlaylist(name, media.refused);
  if (files.empty() && standing) media.refused.Add(*standing);
  return StartMedia(name, std::move(files), standing, loop);
}

void ForgetRefusedMedia() { KQ.media->refused.Forget(); }

void MediaClose() {
  KQ.media->MediaWindow.reset();
  KQ.media->VideoPlaying = false;
  ResetFrameClock();
}

void HandleMediaStopped(int serial) {
  MediaState& media = *KQ.media;
  if (!media.MediaWindow || media.MediaWindow->serial != serial) return;
  const MediaWindow& window = *media.MediaWindow;
  if (!window.playback->HadLength() && window.opened) media.refused.Add(*window.opened);
  if (media.MediaLoop && window.playback->HadLength()) {
    // The name is not looked up again: the current directory may have changed since. The entries of a list
    // that played nothing are passed over while they stay as they were.
    StartMedia(media.CurrentMedia, window.playback->Files(), window.opened, true);
  } else {
    MediaClose();
  }
}

void FitMediaWindow() {
  const MediaWindow* window = KQ.media->MediaWindow.get();
  if (window && window->view && KQ.window) window->view->Resize(KQ.window->GetClientSize());
}

bool VideoPlaying() { return KQ.media->VideoPlaying; }

}  // namespace kq
