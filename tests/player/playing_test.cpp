/*
 * Runs the player on small movies, a cut-out object and a program, and judges it by the colours at
 * chosen points of its window. Each test saves its content before the launch, waits for the
 * expected colours in turn, and ends the player with Esc, expecting exit code 0. Grey is what
 * shows where nothing is drawn.
 */
#include "support/player_process.h"
#include "support/writers/animation_writer.h"
#include "support/writers/kqp_writer.h"
#include "support/writers/model_builder.h"
#include "support/writers/picture_writer.h"
#include "support/writers/program_writer.h"

namespace kq::test {
namespace {

constexpr Argb kGrey = 0xFF808080, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr platform::Point kCentre = {640, 360};

class Playing : public PlayerProcessTest {
 protected:
  // A movie that shows one colour in the middle of the window.
  static MovieContent Card(const std::string& name, Argb color, int frames) {
    // The picture is written here, but the caller saves the movie. A name may carry a folder:
    // "More/green" gives the folder "More" and the file "green.bmp".
    SaveFile(name + ".bmp", WriteBmp(SolidBitmap({64, 64}, color)));
    const std::filesystem::path picture = name + ".bmp";
    return {.frameCount = frames,
            .tracks = {{.keys = {{.position = {640, 360}}},
                        .folder = picture.parent_path(),
                        .file = picture.filename()}}};
  }

  int Quit() {
    Xdotool({"key", "Escape"});
    return ExitCode();
  }
};

TEST_F(Playing, AMovieFindsJapaneseNamesInAnotherCase) {
  Model3 wall = QuadModel(10);
  wall.lighting = 0;
  wall.groups[0].colour = kFullColour;
  // In Shift-JIS the second byte of 表, ソ and 能 is 0x5C, the code of the backslash, so splitting
  // such a path byte by byte would cut these characters in two.
  wall.groups[0].texture = AddTexture(wall, "ソ\\能面A.bmp");
  SaveFile("表示/MODEL/壁b.kqp", WriteKqp(wall));
  SaveFile("表示/MODEL/ソ/能面a.BMP", WriteBmp(SolidBitmap({4, 4}, kGreen)));
  SaveFile(
      "movie.kqv",
      WriteKqv({.tracks = {
                    {.kind = TrackKind::Camera, .keys = {{.position = {0, 0, -30}}}},
                    {.kind = TrackKind::Model, .keys = {{}}, .folder = "表示\\Model", .file = "壁B.KQP"}}}));
  Launch();
  EXPECT_TRUE(Shows(kCentre, kGreen));
  EXPECT_EQ(Title(), " Player");
  EXPECT_EQ(Quit(), 0);
}

TEST_F(Playing, TheFirstMovieLoopsAndOneFromTheMenuChainsAndStops) {
  MovieContent first = Card("red", kRed, 60);
  // Hidden from frame 30 of 60, so the second red that the test waits for can come only from
  // another pass.
  first.tracks[0].keys.push_back({.frame = 30, .visible = false, .position = {640, 360}});
  SaveFile("Movie.KQV", WriteKqv(first));
  MovieContent second = Card("More/green", kGreen, 90);
  // Named without its folder, though it is saved in More beside this movie.
  second.nextMovie = "third.kqv";
  SaveFile("More/second.kqv", WriteKqv(second));
  SaveFile("More/third.kqv", WriteKqv(Card("More/blue", kBlue, 90)));

  Launch();
  for (const Argb color : {kRed, kGrey, kRed}) EXPECT_TRUE(Shows(kCentre, color));
  Choose(FileMenuItem::OpenMovie);
  ChooseFile(DataFolder() / "More/second.kqv");
  // The third movie names no successor, so grey after blue shows that it stopped.
  for (const Argb color : {kGreen, kBlue, kGrey}) EXPECT_TRUE(Shows(kCentre, color));
  EXPECT_EQ(Quit(), 0);
}

TEST_F(Playing, ACutOutObjectIsShownOnItsOwn) {
  SaveFile("red.bmp", WriteBmp(SolidBitmap({20, 20}, kRed)));
  Obj2 figure;
  figure.images = {{"red.bmp", {10, 10}}};
  SaveFile("Start.KQA", WriteKqa(figure));
  Launch();
  EXPECT_TRUE(Shows({320, 240}, kRed));
  EXPECT_EQ(Quit(), 0);
}

TEST_F(Playing, AProgramPrintsAndAnswersKeys) {
  const std::pair<const char*, float> keys[] = {{"a", 'A'},       {"exclam", '1'},    {"Left", 0x25},
                                                {"F5", 0x74},     {"space", ' '},     {"comma", 0xBC},
                                                {"KP_Add", 0x6B}, {"Control_L", 0x11}};
  // Row 0 always shows a square, and each further row while its key is down.
  std::vector<Instruction> loop = {{Opcode::Print, {0, 0}, "■"}};
  for (size_t row = 1; row <= std::size(keys); ++row) {
    // The last operand is the index just past the Print that follows. For row 1 the list holds one
    // instruction, so KeyIf lands at 1, Print at 2, and the target is 3.
    loop.push_back({Opcode::KeyIf, {0, keys[row - 1].second, static_cast<float>(loop.size() + 2)}});
    loop.push_back({Opcode::Print, {0, static_cast<float>(30 * row)}, "■"});
  }
  // The Call runs main again after each frame, so the keys are read afresh.
  loop.insert(loop.end(), {{Opcode::WaitFrame}, {Opcode::Call}});
  SaveFile("Program.KQS", WriteKqs({.routines = {{"main", loop}}}));

  Launch();
  ASSERT_TRUE(Shows({10, 10}, 0xFFFFFFFF));
  for (int row = 1; const auto& [key, code] : keys) {
    // Ten pixels inside the printed square: row 1 is printed at y 30 and looked for at y 40.
    const platform::Point square = {10, 30 * row++ + 10};
    Xdotool({"keydown", key});
    ASSERT_TRUE(Shows(square, 0xFFFFFFFF)) << key;
    Xdotool({"keyup", key});
    ASSERT_TRUE(Shows(square, kGrey)) << key;
  }
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
}  // namespace kq::test
