/*
 * Plays the files one after another into a single stream, whose clock runs on across them. Run
 * picks MIDI or clip playback for each file and learns from the returned end time whether it had
 * any length. For a clip with pictures, a second thread shows them by the stream's clock while the
 * first writes the sound.
 */
#include "media/playback.h"

#include <algorithm>
#include <array>

#include "media/midi_performance.h"
#include "platform/system/threads.h"

namespace kq {
namespace {

using namespace std::chrono_literals;
using platform::Seconds;
using RealClock = std::chrono::steady_clock;

// Keeps the loop of a very short file from being a tight one.
constexpr Seconds kShortestPlayback = 100ms;
// A machine that cannot keep up drops late pictures, but still shows one this often.
constexpr Seconds kLongestDrought = 200ms;

constexpr std::array<platform::StereoFrame, 1024> kSilence{};

}  // namespace

Playback::Playback(PlaybackDesc desc)
    : desc_(std::move(desc)),
      stream_(desc_.output),
      thread_([this](const std::stop_token& stop) { Run(stop); }) {}

void Playback::Run(const std::stop_token& stop) {
  const RealClock::time_point began = RealClock::now();
  Seconds end{};
  for (const std::string& path : desc_.files) {
    if (stop.stop_requested()) return;
    if (desc_.refused && desc_.refused->Hold(path)) continue;
    const Seconds start = stream_.Written();
    const std::optional<MidiSequence> sequence = LoadMidiFile(path);
    end = sequence ? PlayMidi(*sequence, stop) : PlayClip(path, stop);
    if (stop.stop_requested()) return;
    // No time has passed on the stream, so the file played nothing. The stop check above comes
    // first, or a file cut short could be counted as such.
    if (end <= start && desc_.refused) desc_.refused->Add(path);
  }
  stream_.Finish();
  // Set before onEnd, whose receiver may ask for it.
  hadLength_ = end > 0s;
  if (stream_.WaitUntilHeard(end, stop) &&
      platform::SleepUnlessStopped(began + kShortestPlayback - RealClock::now(), stop)) {
    desc_.onEnd();
  }
}

Seconds Playback::PlayMidi(const MidiSequence& sequence, const std::stop_token& stop) {
  UncoverScene();
  PerformMidi(sequence, {.ringOut = desc_.ringOut}, *desc_.synthesizer, stream_, stop);
  return stream_.Written();
}

Seconds Playback::PlayClip(const std::string& path, const std::stop_token& stop) {
  const Seconds start = stream_.Written();
  const auto pictures = platform::PictureDecoder::Open(path, stop);
  if (!pictures || !pictures->Advance()) {
    UncoverScene();
    WriteSound(path, stop);
    return stream_.Written();
  }

  // Tells the writer below that the pictures are over. A stop reaches the silence loop by way of
  // the projector, whose waits watch the outer token.
  std::stop_source picturesDone;
  std::jthread projector([&] {
    ShowPictures(*pictures, start, stop);
    picturesDone.request_stop();
  });
  WriteSound(path, stop);
  // Taken before the silence, which only keeps the clock running for the remaining pictures and
  // must not count as sound.
  const Seconds soundEnd = stream_.Written();
  while (stream_.Write(kSilence, picturesDone.get_token())) continue;
  projector.join();
  // The longer of the two counts: sound up to 8 s and pictures up to 10 s, both from 0, end at 10
  // s.
  return std::max(soundEnd, start + pictures->EndTime());
}

void Playback::WriteSound(const std::string& path, const std::stop_token& stop) {
  const auto sound = platform::SoundDecoder::Open(path, stop);
  if (!sound) return;
  for (auto frames = sound->Read(); !frames.empty() && stream_.Write(frames, stop);) frames = sound->Read();
}

// The decoder stands at its first picture, which is shown from the start.
void Playback::ShowPictures(platform::PictureDecoder& decoder, Seconds start, const std::stop_token& stop) {
  RealClock::time_point lastShown;
  for (std::optional<Seconds> due = 0s; due; due = decoder.Advance()) {
    // Late means that the picture's whole time has already been heard, not merely its start.
    const bool late = stream_.Heard() > start + decoder.EndTime();
    if (late && RealClock::now() - lastShown < kLongestDrought) continue;
    // Prepared before the wait, so that the picture is ready when its time comes.
    std::optional<platform::Bitmap> picture =
        desc_.view ? decoder.Picture(desc_.view->GetSize()) : std::nullopt;
    if (!stream_.WaitUntilHeard(start + *due, stop)) return;
    if (picture) desc_.view->Show(std::move(picture));
    lastShown = RealClock::now();
  }
  // Leaves the last picture up for its full duration.
  stream_.WaitUntilHeard(start + decoder.EndTime(), stop);
}

void Playback::UncoverScene() const {
  if (desc_.view) desc_.view->Show(std::nullopt);
}

}  // namespace kq
