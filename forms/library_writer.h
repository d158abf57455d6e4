#pragma once
// Writing form libraries and form definition members: the mirror of the
// loader, for the tools and for test fixtures. What these write, OpenMember
// and LoadForm read back unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "fielddef.h"

namespace dvx {

struct LibraryMember {
  std::string name;  // stored as given (code page 437), blank padded to 12
  std::vector<uint8_t> bytes;
};

// The bytes of a library holding `members`: the count, the directory in the
// given order, then each member's bytes in the same order. Each entry
// records the member's real size. Returns 0, or 64 "Bad filename" for a
// name that is empty or longer than 12 bytes, 67 "Directory is full" for
// more than 32767 members, 61 "Disk is full" past 2^31 - 1 bytes; `out` is
// then left empty.
int16_t EncodeLibrary(const std::vector<LibraryMember>& members, std::vector<uint8_t>& out);

// Writes the library to `path` (exactly that name) through a temporary file
// beside it, so that a failed write leaves an existing file as it was.
// Returns 0 or an error number.
int16_t WriteLibrary(const std::string& path, const std::vector<LibraryMember>& members);

// A form definition member: the header record and the F field records
// (records.size() = F + 1; the header's FieldCount is written as F), then
// an "H" section of help lines and an "F" section of formula lines, each
// line ended by CR LF (and one that ends in code 26 by a second, which
// loading drops). A section is written when its vector is not empty and
// then holds exactly F lines. Formulas are written as the author wrote them:
// LoadForm prepares them. Returns 0, or 82 "Invalid parameter" when a
// section does not have F lines or a line holds a CR (it would not read
// back), 83 "Buffer too small" for a line that takes more than 599
// characters (StoredLineLength); `out` is then left empty.
int16_t EncodeFormMember(const FieldDefs& records, const std::vector<std::string>& help,
                         const std::vector<std::string>& formulas, std::vector<uint8_t>& out);

}  // namespace dvx
