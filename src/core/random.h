// Random numbers, from the C runtime's generator. Main thread only.
#pragma once

namespace kq {

void SeedRandom(unsigned seed);

// From 0 to n - 1; 0 when n is not positive.
int RandomInt(int n);

// A whole part from 0 to x's own, plus a fraction below x's own in steps of 0.001; 0 when x is not positive.
float RandomFloat(float x);

}  // namespace kq
