#pragma once
// A form member's records and the raw lines of its text sections, read by
// the rules LoadForm reads them with, but without preparing the formulas:
// the decompiler needs the formulas as the designer wrote them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "forms/library_format.h"

#include "forms/source/form_decompiler.h"

namespace dvx {

// `tail` holds the library file from the member's offset to the end of the
// file (lines are read from the file, as LoadForm reads them); `size` is
// the directory's size of the member and `bytes` where its bytes really end
// (the next member or the end of the file), whichever size a writer
// recorded. The last line a section gives a field is the one kept, and a
// section that ends early keeps what it read. False when the member cannot
// hold its header and field records.
bool ReadFormMember(std::span<const uint8_t> tail, int32_t size, size_t bytes, FormMemberContents& member,
                    std::string& problem);

// Where the bytes of the member at `offset` end in a library file of
// `fileSize` bytes: at the lowest member offset above it, or the file's end.
size_t MemberBytes(const std::vector<DirectoryEntry>& entries, int32_t offset, size_t fileSize);

}  // namespace dvx
