/*
 * Builds form libraries and form members in memory and puts a library on disk. EncodeFormMember
 * makes the bytes of one member, EncodeLibrary packs finished members behind a directory, and
 * WriteLibrary encodes first and replaces the file only when that succeeded. Limits are checked
 * before the output is filled, or on a local buffer, so a refused input leaves no partial result.
 */
#include "forms/library_writer.h"

#include <limits>

#include "device/files.h"
#include "device/whole_file.h"
#include "forms/library_format.h"

namespace dvx {
namespace {

// Checks one text section and appends it: the marker, then F lines.
int16_t AppendSection(char marker, const std::vector<std::string>& lines, size_t fieldCount,
                      std::vector<uint8_t>& out) {
  // This comes before the count check, since a form with fields may have no section at all.
  if (lines.empty()) return 0;
  if (lines.size() != fieldCount) return error::InvalidParameter;
  for (const std::string& line : lines) {
    // CR ends a stored line, so one inside the text would split it in two and shift the lines
    // after it.
    if (line.find('\r') != std::string::npos) return error::InvalidParameter;
    if (StoredLineLength(line) > kLongestLine) return error::BufferTooSmall;
  }
  out.push_back(static_cast<uint8_t>(marker));
  for (const std::string& line : lines) {
    out.insert(out.end(), line.begin(), line.end());
    // Loading drops one code 26 at a line's end: a line that ends in one gets another.
    if (StoredLineLength(line) > line.size()) out.push_back('\x1A');
    out.push_back('\r');
    out.push_back('\n');
  }
  return 0;
}

}  // namespace

int16_t EncodeLibrary(const std::vector<LibraryMember>& members, std::vector<uint8_t>& out) {
  out.clear();
  if (members.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) return error::DirectoryFull;
  // Summed in 64 bits so the total cannot wrap before it is compared with the 32-bit limit, which
  // also makes the casts to int32_t below exact.
  uint64_t total = kEntryCountSize + kDirectoryEntrySize * members.size();
  for (const LibraryMember& m : members) {
    if (m.name.empty() || m.name.size() > kMemberNameSize) return error::BadFilename;
    total += m.bytes.size();
  }
  if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return error::DiskFull;

  out.resize(kEntryCountSize + kDirectoryEntrySize * members.size());
  StoreWord(out.data(), static_cast<int16_t>(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    // The data is appended in step with the directory, so the current length of `out` is this
    // member's offset: 2 + 20 x n for the first of n.
    DirectoryEntry entry{members[i].name, static_cast<int32_t>(members[i].bytes.size()),
                         static_cast<int32_t>(out.size())};
    // The span is made afresh on each pass because the insert below may move the buffer.
    EncodeDirectoryEntry(
        entry, std::span<uint8_t, kDirectoryEntrySize>(out.data() + kEntryCountSize + kDirectoryEntrySize * i,
                                                       kDirectoryEntrySize));
    out.insert(out.end(), members[i].bytes.begin(), members[i].bytes.end());
  }
  return 0;
}

int16_t WriteLibrary(const std::string& path, const std::vector<LibraryMember>& members) {
  std::vector<uint8_t> bytes;
  if (int16_t error = EncodeLibrary(members, bytes)) return error;
  if (path.empty()) return error::BadFilename;
  if (int error = ReplaceFile(path, bytes)) return ErrorNumberOfErrno(error, path);
  return 0;
}

int16_t EncodeFormMember(const FieldDefs& records, const std::vector<std::string>& help,
                         const std::vector<std::string>& formulas, std::vector<uint8_t>& out) {
  out.clear();
  if (records.empty()) return error::InvalidParameter;
  size_t fieldCount = records.size() - 1;
  if (fieldCount > static_cast<size_t>(std::numeric_limits<int16_t>::max())) return error::InvalidParameter;

  std::vector<uint8_t> bytes(kFieldDefSize * records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    // A copy, so that setting the count leaves the caller's header record alone.
    FieldDef record = records[i];
    if (i == 0) record.FieldCount() = static_cast<int16_t>(fieldCount);
    EncodeFieldDef(record,
                   std::span<uint8_t, kFieldDefSize>(bytes.data() + kFieldDefSize * i, kFieldDefSize));
  }
  if (int16_t error = AppendSection('H', help, fieldCount, bytes)) return error;
  if (int16_t error = AppendSection('F', formulas, fieldCount, bytes)) return error;
  // `out` receives the bytes only after both sections passed.
  out = std::move(bytes);
  return 0;
}

}  // namespace dvx
