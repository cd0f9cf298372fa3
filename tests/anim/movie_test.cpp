/*
 * Plays movies through the real library and checks what they leave in the scene, the image, model
 * and sound slots, the log and the dialogs. A test saves the files it needs, calls Load, which
 * writes and loads Movie.KQV, and then steps frames with Tick or Watch. The first step after a
 * load shows frame 1, and the step that reaches the last frame also ends, restarts or chains the
 * movie. Loading and playing share the global KQ and Scene, so the order of saving, loading and
 * stepping matters.
 */
#include <algorithm>
#include <filesystem>
#include <utility>

#include "anim/animation_clocks.h"
#include "anim/kqb_slots.h"
#include "anim/movie_loader.h"
#include "anim/movie_playback.h"
#include "anim/obj2_table.h"
#include "core/scene.h"
#include "media/media_window.h"
#include "media/sound.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "platform/system/memory_budget.h"
#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"
#include "support/clip_writer.h"
#include "support/damage.h"
#include "support/library_test.h"
#include "support/listener.h"
#include "support/open_count.h"
#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Gives each test short ways to load and step a movie, with `movie` bound to the library's one
// movie state. Files have to be saved before Load, because loading a movie also loads what its
// tracks name.
class MovieTest : public LibraryTest {
 protected:
  static void Load(const MovieContent& content) {
    SaveFile("Movie.KQV", WriteKqv(content));
    MovieLoad("Movie.KQV");
  }
  // Looping needs both settings. Either one alone lets the movie end at its last frame.
  static void Loop() {
    KQ.Movie->loop = true;
    KQ.PlaybackMode = PlaybackMode::LoopingMovie;
  }
  static void Tick(int frames) {
    for (int i = 0; i < frames; ++i) MovieTick();
  }
  // What `look` sees after each of the next frames.
  template <class Look>
  static auto Watch(int frames, Look look) {
    // Holds values rather than references, so each entry keeps what its own frame showed. After a
    // fresh load, entry 0 belongs to frame 1.
    std::vector<decltype(look())> seen;
    for (int i = 0; i < frames; ++i) {
      MovieTick();
      seen.push_back(look());
    }
    return seen;
  }
  static int ObjectsInUse() { return std::ranges::count(Scene.objects->objects, true, &KQL::OBJECT::inUse); }
  static float EyeX() { return Scene.eye.x; }

  // Each pair is a frame and the x of the eye at that frame. Giving every key its own x lets EyeX
  // tell which frame was shown.
  static MovieTrack CameraAlongX(std::initializer_list<std::pair<int, float>> keys) {
    MovieTrack track = {.kind = TrackKind::Camera};
    for (const auto& [frame, x] : keys) track.keys.push_back({.frame = frame, .position = {x, 0, -5}});
    return track;
  }

  Movie& movie = *KQ.Movie;
};

// The slot follows from the track's index: track 0 fills image 0, track 1 fills 2D model 1, and
// the 3D model of track 2 gets id 3. Names match whatever their case, and a file whose folder does
// not exist is still found in the data folder.
TEST_F(MovieTest, LoadsEachTracksFileFromItsFolder) {
  SaveFile("絵/Title.BMP", WriteBmp(SolidBitmap({4, 2}, 0xFFFF0000)));
  SaveFile("flat.kqb", WriteKqb({}));
  SaveFile("人形/box.kqp", WriteKqp(BoxModel()));
  Load({.tracks = {
            {.kind = TrackKind::Image, .keys = {{}}, .folder = "絵", .file = "title.bmp"},
            {.kind = TrackKind::BoneModel2D, .keys = {{}}, .folder = "gone", .file = "FLAT.KQB"},
            {.kind = TrackKind::Model, .keys = {{}}, .folder = "人形", .file = "box.kqp", .shadowKind = 2}}});

  EXPECT_TRUE(movie.loaded);
  EXPECT_EQ(movie.MovieState, MovieState::Playing);
  EXPECT_EQ(GetImageSize(KQ.ImageHandle[0]), (Vector2{4, 2}));
  EXPECT_TRUE(LoadedKQBModel(1));
  EXPECT_EQ(ObjectGet(movie.tracks[2].objectId)->modelId, 3);
  ASSERT_TRUE(IsModel3Loaded(3));
  EXPECT_TRUE(GetModel3(3)->animate);
  EXPECT_EQ(GetModel3(3)->ShadowKind, ShadowKind::Planar);
  // The folder of the last track stays the current one after the load. Sounds and the next movie,
  // which carry no folder of their own, are looked up there.
  EXPECT_EQ(std::filesystem::current_path().filename(), "人形");
  EXPECT_THAT(log.Lines(), Contains("MovieLoad Movie.KQV"));
}

// The state tells the failures apart: a file that cannot be opened gives Ended, a foreign format
// None, and an unsupported version plays the default movie. The case without a file has to come
// first, since the later ones leave an m.kqv behind.
TEST_F(MovieTest, AFileThatCannotBePlayedLeavesTheDefaultMovie) {
  const struct {
    FileBytes file;
    std::vector<std::string> messages;
    MovieState state;
  } cases[] = {
      {{}, {}, MovieState::Ended},
      {WriteKqa({}), {"m.kqv\nこのファイルは、KQV形式ではありません。"}, MovieState::None},
      {WriteKqv({.version = 2004049}),
       {"KQV形式のバージョンが古いので\n読み込むことができません。\n\nm.kqv  Ver 2004.049"},
       MovieState::Playing},
      {WriteKqv({.version = 2006061}),
       {"KQV形式のバージョンが新しいので\n読み込むことができません。\n最新版へバージョンアップして下さい。\n"
        "\nm.kqv  Ver 2006.061"},
       MovieState::Playing},
      {WriteKqv({.version = 2005000}), {}, MovieState::Playing},
  };
  for (const auto& [file, messages, state] : cases) {
    if (!file.empty()) SaveFile("m.kqv", file);
    MovieLoad("m.kqv");
    // Taking the texts out empties the list, so each case sees its own messages alone.
    EXPECT_EQ(std::exchange(dialogs.texts, {}), messages);
    EXPECT_EQ(movie.MovieState, state);
    EXPECT_EQ(movie.loaded, state == MovieState::Playing);
    EXPECT_EQ(movie.endFrame, 180);
    // Forced on, so that the cases that ended or never started run a frame too. The eye is cleared
    // first, which proves that this very frame put the default camera in place.
    movie.MovieState = MovieState::Playing;
    Scene.eye = {};
    MovieTick();
    EXPECT_EQ(Scene.eye, (Vector3{0, 15, -128}));
    EXPECT_EQ(Scene.lookAt, (Vector3{0, 10, -5}));
  }
  EXPECT_THAT(log.Lines(), Contains("m.kqv を開くことができませんでした。"));

  MovieLoad("");
  EXPECT_THAT(dialogs.texts, ElementsAre("ファイル名が指定されていません。"));
  // The last case had played one frame. An empty name is refused before anything is reset, so the
  // frame is still 1.
  EXPECT_EQ(movie.frame, 1);
}

TEST_F(MovieTest, StoppingFreesEveryObjectAndModel) {
  for (const size_t trackCount : {0, 1, 5}) {
    // Camera tracks take an object as well, so even a movie without models has something to free.
    // The count of 0 covers stopping a movie with no tracks.
    Load({.tracks = std::vector(trackCount, CameraAlongX({{0, 0}}))});
    StopMovie();
    EXPECT_THAT(movie.tracks, IsEmpty());
    EXPECT_EQ(ObjectsInUse(), 0) << trackCount;
    EXPECT_EQ(Model3Count(), 0);
  }
}

// Only a movie's image tracks show its pictures, so a shorter movie that follows would leave them unseen. The
// cells are shared with a program's pictures, which stay: the one in a cell that no image track fills, and
// those that replaced a track's picture while the movie played, even with the same picture in the same slot.
TEST_F(MovieTest, StoppingLetsGoOfThePicturesThatItsTracksLoadedAlone) {
  SaveFile("wide.bmp", WriteBmp(SolidBitmap({512, 256}, 0xFFFF0000)));
  SaveFile("small.bmp", WriteBmp(SolidBitmap({4, 2}, 0xFF00FF00)));
  const MovieTrack picture = {.kind = TrackKind::Image, .keys = {{}}, .file = "wide.bmp"};
  LoadImage(KQ.ImageHandle[1], "small.bmp");
  // Measured with the small picture already loaded, so the comparison after StopMovie covers just
  // what the movie added.
  const size_t before = platform::MemoryInUse();
  Load({.tracks = {picture, CameraAlongX({{0, 0}}), picture, picture}});
  // Without this check the tests for empty cells below would also pass if nothing had been loaded.
  ASSERT_NE(KQ.ImageHandle[2], kNoImage);
  StopMovie();
  EXPECT_EQ(KQ.ImageHandle[0], kNoImage);
  EXPECT_EQ(KQ.ImageHandle[2], kNoImage);
  EXPECT_EQ(GetImageSize(KQ.ImageHandle[1]), (Vector2{4, 2}));
  EXPECT_EQ(platform::MemoryInUse(), before);

  Load({.tracks = {picture, CameraAlongX({{0, 0}}), picture, picture}});
  const ImageHandle trackSlot = KQ.ImageHandle[0];
  LoadImage(KQ.ImageHandle[2], "small.bmp");
  // The handle comes back equal to the track's own, so comparing handles cannot tell whether the
  // program has taken over the cell. The picture must stay all the same.
  EXPECT_EQ(LoadImage(KQ.ImageHandle[0], "wide.bmp"), trackSlot);
  StopMovie();
  EXPECT_EQ(GetImageSize(KQ.ImageHandle[0]), (Vector2{512, 256}));
  EXPECT_EQ(GetImageSize(KQ.ImageHandle[1]), (Vector2{4, 2}));
  EXPECT_EQ(GetImageSize(KQ.ImageHandle[2]), (Vector2{4, 2}));
  // Nobody replaced this track's picture, so it goes, unlike those in cells 0 and 2.
  EXPECT_EQ(KQ.ImageHandle[3], kNoImage);
}

TEST_F(MovieTest, LoopsOnlyWithBothTheFlagAndTheMode) {
  const MovieContent content = {.frameCount = 3, .tracks = {CameraAlongX({{0, 0}, {1, 1}, {2, 2}, {3, 3}})}};
  Load(content);
  Loop();
  // A restart goes back to frame 1, not 0, so the key at frame 0 is never seen.
  EXPECT_THAT(Watch(7, EyeX), ElementsAre(1, 2, 3, 1, 2, 3, 1));

  // Leaves the loop flag set and changes just the mode. The movie goes on from frame 1 to its end
  // at 3, and the eye then stays where the last frame put it.
  KQ.PlaybackMode = PlaybackMode::Normal;
  EXPECT_THAT(Watch(4, EyeX), ElementsAre(2, 3, 3, 3));
  EXPECT_EQ(movie.MovieState, MovieState::Ended);
}

TEST_F(MovieTest, ChainsInsteadOfLoopingAndTheChainedMovieEnds) {
  SaveFile("a folder/a name too long to be kept inside a string.kqv",
           WriteKqv({.frameCount = 2, .tracks = {CameraAlongX({{0, 9}})}}));
  // The second track names no file and is there for its folder, which becomes the current one. The
  // next movie is found in it by its bare name.
  Load({.frameCount = 2,
        .tracks = {CameraAlongX({{0, 4}}), {.keys = {{}}, .folder = "a folder"}},
        .nextMovie = "a name too long to be kept inside a string.kqv"});
  Loop();
  // The second step shows frame 2 and loads the next movie at once, so the third already shows
  // that movie's frame 1. Chaining wins over looping.
  EXPECT_THAT(Watch(3, EyeX), ElementsAre(4, 4, 9));
  // One object for the single track of the chained movie: those of the first have been freed.
  EXPECT_EQ(ObjectsInUse(), 1);
  // The loop set for the first movie does not carry over, so the second ends at its frame 2. A
  // next movie that cannot be opened ends the playback too.
  MovieTick();
  EXPECT_EQ(movie.MovieState, MovieState::Ended);

  Load({.frameCount = 1, .nextMovie = "missing.kqv"});
  MovieTick();
  EXPECT_EQ(movie.MovieState, MovieState::Ended);
}

TEST_F(MovieTest, TheLastKeyHoldsOutsideTheKeysAndASplineRunsBetweenThem) {
  Load({.tracks = {CameraAlongX({{3, 0}, {7, 128}})}});
  // Frames 1 and 2 lie before the first key and take the value of the last, 128. Between the keys
  // runs a Catmull-Rom curve with the end keys doubled: a quarter of the way, at frame 4, it gives
  // (32 + 24 - 4) / 2 = 26, where a straight line would give 32.
  EXPECT_THAT(Watch(8, EyeX), ElementsAre(128, 128, 0, 26, 64, 102, 128, 128));
}

TEST_F(MovieTest, AModelTrackPlacesItsObjectAndRunsItsMotions) {
  Model3 box = BoxModel();
  AddMotion(box, {.length = 4});
  AddMotion(box, {.length = 50});
  SaveFile("box.kqp", WriteKqp(box));
  // The key at frame 3 names the motion that is already running and must not restart it. Motion 1
  // is 4 frames long, so movie frame 4 wraps to its frame 0, and the key at 6 starts motion 2 from
  // 0.
  Load({.tracks = {{.kind = TrackKind::Model,
                    .keys = {{.frame = 0, .value = 1},
                             {.frame = 3, .value = 1},
                             {6, false, 2, {1, 2, 3}, {10, 20, 30}, {4, 5, 6}}},
                    .file = "box.kqp"}}});
  const Model3& model = *GetModel3(movie.tracks[0].modelId);
  // At frame 1 the model takes up its first motion, which restarts it for that one frame.
  EXPECT_THAT(Watch(8, [&] { return model.currentMotion * 100 + model.currentFrame; }),
              ElementsAre(100, 102, 103, 100, 101, 200, 201, 202));
  EXPECT_FALSE(model.visible);
  const KQL::OBJECT& object = *ObjectGet(movie.tracks[0].objectId);
  EXPECT_EQ(object.position, (Vector3{1, 2, 3}));
  // The three numbers of a key's rotation are turns about y, x and z, in that order.
  EXPECT_EQ(object.rotation, (EulerDegrees{.aboutY = 10, .aboutX = 20, .aboutZ = 30}));
  EXPECT_EQ(object.scale, (Vector3{4, 5, 6}));
}

TEST_F(MovieTest, Tracks2DPlaceTheirFiguresAndTheClocksThenAddAFrame) {
  SaveFile("flat.kqb", WriteKqb({.motions = {{.frames = 4}}}));
  const Obj2& cutOut = *GetObj2(Obj2_Create());
  Load({.tracks = {{.kind = TrackKind::CutOut, .keys = {{.position = {30, 40}}}},
                   {.kind = TrackKind::BoneModel2D,
                    .keys = {{.position = {5, 6}, .rotation = {0, 0, 45}}},
                    .file = "flat.kqb"}}});
  KQ.TickFactor = 1;
  // The clocks are stepped here instead of MovieTick, so this covers how the movie and the 2D
  // animations run together.
  for (int i = 0; i < 6; ++i) AdvanceAnimationClocks();

  EXPECT_EQ(cutOut.screenPosition, (Vector2{30, 40}));
  EXPECT_EQ(cutOut.frame, 1);
  const KQBModel& flat = *LoadedKQBModel(1);
  EXPECT_EQ(flat.placement.position, (Vector2{5, 6}));
  // A 2D figure turns in the plane of the screen, so its angle comes from the third number of the
  // rotation.
  EXPECT_EQ(flat.placement.angle, 45);
  EXPECT_EQ(flat.frame, 3);

  StopMovie();
  // Unlike pictures and 3D models, a 2D bone model stays loaded when the movie stops.
  EXPECT_TRUE(LoadedKQBModel(1));
}

TEST_F(MovieTest, SoundKeysAreHeardAtTheirFrames) {
  Listener listener;
  SaveFile("se/low.wav", WriteTone(440, 0.1));
  SaveFile("se/high.wav", WriteTone(880, 0.1));
  // A key's value is an index into the sounds, with slot 0 left empty. The second track supplies
  // the folder "se" in which both are found.
  Load({.frameCount = 4,
        .tracks = {{.kind = TrackKind::SoundEvent,
                    .keys = {{.frame = 0, .value = 1}, {.frame = 3, .value = 2}}},
                   {.keys = {{}}, .folder = "se"}},
        .sounds = {{}, {.file = "low.wav"}, {.file = "high.wav"}}});
  const auto near = [](double hertz) { return testing::DoubleNear(hertz, 8); };
  // Listening for 0.3 seconds outlasts the 0.1 second tones, so none runs over into the next
  // frame. The key at frame 0 is heard at frame 1, the first one shown.
  EXPECT_THAT(Watch(4, [&] { return listener.Listen(0.3).Pitch(); }),
              ElementsAre(near(440), 0, near(880), 0));
}

TEST_F(MovieTest, BackgroundMediaStartsWithTheMovieAndAgainWithEachLoop) {
  Listener listener;
  SaveFile("song.wav", WriteTone(440, 1));
  Load({.frameCount = 2, .hasMedia = true, .mediaFile = "song.wav"});
  EXPECT_TRUE(KQ.media->MediaLoop);
  Loop();
  Tick(2);
  // One start comes from the load and one from the restart, which happens within the step that
  // reaches frame 2.
  EXPECT_EQ(std::ranges::count(log.Lines(), "MediaPlay song.wav"), 2);
}

// What played in the media window before stops, and the movie plays on without its media; its restarts do not
// open the file again, nor does a movie that follows, however often it is itself.
TEST_F(MovieTest, MediaThatPlaysNothingLeavesTheMovieWithoutAndIsNotOpenedAtEachLoop) {
  SaveFile("song.wav", WriteTone(440, 5));
  SaveClaimingClip("claim.AVI",
                   {.tracks = {ClaimingCodec::H264, ClaimingCodec::Mpeg2}, .claimed = {16000, 16000}});
  // Something has to be playing beforehand, or the closed media window below would prove nothing.
  ASSERT_TRUE(MediaPlay("song.wav", true));
  Load({.frameCount = 2, .hasMedia = true, .mediaFile = "claim.AVI"});
  Loop();
  EXPECT_FALSE(KQ.media->MediaWindow || VideoPlaying());
  // Created after the load, so the one attempt made there is not counted.
  const OpenCount opens("claim.AVI");
  Tick(20);
  // One from the load and ten from the restarts, as 20 steps pass through a 2-frame movie ten
  // times. The line is logged even when the file is not opened again.
  EXPECT_EQ(std::ranges::count(log.Lines(), "MediaPlay claim.AVI"), 11);
  EXPECT_EQ(opens.Take(), 0);
  EXPECT_FALSE(KQ.media->MediaWindow);
  EXPECT_EQ(movie.MovieState, MovieState::Playing);

  Load({.frameCount = 2, .hasMedia = true, .mediaFile = "claim.AVI", .nextMovie = "Movie.KQV"});
  Tick(20);
  // Two loads by the test and ten by the movie, which names itself as the next one.
  EXPECT_EQ(std::ranges::count(log.Lines(), "MovieLoad Movie.KQV"), 12);
  EXPECT_EQ(opens.Take(), 0);
  EXPECT_EQ(movie.MovieState, MovieState::Playing);

  // A start of the user's tries it again: the budget may spare now what it could not.
  ForgetRefusedMedia();
  Load({.frameCount = 2, .hasMedia = true, .mediaFile = "claim.AVI"});
  EXPECT_GT(opens.Take(), 0);
}

TEST_F(MovieTest, ACaptionTrackShowsTheCaptionThatItsKeyNames) {
  Load({.tracks = {{.kind = TrackKind::Caption,
                    .keys = {{.frame = 1, .value = 1}, {.frame = 2, .value = 0}, {.frame = 3, .value = 9}}}},
        .captions = {"", "こんにちは"}});
  // Value 0 picks the empty first caption, and 9 lies beyond the list and shows nothing instead of
  // reading past its end.
  EXPECT_THAT(Watch(3, [&] { return movie.CaptionOf(movie.tracks[0]); }), ElementsAre("こんにちは", "", ""));
}

TEST_F(MovieTest, LayoutModeLoadsAMovieWithoutPlayingIt) {
  KQ.layout.LayoutMode = true;
  Load({.hasMedia = true, .mediaFile = "song.wav"});
  EXPECT_TRUE(movie.loaded);
  EXPECT_EQ(movie.MovieState, MovieState::None);
  EXPECT_EQ(KQ.media->CurrentMedia, "");
  // Even a state set to Playing by hand does not move the frame, so layout mode itself holds the
  // movie still.
  movie.MovieState = MovieState::Playing;
  MovieTick();
  EXPECT_EQ(movie.frame, 0);
}

TEST_F(MovieTest, PlaysOnWithoutItsFilesOrKeys) {
  MovieContent content = {.sounds = {{}, {.file = "gone.wav"}}};
  // Runs through the track kinds 0 to 9 four times, without keys and with a file that does not
  // exist.
  for (int i = 0; i < 40; ++i)
    content.tracks.push_back({.kind = static_cast<TrackKind>(i % 10), .file = "gone"});
  content.tracks.push_back({.kind = TrackKind::BoneModel2D, .file = "flat.kqb"});
  SaveFile("flat.kqb", WriteKqb({}));
  Load(content);
  // One step short of the default 180 frames, so the movie must still be playing. Without camera
  // keys the default eye remains, and files that cannot be found raise no dialog.
  Tick(179);
  EXPECT_EQ(movie.MovieState, MovieState::Playing);
  EXPECT_EQ(Scene.eye, (Vector3{0, 15, -128}));
  EXPECT_THAT(dialogs.texts, IsEmpty());
}

TEST_F(MovieTest, AUserWhoWaitsToEndThePlayerGoesBeforeTheLoadsThatAreLeft) {
  using platform::Message;
  using platform::MessageId;
  Listener listener;
  Model3 box = BoxModel();
  AddTexture(box, "cue.png");
  SaveFile("box.kqp", WriteKqp(box));
  SaveFile("title.bmp", WriteBmp(SolidBitmap({4, 2}, 0xFFFF0000)));
  SaveFile("flat.kqb", WriteKqb({}));
  SaveFile("low.wav", WriteTone(440, 0.1));
  const auto track = [](TrackKind kind, const char* file) { return MovieTrack{.kind = kind, .file = file}; };
  const MovieContent content = {
      .tracks = {track(TrackKind::Image, "title.bmp"), track(TrackKind::Model, "box.kqp"),
                 track(TrackKind::Image, "title.bmp"), track(TrackKind::BoneModel2D, "flat.kqb"),
                 track(TrackKind::Model, "box.kqp"), CameraAlongX({{0, 7}})},
      .sounds = {{}, {.file = "low.wav"}}};
  const Message close = {MessageId::Close}, escape = {MessageId::KeyUp, platform::kKeyEscape},
                quit = {MessageId::Quit, 3}, command = {MessageId::Command, 40013};
  struct Arrival {
    std::vector<Message> arriving;
    bool cutShort;
    std::vector<Message> putBack;
  };
  // A command alone does not stop the loading, while a close, the release of Escape or a quit
  // does. In the last case the close overtakes the command that came before it.
  const Arrival arrivals[] = {{{command}, false, {command}},
                              {{close}, true, {close}},
                              {{escape}, true, {escape}},
                              {{quit}, true, {quit}},
                              {{command, close}, true, {close, command}}};
  for (const auto& [arriving, cutShort, putBack] : arrivals) {
    // During the load of the first model, which misses its texture. Each load follows a whole one.
    log.PostWhenLogged("cue.png", arriving);
    Load(content);
    EXPECT_EQ(GetImageSize(KQ.ImageHandle[0]), (Vector2{4, 2}));
    // The model being loaded when the message arrives is still finished. The cut falls between two
    // loads, not inside one.
    EXPECT_TRUE(IsModel3Loaded(movie.tracks[1].modelId));
    EXPECT_EQ(KQ.ImageHandle[2] == kNoImage, cutShort);
    EXPECT_EQ(!LoadedKQBModel(3), cutShort);
    EXPECT_EQ(!IsModel3Loaded(movie.tracks[4].modelId), cutShort);
    for (const int later : {2, 3, 4})
      EXPECT_EQ(movie.tracks[later].file.empty(), cutShort) << "names nothing";
    EXPECT_EQ(!SoundPlay(1), cutShort) << "an empty slot";
    for (const Message& message : putBack)
      EXPECT_EQ(platform::PeekMessage(), message) << "what asks for the end first, then in their order";
    // The queue must now be empty: a message put back twice would turn up here.
    EXPECT_EQ(platform::PeekMessage(), std::nullopt);

    EXPECT_EQ(movie.MovieState, MovieState::Playing);
    MovieTick();
    // The camera track stands last, behind the skipped loads, but needs no file and still works.
    EXPECT_EQ(EyeX(), 7);
    // Fills all slots again, so the next round shows that a load cut short also empties what the
    // one before had left.
    Load(content);
  }
}

TEST_F(MovieTest, NothingOfTheMovieBeforePlaysInOneWhoseLoadsWereCutShort) {
  Listener listener;
  Model3 cued = BoxModel();
  AddTexture(cued, "cue.png");
  SaveFile("cued.kqp", WriteKqp(cued));
  SaveFile("box.kqp", WriteKqp(BoxModel()));
  SaveFile("red.bmp", WriteBmp(SolidBitmap({4, 2}, 0xFFFF0000)));
  SaveFile("green.bmp", WriteBmp(SolidBitmap({4, 2}, 0xFF00FF00)));
  SaveFile("flat.kqb", WriteKqb({}));
  SaveFile("low.wav", WriteTone(440, 0.1));
  SaveFile("high.wav", WriteTone(880, 0.1));
  // Both movies load a model first, then a picture, a 2D bone model and a sound, and sound it at once.
  const auto movieOf = [](const char* model, const char* picture, const char* sound) {
    return MovieContent{.frameCount = 2,
                        .tracks = {{.kind = TrackKind::Model, .keys = {{}}, .file = model},
                                   {.keys = {{}}, .file = picture},
                                   {.kind = TrackKind::BoneModel2D, .keys = {{}}, .file = "flat.kqb"},
                                   {.kind = TrackKind::SoundEvent, .keys = {{.value = 1}}}},
                        .sounds = {{}, {.file = sound}}};
  };
  MovieContent first = movieOf("box.kqp", "red.bmp", "low.wav");
  first.nextMovie = "second.kqv";
  SaveFile("second.kqv", WriteKqv(movieOf("cued.kqp", "green.bmp", "high.wav")));
  Load(first);
  MovieTick();
  // Listening this long also lets the tone die away, so the silence checked at the end means that
  // no new sound began.
  EXPECT_NEAR(listener.Listen(0.3).Pitch(), 440, 8);
  ASSERT_NE(KQ.ImageHandle[1], kNoImage);
  ASSERT_TRUE(LoadedKQBModel(2));

  const platform::Message close = {platform::MessageId::Close};
  log.PostWhenLogged("cue.png", {close});
  // Reaches the last frame of the first movie and loads the second within the same step. Its first
  // model logs the missing texture, which posts the close, and everything after that model is
  // skipped.
  Tick(1);
  ASSERT_EQ(movie.tracks[0].file, "cued.kqp") << "the second movie";
  EXPECT_EQ(platform::PeekMessage(), close);
  // The slots have the same numbers in both movies. If the skipped loads left them alone, the
  // second movie would show and sound what belongs to the first.
  EXPECT_EQ(KQ.ImageHandle[1], kNoImage);
  EXPECT_FALSE(LoadedKQBModel(2));
  EXPECT_FALSE(SoundPlay(1));
  MovieTick();
  EXPECT_TRUE(listener.Listen(0.3).IsSilent());
}

TEST_F(MovieTest, NoDamagedFileBreaksThePlayback) {
  SaveFile("flat.kqb", WriteKqb({}));
  const MovieContent content = {
      .frameCount = 3,
      .tracks = {{.kind = TrackKind::BoneModel2D, .keys = {{}, {.frame = 2}}, .file = "flat.kqb"},
                 {.kind = TrackKind::Model, .keys = {{}}},
                 {.kind = TrackKind::SoundEvent, .keys = {{}}}},
      .sounds = {{}, {}},
      .captions = {"", "a"}};
  ForEachDamagedCopy(WriteKqv(content), kFormatHeaderBytes, [&](const FileBytes& file) {
    // Written and loaded by full path, because loading a movie can change the current folder.
    SaveFile(DataFolder() / "m.kqv", file);
    MovieLoad(DataFolder() / "m.kqv");
    Tick(3);
    // std::ssize is signed, so a track that lost all its keys passes just with a negative index.
    for (const MovieTrack& track : movie.tracks) ASSERT_LT(track.segment.key, std::ssize(track.keys));
  });
}

}  // namespace
}  // namespace kq::test
