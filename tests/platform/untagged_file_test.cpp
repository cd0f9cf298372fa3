/*
 * Files are built in memory with ID3 tags and text lists at various places, then read through
 * UntaggedFile and compared with the bytes that a reader should see. Tags ahead of the media are
 * cut off, which shortens the file. Tags and texts held in chunks stay in place under the name
 * JUNK, so sizes and later offsets do not move. Files are read in several piece sizes, after a
 * seek back to the start.
 */
#include "platform/video/untagged_file.h"

#include "support/library_test.h"
#include "support/writers/byte_writer.h"
#include "support/writers/sound_writer.h"

namespace kq::test {
namespace {

using platform::ffmpeg::UntaggedFile;

FileBytes Joined(std::initializer_list<FileBytes> parts) {
  FileBytes joined;
  for (const FileBytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// An ID3v2.4 tag of `bytes` after its header, which may claim more.
FileBytes Id3Tag(size_t bytes, bool footer = false, size_t claimed = 0) {
  // The size is written in seven-bit bytes, of which just the lower two are filled, so it must
  // stay below 16384: 300 becomes 2 and 44. Neither the header nor the footer, ten bytes each, is
  // counted in it.
  const size_t size = claimed ? claimed : bytes;
  const auto header = [&](std::string_view id) {
    return ByteWriter()
        .Text(id)
        .Byte(4)
        .Byte(0)
        .Byte(footer ? 0x10 : 0)
        .Byte(0)
        .Byte(0)
        .Byte(size >> 7)
        .Byte(size & 0x7F);
  };
  FileBytes tag = Joined({header("ID3").bytes, FileBytes(bytes, 0xFF)});
  // A footer repeats the header with its letters reversed, and bit 0x10 of the flags announces it.
  return footer ? Joined({tag, header("3DI").bytes}) : tag;
}

FileBytes Name(std::string_view name) { return ByteWriter().Text(name).bytes; }

// No padding byte is added, so the data must have an even length, as it has in the cases below: a
// tag of 2 bytes takes 12 with its header.
FileBytes AiffChunk(std::string_view id, const FileBytes& data) {
  return ByteWriter().Text(id).BigEndian32(std::ssize(data)).Raw(data).bytes;
}

// A read may return less than the piece, so just the counted bytes are kept. A count of zero ends
// the loop.
FileBytes ReadInPieces(UntaggedFile& file, size_t piece) {
  FileBytes read, bytes(piece);
  while (const size_t count = file.Read(bytes)) read.insert(read.end(), bytes.begin(), bytes.begin() + count);
  return read;
}

using UntaggedFiles = LibraryTest;

// FFmpeg sees no tag, and everything else as it was, whatever it reads at a time.
TEST_F(UntaggedFiles, HideTheirTagsAndNothingElse) {
  const FileBytes sound = RiffChunkBytes("data", FileBytes(40, 7));
  const FileBytes texts = Joined({Name("INFO"), RiffChunkBytes("INAM", Name("name"))});
  // The same bytes as the list of texts, with the chunk's name alone changed.
  const FileBytes padding = RiffChunkBytes("JUNK", texts);
  // An RF64 tells the size of its sound in a chunk of its own, whatever the sound's chunk says.
  const auto rf64 = [&](std::string_view tag, int32_t soundSays = -1) {
    // The second number, 40, is the true size of the sound. A reader that believed the 8 of the
    // sound's own chunk would look for the next chunk among the sevens and miss the tag.
    const FileBytes sizes = ByteWriter().Write(uint64_t{0}, uint64_t{40}, uint64_t{20}).Int32(0).bytes;
    return Joined({ByteWriter().Text("RF64").Int32(-1).Text("WAVE").bytes, RiffChunkBytes("ds64", sizes),
                   ByteWriter().Text("data").Int32(soundSays).bytes, FileBytes(40, 7),
                   RiffChunkBytes(tag, Id3Tag(2))});
  };
  // A sound that says nothing of its size runs to the end of the file, so nothing in it is a chunk.
  const FileBytes streamed = RiffFile(
      "WAVE", {Joined({ByteWriter().Text("data").Int32(0).bytes, FileBytes(64 << 10, 0), Name("id3 ")})});
  // The tag that claims 300 bytes in a file of 30 takes everything with it, so nothing is seen. In
  // the streamed case the silence would pass for empty chunks of eight zero bytes, and 64 KiB of
  // them would end exactly at the letters "id3 ", which must stay as they are.
  const struct {
    const char* name;
    FileBytes file, seen;
  } cases[] = {
      {"tags before a sound, one with a footer", Joined({Id3Tag(300), Id3Tag(5, true), sound}), sound},
      {"a tag that claims more than the file", Id3Tag(20, false, 300), {}},
      {"the chunks of a WAV",
       RiffFile("WAVE", {RiffChunkBytes("id3 ", Id3Tag(4)), RiffChunkBytes("LIST", texts), sound}),
       RiffFile("WAVE", {RiffChunkBytes("JUNK", Id3Tag(4)), padding, sound})},
      {"a WAV after a tag, with a tag after its sound",
       Joined({Id3Tag(3), RiffFile("WAVE", {sound, RiffChunkBytes("ID3 ", Id3Tag(2))})}),
       RiffFile("WAVE", {sound, RiffChunkBytes("JUNK", Id3Tag(2))})},
      {"a tag after the sound of an RF64", rf64("id3 "), rf64("JUNK")},
      {"a tag after the sound of an RF64 whose chunk says less", rf64("id3 ", 8), rf64("JUNK", 8)},
      {"a sound of silence to the end of the file", streamed, streamed},
      {"the chunks of a big-endian WAV",
       AiffChunk("RIFX", Joined({Name("WAVE"), AiffChunk("id3 ", Id3Tag(2)), AiffChunk("data", sound)})),
       AiffChunk("RIFX", Joined({Name("WAVE"), AiffChunk("JUNK", Id3Tag(2)), AiffChunk("data", sound)}))},
      {"texts in the header of an AVI",
       RiffFile("AVI ",
                {RiffChunkBytes("LIST", Joined({Name("hdrl"), RiffChunkBytes("LIST", texts)})), sound}),
       RiffFile("AVI ", {RiffChunkBytes("LIST", Joined({Name("hdrl"), padding})), sound})},
      {"the chunks of an AIFF",
       AiffChunk("FORM", Joined({Name("AIFF"), AiffChunk("ID3 ", Id3Tag(2)), AiffChunk("SSND", sound)})),
       AiffChunk("FORM", Joined({Name("AIFF"), AiffChunk("JUNK", Id3Tag(2)), AiffChunk("SSND", sound)}))},
      {"texts in a form that is not media", RiffFile("RMID", {RiffChunkBytes("LIST", texts)}),
       RiffFile("RMID", {RiffChunkBytes("LIST", texts)})},
  };
  for (const auto& [name, file, seen] : cases) {
    SCOPED_TRACE(name);
    SaveFile("tagged", file);
    std::optional<UntaggedFile> untagged = UntaggedFile::Open("tagged");
    ASSERT_TRUE(untagged);
    EXPECT_EQ(untagged->Size(), std::ssize(seen));
    // Pieces of 1 and 3 bytes split the four letters of a chunk's name over several reads, so a
    // renamed chunk must come out right from any offset within it.
    for (const size_t piece : {1, 3, 4096}) {
      // The file is reused for the next piece size, so reading to the end must not prevent a
      // second pass.
      EXPECT_EQ(untagged->Seek(0, SEEK_SET), 0);
      EXPECT_EQ(ReadInPieces(*untagged, piece), seen) << piece << " at a time";
    }
  }
}

}  // namespace
}  // namespace kq::test
