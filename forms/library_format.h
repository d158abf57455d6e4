#pragma once
// The layout of a ".DVK" form library, shared by its reader and its writer:
// a signed 16-bit entry count, that many 20-byte directory entries, then the
// member data wherever the entries say. All numbers little-endian.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace dvx {

constexpr size_t kEntryCountSize = 2;
constexpr size_t kDirectoryEntrySize = 20;
constexpr size_t kMemberNameSize = 12;

struct DirectoryEntry {
  std::string name;  // the 12 stored bytes less trailing blanks
  int32_t size = 0;
  int32_t offset = 0;
};

DirectoryEntry DecodeDirectoryEntry(std::span<const uint8_t, kDirectoryEntrySize> bytes);
// The name is cut or blank padded to 12 bytes.
void EncodeDirectoryEntry(const DirectoryEntry& entry, std::span<uint8_t, kDirectoryEntrySize> bytes);

// Little-endian words of the library and form files.
inline int16_t LoadWord(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
inline int32_t LoadLong(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
inline void StoreWord(uint8_t* p, int16_t value) {
  auto v = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLong(uint8_t* p, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace dvx
