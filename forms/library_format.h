#pragma once
// The layout of a ".DVK" form library, shared by its reader and its writer:
// a signed 16-bit entry count, that many 20-byte directory entries, then the
// member data wherever the entries say. All numbers little-endian.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "little_endian.h"

namespace dvx {

constexpr size_t kEntryCountSize = 2;
constexpr size_t kDirectoryEntrySize = 20;
constexpr size_t kMemberNameSize = 12;

// Loading reads each line of a form member's text sections with a buffer of
// this many characters, so a line that reads back as written is one shorter
// at most.
constexpr size_t kLineBufferSize = 600;
constexpr size_t kLongestLine = kLineBufferSize - 1;

// The characters a text line takes in a member, line end aside: loading
// drops one code 26 at a line's end, so a line that ends in one is stored
// with a second.
inline size_t StoredLineLength(std::string_view line) {
  return line.size() + (!line.empty() && line.back() == '\x1A' ? 1 : 0);
}

struct DirectoryEntry {
  std::string name;  // the 12 stored bytes less trailing blanks
  int32_t size = 0;
  int32_t offset = 0;
};

DirectoryEntry DecodeDirectoryEntry(std::span<const uint8_t, kDirectoryEntrySize> bytes);
// The name is cut or blank padded to 12 bytes.
void EncodeDirectoryEntry(const DirectoryEntry& entry, std::span<uint8_t, kDirectoryEntrySize> bytes);

}  // namespace dvx
