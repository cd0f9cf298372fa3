/*
 * Steps the movie by one frame for each tick and drives sounds, figures and the camera from its
 * keyed tracks. MovieTick notes each track's key and advances the frame; ApplyMovieFrame then
 * finds the new segments before it applies a track, since values, sounds and visibility are read
 * through them. Model tracks take their motion frame from counters that are built ahead of
 * playback, once the models are loaded. All of this works on the shared KQ.Movie, whose tracks
 * EndMovie may replace.
 */
#include "anim/movie_playback.h"

#include <optional>

#include "anim/kqb_slots.h"
#include "anim/movie_loader.h"
#include "anim/obj2_table.h"
#include "core/camera.h"
#include "core/frame_clock.h"
#include "core/numeric.h"
#include "media/media_window.h"
#include "media/sound.h"
#include "model/model_table.h"
#include "model/motions.h"
#include "model/objects.h"

namespace kq {
namespace {

// The index is not checked, and the reference dies when the movie's tracks are replaced.
MovieTrack& Track(int index) { return KQ.Movie->tracks[index]; }

// 0 for a track without counters, which holds a cut-out object at the start of its motion.
int MotionFrame(const MovieTrack& track) {
  const int frame = KQ.Movie->frame;
  return HasIndex(track.MovieFrameCounters, frame) ? track.MovieFrameCounters[frame] : 0;
}

const TrackValues& CurrentValues(int index) {
  const KeySegment& segment = Track(index).segment;
  return InterpolateMovieTrack(index, segment.key, segment.fraction);
}

void ApplySoundTrack(const MovieTrack& track) {
  // Frame 0 is never applied, so a key there sounds at frame 1.
  if (KQ.Movie->frame == 1 && track.keys[0].frame == 0) SoundPlay(track.keys[0].value);
  // A sound starts when the current key changes, not at each frame that the key holds. This relies
  // on MovieTick having saved previousKey before the segments were found anew.
  if (track.previousKey != track.segment.key) SoundPlay(track.CurrentKey().value);
}

void ApplyCutOutTrack(int index) {
  Obj2* object = GetObj2(Track(index).modelId);
  if (!object || !object->inUse) return;
  object->frame = MotionFrame(Track(index));
  const TrackValues& values = CurrentValues(index);
  SetObj2Position(object, {values.position.x, values.position.y});
}

void ApplyBoneModelTrack(int index) {
  KQBModel* model = LoadedKQBModel(index);
  if (!model) return;
  model->frame = MotionFrame(Track(index));
  const TrackValues& values = CurrentValues(index);
  SetKQBPosition(model, {values.position.x, values.position.y});
  SetKQBAngle(model, values.rotation.z);
  SetKQBScale(model, {values.scale.x, values.scale.y});
}

void ApplyModelTrack(int index) {
  const MovieTrack& track = Track(index);
  Model3* model = GetModel3(track.modelId);
  if (!model) return;
  // Motion and visibility switch from key to key, so they come from the current key; position,
  // rotation and scale are blended between keys.
  const MovieKey& key = track.CurrentKey();
  model->currentFrame = MotionFrame(track);
  if (model->currentMotion != key.value) SelectModel3Motion(model, key.value);
  model->visible = key.visible;

  const TrackValues& values = CurrentValues(index);
  KQL::OBJECT* object = ObjectGet(track.objectId);
  ObjectSetPos(object, values.position);
  ObjectSetRot(object, ToEulerDegrees(values.rotation));
  ObjectSetScale(object, values.scale);
}

void ApplyCameraTrack(int index) {
  const TrackValues& values = CurrentValues(index);
  SetCameraEye(values.position);
  SetCameraTarget(values.target);
}

void EndMovie(Movie& movie) {
  // A next movie goes before a loop. Loading it replaces the tracks, so a reference to one must
  // not be used after this call.
  if (!movie.nextMovie.empty()) {
    MovieLoad(movie.nextMovie);
  } else if (movie.loop && KQ.PlaybackMode == PlaybackMode::LoopingMovie) {
    // Frame 0 is not applied here. The next tick goes on to frame 1, so with an endFrame of 180
    // each round shows frames 1 to 180.
    movie.frame = 0;
    StartMovieMedia(movie);
  } else {
    movie.MovieState = MovieState::Ended;
  }
  ResetFrameClock();
}

// Unlike in `FindMovieKeys`, the first key holds before its frame, and so does a key that its successor does
// not follow.
int MotionAt(const std::vector<MovieKey>& keys, int frame) {
  // The first key that fits wins, and there must be at least one. With keys at 10 and 20, frame 5
  // falls through to the first key, 15 finds the first and 25 the second. With keys at 10, 30 and
  // 20, the second holds from 30 on and the third is never chosen.
  for (size_t k = 0; k < keys.size(); ++k) {
    const bool endless = k + 1 == keys.size() || keys[k + 1].frame <= keys[k].frame;
    if (keys[k].frame <= frame && (endless || frame < keys[k + 1].frame)) return keys[k].value;
  }
  return keys[0].value;
}

// Nothing when the model is not loaded or the key's motion does not exist; the frame counter then
// runs on without wrapping.
std::optional<int> MotionLength(int index, int motion) {
  if (Track(index).kind == TrackKind::BoneModel2D) {
    const KQBModel* model = LoadedKQBModel(index);
    if (model && HasIndex(model->motions, motion)) return model->motions[motion].frames;
  } else {
    const Model3* model = GetModel3(Track(index).modelId);
    if (model && HasIndex(model->motions, motion)) return model->motions[motion].length;
  }
  return std::nullopt;
}

void BuildFrameCounters(int index) {
  MovieTrack& track = Track(index);
  // One more than the frame count, since both frame 0 and the last frame have an entry.
  track.MovieFrameCounters.resize(KQ.Movie->frameCount + 1);
  std::optional<int> motion, length;
  int counter = 0;
  for (int frame = 0; frame <= KQ.Movie->frameCount; ++frame) {
    // `motion` starts empty, so frame 0 always looks up a length. A later key with the same motion
    // does not restart the counter.
    if (const int current = MotionAt(track.keys, frame); current != motion) {
      motion = current;
      length = MotionLength(index, current);
      counter = 0;
    }
    track.MovieFrameCounters[frame] = counter++;
    // A motion of length 3 gives 0, 1, 2, 0, 1, 2; one of length 0 stays at 0.
    if (length && counter >= *length) counter = 0;
  }
}

}  // namespace

void MovieTick() {
  Movie& movie = *KQ.Movie;
  if (movie.MovieState != MovieState::Playing || KQ.layout.LayoutMode) return;
  // Must come before ApplyMovieFrame, which overwrites the segments; otherwise no sound track
  // would see its key change.
  for (MovieTrack& track : movie.tracks) track.previousKey = track.segment.key;
  if (movie.frame >= movie.endFrame) return;
  ++movie.frame;
  ApplyMovieFrame();
  // Checked after the frame is applied, so the last frame still takes effect before the movie ends
  // or is replaced.
  if (movie.frame >= movie.endFrame) EndMovie(movie);
}

void ApplyMovieFrame() {
  FindMovieKeys();
  for (int index = 0; index < std::ssize(KQ.Movie->tracks); ++index) {
    switch (Track(index).kind) {
      case TrackKind::SoundEvent: ApplySoundTrack(Track(index)); break;
      case TrackKind::CutOut: ApplyCutOutTrack(index); break;
      case TrackKind::BoneModel2D: ApplyBoneModelTrack(index); break;
      case TrackKind::Model: ApplyModelTrack(index); break;
      case TrackKind::Camera: ApplyCameraTrack(index); break;
      default: break;
    }
  }
}

void FindMovieKeys() {
  for (MovieTrack& track : KQ.Movie->tracks) track.segment = FindTimelineSegment(track.keys, KQ.Movie->frame);
}

// The result is kept in the track, so the returned reference shows new values after the next call
// for the same track.
const TrackValues& InterpolateMovieTrack(int track, int key, float fraction) {
  const KeySpline spline(Track(track).keys, key, fraction, TrackEnds::Clamped);
  return Track(track).interpolated = {spline(&MovieKey::position), spline(&MovieKey::rotation),
                                      spline(&MovieKey::scale), spline(&MovieKey::color),
                                      spline(&MovieKey::target)};
}

void StartMovieMedia(const Movie& movie) {
  if (!movie.hasMedia) return;
  if (!MediaPlay(movie.mediaFile, true)) MediaClose();
}

void BuildMovieFrameCounters() {
  if (!KQ.Movie->loaded) return;
  for (int index = 0; index < std::ssize(KQ.Movie->tracks); ++index) {
    const TrackKind kind = Track(index).kind;
    if (kind == TrackKind::BoneModel2D || kind == TrackKind::Model) BuildFrameCounters(index);
  }
}

}  // namespace kq
