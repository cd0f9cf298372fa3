/*
 * Small files are saved under awkward names, and the tests check which of them a lookup by a
 * game-style path reaches. TextOf turns a lookup into a string, so a table of names and expected
 * contents covers hits and misses alike. Pipes and devices must give no contents. The last test
 * converts text between Shift JIS and UTF-8, the same conversion that lets a folder stored under
 * Shift JIS bytes be found by its UTF-8 name.
 */
#include "platform/system/file_system.h"

#include <sys/stat.h>

#include "platform/system/text_encoding.h"
#include "support/library_test.h"

namespace platform {
namespace {

using namespace kq::test;

using Resolver = LibraryTest;

// Gives "-" when nothing could be read, so saved files must hold something else.
std::string TextOf(const std::string& name) {
  const FileBytes bytes = ReadFile(name).value_or(FileBytes{'-'});
  return {bytes.begin(), bytes.end()};
}

TEST_F(Resolver, FindsNamesAsContentWritesThem) {
  SaveText("Models/Hero.kqp", "1");
  SaveText("Models/hero.kqp", "2");
  SaveText("表/ソ.bmp", "3");
  SaveText("か\u3099.png", "4");
  SaveText("a\u301Cb", "5");
  SaveText(Utf8ToShiftJis("能/絵.bmp"), "6");
  // An exact spelling wins over one that differs in case: hero.kqp gives "2", while HERO.KQP
  // matches neither file exactly and is expected to give "1". A folder counts as a miss.
  const std::pair<std::string, const char*> cases[] = {{"Models/Hero.kqp", "1"},
                                                       {"models\\\\hero.kqp", "2"},
                                                       {"MODELS/HERO.KQP", "1"},
                                                       {"表\\ソ.BMP", "3"},
                                                       {"が.png", "4"},
                                                       {"A\uFF5Eb", "5"},
                                                       {"能\\絵.bmp", "6"},
                                                       {"表\\..\\が.png", "4"},
                                                       {"Models", "-"},
                                                       {"Models\\none", "-"},
                                                       {"", "-"}};
  for (const auto& [name, text] : cases) EXPECT_EQ(TextOf(name), text) << name;
}

TEST_F(Resolver, WorksFromAFolderWithABackslashInItsName) {
  SaveText("odd\\name/Data/file", "1");
  EXPECT_EQ(TextOf(CurrentDirectory() + "/odd\\name\\data\\FILE"), "1");
}

TEST_F(Resolver, OpensNoPipeAndNoDevice) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_FALSE(ReadFile("pipe"));
  // Reading this device would never come to an end.
  EXPECT_FALSE(ReadFile("\\dev\\zero"));
}

TEST(TextEncoding, ReadsShiftJisAndCountsItsBytes) {
  // The second byte of 表 is 0x5C, the code of a backslash, so bytes must be taken in pairs and not
  // searched singly.
  EXPECT_EQ(ShiftJisToUtf8("\x95\x5C\\\xB1\x87\x40"), "表\\ｱ①");
  // The literal is split because \xFFb would be read as one longer hex escape. The closing 0x95
  // starts a pair that has no second byte, and becomes one question mark.
  EXPECT_EQ(ShiftJisToUtf8("a\xFF"
                           "b\x95"),
            "a?b?");
  EXPECT_EQ(Utf8ToShiftJis("表한"), "\x95\x5C?");
  // One byte each for a and ｱ, and two for 表.
  EXPECT_EQ(ShiftJisLength("aｱ表"), 4);
}

}  // namespace
}  // namespace platform
