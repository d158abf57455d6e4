// A form member from any library taken back to a source, as `dvk decompile`
// does, and that source read again (its picture, blank here, is the
// form_source harness's). The input is the member's bytes; the
// harness puts it in a library of its own. Checks the decompiler's promise:
// a source is made for every form with fields, it reads without a mistake,
// and it describes the member's records word for word (DataPos and RecordLength
// aside, which loading lays out), its help lines and its formulas as written.
#include <algorithm>

#include "compiler/form_decompiler.h"
#include "compiler/form_reader.h"
#include "forms/forms_context.h"
#include "forms/library_writer.h"
#include "fuzz/fuzz_support.h"

namespace {

using dvx::fuzz::Check;
using dvx::fuzz::Fail;

using Words = std::array<uint8_t, dvx::kFieldDefSize>;

Words Comparable(dvx::FieldDef record, bool header) {
  if (header)
    record.RecordLength() = 0;
  else
    record.DataPos = 0;
  Words bytes{};
  dvx::EncodeFieldDef(record, bytes);
  return bytes;
}

// Lines of a section, one a field: a field no section reached has none.
std::vector<std::string> Padded(std::vector<std::string> lines, size_t fields) {
  if (lines.size() < fields) lines.resize(fields);
  return lines;
}

struct Described {
  std::vector<Words> records;
  std::vector<std::string> help, formulas;
};

Described Of(const dvx::FormMemberContents& member) {
  Described d;
  for (size_t i = 0; i < member.records.size(); ++i)
    d.records.push_back(Comparable(member.records[i], i == 0));
  const size_t fields = member.records.empty() ? 0 : member.records.size() - 1;
  d.help = Padded(member.help, fields);
  d.formulas = Padded(member.formulas, fields);
  return d;
}

Described Of(const dvx::CompiledForm& form) {
  Described d;
  for (const dvx::CompiledPage& page : form.pages) {
    d.records.push_back(Comparable(page.header, true));
    for (const dvx::CompiledField& f : page.fields) {
      d.records.push_back(Comparable(f.record, false));
      d.help.push_back(f.help);
      d.formulas.push_back(f.formula);
    }
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> library;
  if (dvx::EncodeLibrary({{"ODD.FRM", std::vector<uint8_t>(data, data + size)}}, library) != 0) return 0;
  std::string path = dvx::fuzz::WriteScratch("IN.DVK", library), member = "ODD.FRM";
  dvx::FormsContext ctx;
  dvx::FormMemberContents contents;
  int16_t error = -1;
  dvx::ReadFormMember(ctx, path, member, contents, error);
  if (error != 0) return 0;

  std::string source, problem;
  if (!dvx::DecompileForm("ODD", contents, "", source, problem)) {
    // The one member no source can describe: a form without fields.
    Check(contents.records.size() == 1, "no source for a member: " + problem);
    return 0;
  }
  dvx::CompiledForm rebuilt;
  dvx::SourceErrors errors;
  if (!dvx::ReadFormSource(source, rebuilt, errors))
    Fail("a decompiled source has a mistake: line " + std::to_string(errors.List().front().line) + ": " +
         errors.List().front().message);

  const Described original = Of(contents), back = Of(rebuilt);
  Check(back.records == original.records, "a decompiled source builds other records");
  Check(back.help == original.help, "a decompiled source builds other help lines");
  Check(back.formulas == original.formulas, "a decompiled source builds other formulas");
  return 0;
}
