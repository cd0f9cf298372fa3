/*
 * Makes the content of the default movie, and looks up a track's caption as a view into the
 * movie's own captions.
 */
#include "anim/movie_record.h"

#include "core/numeric.h"

namespace kq {

MovieContent DefaultMovieContent() {
  return {.tracks = {{.kind = TrackKind::Color, .keys = {MovieKey()}},
                     {.kind = TrackKind::Camera, .keys = {kDefaultCameraKey}}}};
}

std::string_view Movie::CaptionOf(const MovieTrack& track) const {
  const int index = track.CurrentKey().value;
  return HasIndex(captions, index) ? captions[index] : std::string_view();
}

}  // namespace kq
