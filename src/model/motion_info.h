// The head of a motion, for models and cut-out objects alike.
#pragma once

#include <string>

namespace kq {

inline constexpr int kNoNextMotion = -1;

struct MotionInfo {
  std::string name = "モーション名";
  int length = 60;  // in frames
  bool loop = true;
  int nextMotion = kNoNextMotion;
};

}  // namespace kq
