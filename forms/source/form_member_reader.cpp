#include "forms/source/form_member_reader.h"

#include <algorithm>

#include "forms/libfile.h"

namespace dvx {

size_t MemberBytes(const std::vector<DirectoryEntry>& entries, int32_t offset, size_t fileSize) {
  int64_t end = static_cast<int64_t>(fileSize);
  for (const DirectoryEntry& e : entries)
    if (e.offset > offset && e.offset < end) end = e.offset;
  return static_cast<size_t>(std::max<int64_t>(end - offset, 0));
}

bool ReadFormMember(std::span<const uint8_t> tail, int32_t size, size_t bytes, FormMemberContents& member,
                    std::string& problem) {
  const int64_t extent = std::min<int64_t>(std::max<int32_t>(size, 0), static_cast<int64_t>(tail.size()));
  const int fieldCount = tail.size() >= 2 ? static_cast<int16_t>(tail[0] | (tail[1] << 8)) : -1;
  const int64_t blockSize = static_cast<int64_t>(kFieldDefSize) * (fieldCount + 1);
  if (fieldCount < 0 || blockSize > extent) {
    problem = "the member cannot hold the records its count says";
    return false;
  }
  member.records.clear();
  for (int r = 0; r <= fieldCount; ++r)
    member.records.push_back(DecodeFieldDef(tail.subspan(kFieldDefSize * static_cast<size_t>(r)).first<kFieldDefSize>()));
  member.help.assign(static_cast<size_t>(fieldCount), std::string());
  member.formulas.assign(static_cast<size_t>(fieldCount), std::string());

  // The running count of LoadForm: the record block, each marker byte and
  // each line without its line end; reading goes on while it is below size.
  size_t pos = static_cast<size_t>(blockSize);
  int64_t count = blockSize;
  char marker = 0;
  auto readMarker = [&] {
    if (pos >= tail.size() || pos >= bytes) return false;
    marker = static_cast<char>(tail[pos++]);
    ++count;
    return true;
  };
  // One line as ReadLine gives it: up to the carriage return (the byte after
  // it is passed over), or the rest of the file when that is shorter than
  // the buffer; no carriage return in a full buffer, or nothing left, ends
  // the section.
  auto readLine = [&](std::string& line) {
    const size_t n = std::min(kLineBufferSize, tail.size() - std::min(pos, tail.size()));
    if (n == 0) return false;
    const uint8_t* start = tail.data() + pos;
    const uint8_t* cr = std::find(start, start + n, uint8_t{13});
    if (cr == start + n && n == kLineBufferSize) return false;
    line.assign(start, cr);
    pos += (cr == start + n) ? n : static_cast<size_t>(cr - start) + 2;
    if (!line.empty() && line.back() == 26) line.pop_back();
    return true;
  };
  bool reading = readMarker();
  while (reading && count < size) {
    std::vector<std::string>& column = marker == 'H' ? member.help : member.formulas;
    for (int i = 0; i < fieldCount && reading; ++i) {
      std::string line;
      reading = readLine(line);
      if (!reading) break;
      count += static_cast<int64_t>(line.size());
      column[static_cast<size_t>(i)] = std::move(line);
    }
    reading = reading && readMarker();
  }
  return true;
}

}  // namespace dvx
