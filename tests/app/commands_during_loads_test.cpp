/*
 * Sends commands and keys to the player while it is still loading its movie, and checks whether
 * the loads go on or are cut short. Each case lists the messages; the test saves a movie of three
 * tracks and has the log post them when a certain file name is logged. The witness answers what is
 * asked and notes how far the player had come. After Start the notes, the window and the loaded
 * slots are compared with the case.
 */
#include "anim/kqb_slots.h"
#include "anim/movie_record.h"
#include "app/device_commands.h"
#include "app/menu.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "support/open_count.h"
#include "support/player_test.h"
#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

using platform::Answer;
using platform::Message;
using platform::MessageId;

// Notes, for each box, dialog, form or web page, whether the movie had started by then.
class WitnessingDialogs : public FakeDialogs {
 public:
  Answer MessageBox(const platform::MessageBoxDesc& desc) override {
    Note();
    return FakeDialogs::MessageBox(desc);
  }
  std::optional<std::string> ChooseFile(const platform::OpenFileDesc& desc) override {
    Note();
    return FakeDialogs::ChooseFile(desc);
  }
  void OpenWebPage(const std::string& address) override {
    Note();
    FakeDialogs::OpenWebPage(address);
  }
  bool RunForm(platform::Form& form) override {
    Note();
    return FakeDialogs::RunForm(form);
  }

  // Entries come in the order of the questions, so comparing the whole list checks their number as
  // well.
  std::vector<bool> started;

 private:
  // Runs before the base class answers, so it records the state at the moment of asking.
  void Note() { started.push_back(KQ.Movie->MovieState == MovieState::Playing); }
};

Message Command(int command) { return {MessageId::Command, command}; }
constexpr Message kEscape = {MessageId::KeyUp, platform::kKeyEscape};

// The defaults describe a command that lets the load finish and leaves the window open, so a case
// names only what differs.
struct CommandCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::vector<Message> arriving;
  Answer answer = Answer::No;
  bool choosesAMovie = false;
  // For each box, dialog, form or web page, whether the movie had started by then.
  std::vector<bool> asked;
  bool movieWhole = true;
  bool closes = false;
};

// はい goes before a command that asks at once and came while the box was up.
CommandCase QuitAnsweredYesThen(const char* name, int command) {
  // Two commands arrive but one question is expected: the second command is dropped once the quit
  // has been answered.
  return {.name = name,
          .arriving = {Command(kCommandQuit), Command(command)},
          .answer = Answer::Yes,
          .asked = {false},
          .movieWhole = false,
          .closes = true};
}

class CommandsDuringLoads : public PlayerTest, public testing::WithParamInterface<CommandCase> {};

// The messages come during the load of the first track's model, which misses its texture. A movie whose loads
// were cut short starts none of its media.
TEST_P(CommandsDuringLoads, OnlyThoseThatEndThePlayerOrReplaceTheMovieCutItShort) {
  const CommandCase& c = GetParam();
  Model3 box = BoxModel();
  // No cue.png is saved, so the load logs its name, and that line is the cue for the messages.
  AddTexture(box, "cue.png");
  SaveFile("box.kqp", WriteKqp(box));
  SaveFile("title.bmp", WriteBmp(SolidBitmap({4, 2}, 0xFFFF0000)));
  SaveFile("flat.kqb", WriteKqb({}));
  SaveFile("song.wav", WriteTone(440, 0.1));
  // The model comes first, so the picture of track 1 and the figure of track 2 are still to be
  // loaded when the messages arrive.
  SaveFile("Movie.KQV",
           WriteKqv({.tracks = {{.kind = TrackKind::Model, .keys = {{}}, .file = "box.kqp"},
                                {.keys = {{}}, .file = "title.bmp"},
                                {.kind = TrackKind::BoneModel2D, .keys = {{}}, .file = "flat.kqb"}},
                     .hasMedia = true,
                     .mediaFile = "song.wav"}));
  // The first movie is given no captions, so finding this one at index 1 shows that the movie was
  // replaced.
  SaveFile("その他/other.kqv", WriteKqv({.captions = {"", "別"}}));
  WitnessingDialogs witness;
  witness.answer = c.answer;
  if (c.choosesAMovie) witness.chosenFile = DataFolder() / "その他" / "other.kqv";
  log.PostWhenLogged("cue.png", c.arriving);
  // Made after the file is saved, so that the test's own write is not counted, and before Start,
  // which may open it.
  const OpenCount mediaOpens(DataFolder() / "song.wav");
  // Start succeeds even in the cases that close the player; the window is then already gone when
  // it returns.
  ASSERT_TRUE(Start());

  EXPECT_EQ(witness.started, c.asked);
  EXPECT_EQ(KQ.window == nullptr, c.closes);
  EXPECT_EQ(mediaOpens.Take() > 0, c.movieWhole);
  const Movie& movie = *KQ.Movie;
  if (c.choosesAMovie) {
    EXPECT_EQ(movie.captions.at(1), "別");
    EXPECT_TRUE(movie.loop);
    EXPECT_FALSE(LoadedKQBModel(2)) << "the first movie's loads were cut short";
    return;
  }
  // After a close the track can still be looked up, but its file name is empty.
  EXPECT_EQ(movie.tracks.at(1).file.empty(), !c.movieWhole);
  EXPECT_EQ(KQ.ImageHandle[1] != kNoImage, c.movieWhole);
  EXPECT_EQ(LoadedKQBModel(2) != nullptr, c.movieWhole);
}

// The commands differ in when they ask. Quit and open-movie ask at once, in the middle of the
// load, so false is noted; the MIDI and download commands are held until the movie plays, so true
// is noted. A held command followed by the player's end asks nothing and leaves no entry.
INSTANTIATE_TEST_SUITE_P(
    , CommandsDuringLoads,
    testing::Values(
        CommandCase{.name = "QuitAnsweredNo", .arriving = {Command(kCommandQuit)}, .asked = {false}},
        CommandCase{.name = "QuitAnsweredYes",
                    .arriving = {Command(kCommandQuit)},
                    .answer = Answer::Yes,
                    .asked = {false},
                    .movieWhole = false,
                    .closes = true},
        CommandCase{.name = "OpenMovieCancelled", .arriving = {Command(kCommandOpenMovie)}, .asked = {false}},
        CommandCase{.name = "OpenMovieChosen",
                    .arriving = {Command(kCommandOpenMovie)},
                    .choosesAMovie = true,
                    .asked = {false},
                    .movieWhole = false},
        CommandCase{.name = "MidiCancelled", .arriving = {Command(kCommandMidiAsMusic)}, .asked = {true}},
        CommandCase{.name = "DownloadPage", .arriving = {Command(kCommandDownloadPage)}, .asked = {true}},
        // Once the user has asked for the end, no held command asks, opens or resets anything before it.
        CommandCase{.name = "MidiInMediaWindowThenEsc",
                    .arriving = {Command(kCommandMidiInMediaWindow), kEscape},
                    .movieWhole = false,
                    .closes = true},
        CommandCase{.name = "DownloadPageThenClose",
                    .arriving = {Command(kCommandDownloadPage), {MessageId::Close}},
                    .movieWhole = false,
                    .closes = true},
        CommandCase{.name = "EscThenMidiAsMusicAndSettings",
                    .arriving = {kEscape, Command(kCommandMidiAsMusic), Command(kCommandChangeDevice)},
                    .movieWhole = false,
                    .closes = true},
        CommandCase{.name = "SettingsAndFullscreenThenQuitAnsweredYes",
                    .arriving = {Command(kCommandChangeDevice), Command(kCommandToggleFullscreen),
                                 Command(kCommandMidiAsMusic), Command(kCommandQuit)},
                    .answer = Answer::Yes,
                    .asked = {false},
                    .movieWhole = false,
                    .closes = true},
        QuitAnsweredYesThen("QuitAnsweredYesThenOpenMovie", kCommandOpenMovie),
        QuitAnsweredYesThen("QuitAnsweredYesThenQuit", kCommandQuit)),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kq::test
