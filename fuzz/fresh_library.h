// What the fuzz targets share: fresh global records for every input, without a window or a device, in a data
// folder of their own, and the steps that a player takes with content once it is read.
//
// Message boxes are answered, and the log, which has no list box here, is discarded.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kq::fuzz {

using Input = std::span<const uint8_t>;

// Lives for one input. The data folder stays from one input to the next, and holds only what `Save` put
// there.
class FreshLibrary {
 public:
  FreshLibrary();
  FreshLibrary(const FreshLibrary&) = delete;
  ~FreshLibrary();

  // Writes a file of the data folder, which is the current directory, and returns its name.
  static std::string Save(const std::string& name, Input bytes);
};

// The start, the middle and the end of a motion of `length` frames, whatever that length is.
std::array<int, 3> FramesToPose(int length);

// Prepares the model in every render mode, and poses and skins it at the start, the middle and the end of
// each of its first motions.
void ExerciseModel(int id);

// Loads the input as the model file `name`, as a movie's track does, and exercises the model.
void LoadAndExerciseModel(const std::string& name, Input bytes);

// Runs the animation clocks for `frames` frames: the movie, the figures and the models go on and are posed.
void AdvanceFrames(int frames);

}  // namespace kq::fuzz
