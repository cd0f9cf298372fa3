// The tune and the sound effects.
#include <numbers>

#include "demo.h"
#include "support/writers/sound_writer.h"
#include "support/writers/temp_folder.h"

namespace kq::demo {
namespace {

using namespace test;

constexpr int kMarimba = 12, kGuitar = 24, kBass = 32;
constexpr int kKickDrum = 36, kSideStick = 37, kShaker = 70;
// kHold starts no note. It doesn't lengthen the one before either, since each melody note lasts
// 0.45 beats.
enum Key { kHold = 0, kC = 72, kD = 74, kE = 76, kG = 79, kA = 81, kHighC = 84, kHighD = 86, kHighE = 88 };

struct Bar {
  int root;
  bool minor;
  std::array<Key, 8> quavers;
};

// One row per bar. A missing row would compile and be filled with zeros, giving a silent melody
// over a root of 0.
constexpr std::array<Bar, kBars> kScore = {
    {{48, false, {kC, kE, kG, kHighC, kHighE, kHold, kHighD, kHold}},
     {48, false, {kE, kHold, kG, kA, kG, kHold, kE, kD}},
     {45, true, {kC, kHold, kE, kG, kA, kHold, kHold, kG}},
     {41, false, {kA, kA, kHighC, kA, kG, kE, kC, kE}},
     {43, false, {kD, kHold, kG, kE, kD, kHold, kHold, kHold}},
     {48, false, {kE, kG, kHighC, kHold, kHighD, kHighC, kG, kHold}},
     {41, false, {kA, kHighC, kHighE, kHold, kHighD, kHighC, kA, kHold}},
     {43, false, {kG, kHold, kA, kG, kD, kE, kG, kHighD}},
     {48, false, {kHighC, kHold, kG, kHold, kHighC, kHold, kHold, kHold}}}};

// A decaying sine, silent before time 0 so that callers can delay it by subtracting. The last
// factor fades it in over 2.5 ms, as an abrupt start would click.
double Ring(double hertz, double time) {
  return time < 0 ? 0
                  : std::sin(2 * std::numbers::pi * hertz * time) * std::exp(-6 * time) *
                        std::min(time * 400, 1.0);
}

}  // namespace

std::string WriteTune() {
  MidiTrack melody(0), chords(1), bass(2), drums(kDrumChannel);
  // The last melody note starts on beat 34, so the end is set to beat 36 to fill the final bar.
  melody.Program(kMarimba).EndAt(4 * kBars);
  chords.Program(kGuitar);
  bass.Program(kBass);
  for (double start = 0; const Bar& bar : kScore) {
    for (double beat = start; const Key key : bar.quavers) {
      if (key != kHold) melody.Note(beat, 0.45, key, 120);
      drums.Note(beat, 0.2, kShaker, 55);
      beat += 0.5;
    }
    // The bass plays on the first and third beats, the second time five semitones lower, and the
    // chord answers on the beats between. A root of 48 gives 60, 64 and 67; the minor bar on 45
    // gives 57, 60 and 64.
    for (const double beat : {start, start + 2}) {
      bass.Note(beat, 0.9, beat == start ? bar.root : bar.root - 5, 110);
      drums.Note(beat, 0.2, kKickDrum, 90).Note(beat + 1, 0.2, kSideStick, 80);
      for (const int interval : {12, bar.minor ? 15 : 16, 19})
        chords.Note(beat + 1, 0.6, bar.root + interval, 80);
    }
    start += 4;
  }
  SaveFile("tune.mid", WriteMidi({melody, chords, bass, drums}));
  return "tune.mid";
}

std::string WriteChime() {
  const auto chime = [](double time) {
    // Three rising notes, 0.08 seconds apart, that ring on into each other. Together they stay
    // within 0.3.
    return 0.1 * (Ring(1568, time) + Ring(2093, time - 0.08) + Ring(2637, time - 0.16));
  };
  SaveFile("chime.wav", WriteWave({.seconds = 1.2, .left = chime}));
  return "chime.wav";
}

std::string WriteSpring() {
  // The frequency itself grows with time, so the pitch slides upwards while the sound dies away.
  const auto spring = [](double time) { return 0.2 * Ring(260 + 700 * time, time); };
  SaveFile("spring.wav", WriteWave({.seconds = 0.9, .left = spring}));
  return "spring.wav";
}

}  // namespace kq::demo
