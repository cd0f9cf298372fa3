// A movie: a timeline of keyed tracks, with its sounds, its captions and what follows it.
//
// In a movie that was read or made by the library, every track has at least one key and its `segment` names
// keys that exist. A key's `value` is as the file had it, so it may name nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image_table.h"
#include "core/key_search.h"
#include "core/library_state.h"
#include "platform/system/memory_budget.h"

namespace kq {

inline constexpr int kMaxMovieTracks = 256;
inline constexpr int kMaxMovieKeys = 16;
inline constexpr int kMaxMovieFrames = 17999;
inline constexpr int kDefaultMovieFrames = 180;
// Of sounds and of captions, each with its empty entry 0.
inline constexpr int kMaxMovieEntries = 16;

// A file may hold any other number; such a track does nothing.
enum class TrackKind : int32_t {
  Image = 0,        // shows the picture of the image cell with the track's index
  CutOut = 1,       // moves the cut-out object whose id is the track's `modelId`
  BoneModel2D = 2,  // moves the model of the KQB slot with the track's index
  Model = 4,
  Camera = 5,
  Color = 6,  // nothing uses its colour
  SoundEvent = 8,
  Caption = 9,
};

// Whether tracks of this kind name a file, and their keys a position, a rotation, a scale and a colour.
constexpr bool IsFigure(TrackKind kind) { return kind >= TrackKind::Image && kind <= TrackKind::Model; }

struct MovieKey {
  int frame = 0;
  bool visible = true;
  int value = 0;     // a motion, a sound or a caption, by the track's kind
  Vector3 position;  // or the camera's eye
  Vector3 rotation;  // degrees; 2D figures turn by z
  Vector3 scale = {1, 1, 1};
  Color color = {255, 255, 255, 255};
  Vector3 target;  // of the camera
  std::array<uint8_t, 16> reserved{};
};

inline constexpr MovieKey kDefaultCameraKey = {.position = {0, 15, -128}, .target = {0, 10, -5}};

// What lies between the keys.
struct TrackValues {
  Vector3 position;
  Vector3 rotation;
  Vector3 scale;
  Color color;
  Vector3 target;
};

struct MovieTrack {
  std::string name;
  TrackKind kind = TrackKind::Image;
  std::vector<MovieKey> keys;
  std::string folder;  // below the data folder
  std::string file;
  std::string extra;
  int shadowKind = 0;
  std::array<int32_t, 3> reserved = {1, 1, 1};

  // Both are -1 until `AllocMovieTrack`.
  int objectId = -1;
  int modelId = -1;

  KeySegment segment;
  int previousKey = 0;
  TrackValues interpolated;
  // The motion frame to show at each movie frame. Only model tracks, 2D or 3D, have them.
  std::vector<int> MovieFrameCounters;

  const MovieKey& CurrentKey() const { return keys[segment.key]; }
};

struct MovieSound {
  std::string name;
  std::string file;
};

// What a movie file holds.
struct MovieContent {
  int version = FormatVersionTable().kqv;
  int frameCount = kDefaultMovieFrames;
  std::vector<MovieTrack> tracks;
  bool hasMedia = false;
  std::string mediaTitle;
  std::string mediaFile;
  // Keys name these by index. Entry 0, where there is one, is empty.
  std::vector<MovieSound> sounds;
  std::vector<std::string> captions;
  int reserved = 0;
  std::string nextMovie;
};

// A colour track and a camera track.
MovieContent DefaultMovieContent();

enum class MovieState { None = 0, Playing = 1, Ended = 2 };

// A cell of `KQ.ImageHandle` that an image track filled, and the load that filled it. Its picture may be
// shared with a later load of the same file into the same slot, which the load's number tells apart.
struct FilledImageCell {
  int cell = 0;
  ImageHandle handle = kNoImage;
  uint64_t load = 0;  // the slot's `load`
};

// The one movie, `KQ.Movie`.
struct Movie : MovieContent {
  std::string fileName;
  int frame = 0;
  int endFrame = 0;
  bool loaded = false;
  bool loop = false;
  kq::MovieState MovieState = MovieState::None;
  // The memory budget's share for the tracks, with room for their frame counters.
  platform::MemoryReservation trackMemory;
  // What its image tracks showed. A program's pictures share the cells, so the movie lets go of these alone
  // when it stops, and of each only while its cell still holds it.
  std::vector<FilledImageCell> filledImageCells;

  // What a caption track shows now; empty when its key names no caption.
  std::string_view CaptionOf(const MovieTrack& track) const;
};

}  // namespace kq
