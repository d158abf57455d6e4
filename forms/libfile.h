#pragma once
// libfile: form libraries, finding a member, loading a form definition into
// the caller's FieldDef array and FormValues table, and turning the field
// names of formulas into field references.
//
// A library name has its extension replaced by ".DVK" (library_name.h) and
// is matched ignoring case when the exact name does not exist; the string
// the caller passed then names the file that was opened. Everything read is
// checked against the real file, so a damaged library gives an error number
// or a shortened load, never a read outside a buffer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fielddef.h"
#include "forms_context.h"
#include "library_format.h"

namespace dvx {

// Error number of a member that is not in the directory.
namespace error {
inline constexpr int16_t MemberNotFound = 1;
}  // namespace error

// Opens the library and finds `member` (converted to upper case; the stored
// name must match after its trailing blanks are removed). On success error
// = 0, size and offset are the entry's and the library stays open as
// `handle` for the caller to close. Otherwise nothing is left open, handle
// = -1 and error is 1 (no such member) or a file error number: 62 "Input
// past end" when the directory is shorter than its count or the count is
// negative.
void OpenMember(FormsContext& ctx, std::string& library, std::string& member, int32_t& size, int32_t& offset,
                int16_t& handle, int16_t& error);

// A form member as stored: its page header and field records, and the raw
// lines its text sections leave the fields with (formulas as written, not
// prepared), field 1 first. A field past the end of `help` or `formulas`
// was reached by no section of that kind.
struct FormMemberContents {
  FieldDefs records;  // element 0 the page header; short only after a read error
  std::vector<std::string> help;
  std::vector<std::string> formulas;
  // How many of the member's bytes the reading used: through the last text
  // section read, which lies past the recorded size where that size counts
  // no line ends.
  int64_t bytesRead = 0;
};

// Reads the form member `form` as LoadForm reads it (the same errors but
// 100, the same end of reading); the last line a section gives a field is
// the one kept. Errors leave `member` unchanged.
void ReadFormMember(FormsContext& ctx, std::string& library, std::string& form, FormMemberContents& member,
                    int16_t& error);

// Loads the form member `form` ("NAME.FRM") with its page header at index
// startEl and its F fields after it; help lines go to column 1 of `values`,
// prepared formulas to column 2; DataPos and element 0's RecordLength are
// laid out anew. Errors leave both arrays unchanged: those of OpenMember,
// 62 "Input past end" when the member cannot hold its header and F field
// records (a negative F included), 100 "Insufficient number of elements"
// when `fields` or `values` has no room up to index startEl + F. A text
// section that ends early (a read error, a line longer than 599 characters,
// the end of the member) ends the load there, without an error. Reading
// stops where the member's bytes end (at the next member in the file, or
// the end of the file) or when the count of what was read (line ends not
// counted) reaches the recorded size, whichever comes first: libraries that
// record either size load alike.
void LoadForm(FormsContext& ctx, std::string& library, std::string& form, int startEl, FieldDefs& fields,
              FormValues& values, int16_t& error);

// F of the form member, or 0 when it cannot be opened or cannot hold F
// field records (the cases where LoadForm gives 62).
int16_t FormFieldCount(FormsContext& ctx, std::string& library, std::string& form);

// The member's bytes as 16-bit little-endian words: ceil(size / 2) of them
// (element 0 holds bytes 0 and 1; an odd last byte has a zero high byte).
// A member reaching past the end of the file gives what is there and 62.
void LoadMemberArray(FormsContext& ctx, std::string& library, std::string& member,
                     std::vector<int16_t>& array, int16_t& error);

// The member's bytes, read like LoadMemberArray reads them.
void ReadMember(FormsContext& ctx, std::string& library, std::string& member, std::vector<uint8_t>& bytes,
                int16_t& error);

// A form member's bytes as loading reads them: as ReadMember reads them, and
// on through the last text section when that ends past the recorded size.
// The same errors as ReadMember.
void ReadFormMemberBytes(FormsContext& ctx, std::string& library, std::string& form,
                         std::vector<uint8_t>& bytes, int16_t& error);

// Every directory entry in order. A directory that ends before its count
// gives the entries before the end and 62; a negative count gives none and 62.
void ReadLibraryDirectory(FormsContext& ctx, std::string& library, std::vector<DirectoryEntry>& entries,
                          int16_t& error);

// Replaces every whole-word occurrence of each field's name (fields 1 to
// LastFieldIndex, in index order; unnamed records passed over) by the
// field's 23-character reference "F <number>" padded with blanks.
void PrepareFormula(std::string& formula, const FieldDefs& fields);

// Whether a character may stand next to a field name in a formula for the
// name to be recognised: codes below 48 (controls, the blank, punctuation up
// to "/") and 60 to 62 ("<", "=", ">").
bool SeparatesNames(char c);

// The 1-based position of the first whole-word occurrence of `name` in
// `formula`, or 0 (also for an empty name). Each neighbour must separate
// names; the start and the end of the formula count as separating.
int FindWholeName(std::string_view formula, std::string_view name);

}  // namespace dvx
