/*
 * Turns the lines queued by `PrintText`, and a movie's captions, into text on the window. A queued
 * line carries the position, colour and size of the moment it was printed, so later changes of
 * these touch only lines printed after them. The font is chosen while drawing: one is kept in
 * `Renderer.text` and replaced when a line of another size comes along.
 */
#include "render/text.h"

#include <cstdarg>
#include <cstdio>

#include "anim/movie_record.h"
#include "core/frame_clock.h"
#include "core/numeric.h"
#include "core/strings.h"
#include "platform/system/text_encoding.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

constexpr float kBaseHeight = 21;
constexpr float kCaptionSize = 2;
constexpr int kCaptionTop = 640;
constexpr int kCaptionIndentPerByte = 8;
// A program goes on printing through all the ticks of a stall, with no frame to take the lines away.
constexpr size_t kLongestQueue = 16384;

void DrawLine(std::string_view text, platform::Point position, float size, Argb color) {
  TextState& state = Renderer.text;
  // Only the size is compared, so after a change of the window the old font stays in use until
  // `ReleaseTextFont` drops it.
  if (!state.font || state.fontSize != size) CreateTextFont(size);
  if (!state.font) return;
  const auto toPixels = [](double units, int window, int design) {
    // Without `textScaling` a unit is a pixel; with it, half the design width lands on half the
    // window's width.
    return Truncate(KQ.textScaling ? units * window / design : units);
  };
  const platform::Point at = {toPixels(position.x, GetWindowWidth(), kDesignSize.width),
                              toPixels(position.y, GetWindowHeight(), kDesignSize.height)};
  state.font->DrawText(TheDevice(), text, at, color);
}

void DrawCaptions(const Movie& movie) {
  const platform::Point offset = WholeUnits(KQ.layout.MovieOffset());
  for (const MovieTrack& track : movie.tracks) {
    if (track.kind != TrackKind::Caption) continue;
    const std::string_view caption = movie.CaptionOf(track);
    // Half the caption's width at 16 units a byte: 20 bytes of Shift-JIS start 160 units left of
    // the middle.
    const int left =
        kDesignSize.width / 2 - kCaptionIndentPerByte * static_cast<int>(platform::ShiftJisLength(caption));
    DrawLine(caption, {left + offset.x, kCaptionTop + offset.y}, kCaptionSize, kOpaqueWhite);
  }
}

}  // namespace

void PrintText(int x, int y, const char* format, ...) {
  TextState& state = Renderer.text;
  if (!FrameUpdatesAllowed() || state.TextQueue.size() >= kLongestQueue) return;
  TextItem& item =
      state.TextQueue.emplace_back(TextItem{.position = {x, y}, .color = state.color, .size = KQ.textSize});
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(item.text.data(), item.text.size(), format, arguments);
  va_end(arguments);
  // `vsnprintf` limits only the bytes of UTF-8; this second cut limits the length in Shift-JIS.
  item.text[CutToShiftJisLength(item.text.data(), kMaxNameBytes).size()] = '\0';
}

void SetTextColor(int red, int green, int blue, int alpha) {
  Renderer.text.color = MakeArgb(alpha, red, green, blue);
}

void CreateTextFont(float size) {
  TextState& state = Renderer.text;
  state.fontSize = size;
  state.font = state.fonts.Get(
      {.face = "ＭＳ 明朝", .height = Truncate(ScaleFactors2D().x * kBaseHeight * size), .fixedPitch = true});
}

void ReleaseTextFont() { Renderer.text.font = nullptr; }

void DrawTextQueue() {
  std::vector<TextItem>& queue = Renderer.text.TextQueue;
  for (TextItem& item : queue) {
    const Vector2 position = {static_cast<float>(item.position.x), static_cast<float>(item.position.y)};
    item.position = WholeUnits(position + KQ.layout.TextOffset());
    DrawLine(item.text.data(), item.position, item.size, item.color);
  }
  // After the queue, so that captions lie over printed text.
  if (KQ.layout.ShowsCaptions(KQ.Movie->loaded)) DrawCaptions(*KQ.Movie);
  if (!KQ.layout.KeepsTextQueue()) queue.clear();
}

}  // namespace kq
