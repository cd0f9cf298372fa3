// What happens when. It ends where it began, so that the loop does not show.
#include "demo.h"
#include "model/model3.h"
#include "platform/system/text_encoding.h"

namespace kq::demo {
namespace {

// A picture is drawn without its outermost hundredths; at this scale its texels are the window's pixels.
constexpr Vector3 kTexelForPixel = {0.98f, 0.98f, 1};

// The cat's jump, both springs and the fourth caption are placed by this one number, so they move
// together.
constexpr int kFirstJump = 5 * kBar;

MovieTrack Figure(TrackKind kind, const std::string& file, std::vector<MovieKey> keys,
                  ShadowKind shadow = ShadowKind::None) {
  return {.name = file,
          .kind = kind,
          .keys = std::move(keys),
          .folder = kFolder,
          .file = file,
          .shadowKind = static_cast<int>(shadow)};
}

MovieTrack Camera() {
  // One view for the start of each bar and one for the end. The last equals the first, which
  // closes the loop, so change both together. With more bars than views, the rest of the array
  // would be filled with default vectors without an error.
  constexpr std::pair<Vector3, Vector3> kViews[kBars + 1] = {
      {{-6, 13, -50}, {0, 12.5f, 0}}, {{-8, 11, -44}, {0, 11, 0}},   {{-11, 9, -25}, {0, 5.8f, 0}},
      {{-17, 10, -24}, {1, 6, 2}},    {{-9, 7, -33}, {0, 8, 2}},     {{2, 6, -33}, {0, 7.5f, 0}},
      {{-10, 13, -32}, {1, 7, 0}},    {{-14, 9, -25}, {4, 6.5f, 4}}, {{-8, 10, -32}, {0, 7, 0}},
      {{-6, 13, -50}, {0, 12.5f, 0}}};
  MovieTrack track = {.name = "カメラ", .kind = TrackKind::Camera};
  // View n gets frame n * kBar, so the last one lies at kBars * kBar, the movie's `frameCount`.
  for (int bar = 0; const auto& [eye, target] : kViews)
    track.keys.push_back({.frame = kBar * bar++, .position = eye, .target = target});
  return track;
}

MovieTrack Cat() {
  const auto key = [](int frame, CatMotion motion, float turn) {
    return MovieKey{.frame = frame, .value = motion, .rotation = {turn, 0, 0}};
  };
  // The first and last keys share motion and turn, again for the loop. The jump has one bar, from
  // bar 5 to bar 6, before the dance goes on; the dance keys in a row differ only in their turn.
  return Figure(TrackKind::Model, WriteCat(),
                {key(0, kWave, 10), key(2 * kBar, kDance, 20), key(3 * kBar, kDance, 32),
                 key(4 * kBar, kDance, 15), key(kFirstJump, kJump, 0), key(kFirstJump + kBar, kDance, 15),
                 key(8 * kBar, kWave, 18), key(kBars * kBar, kWave, 10)},
                ShadowKind::Planar);
}

// A picture that stands still, and is gone from its last key on.
MovieTrack Fading(const std::string& file, Vector3 position, Vector3 scale,
                  std::initializer_list<std::pair<int, float>> opacities) {
  std::vector<MovieKey> keys;
  for (const auto& [frame, opacity] : opacities) {
    keys.push_back({.frame = frame, .position = position, .scale = scale, .color = {255, 255, 255, opacity}});
  }
  // Needs at least one key, since `back` of an empty vector is undefined.
  keys.back().visible = false;
  return Figure(TrackKind::Image, file, keys);
}

// The player indents a caption by 8 units for each byte but draws 21; blanks behind the text make up for
// that.
std::string Centred(const std::string& caption) {
  // Half the drawn width is 10.5 units a byte, so n blanks behind b bytes must give 8 * (b + n) =
  // 10.5 * b, which makes n = 5 * b / 16. The greeting's 11 characters are 22 bytes in Shift-JIS
  // and get 110 / 16 = 6 blanks: an indent of 224 where 231 would be exact.
  return caption + std::string(platform::ShiftJisLength(caption) * 5 / 16, ' ');
}

}  // namespace

MovieContent ComposeMovie() {
  // Positions in `movie.sounds` below, whose entry 0 is empty. Keep both in the same order.
  enum Sound { kChime = 1, kSpring };
  MovieContent movie = {.frameCount = kBars * kBar, .hasMedia = true, .mediaFile = WriteTune()};
  movie.sounds = {{}, {"鈴", WriteChime()}, {"ばね", WriteSpring()}};
  // The caption keys pick these by position, 1 to 6, so a line put in between shifts those behind
  // it.
  movie.captions = {"",
                    Centred("こんにちは、ようこそ。"),
                    Centred("ボーンで動く、３Ｄモデル"),
                    Centred("２Ｄのこいのぼりも泳ぎます"),
                    Centred("影も輪郭線も、リアルタイム"),
                    Centred("風車のレンガはバンプマップ"),
                    Centred("また会いましょう。")};
  // Shared by the captions and the band behind them: the band fades in over the 15 frames before
  // the first caption and fades out over the 15 after the last. That ends within the movie only
  // while a beat has at least 15 frames.
  constexpr int kFirstCaption = kBar + 2 * kBeat, kLastCaptionEnd = kBars * kBar - kBeat;
  movie.tracks = {Camera(),
                  {.name = "効果音",
                   .kind = TrackKind::SoundEvent,
                   .keys = {{},
                            {.frame = kBeat / 2, .value = kChime},
                            {.frame = kFirstJump + 14, .value = kSpring},
                            {.frame = kFirstJump + 2 * kBeat + 14, .value = kSpring},
                            {.frame = 8 * kBar, .value = kChime}}},
                  {.name = "字幕",
                   .kind = TrackKind::Caption,
                   .keys = {{},
                            {.frame = kFirstCaption, .value = 1},
                            {.frame = 2 * kBar + 2 * kBeat, .value = 2},
                            {.frame = 3 * kBar + 3 * kBeat, .value = 3},
                            {.frame = kFirstJump, .value = 4},
                            {.frame = 6 * kBar + 2 * kBeat, .value = 5},
                            {.frame = 7 * kBar + 3 * kBeat, .value = 6},
                            {.frame = kLastCaptionEnd}}},
                  Cat(),
                  Figure(TrackKind::Model, WriteMillTower(), {{.position = kMillPlace}}),
                  Figure(TrackKind::Model, WriteMillSails(), {{.position = kSailsPlace}}),
                  Figure(TrackKind::Model, WriteLandscape(), {{}}),
                  Figure(TrackKind::BoneModel2D, WriteCarpStreamer(),
                         {{.position = {1500, 90}},
                          {.frame = 3 * kBar, .position = {1400, 90}},
                          {.frame = 4 * kBar, .position = {700, 80}},
                          {.frame = 5 * kBar, .position = {100, 120}},
                          {.frame = 6 * kBar, .position = {-600, 70}}}),
                  Fading(WriteTitle(), {640, 150}, kTexelForPixel,
                         {{0, 0}, {kBeat, 255}, {kBar, 255}, {kBar + kBeat, 0}}),
                  Fading(WriteCaptionBand(), {640, 661}, {1, 1, 1},
                         {{0, 0},
                          {kFirstCaption - 15, 0},
                          {kFirstCaption, 255},
                          {kLastCaptionEnd, 255},
                          {kLastCaptionEnd + 15, 0}})};
  return movie;
}

}  // namespace kq::demo
