/*
 * Turns MIDI messages into FluidSynth calls and renders the result as 16-bit stereo frames. The
 * first Reset builds the engine and loads a font, and later ones reuse both. Send, ReleaseNotes,
 * IsSounding and Render use the engine without a check, so Reset must have run before them.
 */
#include "platform/audio/synthesizer.h"

#include <array>
#include <mutex>

#include <fluidsynth.h>

namespace platform {
namespace {

enum MessageKind {
  kNoteOff = 0x80,
  kNoteOn = 0x90,
  kKeyPressure = 0xA0,
  kControlChange = 0xB0,
  kProgramChange = 0xC0,
  kChannelPressure = 0xD0,
  kPitchBend = 0xE0,
  kSystemExclusive = 0xF0,
};

constexpr int kChannels = 16;
constexpr int kSustainPedal = 64;
constexpr int kSostenutoPedal = 66;
constexpr int kGsDeviceId = 0x10;
constexpr double kGain = 0.5;

void SilenceLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Log functions and the driver list belong to the whole process, hence the single call however
    // many engines are made.
    for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    // The sound goes through our own streams, so none of FluidSynth's drivers may look for a device.
    const char* noDrivers[] = {nullptr};
    fluid_audio_driver_register(noDrivers);
  });
}

}  // namespace

std::vector<std::string> UsualSoundFonts() {
  // The compressed fonts come last: they take seconds to unpack.
  std::vector<std::string> paths;
  // The names form the outer loop, so a better font in the last folder still comes before a lesser
  // one in the first.
  for (const char* name : {"default-GM.sf2", "default.sf2", "FluidR3_GM.sf2", "GeneralUser.sf2",
                           "TimGM6mb.sf2", "default-GM.sf3", "default.sf3", "FluidR3Mono_GM.sf3"}) {
    for (const char* folder : {"/usr/share/sounds/sf2/", "/usr/share/sounds/sf3/", "/usr/share/soundfonts/",
                               "/usr/local/share/soundfonts/"}) {
      paths.push_back(std::string(folder) + name);
    }
  }
  return paths;
}

struct Synthesizer::Engine {
  explicit Engine(const std::vector<std::string>& soundFonts) {
    SilenceLog();
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kStreamRate);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    fluid_settings_setint(settings, "synth.device-id", kGsDeviceId);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    synth = new_fluid_synth(settings);
    for (const std::string& path : soundFonts) {
      // A missing file fails the first test and the next path is tried. The 1 makes the channels
      // pick their presets anew from the loaded font.
      if (fluid_is_soundfont(path.c_str()) && fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED)
        break;
    }
  }
  Engine(const Engine&) = delete;
  ~Engine() {
    // The synthesiser uses the settings, so it goes first.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
  }

  fluid_settings_t* settings;
  fluid_synth_t* synth;
};

Synthesizer::Synthesizer(std::vector<std::string> soundFonts) : soundFonts_(std::move(soundFonts)) {}

Synthesizer::~Synthesizer() = default;

void Synthesizer::Reset() {
  if (!engine_) engine_ = std::make_unique<Engine>(soundFonts_);
  // The voices take a moment to end, and only then is it of use to empty the reverberation.
  std::array<StereoFrame, 256> discarded;
  fluid_synth_all_sounds_off(engine_->synth, -1);
  Render(discarded);
  fluid_synth_system_reset(engine_->synth);
}

void Synthesizer::Send(std::span<const uint8_t> message) {
  if (message.size() < 2) return;
  fluid_synth_t* synth = engine_->synth;
  // The low four bits are the channel: 0x93 splits into channel 3 and kind 0x90.
  const int channel = message[0] % kChannels;
  const int first = message[1];
  const int second = message.back();
  switch (message[0] - channel) {
    case kNoteOff: fluid_synth_noteoff(synth, channel, first); break;
    case kNoteOn: fluid_synth_noteon(synth, channel, first, second); break;
    case kKeyPressure: fluid_synth_key_pressure(synth, channel, first, second); break;
    case kControlChange: fluid_synth_cc(synth, channel, first, second); break;
    case kProgramChange: fluid_synth_program_change(synth, channel, first); break;
    case kChannelPressure: fluid_synth_channel_pressure(synth, channel, first); break;
    // Two 7-bit halves, the low one first: bytes 0x00 and 0x40 give 8192, the centre of the wheel.
    case kPitchBend: fluid_synth_pitch_bend(synth, channel, second << 7 | first); break;
    case kSystemExclusive:
      // FluidSynth wants the body without 0xF0 and 0xF7, hence two bytes less.
      fluid_synth_sysex(synth, reinterpret_cast<const char*>(&message[1]),
                        static_cast<int>(message.size() - 2), nullptr, nullptr, nullptr, 0);
      break;
    default: break;
  }
}

void Synthesizer::ReleaseNotes() {
  for (int channel = 0; channel < kChannels; ++channel) {
    // The pedals come up too, since a held pedal would keep released notes sounding. Notes then
    // fade by their own release, so IsSounding may stay true for a while.
    fluid_synth_cc(engine_->synth, channel, kSustainPedal, 0);
    fluid_synth_cc(engine_->synth, channel, kSostenutoPedal, 0);
    fluid_synth_all_notes_off(engine_->synth, channel);
  }
}

bool Synthesizer::IsSounding() const { return fluid_synth_get_active_voice_count(engine_->synth) > 0; }

void Synthesizer::Render(std::span<StereoFrame> frames) {
  // Both channels go to the same memory, left from sample 0 and right from sample 1 in steps of 2,
  // which relies on a frame being two 16-bit samples.
  fluid_synth_write_s16(engine_->synth, static_cast<int>(frames.size()), frames.data(), 0, 2, frames.data(),
                        1, 2);
}

}  // namespace platform
