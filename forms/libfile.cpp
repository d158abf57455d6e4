#include "forms/libfile.h"

#include <algorithm>
#include <functional>

#include "device/files.h"
#include "forms/ascii_case.h"
#include "forms/library_name.h"

namespace dvx {
namespace {

constexpr size_t kReferenceSize = 23;

// Opens the library file by the name rules; `library` becomes the name of
// the file opened. Returns 0 or the file error number.
int16_t OpenLibrary(FormsContext& ctx, std::string& library, int16_t& handle) {
  library = MatchFileCase(LibraryFileName(library));
  OpenFile(ctx, library, handle);
  if (FileErrorFlag(ctx) == 0) return 0;
  handle = -1;
  return FileErrorNumber(ctx);
}

// Reads the entry count and then the entries in order, handing each to
// `visit` until it returns true. Returns 0, or 62 for a negative count, or
// the error of the read that failed.
int16_t WalkDirectory(FormsContext& ctx, int16_t handle,
                      const std::function<bool(const DirectoryEntry&)>& visit) {
  uint8_t countBytes[kEntryCountSize];
  ReadBlock(ctx, handle, countBytes, kEntryCountSize);
  if (FileErrorFlag(ctx)) return FileErrorNumber(ctx);
  int16_t count = LoadWord(countBytes);
  if (count < 0) return error::InputPastEnd;
  for (int i = 0; i < count; ++i) {
    std::array<uint8_t, kDirectoryEntrySize> bytes;
    ReadFarBlock(ctx, handle, bytes);
    if (FileErrorFlag(ctx)) return FileErrorNumber(ctx);
    if (visit(DecodeDirectoryEntry(bytes))) break;
  }
  return 0;
}

// How many of the member's bytes the file really holds.
int32_t MemberExtent(FormsContext& ctx, int16_t handle, int32_t size, int32_t offset) {
  int32_t length = FileLength(ctx, handle);
  if (offset < 0 || size <= 0 || offset >= length) return 0;
  return std::min(size, length - offset);
}

// Where the member's bytes really end: at the next member in the file (the
// lowest offset above its own) or at the end of the file. Independent of the
// recorded size, which some writers give without the line ends.
int64_t MemberBytesEnd(FormsContext& ctx, int16_t handle, int32_t offset) {
  int64_t end = FileLength(ctx, handle);
  SeekFile(ctx, handle, 0);
  WalkDirectory(ctx, handle, [&](const DirectoryEntry& entry) {
    if (entry.offset > offset && entry.offset < end) end = entry.offset;
    return false;
  });
  return end;
}

// Reads F, the first word of a form member, and checks that the member's
// `extent` holds the header and F field records. Returns 0 or an error.
int16_t ReadFieldCount(FormsContext& ctx, int16_t handle, int32_t offset, int32_t extent, int16_t& count) {
  count = 0;
  if (extent < static_cast<int32_t>(kFieldDefSize)) return error::InputPastEnd;
  SeekFile(ctx, handle, offset);
  if (FileErrorFlag(ctx)) return FileErrorNumber(ctx);
  uint8_t bytes[2];
  ReadBlock(ctx, handle, bytes, 2);
  if (FileErrorFlag(ctx)) return FileErrorNumber(ctx);
  int16_t stored = LoadWord(bytes);
  if (stored < 0 || int64_t{kFieldDefSize} * (stored + 1) > extent) return error::InputPastEnd;
  count = stored;
  return 0;
}

// A form member opened by OpenFormMember: the library stays open as
// `handle`, with the directory's size and offset and the member's F.
struct OpenForm {
  int16_t handle = -1;
  int32_t size = 0;
  int32_t offset = 0;
  int16_t fieldCount = 0;
};

// Opens the library, finds `form` and reads its F (ReadFieldCount's
// checks). Returns 0 with the library open, or the error with nothing open.
int16_t OpenFormMember(FormsContext& ctx, std::string& library, std::string& form, OpenForm& open) {
  int16_t error;
  OpenMember(ctx, library, form, open.size, open.offset, open.handle, error);
  if (error != 0) return error;
  error = ReadFieldCount(ctx, open.handle, open.offset,
                         MemberExtent(ctx, open.handle, open.size, open.offset), open.fieldCount);
  if (error != 0) {
    CloseFile(ctx, open.handle);
    open.handle = -1;
  }
  return error;
}

// One text section of F lines into `lines`, field 1 first, over what an
// earlier section of its kind left. Returns false at the first read error;
// that line is not kept.
bool ReadSection(FormsContext& ctx, int16_t handle, std::string& buffer, int fieldCount,
                 std::vector<std::string>& lines, int64_t& count) {
  for (size_t i = 0; i < static_cast<size_t>(fieldCount); ++i) {
    std::string line = ReadLine(ctx, handle, buffer);
    if (FileErrorFlag(ctx)) return false;
    count += static_cast<int64_t>(line.size());
    if (i < lines.size()) {
      lines[i] = std::move(line);
    } else {
      lines.push_back(std::move(line));
    }
  }
  return true;
}

// The records and text sections of the open member; closes the library.
void ReadOpenFormMember(FormsContext& ctx, const OpenForm& open, FormMemberContents& member) {
  const int16_t handle = open.handle;
  member = {};

  // The header and field records, straight from the member.
  std::vector<uint8_t> block(kFieldDefSize * static_cast<size_t>(open.fieldCount + 1));
  SeekFile(ctx, handle, open.offset);
  size_t got = FileErrorFlag(ctx) ? 0 : ReadBlockPart(ctx, handle, block.data(), block.size());
  bool reading = FileErrorFlag(ctx) == 0;
  for (size_t r = 0; r < got / kFieldDefSize; ++r)
    member.records.push_back(DecodeFieldDef(
        std::span<const uint8_t, kFieldDefSize>(block.data() + kFieldDefSize * r, kFieldDefSize)));

  // The text sections: a marker byte, then F lines. Reading ends at a read
  // error, where the member's bytes end, or when the count of what was read
  // reaches the recorded size (libraries that record that count).
  const int64_t memberEnd = reading ? MemberBytesEnd(ctx, handle, open.offset) : 0;
  if (reading) SeekFile(ctx, handle, static_cast<int32_t>(open.offset + got));
  reading = reading && FileErrorFlag(ctx) == 0;
  int64_t count = static_cast<int64_t>(block.size());
  std::string marker(1, ' ');
  std::string buffer(kLineBufferSize, ' ');
  auto readMarker = [&] {
    int64_t at = FilePosition(ctx, handle);
    ReadString(ctx, handle, marker);
    ++count;
    return FileErrorFlag(ctx) == 0 && at < memberEnd;
  };
  member.bytesRead = static_cast<int64_t>(got);
  reading = reading && readMarker();
  while (reading && count < open.size) {
    std::vector<std::string>& lines = marker[0] == 'H' ? member.help : member.formulas;
    reading = ReadSection(ctx, handle, buffer, open.fieldCount, lines, count);
    if (reading) member.bytesRead = std::min<int64_t>(FilePosition(ctx, handle), memberEnd) - open.offset;
    reading = reading && readMarker();
  }
  CloseFile(ctx, handle);
}

// Lays out the record string after a load: the form's fields follow the
// previous form's last field (or start at 1), and element 0's
// RecordLength reaches the end of the last one. Words wrap as 16-bit words.
void LayOutRecord(FieldDefs& fields, int startEl, int fieldCount) {
  auto end = [&](int i) { return int32_t{fields[i].DataPos} + fields[i].DataLen; };
  int32_t next = startEl == 0 ? 1 : end(startEl - 1);
  for (int i = startEl + 1; i <= startEl + fieldCount; ++i) {
    fields[i].DataPos = static_cast<int16_t>(next);
    next = end(i);
  }
  // A form without fields leaves the record where the previous form ended.
  fields[0].RecordLength() = static_cast<int16_t>(next - 1);
}

}  // namespace

void OpenMember(FormsContext& ctx, std::string& library, std::string& member, int32_t& size, int32_t& offset,
                int16_t& handle, int16_t& error) {
  error = OpenLibrary(ctx, library, handle);
  if (error != 0) return;
  UpperCaseAscii(member);
  bool found = false;
  error = WalkDirectory(ctx, handle, [&](const DirectoryEntry& entry) {
    if (entry.name != member) return false;
    size = entry.size;
    offset = entry.offset;
    found = true;
    return true;
  });
  if (error == 0 && !found) error = error::MemberNotFound;
  if (error != 0) {
    CloseFile(ctx, handle);
    handle = -1;
  }
}

void ReadLibraryDirectory(FormsContext& ctx, std::string& library, std::vector<DirectoryEntry>& entries,
                          int16_t& error) {
  entries.clear();
  int16_t handle;
  error = OpenLibrary(ctx, library, handle);
  if (error != 0) return;
  error = WalkDirectory(ctx, handle, [&](const DirectoryEntry& entry) {
    entries.push_back(entry);
    return false;
  });
  CloseFile(ctx, handle);
}

void ReadMember(FormsContext& ctx, std::string& library, std::string& member, std::vector<uint8_t>& bytes,
                int16_t& error) {
  int32_t size = 0, offset = 0;
  int16_t handle;
  OpenMember(ctx, library, member, size, offset, handle, error);
  if (error != 0) return;
  int32_t extent = MemberExtent(ctx, handle, size, offset);
  bytes.assign(static_cast<size_t>(extent), 0);
  if (extent > 0) {
    SeekFile(ctx, handle, offset);
    if (FileErrorFlag(ctx) == 0) ReadFarBlock(ctx, handle, bytes);
    error = FileErrorNumber(ctx);
  }
  if (error == 0 && (size < 0 || extent < size)) error = error::InputPastEnd;
  CloseFile(ctx, handle);
}

void ReadFormMemberBytes(FormsContext& ctx, std::string& library, std::string& form,
                         std::vector<uint8_t>& bytes, int16_t& error) {
  ReadMember(ctx, library, form, bytes, error);
  if (error != 0) return;
  OpenForm open;
  if (OpenFormMember(ctx, library, form, open) != 0) return;
  FormMemberContents member;
  ReadOpenFormMember(ctx, open, member);
  SetFileError(ctx, 0);
  if (member.bytesRead <= static_cast<int64_t>(bytes.size())) return;
  int16_t handle;
  OpenFile(ctx, library, handle);
  error = FileErrorNumber(ctx);
  if (error != 0) return;
  std::vector<uint8_t> whole(static_cast<size_t>(member.bytesRead));
  SeekFile(ctx, handle, open.offset);
  if (FileErrorFlag(ctx) == 0) ReadFarBlock(ctx, handle, whole);
  error = FileErrorNumber(ctx);
  if (error == 0) bytes = std::move(whole);
  CloseFile(ctx, handle);
}

void LoadMemberArray(FormsContext& ctx, std::string& library, std::string& member,
                     std::vector<int16_t>& array, int16_t& error) {
  std::vector<uint8_t> bytes;
  ReadMember(ctx, library, member, bytes, error);
  if (error != 0 && error != error::InputPastEnd) return;
  array.assign((bytes.size() + 1) / 2, 0);
  for (size_t i = 0; i < bytes.size(); ++i)
    array[i / 2] = static_cast<int16_t>(static_cast<uint16_t>(array[i / 2]) | (bytes[i] << (8 * (i % 2))));
}

void ReadFormMember(FormsContext& ctx, std::string& library, std::string& form, FormMemberContents& member,
                    int16_t& error) {
  OpenForm open;
  error = OpenFormMember(ctx, library, form, open);
  if (error != 0) return;
  ReadOpenFormMember(ctx, open, member);
  SetFileError(ctx, 0);
}

void LoadForm(FormsContext& ctx, std::string& library, std::string& form, int startEl, FieldDefs& fields,
              FormValues& values, int16_t& error) {
  OpenForm open;
  error = OpenFormMember(ctx, library, form, open);
  if (error != 0) return;
  const int64_t lastIndex = int64_t{startEl} + open.fieldCount;
  if (startEl < 0 || lastIndex >= static_cast<int64_t>(fields.size()) || lastIndex > values.UpperBound()) {
    CloseFile(ctx, open.handle);
    error = error::InsufficientElements;
    return;
  }

  FormMemberContents member;
  ReadOpenFormMember(ctx, open, member);
  for (size_t r = 0; r < member.records.size(); ++r)
    fields[static_cast<size_t>(startEl) + r] = member.records[r];
  const int first = startEl + 1;
  for (size_t i = 0; i < member.help.size(); ++i)
    values(first + static_cast<int>(i), column::Help) = std::move(member.help[i]);
  // Formulas are prepared once every record of the form is in place.
  for (size_t i = 0; i < member.formulas.size(); ++i) {
    std::string& formula = member.formulas[i];
    if (!formula.empty()) PrepareFormula(formula, fields);
    values(first + static_cast<int>(i), column::Formula) = std::move(formula);
  }

  LayOutRecord(fields, startEl, open.fieldCount);
  SetFileError(ctx, 0);
  error = 0;
}

int16_t FormFieldCount(FormsContext& ctx, std::string& library, std::string& form) {
  OpenForm open;
  if (OpenFormMember(ctx, library, form, open) != 0) return 0;
  CloseFile(ctx, open.handle);
  return open.fieldCount;
}

bool SeparatesNames(char c) {
  auto code = static_cast<uint8_t>(c);
  return code < 48 || (code >= 60 && code <= 62);
}

int FindWholeName(std::string_view formula, std::string_view name) {
  if (name.empty()) return 0;
  for (size_t p = formula.find(name); p != std::string_view::npos; p = formula.find(name, p + 1)) {
    size_t after = p + name.size();
    if ((p == 0 || SeparatesNames(formula[p - 1])) &&
        (after == formula.size() || SeparatesNames(formula[after])))
      return static_cast<int>(p) + 1;
  }
  return 0;
}

void PrepareFormula(std::string& formula, const FieldDefs& fields) {
  const int last = LastFieldIndex(fields);
  for (int b = 1; b <= last; ++b) {
    std::string name = fields[static_cast<size_t>(b)].TrimmedName();
    if (name.empty()) continue;
    std::string reference = "F " + std::to_string(b);
    reference.resize(kReferenceSize, ' ');
    // The search goes on after each reference made, so that a name found
    // again inside its own reference (a field named F) cannot loop.
    size_t from = 0;
    while (int p = FindWholeName(std::string_view(formula).substr(from), name)) {
      size_t at = from + static_cast<size_t>(p) - 1;
      formula.replace(at, name.size(), reference);
      from = at + reference.size();
    }
  }
}

}  // namespace dvx
