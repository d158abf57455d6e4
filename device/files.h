#pragma once
// File services with a sticky error state: no routine stops the program;
// each clears the error number on entry and records the outcome, which the
// caller reads afterwards with FileErrorFlag and FileErrorNumber.
//
// Files are opened read-only and named by 16-bit handles from 5 up; handles
// 0 to 4 stand for the standard devices and are never given out. A handle
// belongs to the context that opened it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace dvx {

struct DeviceContext;

struct FileErrorState {
  int16_t number = 0;  // of the last file routine, 0 = none
};

// One open file: its descriptor and a read-ahead buffer. A regular file is
// read kReadAhead bytes at a time into the buffer and served from there, so
// small reads cost no system call and a seek is only a new position (taken to
// the system when the next read needs the disk). Other files (devices, pipes)
// are read and sought directly, as they cannot all be sought. What the
// buffer holds is not read again: a change another program makes to those
// bytes meanwhile is not seen.
class BufferedFile {
 public:
  static constexpr size_t kReadAhead = 64 * 1024;

  BufferedFile(int descriptor, bool buffered) : descriptor_(descriptor), buffered_(buffered) {}
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;
  ~BufferedFile() { Close(); }

  // Reads until `count` bytes arrived, the file ended or the system failed;
  // `error` is the errno of a failure, else 0.
  size_t Read(uint8_t* to, size_t count, int& error);
  // 0 or the errno of the failure.
  int Seek(uint64_t position);
  // The position, or -1 with `error` set.
  int64_t Position(int& error) const;
  // Closes the descriptor; 0 or the errno of the failure.
  int Close();
  int Descriptor() const { return descriptor_; }

 private:
  size_t ReadDirect(uint8_t* to, size_t count, int& error);
  // The system offset moved to the position when it stands elsewhere.
  bool SyncOffset(int& error);

  int descriptor_;
  bool buffered_;
  std::unique_ptr<uint8_t[]> buffer_;  // made on the first read
  uint64_t bufferStart_ = 0;           // file offset of buffer_[0]
  size_t bufferFill_ = 0;              // bytes of it that hold the file
  uint64_t position_ = 0;              // where the next read starts
  uint64_t systemOffset_ = 0;          // where the descriptor stands
};

// The open files of one context by handle. Whatever is still open when the
// context goes away is closed then.
class OpenFiles {
 public:
  // The lowest free handle from 5, owning `descriptor`; -1 when all are in
  // use (the descriptor is then the caller's to close).
  int16_t Add(int descriptor, bool buffered);
  // The file of `handle`, or null.
  BufferedFile* Find(int16_t handle);
  void Remove(int16_t handle) { files_.erase(handle); }

  static constexpr int16_t kFirstHandle = 5;
  static constexpr int16_t kLastHandle = 254;

 private:
  std::map<int16_t, BufferedFile> files_;
};

// Codes the routines raise (DOS error codes and their own) and the error
// numbers they stand for; codes above 33 count as 33.
namespace file_code {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyHandles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int BadHandle = 6;
inline constexpr int InvalidName = 19;  // not BadName: X11 defines that as a macro
inline constexpr int PastEnd = 23;
inline constexpr int BufferTooSmall = 27;
inline constexpr int LockViolation = 30;
inline constexpr int SharingViolation = 31;
}  // namespace file_code
int16_t TranslateFileCode(int code);

// The error numbers the file routines report, directly or through a code.
namespace error {
inline constexpr int16_t OutOfMemory = 7;
inline constexpr int16_t BadFileNumber = 52;
inline constexpr int16_t FileNotFound = 53;
inline constexpr int16_t DeviceIoError = 57;
inline constexpr int16_t FileAlreadyExists = 58;
inline constexpr int16_t DiskFull = 61;
inline constexpr int16_t InputPastEnd = 62;
inline constexpr int16_t BadFilename = 64;
inline constexpr int16_t DirectoryFull = 67;
inline constexpr int16_t NetworkNotInstalled = 73;
inline constexpr int16_t AccessDenied = 75;
inline constexpr int16_t PathNotFound = 76;
inline constexpr int16_t InvalidDrive = 77;
inline constexpr int16_t TooManyHandles = 78;
inline constexpr int16_t InvalidParameter = 82;
inline constexpr int16_t BufferTooSmall = 83;
inline constexpr int16_t InsufficientElements = 100;
inline constexpr int16_t UnknownCode = 127;  // a code no error number stands for
}  // namespace error

// The error number for a POSIX errno. ENOENT is "File not found".
int16_t ErrorNumberOfErrno(int error);
// The same for an operation on the file `name`: ENOENT is "Path not found"
// when the directory part of the name does not exist.
int16_t ErrorNumberOfErrno(int error, const std::string& name);

// Opens `name` for reading; handle = -1 on failure. A missing file gives 53,
// a missing directory 76, no permission (or a directory) 75, too many open
// files 78, an empty name or one the system calls too long 64.
void OpenFile(DeviceContext& ctx, const std::string& name, int16_t& handle);
// Handles 0 to 4 are refused with 52 and stay open.
void CloseFile(DeviceContext& ctx, int16_t handle);
// To the absolute position. Handle 0 is refused with 52. The position is a
// 32-bit unsigned file offset as on DOS: a negative value lands far past the
// end, where the next read finds nothing.
void SeekFile(DeviceContext& ctx, int16_t handle, int32_t position);
// Reads exactly text.size() bytes into text.
void ReadString(DeviceContext& ctx, int16_t handle, std::string& text);
// Read `count` bytes to `address`. A count of 0 gives 83 without reading;
// fewer bytes than asked give 62 (those that came are kept).
void ReadBlock(DeviceContext& ctx, int16_t handle, void* address, int32_t count);
void ReadFarBlock(DeviceContext& ctx, int16_t handle, std::span<uint8_t> block);
// As ReadBlock, and returns how many bytes arrived.
size_t ReadBlockPart(DeviceContext& ctx, int16_t handle, uint8_t* to, size_t count);
// The next line, without its CR LF: reads at most buffer.size() bytes into
// `buffer`. The end of the file ends the last line; nothing left gives 62
// and an empty line; buffer.size() bytes without a CR give 83 and the
// buffer's contents. A trailing character 26 is dropped.
std::string ReadLine(DeviceContext& ctx, int16_t handle, std::string& buffer);
// The length of the open file (at most 2^31 - 1) and the current position.
int32_t FileLength(DeviceContext& ctx, int16_t handle);
int64_t FilePosition(DeviceContext& ctx, int16_t handle);

int16_t FileErrorFlag(const DeviceContext& ctx);  // -1 when the number is not 0
int16_t FileErrorNumber(const DeviceContext& ctx);
void SetFileError(DeviceContext& ctx, int16_t number);

// The text for an error number; unknown numbers (0 among them) give
// "Undefined error".
std::string_view ErrorMessage(int number);

}  // namespace dvx
