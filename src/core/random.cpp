/*
 * Draws on the one hidden state of `std::rand`, which `SeedRandom` resets.
 */
#include "core/random.h"

#include <cstdlib>

#include "core/numeric.h"

namespace kq {

void SeedRandom(unsigned seed) { std::srand(seed); }

int RandomInt(int n) { return n > 0 ? std::rand() % n : 0; }

float RandomFloat(float x) {
  if (!(x > 0)) return 0;
  // One below the largest int, so that whole + 1 cannot overflow.
  const int whole = std::min(Truncate(x), std::numeric_limits<int>::max() - 1);
  const int wholePart = whole > 0 ? RandomInt(whole + 1) : 0;
  // For 2.5 the whole part is 0 to 2 and steps is 500, so the fraction is 0 to 0.499.
  const int steps = Truncate((x - static_cast<float>(whole)) * 1000);
  return static_cast<float>(RandomInt(steps)) * 0.001f + static_cast<float>(wholePart);
}

}  // namespace kq
