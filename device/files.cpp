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
constexpr std::array<int16_t, 34> kCodeNumbers = {
    0,   127, 53,  76,  78,  75,  52,  127, 127, 127, 127, 127, 127, 127, 127, 77, 75,
    74,  53,  64,  58,  61,  67,  62,  80,  81,  82,  83,  84,  73,  85,  86,  87, 127};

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
    {77, "Invalid drive spec"},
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

void Raise(DeviceContext& ctx, int code) { ctx.fileError.number = TranslateFileCode(code); }
void RaiseErrno(DeviceContext& ctx, int error) { ctx.fileError.number = ErrorNumberOfErrno(error); }

// Every routine starts with a clear error number.
void Enter(DeviceContext& ctx) { ctx.fileError.number = 0; }

// The descriptor of an open handle, or -1 with "Bad file number" raised.
int DescriptorOf(DeviceContext& ctx, int16_t handle) {
  int fd = ctx.openFiles.Find(handle);
  if (fd < 0) Raise(ctx, file_code::kBadHandle);
  return fd;
}

// Reads until `count` bytes arrived, the file ended or the system failed.
size_t ReadFully(int fd, uint8_t* to, size_t count, int& error) {
  size_t got = 0;
  error = 0;
  while (got < count) {
    ssize_t n = ::read(fd, to + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

// Whether the directory part of `name` exists as a directory.
bool DirectoryOfExists(const std::string& name) {
  size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return true;
  std::string dir = slash == 0 ? "/" : name.substr(0, slash);
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

OpenFiles::~OpenFiles() {
  for (auto& [handle, fd] : descriptors_) ::close(fd);
}

int16_t OpenFiles::Add(int descriptor) {
  int16_t handle = kFirstHandle;
  for (auto& [used, fd] : descriptors_) {
    if (used != handle) break;
    ++handle;
  }
  if (handle > kLastHandle) return -1;
  descriptors_.emplace(handle, descriptor);
  return handle;
}

int OpenFiles::Find(int16_t handle) const {
  auto it = descriptors_.find(handle);
  return it == descriptors_.end() ? -1 : it->second;
}

int16_t TranslateFileCode(int code) {
  return kCodeNumbers[static_cast<size_t>(std::clamp(code, 0, 33))];
}

int16_t ErrorNumberOfErrno(int error) {
  switch (error) {
    case 0: return 0;
    case ENOENT: return TranslateFileCode(file_code::kFileNotFound);
    case ENOTDIR:
    case ELOOP: return TranslateFileCode(file_code::kPathNotFound);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return TranslateFileCode(file_code::kAccessDenied);
    case EMFILE:
    case ENFILE: return TranslateFileCode(file_code::kTooManyHandles);
    case EBADF: return TranslateFileCode(file_code::kBadHandle);
    case ENAMETOOLONG: return TranslateFileCode(file_code::kBadName);
    case ENOLCK:
    case EDEADLK: return TranslateFileCode(file_code::kLockViolation);
    case EBUSY:
    case ETXTBSY: return TranslateFileCode(file_code::kSharingViolation);
    case ENOSPC:
    case EDQUOT: return 61;  // "Disk is full"
    case EEXIST: return 58;  // "File already exists"
    case ENOMEM: return kOutOfMemory;
    default: return kDeviceIoError;
  }
}

int16_t ErrorNumberOfErrno(int error, const std::string& name) {
  if (error == ENOENT && !DirectoryOfExists(name)) return TranslateFileCode(file_code::kPathNotFound);
  return ErrorNumberOfErrno(error);
}

void OpenFile(DeviceContext& ctx, const std::string& name, int16_t& handle) {
  Enter(ctx);
  handle = -1;
  if (name.empty() || name.find('\0') != std::string::npos) return Raise(ctx, file_code::kBadName);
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
    return Raise(ctx, file_code::kAccessDenied);
  }
  handle = ctx.openFiles.Add(fd);
  if (handle < 0) {
    ::close(fd);
    Raise(ctx, file_code::kTooManyHandles);
  }
}

void CloseFile(DeviceContext& ctx, int16_t handle) {
  Enter(ctx);
  if (handle >= 0 && handle < OpenFiles::kFirstHandle) return Raise(ctx, file_code::kBadHandle);
  int fd = DescriptorOf(ctx, handle);
  if (fd < 0) return;
  ctx.openFiles.Remove(handle);
  if (::close(fd) != 0 && errno != EINTR) RaiseErrno(ctx, errno);
}

void SeekFile(DeviceContext& ctx, int16_t handle, int32_t position) {
  Enter(ctx);
  if (handle == 0) return Raise(ctx, file_code::kBadHandle);
  int fd = DescriptorOf(ctx, handle);
  if (fd < 0) return;
  auto offset = static_cast<off_t>(static_cast<uint32_t>(position));
  if (::lseek(fd, offset, SEEK_SET) < 0) RaiseErrno(ctx, errno);
}

size_t ReadBlockPart(DeviceContext& ctx, int16_t handle, uint8_t* to, size_t count) {
  Enter(ctx);
  if (count == 0) {
    Raise(ctx, file_code::kBufferTooSmall);
    return 0;
  }
  int fd = DescriptorOf(ctx, handle);
  if (fd < 0) return 0;
  int error;
  size_t got = ReadFully(fd, to, count, error);
  if (error != 0) {
    RaiseErrno(ctx, error);
  } else if (got < count) {
    Raise(ctx, file_code::kPastEnd);
  }
  return got;
}

void ReadBlock(DeviceContext& ctx, int16_t handle, void* address, int32_t count) {
  ReadBlockPart(ctx, handle, static_cast<uint8_t*>(address), static_cast<size_t>(std::max(count, 0)));
}

void ReadFarBlock(DeviceContext& ctx, int16_t handle, std::span<uint8_t> block) {
  ReadBlockPart(ctx, handle, block.data(), block.size());
}

void ReadString(DeviceContext& ctx, int16_t handle, std::string& text) {
  ReadBlockPart(ctx, handle, reinterpret_cast<uint8_t*>(text.data()), text.size());
}

std::string ReadLine(DeviceContext& ctx, int16_t handle, std::string& buffer) {
  Enter(ctx);
  if (buffer.empty()) {
    Raise(ctx, file_code::kBufferTooSmall);
    return {};
  }
  int fd = DescriptorOf(ctx, handle);
  if (fd < 0) return {};
  off_t start = ::lseek(fd, 0, SEEK_CUR);
  int error;
  size_t got = ReadFully(fd, reinterpret_cast<uint8_t*>(buffer.data()), buffer.size(), error);
  if (error != 0) {
    RaiseErrno(ctx, error);
    return {};
  }
  if (got == 0) {
    Raise(ctx, file_code::kPastEnd);
    return {};
  }
  std::string_view read(buffer.data(), got);
  size_t cr = read.find('\r');
  std::string line;
  if (cr != std::string_view::npos) {
    line = read.substr(0, cr);
    // The next line starts after the CR and the LF taken on trust behind it.
    if (start >= 0 && ::lseek(fd, start + static_cast<off_t>(cr) + 2, SEEK_SET) < 0) RaiseErrno(ctx, errno);
  } else {
    line = read;
    if (got == buffer.size()) Raise(ctx, file_code::kBufferTooSmall);
  }
  if (!line.empty() && line.back() == '\x1A') line.pop_back();
  return line;
}

int32_t FileLength(DeviceContext& ctx, int16_t handle) {
  Enter(ctx);
  int fd = DescriptorOf(ctx, handle);
  if (fd < 0) return 0;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    RaiseErrno(ctx, errno);
    return 0;
  }
  return static_cast<int32_t>(std::min<off_t>(st.st_size, INT32_MAX));
}

int64_t FilePosition(DeviceContext& ctx, int16_t handle) {
  Enter(ctx);
  int fd = DescriptorOf(ctx, handle);
  if (fd < 0) return 0;
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) {
    RaiseErrno(ctx, errno);
    return 0;
  }
  return static_cast<int64_t>(at);
}

int16_t FileErrorFlag(const DeviceContext& ctx) { return ctx.fileError.number != 0 ? -1 : 0; }
int16_t FileErrorNumber(const DeviceContext& ctx) { return ctx.fileError.number; }
void SetFileError(DeviceContext& ctx, int16_t number) { ctx.fileError.number = number; }

std::string_view ErrorMessage(int number) {
  number = std::min(number, 127);
  for (const Message& m : kMessages)
    if (m.number == number) return m.text;
  return kUndefinedError;
}

}  // namespace dvx
