/*
 * Reads whole files into memory and replaces files through a temporary one. Both readers share one
 * template, which checks the opened file before it reads to the end. A replacement runs Open,
 * Write and Commit in that order; the first error is kept in the object, stops later writes and
 * the rename, and comes back from Commit. The destructor removes whatever was not committed.
 */
#include "device/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "device/files.h"

namespace dvx {
namespace {

// Why a file that is there cannot be read: no regular file, or too large;
// "" when it may be.
std::string TooLargeText() {
  return "larger than " + std::to_string(kLargestInputFile >> 20) + " MB, the most a file read may hold";
}

std::string KindProblem(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_size > kLargestInputFile) return TooLargeText();
  return "";
}

template <typename Bytes>
std::string ReadInto(const std::string& path, Bytes& bytes) {
  bytes.clear();
  if (path.empty()) return FileFailureReason(path, ENOENT);
  // Not blocking: a FIFO would otherwise wait for a writer before fstat.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FileFailureReason(path, errno);
  struct stat st;
  // The check uses the open descriptor, so it concerns the very file that is read, even if the
  // path is renamed meanwhile.
  std::string problem = ::fstat(fd, &st) != 0 ? FileFailureReason(path, errno) : KindProblem(st);
  if (problem.empty()) {
    // Read to the end, whatever the size said; a file that grows past the
    // limit meanwhile is refused.
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
      // A full buffer must grow before the next read, since a read of zero bytes returns 0 and
      // would pass for the end. A file of 10 bytes fills its buffer, grows it to 4,106, reads 0
      // and is cut back to 10.
      if (got == bytes.size()) {
        if (static_cast<int64_t>(got) >= kLargestInputFile) {
          problem = TooLargeText();
          break;
        }
        bytes.resize(got + 4096);
      }
      ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        problem = FileFailureReason(path, errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  if (!problem.empty()) bytes.clear();
  return problem;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes, int& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part: if 4,096 of 10,000 bytes go out, the next call starts at offset
    // 4,096 with 5,904 left.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string InputFileProblem(const std::string& path) {
  struct stat st;
  if (path.empty()) return FileFailureReason(path, ENOENT);
  if (::stat(path.c_str(), &st) != 0) return FileFailureReason(path, errno);
  return KindProblem(st);
}

std::string ReadInputFile(const std::string& path, std::vector<uint8_t>& bytes) {
  return ReadInto(path, bytes);
}

std::string ReadInputFile(const std::string& path, std::string& text) { return ReadInto(path, text); }

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

int ReplacingFile::Open() {
  if (path_.empty()) return error_ = ENOENT;
  temporary_ = path_ + ".XXXXXX";
  // mkstemp puts the real name into the string in place, which Commit and the destructor need
  // later.
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) {
    // No file was made, so the destructor must have no name to unlink.
    temporary_.clear();
    return error_ = errno;
  }
  return 0;
}

bool ReplacingFile::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0 || error_ != 0) return false;
  return WriteAll(fd_, bytes, error_);
}

int ReplacingFile::Commit() {
  if (fd_ < 0) return error_ != 0 ? error_ : EBADF;
  // mkstemp makes the file private; what is written is as readable as any file.
  if (error_ == 0 && (::fchmod(fd_, 0644) != 0 || ::fsync(fd_) != 0)) error_ = errno;
  // The descriptor is closed even after an error, and an earlier error is not overwritten.
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) error_ = errno;
  // The temporary name no longer exists after the rename; an empty string keeps the destructor
  // from unlinking it.
  if (error_ == 0) temporary_.clear();
  return error_;
}

int ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  ReplacingFile file(path);
  if (int error = file.Open()) return error;
  // The result can be ignored because Commit returns the same failure and then does not rename.
  file.Write(bytes);
  return file.Commit();
}

std::string FileFailureReason(const std::string& path, int error) {
  return std::string(ErrorMessage(ErrorNumberOfErrno(error, path)));
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Device and inode together identify a file. If either path cannot be examined the answer is
  // false, even for two equal spellings.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace dvx
