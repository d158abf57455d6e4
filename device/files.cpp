/*
 * Reads files through small numbered handles and reports failures as a number kept in the context.
 * OpenFile places a descriptor in the open-file table, and the other file routines look the handle
 * up there and work on its BufferedFile. Regular files go through a read-ahead buffer and are
 * tracked by two positions, the caller's and the descriptor's; other kinds are read directly. Each
 * routine that works on a handle clears the number first, so a caller must look at it before the
 * next such call.
 */
#include "device/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "device/device_context.h"

namespace dvx {
namespace {

// Error numbers of codes 0 to 33.
constexpr std::array<int16_t, 34> kCodeNumbers = {0,   127, 53,  76, 78, 75, 52, 127, 127, 127, 127, 127,
                                                  127, 127, 127, 77, 75, 74, 53, 64,  58,  61,  67,  62,
                                                  80,  81,  82,  83, 84, 73, 85, 86,  87,  127};

// The table is searched from top to bottom by number. The texts are literals, so a view handed out
// stays valid for the whole run.
struct Message {
  int16_t number;
  std::string_view text;
};
constexpr Message kMessages[] = {
    {7, "Out of memory"},
    {14, "Out of string space"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {52, "Bad file number"},
    {53, "File not found"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk is full"},
    {62, "Input past end"},
    {64, "Bad filename"},
    {67, "Directory is full"},
    {68, "Device unavailable"},
    {70, "Write protect violation"},
    {71, "Drive not ready"},
    {72, "Disk media error"},
    {73, "Network not installed"},
    {74, "Rename across disks"},
    {75, "Access denied"},
    {76, "Path not found"},
    {77,
     "Invalid drive sp"
     "ec"},  // DOS's wording for a bad drive letter, as users know it
    {78, "Too many handles"},
    {79, "Bad FAT image"},
    {80, "Invalid time data"},
    {81, "Invalid date data"},
    {82, "Invalid parameter"},
    {83, "Buffer too small"},
    {84, "Current directory renamed"},
    {85, "Locking conflict"},
    {86, "Sharing conflict"},
    {87, "Read-only conflict"},
    {100, "Insufficient number of elements"},
};
constexpr std::string_view kUndefinedError = "Undefined error";

// Both helpers only record the number. They return nothing, so a void routine can leave with
// "return Raise(...)".
void Raise(DeviceContext& ctx, int code) { ctx.fileError.number = TranslateFileCode(code); }
void RaiseErrno(DeviceContext& ctx, int error) { ctx.fileError.number = ErrorNumberOfErrno(error); }

// Every routine starts with a clear error number.
void Enter(DeviceContext& ctx) { ctx.fileError.number = 0; }

// The file of an open handle, or null with "Bad file number" raised.
BufferedFile* FileOf(DeviceContext& ctx, int16_t handle) {
  BufferedFile* file = ctx.openFiles.Find(handle);
  if (file == nullptr) Raise(ctx, file_code::BadHandle);
  return file;
}

// One read(2), repeated when a signal interrupts it.
ssize_t ReadOnce(int fd, uint8_t* to, size_t count) {
  ssize_t n;
  do {
    n = ::read(fd, to, count);
  } while (n < 0 && errno == EINTR);
  return n;
}

// Whether the directory part of `name` exists as a directory.
bool DirectoryOfExists(const std::string& name) {
  // A name without a slash lies in the current directory, which is taken to exist; "/a" checks
  // "/", and "sub/a" checks "sub".
  size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return true;
  std::string dir = slash == 0 ? "/" : name.substr(0, slash);
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// read may deliver less than asked, for instance from a pipe, so this goes on until the count is
// met, the end is reached or an error occurs. Bytes read before an error still count in the
// result.
size_t BufferedFile::ReadDirect(uint8_t* to, size_t count, int& error) {
  size_t got = 0;
  while (got < count) {
    ssize_t n = ReadOnce(descriptor_, to + got, count - got);
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  systemOffset_ += got;
  return got;
}

// Moves the descriptor to the caller's position. Seek on a buffered file changes only position_,
// so the system call waits until a read misses the buffer, and sequential reads need none.
bool BufferedFile::SyncOffset(int& error) {
  if (systemOffset_ == position_) return true;
  if (::lseek(descriptor_, static_cast<off_t>(position_), SEEK_SET) < 0) {
    error = errno;
    return false;
  }
  systemOffset_ = position_;
  return true;
}

size_t BufferedFile::Read(uint8_t* to, size_t count, int& error) {
  error = 0;
  if (!buffered_) return ReadDirect(to, count, error);
  size_t got = 0;
  while (got < count) {
    // The first comparison keeps the unsigned subtraction from wrapping. With 100 bytes buffered
    // from offset 0, a read of 30 at position 90 copies 10 here and comes round again for the
    // other 20.
    if (position_ >= bufferStart_ && position_ - bufferStart_ < bufferFill_) {
      size_t at = static_cast<size_t>(position_ - bufferStart_);
      size_t n = std::min(count - got, bufferFill_ - at);
      std::memcpy(to + got, buffer_.get() + at, n);
      got += n;
      position_ += n;
      continue;
    }
    // After a refill the descriptor stands at the end of the buffered block, not where the caller
    // is, so it has to be aligned before each read.
    if (!SyncOffset(error)) break;
    if (count - got >= kReadAhead) {
      // Too much to be worth the copy: straight to the caller.
      size_t n = ReadDirect(to + got, count - got, error);
      got += n;
      position_ += n;
      break;
    }
    // Allocated on the first small read, so a file read only in large blocks never needs it. It
    // can stay uninitialised, since only the first bufferFill_ bytes are used.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kReadAhead);
    bufferStart_ = position_;
    // Emptied before the read, so that a failure or end of file cannot leave old bytes under the
    // new start offset.
    bufferFill_ = 0;
    ssize_t n = ReadOnce(descriptor_, buffer_.get(), kReadAhead);
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    bufferFill_ = static_cast<size_t>(n);
    // Only the descriptor's offset moves here; position_ follows when the next round copies the
    // bytes out.
    systemOffset_ += bufferFill_;
  }
  return got;
}

// A buffered seek cannot fail and may go past the end, where the next read finds nothing. An
// unbuffered one can fail at once, as on a pipe.
int BufferedFile::Seek(uint64_t position) {
  if (!buffered_) return ::lseek(descriptor_, static_cast<off_t>(position), SEEK_SET) < 0 ? errno : 0;
  position_ = position;
  return 0;
}

// Without a buffer the system is asked, and on failure the result is -1 with the error set;
// ReadLine relies on that negative value.
int64_t BufferedFile::Position(int& error) const {
  error = 0;
  if (buffered_) return static_cast<int64_t>(position_);
  off_t at = ::lseek(descriptor_, 0, SEEK_CUR);
  if (at < 0) error = errno;
  return at;
}

// A second call does nothing. An interrupted close counts as done, since Linux has released the
// descriptor by then and a retry could hit a reused one.
int BufferedFile::Close() {
  if (descriptor_ < 0) return 0;
  int result = ::close(descriptor_) != 0 && errno != EINTR ? errno : 0;
  descriptor_ = -1;
  return result;
}

// Takes the lowest free handle by walking the used ones in ascending order up to the first gap:
// with the first, second and fourth in use, it gives the third. When the table is full it returns
// -1 and the descriptor stays with the caller.
int16_t OpenFiles::Add(int descriptor, bool buffered) {
  int16_t handle = kFirstHandle;
  for (auto& [used, file] : files_) {
    if (used != handle) break;
    ++handle;
  }
  if (handle > kLastHandle) return -1;
  files_.try_emplace(handle, descriptor, buffered);
  return handle;
}

BufferedFile* OpenFiles::Find(int16_t handle) {
  auto it = files_.find(handle);
  return it == files_.end() ? nullptr : &it->second;
}

// Codes outside the table are clamped: a negative one gives 0, no error, and one above 33 gives
// the last entry, 127.
int16_t TranslateFileCode(int code) { return kCodeNumbers[static_cast<size_t>(std::clamp(code, 0, 33))]; }

int16_t ErrorNumberOfErrno(int error) {
  switch (error) {
    case 0:
      return 0;
    case ENOENT:
      return TranslateFileCode(file_code::FileNotFound);
    case ENOTDIR:
    case ELOOP:
      return TranslateFileCode(file_code::PathNotFound);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return TranslateFileCode(file_code::AccessDenied);
    case EMFILE:
    case ENFILE:
      return TranslateFileCode(file_code::TooManyHandles);
    case EBADF:
      return TranslateFileCode(file_code::BadHandle);
    case ENAMETOOLONG:
      return TranslateFileCode(file_code::InvalidName);
    case ENOLCK:
    case EDEADLK:
      return TranslateFileCode(file_code::LockViolation);
    case EBUSY:
    case ETXTBSY:
      return TranslateFileCode(file_code::SharingViolation);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the size the system allows a file: as full as a disk
      return error::DiskFull;
    case EEXIST:
      return error::FileAlreadyExists;
    case ENOMEM:
      return error::OutOfMemory;
    // Other failures, such as EIO or a seek on a pipe, share one number, so none of them is
    // reported as 0.
    default:
      return error::DeviceIoError;
  }
}

// ENOENT stands both for a missing file and for a missing directory on the way to it. For "sub/a"
// the result is "Path not found" if "sub" is no directory, and "File not found" otherwise.
int16_t ErrorNumberOfErrno(int error, const std::string& name) {
  if (error == ENOENT && !DirectoryOfExists(name)) return TranslateFileCode(file_code::PathNotFound);
  return ErrorNumberOfErrno(error);
}

void OpenFile(DeviceContext& ctx, const std::string& name, int16_t& handle) {
  Enter(ctx);
  // Set before any check, so every failure leaves the caller with -1.
  handle = -1;
  // A zero byte inside the name would end it early for the system call and open a different file.
  if (name.empty() || name.find('\0') != std::string::npos) return Raise(ctx, file_code::InvalidName);
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    ctx.fileError.number = ErrorNumberOfErrno(errno, name);
    return;
  }
  // A directory opens on this system but is no file to read, as on DOS.
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Raise(ctx, file_code::AccessDenied);
  }
  // Only regular files are buffered: reading ahead on a pipe or device would take bytes that no
  // seek can bring back.
  handle = ctx.openFiles.Add(fd, S_ISREG(st.st_mode));
  // The table did not take the descriptor, so it has to be closed here or it would leak.
  if (handle < 0) {
    ::close(fd);
    Raise(ctx, file_code::TooManyHandles);
  }
}

void CloseFile(DeviceContext& ctx, int16_t handle) {
  Enter(ctx);
  // Handles below the first one given out by Add cannot be closed, whether or not the table knows
  // them.
  if (handle >= 0 && handle < OpenFiles::kFirstHandle) return Raise(ctx, file_code::BadHandle);
  BufferedFile* file = FileOf(ctx, handle);
  if (file == nullptr) return;
  // The result is fetched before Remove drops the entry; the handle becomes free even when closing
  // failed.
  int error = file->Close();
  ctx.openFiles.Remove(handle);
  if (error != 0) RaiseErrno(ctx, error);
}

void SeekFile(DeviceContext& ctx, int16_t handle, int32_t position) {
  Enter(ctx);
  if (handle == 0) return Raise(ctx, file_code::BadHandle);
  BufferedFile* file = FileOf(ctx, handle);
  if (file == nullptr) return;
  // The position is read as unsigned, so negative values reach offsets from 2 GB up: -1 means
  // 4294967295.
  if (int error = file->Seek(static_cast<uint32_t>(position)); error != 0) RaiseErrno(ctx, error);
}

// A short read raises the past-end error but still returns the bytes delivered, which are already
// at the target. A count of 0 is refused before the handle is looked up.
size_t ReadBlockPart(DeviceContext& ctx, int16_t handle, uint8_t* to, size_t count) {
  Enter(ctx);
  if (count == 0) {
    Raise(ctx, file_code::BufferTooSmall);
    return 0;
  }
  BufferedFile* file = FileOf(ctx, handle);
  if (file == nullptr) return 0;
  int error;
  size_t got = file->Read(to, count, error);
  if (error != 0) {
    RaiseErrno(ctx, error);
  } else if (got < count) {
    Raise(ctx, file_code::PastEnd);
  }
  return got;
}

void ReadBlock(DeviceContext& ctx, int16_t handle, void* address, int32_t count) {
  // A negative count becomes 0 and so ends in the buffer-too-small error.
  ReadBlockPart(ctx, handle, static_cast<uint8_t*>(address), static_cast<size_t>(std::max(count, 0)));
}

void ReadFarBlock(DeviceContext& ctx, int16_t handle, std::span<uint8_t> block) {
  ReadBlockPart(ctx, handle, block.data(), block.size());
}

// The string's present length is the number of bytes asked for. It is not resized, so after a
// short read its tail keeps the old characters.
void ReadString(DeviceContext& ctx, int16_t handle, std::string& text) {
  ReadBlockPart(ctx, handle, reinterpret_cast<uint8_t*>(text.data()), text.size());
}

std::string ReadLine(DeviceContext& ctx, int16_t handle, std::string& buffer) {
  Enter(ctx);
  if (buffer.empty()) {
    Raise(ctx, file_code::BufferTooSmall);
    return {};
  }
  BufferedFile* file = FileOf(ctx, handle);
  if (file == nullptr) return {};
  int error;
  // Taken before the read, as the way back to the next line. If it fails, start is negative, the
  // read below resets the error, and no seek is tried.
  int64_t start = file->Position(error);
  size_t got = file->Read(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size(), error);
  if (error != 0) {
    RaiseErrno(ctx, error);
    return {};
  }
  if (got == 0) {
    Raise(ctx, file_code::PastEnd);
    return {};
  }
  std::string_view read(buffer.data(), got);
  size_t cr = read.find('\r');
  std::string line;
  if (cr != std::string_view::npos) {
    line = read.substr(0, cr);
    // The next line starts after the CR and the LF taken on trust behind it.
    if (start >= 0) {
      // With start 100 and a line "abc", cr is 3 and the next read begins at 105.
      if (int error = file->Seek(static_cast<uint64_t>(start) + cr + 2); error != 0) RaiseErrno(ctx, error);
    }
  } else {
    line = read;
    // A full buffer without a CR returns the part that fitted along with the error, and the next
    // call goes on behind it. Fewer bytes mean the file's last line, which is no error.
    if (got == buffer.size()) Raise(ctx, file_code::BufferTooSmall);
  }
  // Drops the end-of-file character that DOS text files may carry, but only as the line's last
  // character.
  if (!line.empty() && line.back() == '\x1A') line.pop_back();
  return line;
}

int32_t FileLength(DeviceContext& ctx, int16_t handle) {
  Enter(ctx);
  BufferedFile* file = FileOf(ctx, handle);
  if (file == nullptr) return 0;
  struct stat st;
  if (::fstat(file->Descriptor(), &st) != 0) {
    RaiseErrno(ctx, errno);
    return 0;
  }
  // The result is 32 bits wide, so a file of 3 GB reports 2147483647 instead of a wrapped number.
  return static_cast<int32_t>(std::min<off_t>(st.st_size, INT32_MAX));
}

int64_t FilePosition(DeviceContext& ctx, int16_t handle) {
  Enter(ctx);
  BufferedFile* file = FileOf(ctx, handle);
  if (file == nullptr) return 0;
  int error;
  // For a buffered file this is the caller's position, though the descriptor may already be
  // further ahead.
  int64_t at = file->Position(error);
  if (error != 0) {
    RaiseErrno(ctx, error);
    return 0;
  }
  return at;
}

// These accessors leave the number as it is, so it can be asked for repeatedly after one call.
int16_t FileErrorFlag(const DeviceContext& ctx) { return ctx.fileError.number != 0 ? -1 : 0; }
int16_t FileErrorNumber(const DeviceContext& ctx) { return ctx.fileError.number; }
void SetFileError(DeviceContext& ctx, int16_t number) { ctx.fileError.number = number; }

std::string_view ErrorMessage(int number) {
  number = std::min(number, 127);
  for (const Message& m : kMessages)
    if (m.number == number) return m.text;
  // Reached for each number without an entry, 0 and negative ones included.
  return kUndefinedError;
}

}  // namespace dvx
