// The sample movie: a cat dances on a hill in spring. Each function here writes its files into the current
// directory and returns the name that the movie refers to.
#pragma once

#include <string>

#include "anim/movie_record.h"

namespace kq::demo {

// The tune has 120 beats a minute, and everything that moves keeps to it.
inline constexpr int kBeat = 30;
inline constexpr int kBar = 4 * kBeat;
inline constexpr int kBars = 9;

inline constexpr char kFolder[] = "Demo";

enum CatMotion { kWave, kDance, kJump };

std::string WriteCat();

std::string WriteLandscape();
std::string WriteMillTower();
std::string WriteMillSails();

// Where the mill stands, and where its sails turn.
inline constexpr Vector3 kMillPlace = {33, 0, 24};
inline constexpr float kMillHeight = 15;
inline constexpr Vector3 kSailsPlace = kMillPlace + Vector3{0, kMillHeight - 0.5f, -4.6f};

std::string WriteTitle();
std::string WriteCaptionBand();
std::string WriteCarpStreamer();

std::string WriteTune();
std::string WriteChime();
std::string WriteSpring();

// Writes all of the above.
MovieContent ComposeMovie();

}  // namespace kq::demo
