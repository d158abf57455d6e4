/*
 * Exercises the file routines against real files on disk, and the error tables by direct calls. A
 * test writes known bytes, opens them through a DeviceContext and checks both the data and the
 * error number left in that context. Since the next file routine clears that number, each check of
 * it has to come straight after the call it judges. The later tests use files larger than the
 * read-ahead buffer, so that reads, seeks and line splitting cross its boundaries.
 */
#include "device/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "device/device_context.h"
#include "device/temp_dir_test_support.h"

namespace dvx {
namespace {

using test::TempDir;
using test::WriteBytes;

class FilesTest : public ::testing::Test {
 protected:
  // Opens a file holding `bytes`; the handle must be valid.
  int16_t OpenWith(std::string_view bytes) {
    std::string path = dir / "data";
    WriteBytes(path, bytes);
    // Needs no initial value, as OpenFile stores -1 on failure.
    int16_t handle;
    OpenFile(ctx, path, handle);
    // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, so it compiles
    // only in void functions.
    EXPECT_EQ(FileErrorNumber(ctx), 0);
    EXPECT_GE(handle, 5);
    return handle;
  }

  // Declared before ctx and so destroyed after it: files a test leaves open are closed with the
  // context before the directory object goes.
  TempDir dir;
  DeviceContext ctx;
};

TEST_F(FilesTest, OpenFailuresGiveTheirNumbers) {
  ::mkdir((dir / "sub").c_str(), 0755);
  struct Case {
    std::string name;
    int16_t number;
  };
  // The explicit length 3 keeps the NUL inside the last name. Without it the string would end at
  // "a", an ordinary missing file that gives 53 instead of 64.
  for (const Case& c :
       {Case{dir / "missing.dvk", error::FileNotFound}, Case{dir / "nodir/missing.dvk", error::PathNotFound},
        Case{dir / "sub", error::AccessDenied}, Case{"", error::BadFilename},
        Case{std::string(5000, 'x'), error::BadFilename}, Case{std::string("a\0b", 3), error::BadFilename}}) {
    // A value OpenFile never gives for a failure, so the check for -1 proves that it was written.
    int16_t handle = 99;
    OpenFile(ctx, c.name, handle);
    // Cut to 60 characters so that a failure does not print the 5000-character name.
    EXPECT_EQ(FileErrorNumber(ctx), c.number) << c.name.substr(0, 60);
    EXPECT_EQ(FileErrorFlag(ctx), -1);
    EXPECT_EQ(handle, -1);
  }
}

TEST_F(FilesTest, OpensAReadOnlyFile) {
  std::string path = dir / "ro";
  WriteBytes(path, "x");
  ::chmod(path.c_str(), 0444);
  int16_t handle;
  OpenFile(ctx, path, handle);
  EXPECT_EQ(FileErrorFlag(ctx), 0);
  // The context is new, so the first handle given out is the lowest one.
  EXPECT_EQ(handle, 5);
  CloseFile(ctx, handle);
  EXPECT_EQ(FileErrorNumber(ctx), 0);
}

TEST(FileErrors, SystemErrorsBecomeTheirNumbers) {
  struct Case {
    int error;
    int16_t number;
  };
  // This overload has no file name to examine, so ENOENT stays 53 here; only the overload with a
  // name can turn it into 76.
  for (Case c : {Case{ENOENT, error::FileNotFound}, Case{ENOTDIR, error::PathNotFound},
                 Case{EACCES, error::AccessDenied}, Case{EPERM, error::AccessDenied},
                 Case{EMFILE, error::TooManyHandles}, Case{ENFILE, error::TooManyHandles},
                 Case{EBADF, error::BadFileNumber}, Case{EIO, error::DeviceIoError},
                 Case{ENAMETOOLONG, error::BadFilename}, Case{ENOSPC, error::DiskFull}})
    EXPECT_EQ(ErrorNumberOfErrno(c.error), c.number) << c.error;
}

TEST(FileErrors, CodesTranslateThroughTheTable) {
  struct Case {
    int code;
    int16_t number;
  };
  // The mapping is not one to one: 2 and 18 both give 53. Code 200 is beyond the table and counts
  // as 33, hence 127, while 0 stays 0 and so means no error.
  for (Case c : {Case{0, 0}, Case{1, 127}, Case{2, 53}, Case{3, 76}, Case{6, 52}, Case{10, 127}, Case{15, 77},
                 Case{16, 75}, Case{18, 53}, Case{19, 64}, Case{23, 62}, Case{27, 83}, Case{29, 73},
                 Case{30, 85}, Case{31, 86}, Case{32, 87}, Case{33, 127}, Case{200, 127}})
    EXPECT_EQ(TranslateFileCode(c.code), c.number) << c.code;
}

TEST(FileErrors, MessagesAreTheTableTexts) {
  struct Case {
    int number;
    const char* text;
  };
  // The last six cases have no text. 127 is among them although TranslateFileCode returns it, and
  // -53 shows that the sign is not dropped to find "File not found".
  for (Case c : {Case{7, "Out of memory"},
                 Case{14, "Out of string space"},
                 Case{25, "Device fault"},
                 Case{27, "Out of paper"},
                 Case{52, "Bad file number"},
                 Case{53, "File not found"},
                 Case{57, "Device I/O error"},
                 Case{58, "File already exists"},
                 Case{61, "Disk is full"},
                 Case{62, "Input past end"},
                 Case{64, "Bad filename"},
                 Case{67, "Directory is full"},
                 Case{68, "Device unavailable"},
                 Case{70, "Write protect violation"},
                 Case{71, "Drive not ready"},
                 Case{72, "Disk media error"},
                 Case{73, "Network not installed"},
                 Case{74, "Rename across disks"},
                 Case{75, "Access denied"},
                 Case{76, "Path not found"},
                 Case{77,
                      "Invalid drive sp"
                      "ec"},
                 Case{78, "Too many handles"},
                 Case{79, "Bad FAT image"},
                 Case{80, "Invalid time data"},
                 Case{81, "Invalid date data"},
                 Case{82, "Invalid parameter"},
                 Case{83, "Buffer too small"},
                 Case{84, "Current directory renamed"},
                 Case{85, "Locking conflict"},
                 Case{86, "Sharing conflict"},
                 Case{87, "Read-only conflict"},
                 Case{100, "Insufficient number of elements"},
                 Case{0, "Undefined error"},
                 Case{1, "Undefined error"},
                 Case{99, "Undefined error"},
                 Case{127, "Undefined error"},
                 Case{300, "Undefined error"},
                 Case{-53, "Undefined error"}})
    EXPECT_EQ(ErrorMessage(c.number), c.text) << c.number;
}

TEST_F(FilesTest, ShortReadKeepsWhatCame) {
  int16_t h = OpenWith("0123456789AB");
  // Longer than the 12-byte file: the 8 dots left at the end show that a short read neither clears
  // nor shortens the rest of the string.
  std::string text(20, '.');
  ReadString(ctx, h, text);
  EXPECT_EQ(FileErrorNumber(ctx), error::InputPastEnd);
  EXPECT_EQ(text, "0123456789AB........");
  // The next routine starts with a clear error number.
  SeekFile(ctx, h, 10);
  EXPECT_EQ(FileErrorFlag(ctx), 0);
  uint8_t two[2];
  ReadBlock(ctx, h, two, 2);
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  EXPECT_EQ(two[0], 'A');
  // The seek to 10 and the read of two bytes ended exactly at 12, the end of the file. That read
  // was complete and gave no error; only this one, which finds nothing, gives 62.
  EXPECT_EQ(ReadBlockPart(ctx, h, two, 2), 0u);
  EXPECT_EQ(FileErrorNumber(ctx), error::InputPastEnd);
  // Still at the end of the file, yet the zero count decides the error: 83, not 62.
  ReadBlock(ctx, h, two, 0);
  EXPECT_EQ(FileErrorNumber(ctx), error::BufferTooSmall);  // a read of nothing
  EXPECT_EQ(FileLength(ctx, h), 12);
  CloseFile(ctx, h);
}

TEST_F(FilesTest, SeekRefusesHandleZeroAndGoesFarForNegativePositions) {
  int16_t h = OpenWith("abc");
  SeekFile(ctx, 0, 1);
  EXPECT_EQ(FileErrorNumber(ctx), error::BadFileNumber);
  // -1 becomes offset 4294967295. Seeking past the end is no error in itself, so the failure
  // appears only with the read that follows.
  SeekFile(ctx, h, -1);
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  std::array<uint8_t, 1> one;
  ReadFarBlock(ctx, h, one);
  EXPECT_EQ(FileErrorNumber(ctx), error::InputPastEnd);
  // The far position does no lasting harm: an absolute seek brings the handle back, and reading
  // the one byte at 1 leaves the position at 2.
  SeekFile(ctx, h, 1);
  ReadFarBlock(ctx, h, one);
  EXPECT_EQ(one[0], 'b');
  EXPECT_EQ(FilePosition(ctx, h), 2);
  CloseFile(ctx, h);
}

TEST_F(FilesTest, CloseRefusesTheStandardDevicesAndUnknownHandles) {
  int16_t h = OpenWith("x");
  for (int16_t refused : {0, 2, 4}) {
    CloseFile(ctx, refused);
    EXPECT_EQ(FileErrorNumber(ctx), error::BadFileNumber) << refused;
  }
  // F_GETFD returns -1 for a closed descriptor, and 0 for an open one without the close-on-exec
  // flag.
  EXPECT_EQ(::fcntl(2, F_GETFD), 0) << "standard error stays open";
  CloseFile(ctx, h);
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  // The first close gave the handle up, so a second close and a read through it are refused just
  // like a handle never opened.
  CloseFile(ctx, h);
  EXPECT_EQ(FileErrorNumber(ctx), error::BadFileNumber);
  std::string text(1, ' ');
  ReadString(ctx, h, text);
  EXPECT_EQ(FileErrorNumber(ctx), error::BadFileNumber);
}

TEST_F(FilesTest, HandlesAreTheLowestFreeFromFiveAndRunOut) {
  std::string path = dir / "f";
  WriteBytes(path, "x");
  std::vector<int16_t> handles;
  // Handles 5 to 254 make 250 files open at once, so the process's descriptor limit must leave
  // room for them; otherwise the ASSERT below ends the test early.
  for (int i = OpenFiles::kFirstHandle; i <= OpenFiles::kLastHandle; ++i) {
    int16_t h;
    OpenFile(ctx, path, h);
    ASSERT_EQ(h, i);
    handles.push_back(h);
  }
  int16_t h;
  OpenFile(ctx, path, h);
  EXPECT_EQ(FileErrorNumber(ctx), error::TooManyHandles);
  EXPECT_EQ(h, -1);
  // Frees a handle in the middle of a full table, so the next open must find the gap at 7.
  CloseFile(ctx, 7);
  OpenFile(ctx, path, h);
  EXPECT_EQ(h, 7);
}

TEST_F(FilesTest, ReadLineSplitsAtCrAndEndsAtTheEnd) {
  int16_t h = OpenWith("AB\r\nCD");
  // Larger than the whole file, so the first read also takes in "CD". ReadLine must move the
  // position back to 4, just after the LF, for the second call to find it.
  std::string buffer(600, ' ');
  EXPECT_EQ(ReadLine(ctx, h, buffer), "AB");
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  EXPECT_EQ(ReadLine(ctx, h, buffer), "CD");
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  EXPECT_EQ(ReadLine(ctx, h, buffer), "");
  EXPECT_EQ(FileErrorNumber(ctx), error::InputPastEnd);
  CloseFile(ctx, h);
}

TEST_F(FilesTest, ReadLineDetails) {
  // The byte after a CR is skipped unseen; an empty line; a trailing 26 goes.
  int16_t h = OpenWith("A\rXB\x1A\r\n\r\nC\x1A");
  std::string buffer(8, ' ');
  // The third line and the end of the file both come back as "", so only the error number tells
  // them apart: 0 here, 62 when nothing is left.
  for (const char* expected : {"A", "B", "", "C"}) {
    EXPECT_EQ(ReadLine(ctx, h, buffer), expected);
    EXPECT_EQ(FileErrorNumber(ctx), 0) << expected;
  }
  CloseFile(ctx, h);
}

TEST_F(FilesTest, ReadLineLongerThanTheBufferIsTooSmall) {
  int16_t h = OpenWith(std::string(700, 'x') + "\r\n");
  std::string buffer(600, ' ');
  EXPECT_EQ(ReadLine(ctx, h, buffer), std::string(600, 'x'));
  EXPECT_EQ(FileErrorNumber(ctx), error::BufferTooSmall);
  EXPECT_EQ(ErrorMessage(FileErrorNumber(ctx)), "Buffer too small");
  CloseFile(ctx, h);
}

// A file of a few read-ahead buffers: byte i is i mod 251, so that a byte
// read from the wrong place shows.
class BufferedReads : public FilesTest {
 protected:
  // 2 * 65536 + 1000 = 132072 bytes. 65536 mod 251 is 25, so data taken from one whole buffer too
  // early or too late does not match either.
  static constexpr size_t kSize = 2 * BufferedFile::kReadAhead + 1000;

  void SetUp() override {
    std::string bytes;
    for (size_t i = 0; i < kSize; ++i) bytes.push_back(static_cast<char>(i % 251));
    h = OpenWith(bytes);
  }
  void TearDown() override { CloseFile(ctx, h); }

  // Reads `count` bytes at `at` and checks them, the error number and the
  // position after.
  void ExpectRead(size_t at, size_t count) {
    SeekFile(ctx, h, static_cast<int32_t>(at));
    // The filler must survive in the bytes past those that arrived.
    std::vector<uint8_t> got(count, 0xEE);
    size_t arrived = ReadBlockPart(ctx, h, got.data(), count);
    // Five bytes before the end, a read of 10 expects min(10, 5) = 5. Testing `at` first keeps the
    // unsigned subtraction from wrapping for a position past the end.
    size_t expected = at < kSize ? std::min(count, kSize - at) : 0;
    EXPECT_EQ(arrived, expected) << at << "+" << count;
    EXPECT_EQ(FileErrorNumber(ctx), expected < count ? error::InputPastEnd : 0) << at << "+" << count;
    // A failed ASSERT leaves only this helper; the calling test goes on with its next read.
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(got[i], i < expected ? (at + i) % 251 : 0xEE) << at << "+" << count << " byte " << i;
    EXPECT_EQ(FilePosition(ctx, h), static_cast<int64_t>(at + expected));
  }

  int16_t h = -1;
};

TEST_F(BufferedReads, ReadsAcrossTheBufferAndSeeksBothWays) {
  constexpr size_t kBuffer = BufferedFile::kReadAhead;
  struct Read {
    size_t at, count;
  };
  // The order matters, as each read meets the buffer the one before it left. After the read at 0,
  // for example, bytes 65526 to 65535 are already buffered, and the other ten of the 20 need the
  // disk.
  for (Read r : {Read{0, 10}, Read{kBuffer - 10, 20},         // over the end of the first buffer
                 Read{5, 3},                                  // back before it
                 Read{kBuffer + 7, 1}, Read{kBuffer - 1, 2},  // forward, then back across
                 Read{3, kBuffer + 50},                       // more than a buffer at once
                 Read{kBuffer / 2, 2 * kBuffer},              // from inside a buffer to far past it
                 Read{kSize - 5, 10}, Read{kSize, 1},         // short at the end, then nothing
                 Read{kSize - 1, 1}, Read{0, kSize}})
    ExpectRead(r.at, r.count);
}

TEST_F(BufferedReads, ReadsGoOnWhereTheLastEnded) {
  // Without seeks, 24 bytes at a time (a divisor of the file's size, not of
  // the buffer's) over both buffer ends.
  std::vector<uint8_t> got(24);
  // 132072 / 24 = 5503 whole reads, so none in the loop is short and the one after it finds
  // nothing. The first buffer end, 65536 = 2730 * 24 + 16, falls inside a read.
  ASSERT_EQ(kSize % got.size(), 0u);
  for (size_t at = 0; at < kSize; at += got.size()) {
    ReadFarBlock(ctx, h, got);
    ASSERT_EQ(FileErrorNumber(ctx), 0) << at;
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], (at + i) % 251) << at + i;
  }
  ReadFarBlock(ctx, h, got);
  EXPECT_EQ(FileErrorNumber(ctx), error::InputPastEnd);
}

TEST_F(FilesTest, ReadLineAcrossTheReadAheadBuffer) {
  // Lines of 28 characters and CR LF: one straddles the buffer's end, and
  // each line's seek back lands inside the buffer or just past it.
  std::string text;
  std::vector<std::string> lines;
  for (size_t n = 0; text.size() < BufferedFile::kReadAhead + 100; ++n) {
    std::string line = "line " + std::to_string(n);
    line.resize(28, '.');
    lines.push_back(line);
    text += line + "\r\n";
  }
  int16_t h = OpenWith(text);
  // Holds more than three lines, so most calls read about 70 bytes too many and have to seek back
  // over them.
  std::string buffer(100, ' ');
  for (const std::string& line : lines) {
    ASSERT_EQ(ReadLine(ctx, h, buffer), line);
    ASSERT_EQ(FileErrorNumber(ctx), 0) << line;
  }
  EXPECT_EQ(ReadLine(ctx, h, buffer), "");
  EXPECT_EQ(FileErrorNumber(ctx), error::InputPastEnd);
  CloseFile(ctx, h);
}

TEST(FileErrors, SetFileErrorAndTheFlag) {
  DeviceContext ctx;
  // A new context starts without an error. The flag follows the number both ways, so storing 0
  // clears it.
  EXPECT_EQ(FileErrorFlag(ctx), 0);
  SetFileError(ctx, 71);
  EXPECT_EQ(FileErrorFlag(ctx), -1);
  EXPECT_EQ(FileErrorNumber(ctx), 71);
  SetFileError(ctx, 0);
  EXPECT_EQ(FileErrorFlag(ctx), 0);
}

}  // namespace
}  // namespace dvx
