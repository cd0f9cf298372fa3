// A frame whose content asks for more memory than is left.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/light.h"
#include "effect_scene.h"
#include "model/model_update.h"
#include "render/frame.h"
#include "support/pictures.h"
#include "support/render_test.h"

namespace {

// Allocations of at least this many bytes fail on the thread that set it.
thread_local size_t failFrom = SIZE_MAX;
thread_local int failures = 0;

void* Allocate(size_t size) {
  if (size >= failFrom) {
    ++failures;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(std::max<size_t>(size, 1))) return memory;
  throw std::bad_alloc();
}

void* AllocateOrNull(size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// Every form that pairs with another, so that a sanitizer's own forms meet none of these blocks.
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace kq::test {
namespace {

// While it lives, what this thread allocates of `bytes` or more fails.
class FailingAllocations {
 public:
  explicit FailingAllocations(size_t bytes) {
    failFrom = bytes;
    failures = 0;
  }
  FailingAllocations(const FailingAllocations&) = delete;
  ~FailingAllocations() { failFrom = SIZE_MAX; }

  int Failures() const { return failures; }
};

class FrameMemory : public RenderTest {
 protected:
  // The pixels that show the white grid.
  int Shown() {
    const platform::Bitmap picture = Picture();
    return static_cast<int>(
        std::ranges::count_if(picture.pixels, [](Argb pixel) { return pixel == kWhite; }));
  }

  int ShortOfMemoryLines() const {
    return static_cast<int>(std::ranges::count_if(log.Lines(), [](const std::string& line) {
      return line.find("描画のメモリが足りません") != line.npos;
    }));
  }
};

Model3 WhiteFromFaces(Model3 model) {
  model.lighting = 0;
  model.groups[0].colour = kFullColour;
  model.RenderMode = RenderMode::Faces;
  return model;
}

// Drawn from its faces, a grid of 480 quads is drawn through a scratch array that grows as the frame first
// needs it, and through the device's batch of draws from memory. A quad drawn first has the driver make its
// shaders, whose own memory is not the frame's.
TEST_F(FrameMemory, AFrameThatCannotHaveWhatItsContentNeedsDrawsLessAndTheLogSaysSoOnce) {
  Place(WhiteFromFaces(QuadModel(1)));
  Frame();
  RemoveObjects();
  Place(WhiteFromFaces(GridModel(30, 16)));
  UpdateModelsPerFrame();
  for (int frame = 0; frame < 2; ++frame) {
    const FailingAllocations failing(64 << 10);
    RenderFrame();
    EXPECT_GT(failing.Failures(), 0);
  }
  const int partly = Shown();
  EXPECT_GT(partly, 0);
  EXPECT_EQ(ShortOfMemoryLines(), 1);

  Frame();
  EXPECT_EQ(Shown(), 600 * 320);
  EXPECT_GT(Shown(), partly);
  EXPECT_EQ(ShortOfMemoryLines(), 1);

  // The overlay of a scene cut short is drawn all the same: here the fade covers what the scene drew. A
  // whole frame first has the driver make the fade's shaders, and a much larger grid then needs more room
  // than the driver asks for when it makes the shaders of the states that the scene leaves.
  SetFadeLevel(0);
  Frame();
  RemoveObjects();
  Place(WhiteFromFaces(GridModel(120, 64)));
  UpdateModelsPerFrame();
  {
    const FailingAllocations failing(1 << 20);
    RenderFrame();
    EXPECT_GT(failing.Failures(), 0);
  }
  EXPECT_EQ(Shown(), 0);
}

class ShaderFrameMemory : public EffectScene {
 protected:
  ShaderFrameMemory() { KQ.LibrarySettings.ShaderMode = true; }
};

// The shader frame draws its scene into targets of its own, then copies it to the back buffer. When memory
// cuts the scene short, the frame goes on in the back buffer all the same: the fade is drawn there, and the
// next frame is drawn there too. Whole frames first load the effects, make the targets and have the driver
// make the shaders of the fade; a grid of 7,680 quads drawn from its faces, hidden until then, then needs
// more room than is left.
TEST_F(ShaderFrameMemory, AFrameThatMemoryCutsShortDrawsItsOverlayOnTheBackBuffer) {
  Model3& grid = PlaceInMode(WhiteFromFaces(GridModel(120, 64)), RenderMode::Faces);
  grid.visible = false;
  SetFadeLevel(0);
  SecondFrame();
  SetFadeLevel(1);
  EXPECT_EQ(CountPixels(SecondFrame(), kBackground), kSide * kSide);

  grid.visible = true;
  SetFadeLevel(0);
  {
    const FailingAllocations failing(1 << 20);
    RenderFrame();
    EXPECT_GT(failing.Failures(), 0);
  }
  EXPECT_FALSE(device().State().renderTarget) << "an off-screen target is still bound";
  EXPECT_EQ(CountPixels(Picture(), kBlack), kSide * kSide);

  SetFadeLevel(1);
  const platform::Bitmap next = Frame();
  EXPECT_EQ(CountPixels(next, kBackground), 0);
  EXPECT_TRUE(PicturesAgree(Frame(), next));
  EXPECT_FALSE(device().State().renderTarget) << "an off-screen target is still bound";
}

}  // namespace
}  // namespace kq::test
