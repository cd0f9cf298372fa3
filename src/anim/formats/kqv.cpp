/*
 * Decodes a movie file over the default movie. The body is one run of sections without offsets, so
 * each reader must use up exactly its own bytes or all that follows is misread. The version and
 * the kind of a track decide which fields a key has. File names of figures come after all tracks,
 * and a last pass over the tracks may replace their names.
 */
#include "anim/formats/kqv.h"

#include <algorithm>

#include "core/record_list.h"

namespace kq {
namespace {

constexpr int kMaxFramesIn2004050 = 180;

MovieKey ReadKey(ByteReader& in, TrackKind kind, int version) {
  MovieKey key;
  key.frame = in.Int32();
  // Older versions do not store this byte. The `||` keeps it from being read there, which would
  // shift the rest of the key.
  key.visible = version < kKqv2006060 || in.Byte() != 0;
  key.value = in.Int32();
  if (IsFigure(kind)) {
    in.ReadInto(key.position);
    in.ReadInto(key.rotation);
    if (version >= kKqv2006000) in.ReadInto(key.reserved);
    in.ReadInto(key.scale);
    in.ReadInto(key.color);
  } else if (kind == TrackKind::Camera) {
    in.ReadInto(key.position);
    in.ReadInto(key.target);
  } else if (kind == TrackKind::Color) {
    in.ReadInto(key.color);
  }
  return key;
}

// For a track that has none: it shows nothing, and names no motion, sound or caption.
MovieKey StandInKey(TrackKind kind) {
  return kind == TrackKind::Camera ? kDefaultCameraKey : MovieKey{.visible = false, .value = -1};
}

MovieTrack ReadTrack(ByteReader& in, int version) {
  MovieTrack track;
  track.name = in.String();
  // The key count is stored ahead of the kind, but the kind must be known before the first key can
  // be read.
  const int keyCount = in.Int32();
  in.ReadInto(track.kind);
  in.ReadInto(track.reserved);
  track.keys =
      ReadRecords(in, keyCount, kMaxMovieKeys, [&](ByteReader&) { return ReadKey(in, track.kind, version); });
  // A track that was read thus has at least one key.
  if (track.keys.empty()) track.keys = {StandInKey(track.kind)};
  return track;
}

void ReadFileNames(ByteReader& in, MovieTrack& track) {
  track.folder = in.String();
  track.file = in.String();
  track.extra = in.String();
  in.ReadInto(track.shadowKind);
}

std::vector<MovieTrack> ReadTracks(ByteReader& in, int version) {
  int figuresLeft = 0;
  std::vector<MovieTrack> tracks = ReadCountedRecords(in, kMaxMovieTracks, [&](ByteReader&) {
    MovieTrack track = ReadTrack(in, version);
    // Counts the figures read, including those past the track limit. If 5 are read and 3 kept, the
    // loops below fill three and then read two more blocks into `dropped`, so that the media flag
    // is found in its place.
    figuresLeft += IsFigure(track.kind);
    return track;
  });
  for (MovieTrack& track : tracks) {
    if (!IsFigure(track.kind)) continue;
    ReadFileNames(in, track);
    --figuresLeft;
  }
  for (MovieTrack dropped; figuresLeft > 0; --figuresLeft) ReadFileNames(in, dropped);
  return tracks;
}

// The count includes entry 0, which the file does not hold.
template <class Read>
auto ReadEntries(ByteReader& in, Read&& read) {
  // A count of 3 means two stored entries and a list of three, whose entry 0 is empty. A count of
  // 0 gives an empty list.
  const int64_t count = in.Int32();
  auto entries = ReadRecords(in, count - 1, kMaxMovieEntries - 1, read);
  if (count > 0) entries.emplace(entries.begin());
  return entries;
}

void ReadMovieBody(ByteReader& in, MovieContent& movie) {
  in.ReadInto(movie.frameCount);
  // A count of 0 becomes 1, and 500 in the oldest version becomes 180.
  movie.frameCount =
      std::clamp(movie.frameCount, 1, movie.version == kKqv2004050 ? kMaxFramesIn2004050 : kMaxMovieFrames);
  // A file may stop after its frame count; the default tracks then stay.
  if (in.Remaining() < sizeof(int32_t)) return;
  movie.tracks = ReadTracks(in, movie.version);

  movie.hasMedia = in.Int32() == 1;
  if (movie.hasMedia) {
    movie.mediaTitle = in.String();
    movie.mediaFile = in.String();
  }
  movie.sounds = ReadEntries(in, [&](ByteReader&) { return MovieSound{in.String(), in.String()}; });
  movie.captions = ReadEntries(in, [&](ByteReader&) { return in.String(); });
  movie.reserved = in.Int32();
  movie.nextMovie = in.String();

  for (MovieTrack& track : movie.tracks) {
    // An empty name keeps the one that was read with the track.
    if (std::string name = in.String(); !name.empty()) track.name = std::move(name);
    in.ReadInto(track.shadowKind);
  }
}

}  // namespace

MovieContent ReadKqv(Bytes file) {
  ByteReader in(file);
  MovieContent movie = DefaultMovieContent();
  movie.version = ReadFormatHeader(in).version;
  if (movie.version == kKqv2004050 || movie.version == kKqv2006000 || movie.version == kKqv2006060) {
    ReadMovieBody(in, movie);
  }
  return movie;
}

}  // namespace kq
