/*
 * Converts a directory entry to and from its 20 stored bytes: the name first, the size at byte 12,
 * the offset at 16.
 */
#include "forms/library_format.h"

#include <algorithm>

namespace dvx {

DirectoryEntry DecodeDirectoryEntry(std::span<const uint8_t, kDirectoryEntrySize> bytes) {
  DirectoryEntry e;
  e.name.assign(reinterpret_cast<const char*>(bytes.data()), kMemberNameSize);
  // For an all-blank name the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  e.name.erase(e.name.find_last_not_of(' ') + 1);
  e.size = LoadLong(bytes.data() + 12);
  e.offset = LoadLong(bytes.data() + 16);
  return e;
}

void EncodeDirectoryEntry(const DirectoryEntry& entry, std::span<uint8_t, kDirectoryEntrySize> bytes) {
  std::fill_n(bytes.begin(), kMemberNameSize, uint8_t{' '});
  std::copy_n(entry.name.begin(), std::min(entry.name.size(), kMemberNameSize), bytes.begin());
  StoreLong(bytes.data() + 12, entry.size);
  StoreLong(bytes.data() + 16, entry.offset);
}

}  // namespace dvx
