// Decoders for the sound and for the pictures of a media file: AVI, MPG, WMV, MP3, WAV, WMA and their like.
// Each reads the file on its own, so two threads can run them without waiting for one another.
//
// A `path` is the name on disk of a local file. A damaged file ends early; so does any file when `stop` is
// requested. Times count from the start of the file.
#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/audio/samples.h"
#include "platform/graphics/formats.h"

namespace platform {

// Whether one of the decoders would open the file. It looks only at the file's start.
bool CanDecode(const std::string& path);

class SoundDecoder {
 public:
  // Null when the file has no sound.
  static std::unique_ptr<SoundDecoder> Open(const std::string& path, const std::stop_token& stop = {});
  ~SoundDecoder();

  // The next few frames, at `kStreamRate`; none at the end. Gaps in the file come out as silence.
  std::vector<StereoFrame> Read();

 private:
  struct State;
  SoundDecoder();

  std::unique_ptr<State> state_;
};

class PictureDecoder {
 public:
  // Null when the file has no moving pictures.
  static std::unique_ptr<PictureDecoder> Open(const std::string& path, const std::stop_token& stop = {});
  ~PictureDecoder();

  // Moves on to the next picture and says when it is due; nothing at the end.
  std::optional<Seconds> Advance();
  // When the latest picture has had its time.
  Seconds EndTime() const;
  // The picture that `Advance` has just reached, stretched to `size`.
  std::optional<Bitmap> Picture(Size size);

 private:
  struct State;
  PictureDecoder();

  std::unique_ptr<State> state_;
};

}  // namespace platform
