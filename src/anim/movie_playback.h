// Plays `KQ.Movie`: one movie frame for each rendered frame, whatever the time that took. Image and caption
// tracks only have their keys found here; the overlay draws them. Main thread only.
#pragma once

#include "anim/movie_record.h"

namespace kq {

// Applies the next frame. After the last, it goes on to the next movie, starts again or asks to be stopped,
// so references into the movie do not survive this call.
void MovieTick();

// Hands every track's values at the current frame to the thing that it drives.
void ApplyMovieFrame();

// Sets every track's `segment` for the current frame.
void FindMovieKeys();

// Writes the `interpolated` values of a track, and returns them. The track and the key must exist.
const TrackValues& InterpolateMovieTrack(int track, int key, float fraction);

// Plays the movie's background media from its beginning, looping: at the movie's start and at each restart.
// A movie without one leaves the media window as it is. A media file that is missing, or plays nothing,
// leaves the media window closed, so that nothing of an earlier file plays on; the movie plays without it. A
// file found to play nothing is not opened again while it stays as it was, at a restart or in a movie that
// follows, until the user starts a movie.
void StartMovieMedia(const Movie& movie);

// Needs the tracks' models, for the lengths of their motions.
void BuildMovieFrameCounters();

}  // namespace kq
