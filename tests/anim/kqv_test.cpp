/*
 * Checks reading and writing of KQV movies against each other. SampleFile lays out a stream byte
 * by byte for the first test, while the later ones mostly let WriteKqv make the input and look at
 * what ReadKqv keeps of it, so those depend on both halves.
 */
#include <gmock/gmock.h>

#include "support/writers/animation_writer.h"

namespace kq::test {
namespace {

using testing::ElementsAre;

// Put together by hand, so that a mistake shared by reader and writer cannot hide.
FileBytes SampleFile(int version) {
  ByteWriter out;
  // The visibility byte exists only in 2006060. In the older layouts the value follows the frame
  // directly, and their keys read as visible.
  const auto key = [&](int frame, int visible, int value) -> ByteWriter& {
    out.Int32(frame);
    if (version == 2006060) out.Byte(visible);
    return out.Int32(value);
  };
  out.Text("KQV").Write(version, 120, 4);
  // The second number after a name selects what its keys hold: 4 a full placement, 5 two vectors,
  // 6 a colour, -1 nothing more.
  out.String("人形").Write(1, 4, 7, 8, 9);
  // Except in 2004050, 16 bytes stand between rotation and scale and must be skipped.
  key(10, 0, 2).Write(1.f, 2.f, 3.f, 4.f, 5.f, 6.f).Zeros(version == 2004050 ? 0 : 16);
  out.Write(7.f, 8.f, 9.f, 10.f, 11.f, 12.f, 13.f);
  out.String("camera").Write(1, 5, 1, 1, 1);
  key(0, 1, 0).Write(1.f, 1.f, 1.f, 2.f, 2.f, 2.f);
  out.String("colour").Write(1, 6, 1, 1, 1);
  key(0, 1, 0).Write(1.f, 2.f, 3.f, 4.f);
  out.String("odd").Write(1, -1, 1, 1, 1);
  key(3, 1, 5);
  out.String("表").String("a.kqp").String("extra").Int32(1);
  out.Int32(1).String("title").String("song.mid");
  // A count of 2 with one entry: slot 0 is counted but not stored, so the bell becomes sounds[1].
  // The captions below follow the same rule.
  out.Int32(2).String("bell").String("bell.wav");
  out.Int32(3).String("一").String("二");
  out.Int32(77).String("next.KQV");
  // One name and shadow kind per track. An empty name keeps the earlier one, while "renamed"
  // replaces "camera".
  out.String("").Int32(2).String("renamed").Int32(0).String("").Int32(0).String("").Int32(0);
  return out.bytes;
}

TEST(Kqv, ReadsEveryVersion) {
  for (const int version : {2004050, 2006000, 2006060}) {
    SCOPED_TRACE(version);
    const MovieContent movie = ReadKqv(SampleFile(version));
    EXPECT_EQ(movie.frameCount, 120);
    ASSERT_EQ(movie.tracks.size(), 4U);

    const MovieTrack& figure = movie.tracks[0];
    EXPECT_EQ(std::tie(figure.name, figure.folder, figure.file), std::tuple("人形", "表", "a.kqp"));
    EXPECT_EQ(figure.shadowKind, 2);
    const MovieKey& key = figure.keys.at(0);
    EXPECT_EQ(std::tie(key.frame, key.visible, key.value), std::tuple(10, version != 2006060, 2));
    EXPECT_THAT((std::array{key.position, key.rotation, key.scale}),
                ElementsAre(Vector3{1, 2, 3}, Vector3{4, 5, 6}, Vector3{7, 8, 9}));
    EXPECT_EQ(key.color, (Color{10, 11, 12, 13}));

    EXPECT_EQ(movie.tracks[1].name, "renamed");
    EXPECT_EQ(movie.tracks[1].keys.at(0).target, (Vector3{2, 2, 2}));
    EXPECT_EQ(movie.tracks[2].keys.at(0).color, (Color{1, 2, 3, 4}));
    EXPECT_EQ(movie.tracks[3].keys.at(0).value, 5);
    EXPECT_EQ(movie.mediaFile, "song.mid");
    EXPECT_EQ(movie.sounds.at(1).file, "bell.wav");
    EXPECT_THAT(movie.captions, ElementsAre("", "一", "二"));
    EXPECT_EQ(movie.nextMovie, "next.KQV");

    const FileBytes rewritten = WriteKqv(movie);
    // Two written files are compared, not the sample, whose ignored values need not survive.
    EXPECT_EQ(WriteKqv(ReadKqv(rewritten)), rewritten);
  }
}

TEST(Kqv, BoundsTheFrameCount) {
  // In 2004050, 180 is an upper limit, since the sample's 120 survives. In 2005000 even 50 becomes
  // 180, the default length.
  const int cases[][3] = {
      {2004050, 500, 180}, {2006000, 500, 500}, {2006060, 0, 1}, {2006060, 18000, 17999}, {2005000, 50, 180}};
  for (const auto [version, stored, expected] : cases) {
    EXPECT_EQ(ReadKqv(WriteKqv({version, stored})).frameCount, expected) << version << " " << stored;
  }
}

TEST(Kqv, ReadsPastWhatItHasNoRoomFor) {
  MovieContent movie = {
      .sounds = std::vector<MovieSound>(20), .captions = {20, "caption"}, .nextMovie = "next"};
  movie.tracks.assign(300, {.name = std::string(400, 'n'), .keys = std::vector<MovieKey>(20), .file = "f"});
  const MovieContent read = ReadKqv(WriteKqv(movie));
  ASSERT_EQ(read.tracks.size(), 256U);
  EXPECT_EQ(read.tracks[255].keys.size(), 16U);
  EXPECT_EQ(read.tracks[255].name.size(), 255U);
  EXPECT_EQ(read.sounds.size(), 16U);
  EXPECT_EQ(read.captions.size(), 16U);
  // This name is stored behind the overlong lists, so it comes out right only if the surplus
  // entries were stepped over.
  EXPECT_EQ(read.nextMovie, "next");
}

TEST(Kqv, AFileThatEndsAfterItsHeaderIsTheDefaultMovie) {
  const MovieContent movie = ReadKqv(ByteWriter().Text("KQV").Int32(2006060).bytes);
  EXPECT_EQ(WriteKqv(movie), WriteKqv(DefaultMovieContent()));
}

}  // namespace
}  // namespace kq::test
