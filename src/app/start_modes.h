// The three things that the player can play. Each is started whatever its loader reported.
#pragma once

#include <string>

namespace kq {

// As the user's own choice, which loops at its end, and tries again any media file that played nothing.
void StartMovie(const std::string& name);

// Plays the first start file that the current directory holds. False when there is none.
bool PlayStartFile();

}  // namespace kq
