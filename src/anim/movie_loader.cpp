#include "anim/movie_loader.h"

#include <algorithm>

#include "anim/formats/kqv.h"
#include "anim/kqb_slots.h"
#include "anim/movie_playback.h"
#include "core/dialogs.h"
#include "core/files.h"
#include "core/frame_clock.h"
#include "core/image_table.h"
#include "core/log.h"
#include "core/message_pump.h"
#include "core/strings.h"
#include "media/sound.h"
#include "model/loader.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "platform/system/allocator.h"

namespace kq {
namespace {

// Every track gets its empty model before any is loaded, so that a track's first model id is its index.
void ReplaceContent(MovieContent content) {
  StopMovie();
  Movie& movie = *KQ.Movie;
  static_cast<MovieContent&>(movie) = std::move(content);
  movie.frame = 0;
  movie.endFrame = movie.frameCount;
  for (int index = 0; index < std::ssize(movie.tracks); ++index) AllocMovieTrack(index);
}

// False for a file that is not a movie at all. One of another version plays as the default movie.
bool AcceptHeader(Bytes file, const std::string& name) {
  ByteReader in(file);
  const FormatHeader header = ReadFormatHeader(in);
  const HeaderFault fault = CheckHeader(header, kKqvFormat);
  if (fault == HeaderFault::WrongTag) {
    ShowMessageBox(name + "\nこのファイルは、KQV形式ではありません。");
  } else if (fault != HeaderFault::None) {
    ShowMessageBox(
        HeaderFaultMessage(fault, kKqvFormat, name + StringPrintf("  Ver %4.3f", header.version / 1000.0)));
  }
  return fault != HeaderFault::WrongTag;
}

void LoadTrackModel(MovieTrack& track) {
  track.modelId = Model3_LoadSync(track.file);
  ObjectGet(track.objectId)->modelId = track.modelId;
  if (Model3* model = GetModel3(track.modelId)) {
    model->animate = true;
    model->ShadowKind = static_cast<ShadowKind>(track.shadowKind);
  }
}

bool LoadsAFile(const MovieTrack& track) {
  const bool loadingKind = track.kind == TrackKind::Image || track.kind == TrackKind::BoneModel2D ||
                           track.kind == TrackKind::Model;
  return loadingKind && !track.file.empty();
}

void LoadTrackImage(int index, const std::string& file) {
  const ImageHandle handle = LoadImage(KQ.ImageHandle[index], file);
  if (const ImageSlot* slot = GetImageSlot(handle))
    KQ.Movie->filledImageCells.push_back({index, handle, slot->load});
}

// Lets go of the pictures that the movie's image tracks put in their cells and that are still there.
void ReleaseFilledImageCells(Movie& movie) {
  for (const FilledImageCell& filled : movie.filledImageCells) {
    ImageHandle& cell = KQ.ImageHandle[filled.cell];
    const ImageSlot* slot = GetImageSlot(cell);
    if (cell == filled.handle && slot && slot->load == filled.load) ReleaseImage(cell);
  }
  movie.filledImageCells.clear();
}

void LoadTrackFile(int index) {
  MovieTrack& track = KQ.Movie->tracks[index];
  switch (track.kind) {
    case TrackKind::Image: LoadTrackImage(index, track.file); break;
    case TrackKind::BoneModel2D: LoadKQB(index, track.file); break;
    case TrackKind::Model: LoadTrackModel(track); break;
    default: break;
  }
}

size_t TrackBytes(const MovieContent& content) {
  size_t bytes = 0;
  for (const MovieTrack& track : content.tracks) {
    bytes += sizeof track + track.keys.capacity() * sizeof(MovieKey) + track.name.capacity() +
             track.folder.capacity() + track.file.capacity() + track.extra.capacity() +
             (static_cast<size_t>(std::max(content.frameCount, 0)) + 1) * sizeof(int);
  }
  return bytes;
}

// So that nothing of an earlier movie shows or plays in its place. A model track has its empty model.
void ForgetTrackFile(int index) {
  MovieTrack& track = KQ.Movie->tracks[index];
  track.file.clear();
  if (track.kind == TrackKind::Image) ReleaseImage(KQ.ImageHandle[index]);
  if (track.kind == TrackKind::BoneModel2D) EmptyKQBSlot(index);
}

// A user who waits for the player, to end it or to play another movie, goes before the loads that are left:
// those tracks and sounds then name nothing, and their slots hold nothing. False when that happened.
bool LoadFiles(Movie& movie) {
  LoadList loads;
  for (int index = 0; index < std::ssize(movie.tracks); ++index) {
    MovieTrack& track = movie.tracks[index];
    ChangeDirectory(KQ.DataFolder);
    ChangeDirectory(track.folder);
    if (!LoadsAFile(track)) continue;
    loads.Next([&] { LoadTrackFile(index); }, [&] { ForgetTrackFile(index); });
  }
  for (int index = 1; index < std::ssize(movie.sounds); ++index) {
    loads.Next([&] { SoundLoad(index, movie.sounds[index].file); }, [&] { SoundFree(index); });
  }
  return !loads.CutShort();
}

// The media of a movie whose loads were cut short would be loaded for nothing, since the player ends or
// another movie replaces this one before its first frame, so it is not started.
void StartLoadedMovie(Movie& movie, bool loadedWhole) {
  movie.loop = false;
  if (!KQ.layout.LayoutMode) {
    movie.MovieState = MovieState::Playing;
    if (loadedWhole) StartMovieMedia(movie);
  }
  BuildMovieFrameCounters();
  ResetFrameClock();
}

}  // namespace

void NewMovie() {
  ReplaceContent(DefaultMovieContent());
  KQ.Movie->version = KQ.FormatVersionTable.kqv;
  KQ.Movie->fileName = "新規.KQV";
}

void MovieLoad(std::string name) {  // NOLINT(performance-unnecessary-value-param)
  LogPrintf("MovieLoad %s", name.c_str());
  if (!RequireFileName(name)) return;
  NewMovie();

  Movie& movie = *KQ.Movie;
  const std::optional<std::vector<uint8_t>> file = ReadContentFile(name);
  if (!file) {
    movie.MovieState = MovieState::Ended;
    return;
  }
  if (!AcceptHeader(*file, name)) return;

  // A movie whose records the memory budget cannot spare fails as a missing file does.
  try {
    MovieContent content = ReadKqv(*file);
    platform::MemoryReservation memory = platform::ReserveMemory(TrackBytes(content));
    ReplaceContent(std::move(content));
    movie.trackMemory = std::move(memory);
  } catch (const std::bad_alloc&) {
    LogCouldNotOpen(name);
    NewMovie();
    movie.MovieState = MovieState::Ended;
    return;
  }
  movie.loaded = true;
  StartLoadedMovie(movie, LoadFiles(movie));
}

void StopMovie() {
  Movie& movie = *KQ.Movie;
  movie.loaded = false;
  movie.MovieState = MovieState::None;
  ResetModel3Table();
  // The pictures that its image tracks loaded go with the movie: no later movie shows them, and they would
  // hold their memory until the player ends.
  ReleaseFilledImageCells(movie);
  for (const MovieTrack& track : movie.tracks) ObjectDelete(track.objectId);
  movie.tracks.clear();
  movie.trackMemory = {};
  platform::ReturnFreedMemory(platform::FreedAt::Release);
}

void AllocMovieTrack(int index) {
  MovieTrack& track = KQ.Movie->tracks[index];
  if (track.objectId >= 0) return;
  track.objectId = ObjectCreate();
  track.modelId = Model3_Create();
  ObjectGet(track.objectId)->modelId = track.modelId;
}

}  // namespace kq
