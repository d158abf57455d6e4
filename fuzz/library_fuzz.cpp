// A library file as the engine meets it: its directory (also under a name
// that differs in case and extension), every member found
// by name and read as bytes and as words, and every form member counted and
// loaded, alone and after another form. Checks that what is read agrees with
// the directory, that a failed load leaves the caller's arrays alone and
// that no call leaves a file open.
#include <algorithm>
#include <set>

#include "device/files.h"
#include "forms/ascii_case.h"
#include "forms/forms_context.h"
#include "forms/libfile.h"
#include "fuzz/fuzz_support.h"

namespace {

using dvx::fuzz::Check;

// Enough members to reach every directory path without making one run slow.
constexpr size_t kMembersTried = 16;

std::vector<std::array<uint8_t, dvx::kFieldDefSize>> Encoded(const dvx::FieldDefs& fields) {
  std::vector<std::array<uint8_t, dvx::kFieldDefSize>> out(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) dvx::EncodeFieldDef(fields[i], out[i]);
  return out;
}

void CheckNothingOpen(dvx::FormsContext& ctx, const std::string& path) {
  int16_t handle = -1;
  dvx::OpenFile(ctx, path, handle);
  Check(handle == dvx::OpenFiles::kFirstHandle, "a call left a file open");
  dvx::CloseFile(ctx, handle);
}

void TryForm(dvx::FormsContext& ctx, const std::string& path, const std::string& name) {
  std::string library = path, member = name;
  const int16_t count = dvx::FormFieldCount(ctx, library, member);
  Check(count >= 0, "FormFieldCount is negative");

  // Loaded alone, in arrays just big enough.
  dvx::FieldDefs fields(static_cast<size_t>(count) + 1);
  dvx::FormValues values(count);
  int16_t error = -1;
  library = path;
  member = name;
  dvx::LoadForm(ctx, library, member, 0, fields, values, error);
  if (error != 0) return;
  Check(fields[0].RecordLength() == static_cast<int16_t>(fields[static_cast<size_t>(count)].DataPos +
                                                         fields[static_cast<size_t>(count)].DataLen - 1) ||
            count == 0,
        "RecordLength is not the end of the last field");

  // After a record ending at 11, in arrays one short: refused, untouched.
  dvx::FieldDefs shortFields(static_cast<size_t>(count) + 1);
  shortFields[0].DataPos = 7;
  shortFields[0].DataLen = 5;
  dvx::FormValues shortValues(count);
  const auto before = Encoded(shortFields);
  library = path;
  member = name;
  dvx::LoadForm(ctx, library, member, 1, shortFields, shortValues, error);
  Check(error == dvx::error::InsufficientElements, "a load with no room is not refused");
  Check(Encoded(shortFields) == before, "a refused load changed the fields");

  // The same with room: the fields follow the first form's.
  shortFields.resize(static_cast<size_t>(count) + 2);
  shortValues.Resize(count + 1);
  library = path;
  member = name;
  dvx::LoadForm(ctx, library, member, 1, shortFields, shortValues, error);
  Check(error == 0, "a form that loads at 0 does not load at 1");
  if (count > 0)
    Check(shortFields[2].DataPos == 12, "the loaded fields do not follow the record before them");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = dvx::fuzz::WriteScratch("LIB.DVK", {data, size});
  dvx::FormsContext ctx;
  std::string library = path;
  std::vector<dvx::DirectoryEntry> entries;
  int16_t error = -1;
  dvx::ReadLibraryDirectory(ctx, library, entries, error);
  CheckNothingOpen(ctx, path);
  // Named as a user may name it: another extension, another case.
  std::string otherName = dvx::fuzz::ScratchDir() + "/lib.x";
  std::vector<dvx::DirectoryEntry> again;
  int16_t againError = -1;
  dvx::ReadLibraryDirectory(ctx, otherName, again, againError);
  Check(otherName == path && againError == error && again.size() == entries.size(),
        "the library named in another case reads differently");

  std::set<std::string> tried;
  for (const dvx::DirectoryEntry& asked : entries) {
    if (tried.size() == kMembersTried) break;
    // A lookup raises the name asked for and finds the first entry of that name.
    std::string name = asked.name;
    dvx::UpperCaseAscii(name);
    if (!tried.insert(name).second) continue;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const dvx::DirectoryEntry& e) { return e.name == name; });
    std::string member = asked.name;
    int32_t memberSize = 0, offset = 0;
    int16_t handle = -1;
    library = path;
    dvx::OpenMember(ctx, library, member, memberSize, offset, handle, error);
    if (found == entries.end()) {
      Check(error != 0 && handle == -1, "OpenMember found a name the directory lacks");
      continue;
    }
    Check(error == 0, "OpenMember did not find a listed member");
    const dvx::DirectoryEntry& entry = *found;
    Check(memberSize == entry.size && offset == entry.offset, "OpenMember found another entry");
    dvx::CloseFile(ctx, handle);

    std::vector<uint8_t> bytes;
    library = path;
    member = entry.name;
    dvx::ReadMember(ctx, library, member, bytes, error);
    Check(bytes.size() <= size, "ReadMember gave more than the file holds");
    if (error == 0)
      Check(static_cast<int64_t>(bytes.size()) == entry.size, "ReadMember's size is not the entry's");

    std::vector<int16_t> words;
    library = path;
    member = entry.name;
    int16_t wordsError = -1;
    dvx::LoadMemberArray(ctx, library, member, words, wordsError);
    Check(wordsError == error, "LoadMemberArray and ReadMember disagree on the error");
    if (error == 0 || error == dvx::error::InputPastEnd) {
      Check(words.size() == (bytes.size() + 1) / 2, "LoadMemberArray's length");
      for (size_t i = 0; i < bytes.size(); ++i)
        Check(((static_cast<uint16_t>(words[i / 2]) >> (8 * (i % 2))) & 0xFF) == bytes[i],
              "LoadMemberArray's words are not the member's bytes");
    }
    if (entry.name.ends_with(".FRM")) TryForm(ctx, path, entry.name);
    CheckNothingOpen(ctx, path);
  }

  // A name no entry has.
  std::string member = "NO SUCH.FRM";
  int32_t memberSize = 0, offset = 0;
  int16_t handle = -1;
  library = path;
  dvx::OpenMember(ctx, library, member, memberSize, offset, handle, error);
  Check(handle == -1 || error == 0, "a failed lookup left a handle");
  if (error == 0) dvx::CloseFile(ctx, handle);
  CheckNothingOpen(ctx, path);
  return 0;
}
