/*
 * Runs the reading, replacing and comparing functions against real files in a temporary directory.
 * Reading is checked by its reason text and by the buffer it leaves, replacing by the contents of
 * the target and by the number of entries in the directory, which shows a leftover temporary. One
 * test lowers a process-wide limit and has to restore it before it goes on.
 */
#include "device/whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "device/temp_dir_test_support.h"

namespace dvx {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Every test gets its own directory, so counting its entries sees only that test's files.
class WholeFile : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(WholeFile, ReadsARegularFileWhole) {
  // The length is given because the zero byte would otherwise end the string after "one".
  WriteBytes(dir / "a.txt", std::string("one\0two", 7));
  std::string text;
  EXPECT_EQ(ReadInputFile(dir / "a.txt", text), "");
  EXPECT_EQ(text, std::string("one\0two", 7));
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadInputFile(dir / "a.txt", bytes), "");
  EXPECT_EQ(bytes.size(), 7u);
}

// A FIFO with no writer, a folder and an endless device are refused at once
// with their reason, never read or waited on.
TEST_F(WholeFile, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::string path;
    const char* reason;
  };
  for (const Case& c :
       {Case{dir / "fifo", "not a regular file"}, Case{dir / "folder", "a folder, not a file"},
        Case{"/dev/zero", "not a regular file"}, Case{dir / "missing", "File not found"},
        Case{dir / "no/missing", "Path not found"}, Case{"", "File not found"}}) {
    // Filled beforehand to show that a refusal empties the caller's buffer.
    std::string text = "left over";
    EXPECT_EQ(ReadInputFile(c.path, text), c.reason) << c.path;
    EXPECT_EQ(text, "") << c.path;
    EXPECT_EQ(InputFileProblem(c.path), c.reason) << c.path;
  }
  WriteBytes(dir / "a.txt", "x");
  EXPECT_EQ(InputFileProblem(dir / "a.txt"), "");
}

TEST_F(WholeFile, ReplacesAFileWholeAndLeavesNoTemporary) {
  WriteBytes(dir / "out.bin", "old contents, longer than the new");
  const std::string bytes = "new";
  EXPECT_EQ(
      ReplaceFile(dir / "out.bin", std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
      0);
  EXPECT_EQ(ReadBytes(dir / "out.bin"), (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // The folder is missing, so creating the temporary already fails.
  EXPECT_EQ(ReplaceFile(dir / "no/out.bin", {}), ENOENT);
}

// A write the system stops part way (here the file size limit, as a full
// disk would) leaves the old file as it was and no temporary beside it.
TEST_F(WholeFile, AFailedWriteLeavesTheOldFile) {
  WriteBytes(dir / "out.bin", "old");
  // 64 KB is far past the 4096-byte limit set below, so the write can start but not finish.
  const std::vector<uint8_t> big(64 * 1024, 'x');
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Crossing the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
  // write fails with EFBIG instead.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered: an unprivileged process may raise it again up to the hard one.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = ReplaceFile(dir / "out.bin", big);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  // Checked only after the limit and handler are back, so that a failure's output is not cut off
  // by them.
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(FileFailureReason(dir / "out.bin", error), "Disk is full");
  EXPECT_EQ(ReadBytes(dir / "out.bin"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(WholeFile, SameFileSeesThroughOtherSpellingsAndLinks) {
  WriteBytes(dir / "a", "x");
  // Equal contents must not make two files the same.
  WriteBytes(dir / "b", "x");
  ASSERT_EQ(::symlink((dir / "a").c_str(), (dir / "link").c_str()), 0);
  EXPECT_TRUE(SameFile(dir / "a", dir.path() + "/./a"));
  EXPECT_TRUE(SameFile(dir / "a", dir / "link"));
  EXPECT_FALSE(SameFile(dir / "a", dir / "b"));
  EXPECT_FALSE(SameFile(dir / "a", dir / "missing"));
}

}  // namespace
}  // namespace dvx
