// A cut-out object: a 2D figure of a few parts, each showing one of its images and hanging from another part.
//
// In an object that was read or made by the library, there is a root part 0, every chain of parents ends at
// that root, and the current motion exists in `motions` and in every part. A part may have no keys, and a key
// may name an image that is not there: `ShownImage` checks that.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/key_search.h"
#include "core/library_state.h"
#include "model/motion_info.h"
#include "platform/system/memory_budget.h"

namespace kq {

inline constexpr int kMaxObj2Images = 32;
inline constexpr int kMaxObj2Parts = 8;
inline constexpr int kMaxObj2Motions = 100;
inline constexpr int kMaxObj2Keys = 8;

// Laid out as in the file.
struct Obj2Key {
  int32_t frame = 0;
  int32_t visible = 1;
  Vector2 position;    // from the parent, in pixels
  float rotation = 0;  // degrees
  Vector2 scale = {1, 1};
  int32_t image = 0;
  std::array<int32_t, 4> color = {255, 255, 255, 255};  // red, green, blue, alpha
};
static_assert(sizeof(Obj2Key) == 48);

// A part's keys in one motion.
using Obj2PartMotion = std::vector<Obj2Key>;

struct Obj2Pose {
  bool visible = false;
  Vector2 position;
  float rotation = 0;
  Vector2 scale = {1, 1};
  int image = 0;
  Argb color = 0xFFFFFFFF;
};

struct Obj2Part {
  std::string name;
  int parent = 0;
  std::vector<Obj2PartMotion> motions = {Obj2PartMotion(1)};

  KeySegment segment;
  Obj2Pose pose;
};

struct Obj2Image {
  std::string name;       // once loaded, the whole path
  platform::Point pivot;  // in pixels from the top left corner
};

struct Obj2ImageInfo {
  std::string name;
  platform::Size size;
  TexturePtr texture;  // null when the picture could not be loaded
};

struct Obj2RenderData {
  bool released = false;  // asks for the object's removal at the end of the frame
  std::array<Matrix, kMaxObj2Parts> local;
  std::array<Matrix, kMaxObj2Parts> world;
  std::vector<Obj2ImageInfo> imageInfo;  // by image, as far as they were loaded
  platform::MemoryReservation memory;    // the memory budget's share for the loaded record
};

struct Obj2 {
  int version = FormatVersionTable().kqa;
  std::string folder;
  std::string file = "新規.KQA";
  std::string path;
  std::vector<Obj2Image> images;
  std::vector<Obj2Part> parts = std::vector<Obj2Part>(2);
  // Always one, though the parts keep the keys of all the motions in their file.
  std::vector<MotionInfo> motions = std::vector<MotionInfo>(1);

  int id = 0;
  bool inUse = true;
  bool visible = true;
  int frame = 0;
  float accumulator = 0;
  int motion = 0;
  Vector2 screenPosition;

  Obj2RenderData renderData;

  // The image that a part's pose shows, as an index into both `images` and `renderData.imageInfo`. Nothing
  // for a hidden part, or an image without a texture.
  std::optional<int> ShownImage(int part) const;
};

}  // namespace kq
