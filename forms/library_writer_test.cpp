/*
 * Compares encoded libraries and form members byte by byte with hand-built expectations, tries
 * line and name limits from both sides, and writes real files in a temporary directory. Where a
 * refusal is expected, the tests also look at what is left in the output.
 */
#include "forms/library_writer.h"

#include <gtest/gtest.h>

#include "device/files.h"
#include "forms/library_test_support.h"

namespace dvx {
namespace {

using test::Bytes;
using test::MakeField;
using test::MakeForm;
using test::ReadBytes;
using test::TempDir;

TEST(EncodeLibrary, LaysOutCountDirectoryAndData) {
  std::vector<uint8_t> out;
  ASSERT_EQ(EncodeLibrary({{"A.FRM", Bytes("xyz")}, {"LONGNAME.PCX", Bytes("pq")}}, out), 0);
  // 2 + 2 x 20 = 42 bytes of directory; A at 42 (3 bytes), then B at 45.
  std::vector<uint8_t> expected = {2, 0};
  // Both names are exactly 12 characters with their blanks, and the numbers are below 256, so only
  // the lowest of each four bytes is set.
  for (auto [name, size, offset] : {std::tuple{"A.FRM       ", 3, 42}, std::tuple{"LONGNAME.PCX", 2, 45}}) {
    expected.insert(expected.end(), name, name + 12);
    expected.insert(expected.end(),
                    {static_cast<uint8_t>(size), 0, 0, 0, static_cast<uint8_t>(offset), 0, 0, 0});
  }
  for (char c : std::string("xyzpq")) expected.push_back(static_cast<uint8_t>(c));
  EXPECT_EQ(out, expected);
}

TEST(EncodeLibrary, RefusesNamesItCannotStore) {
  std::vector<uint8_t> out;
  EXPECT_EQ(EncodeLibrary({{"", {}}}, out), error::BadFilename);
  EXPECT_EQ(EncodeLibrary({{"THIRTEEN.CHAR", {}}}, out), error::BadFilename);
  EXPECT_TRUE(out.empty());
  // No members is a valid library: a zero count and nothing after it.
  EXPECT_EQ(EncodeLibrary({}, out), 0);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0}));
}

TEST(EncodeFormMember, WritesRecordsThenSectionsWithCrLf) {
  FieldDefs records = MakeForm({MakeField("A", kind::Text, 3), MakeField("B", kind::Integer, 2)});
  records[0].FieldCount() = 7;  // the writer sets the true count
  std::vector<uint8_t> out;
  ASSERT_EQ(EncodeFormMember(records, {"help a", ""}, {"", "A*2"}, out), 0);
  // Three records of 66 bytes, then marker, "help a" with CR LF (8) and a bare CR LF (2), then
  // marker, a bare CR LF (2) and "A*2" with CR LF (5).
  ASSERT_EQ(out.size(), 3 * 66 + (1 + 8 + 2) + (1 + 2 + 5));
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 0);
  std::string text(out.begin() + 3 * 66, out.end());
  EXPECT_EQ(text, "Hhelp a\r\n\r\nF\r\nA*2\r\n");
}

TEST(EncodeFormMember, RefusesLinesThatWouldNotReadBack) {
  FieldDefs one = MakeForm({MakeField("A", kind::Text, 3)});
  std::vector<uint8_t> out;
  struct Case {
    std::vector<std::string> help;
    int16_t error;
  };
  // The limit applies to the stored length: 597 characters and a code 26 are stored as 599 and
  // fit, while 598 and a code 26 take 600 and are refused.
  for (const Case& c : {Case{{"a", "b"}, 82}, Case{{"a\rb"}, 82}, Case{{std::string(600, 'x')}, 83},
                        Case{{std::string(599, 'x')}, 0}, Case{{std::string(597, 'x') + "\x1A"}, 0},
                        Case{{std::string(598, 'x') + "\x1A"}, 83}}) {
    EXPECT_EQ(EncodeFormMember(one, c.help, {}, out), c.error) << c.help[0].size();
    EXPECT_EQ(out.empty(), c.error != 0);
  }
}

// Loading drops one code 26 at a line's end, so a line ending in one gets a
// second and reads back as written.
TEST(EncodeFormMember, DoublesACode26AtALinesEnd) {
  FieldDefs one = MakeForm({MakeField("A", kind::Text, 3)});
  std::vector<uint8_t> out;
  ASSERT_EQ(EncodeFormMember(one, {"ends\x1A"}, {"\x1A"}, out), 0);
  // The formula is a lone code 26, which shows that doubling needs no text before it.
  EXPECT_EQ(std::string(out.begin() + 2 * 66, out.end()), "Hends\x1A\x1A\r\nF\x1A\x1A\r\n");
}

TEST(WriteLibrary, ReplacesTheFileWhole) {
  TempDir dir;
  std::string path = dir / "OUT.DVK";
  ASSERT_EQ(WriteLibrary(path, {{"A", Bytes("first")}}), 0);
  ASSERT_EQ(WriteLibrary(path, {{"B", Bytes("2")}}), 0);
  std::vector<uint8_t> all = ReadBytes(path);
  // Count, one entry and one data byte make 23; the first library had 27, so leftovers of it would
  // show here.
  EXPECT_EQ(all.size(), 2u + 20 + 1);
  EXPECT_EQ(std::string(all.begin() + 2, all.begin() + 14), "B           ");
  // Nothing but the library is left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // An empty member list encodes without error, so the result comes from writing into a directory
  // that does not exist.
  EXPECT_EQ(WriteLibrary(dir / "missing/OUT.DVK", {}), error::PathNotFound);
}

}  // namespace
}  // namespace dvx
