#pragma once
// Whole files as the tools and the compiler read and write them. Only a
// regular file is read, and only up to a limit, so a FIFO, a directory or
// /dev/zero given by mistake is refused at once. A file is written to a
// temporary file beside it and renamed over it, so a write that fails (a
// full disk) leaves the old file, or none, and never a truncated one.
// A failure is given as its reason, in the engine's words ("File not
// found"), for the caller to put after the file's name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dvx {

// The most a file read whole may hold.
inline constexpr int64_t kLargestInputFile = int64_t{64} << 20;

// "" when `path` is a regular file of at most kLargestInputFile bytes, else
// the reason it cannot be read. Opens nothing, so it cannot block.
std::string InputFileProblem(const std::string& path);

// The whole file into `bytes`; "" or the reason it could not be read
// (`bytes` then empty).
std::string ReadInputFile(const std::string& path, std::vector<uint8_t>& bytes);
std::string ReadInputFile(const std::string& path, std::string& text);

// A file written piece by piece into a temporary file beside `path`, which
// Commit renames over it in one step; one never committed (a failure, an
// end before the last piece) is removed and leaves `path` as it was.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string path) : path_(std::move(path)) {}
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // 0 or the errno of the failure.
  int Open();
  // False once anything failed; the failure is Commit's answer.
  bool Write(std::span<const uint8_t> bytes);
  // 0, or the errno of the first failure of the file's writing.
  int Commit();

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
};

// `bytes` as the whole of `path`, replacing it in one step; 0 or the errno
// of the failure.
int ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

// The engine's message for the errno of an operation on `path`.
std::string FileFailureReason(const std::string& path, int error);

// Whether the two paths name one existing file (links and other spellings
// included).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace dvx
