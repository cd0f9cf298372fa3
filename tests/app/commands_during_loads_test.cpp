#include "anim/kqb_slots.h"
#include "anim/movie_record.h"
#include "app/menu.h"
#include "platform/window/window.h"
#include "support/player_test.h"
#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"

namespace kq::test {
namespace {

using platform::Answer;

// Notes, for each box, dialog or web page, whether the movie had started by then.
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

  std::vector<bool> started;

 private:
  void Note() { started.push_back(KQ.Movie->MovieState == MovieState::Playing); }
};

struct CommandCase {
  const char* name;
  int command;
  Answer answer = Answer::No;
  bool choosesAMovie = false;
  bool askedAtOnce = false;
  bool movieWhole = true;
  bool closes = false;
};

class CommandsDuringLoads : public PlayerTest, public testing::WithParamInterface<CommandCase> {};

// The command comes during the load of the first track's model, which misses its texture.
TEST_P(CommandsDuringLoads, OnlyThoseThatEndThePlayerOrReplaceTheMovieCutItShort) {
  const CommandCase& c = GetParam();
  Model3 box = BoxModel();
  AddTexture(box, "cue.png");
  SaveFile("box.kqp", WriteKqp(box));
  SaveFile("title.bmp", WriteBmp(SolidBitmap({4, 2}, 0xFFFF0000)));
  SaveFile("flat.kqb", WriteKqb({}));
  SaveFile("Movie.KQV",
           WriteKqv({.tracks = {{.kind = TrackKind::Model, .keys = {{}}, .file = "box.kqp"},
                                {.keys = {{}}, .file = "title.bmp"},
                                {.kind = TrackKind::BoneModel2D, .keys = {{}}, .file = "flat.kqb"}}}));
  SaveFile("その他/other.kqv", WriteKqv({.captions = {"", "別"}}));
  WitnessingDialogs witness;
  witness.answer = c.answer;
  if (c.choosesAMovie) witness.chosenFile = DataFolder() / "その他" / "other.kqv";
  log.PostWhenLogged("cue.png", {{platform::MessageId::Command, c.command}});
  ASSERT_TRUE(Start());

  EXPECT_THAT(witness.started, testing::ElementsAre(!c.askedAtOnce));
  EXPECT_EQ(KQ.window == nullptr, c.closes);
  const Movie& movie = *KQ.Movie;
  if (c.choosesAMovie) {
    EXPECT_EQ(movie.captions.at(1), "別");
    EXPECT_TRUE(movie.loop);
    EXPECT_FALSE(LoadedKQBModel(2)) << "the first movie's loads were cut short";
    return;
  }
  EXPECT_EQ(movie.tracks.at(1).file.empty(), !c.movieWhole);
  EXPECT_EQ(KQ.ImageHandle[1] != kNoImage, c.movieWhole);
  EXPECT_EQ(LoadedKQBModel(2) != nullptr, c.movieWhole);
}

INSTANTIATE_TEST_SUITE_P(
    , CommandsDuringLoads,
    testing::Values(CommandCase{.name = "QuitAnsweredNo", .command = kCommandQuit, .askedAtOnce = true},
                    CommandCase{.name = "QuitAnsweredYes",
                                .command = kCommandQuit,
                                .answer = Answer::Yes,
                                .askedAtOnce = true,
                                .movieWhole = false,
                                .closes = true},
                    CommandCase{
                        .name = "OpenMovieCancelled", .command = kCommandOpenMovie, .askedAtOnce = true},
                    CommandCase{.name = "OpenMovieChosen",
                                .command = kCommandOpenMovie,
                                .choosesAMovie = true,
                                .askedAtOnce = true,
                                .movieWhole = false},
                    CommandCase{.name = "MidiCancelled", .command = kCommandMidiAsMusic},
                    CommandCase{.name = "DownloadPage", .command = kCommandDownloadPage}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kq::test
