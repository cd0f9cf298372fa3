// Clears, loads and frees `KQ.Movie`. A movie owns the whole model table: stopping it empties that. Its
// pictures, its 2D bone models and its background media outlive it. Main thread only.
#pragma once

#include <string>

#include "anim/movie_record.h"

namespace kq {

// Stops the movie and leaves the default one in its place, not loaded.
void NewMovie();

// Replaces the movie, loads what its tracks name and starts it, without a loop. The current directory ends as
// the last track's folder. A file that cannot be read leaves the default movie: playing when only the version
// was wrong, and otherwise not loaded. When the user waits for the player (`UserIsWaiting`), the loads that
// are left are given up: their tracks and sounds name nothing, their slots hold nothing, and the background
// media is not started.
//
// The name goes by value, since it may be a part of the movie that is being replaced.
void MovieLoad(std::string name);

// Frees the tracks, their objects and every model.
void StopMovie();

// Gives a track that exists its object and an empty model, unless it has them.
void AllocMovieTrack(int index);

}  // namespace kq
