/*
 * Compiles one form source into library members. The source is read, its picture drawn, and only
 * when neither step reported an error are the pages encoded, each as a member of its own, with the
 * picture added last. Errors of both steps collect in one list and are handed on as formatted
 * messages.
 */
#include "compiler/form_compiler.h"

#include <algorithm>
#include <filesystem>

#include "compiler/form_reader.h"
#include "compiler/picture_draw.h"
#include "compiler/source_checks.h"
#include "device/files.h"
#include "device/whole_file.h"

namespace dvx {
namespace {

bool AnyText(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
}

}  // namespace

bool CompileFormFile(const std::string& path, std::vector<LibraryMember>& members,
                     std::vector<std::string>& messages, std::vector<std::string>* warnings) {
  std::string text;
  if (std::string reason = ReadInputFile(path, text); !reason.empty()) {
    messages.push_back(path + ": " + reason);
    return false;
  }
  CompiledForm form;
  SourceErrors errors;
  std::vector<uint8_t> picture;
  const std::string dir = std::filesystem::path(path).parent_path().string();
  // The picture is drawn only once the source has been read without failure, since it works on the
  // filled form. A path without a directory leaves dir empty, which becomes the current directory.
  if (ReadFormSource(text, form, errors)) DrawFormPicture(form, dir.empty() ? "." : dir, picture, errors);
  for (const SourceError& e : errors.List()) messages.push_back(FormatSourceError(path, e));
  if (!errors.Empty()) return false;
  if (warnings != nullptr) {
    // Overlaps go into a list of their own, so they do not stop the compile.
    SourceErrors found;
    WarnOfOverlapsAcrossPages(form, found);
    for (const SourceError& w : found.List()) warnings->push_back(FormatSourceError(path, w));
  }

  for (const CompiledPage& page : form.pages) {
    // Record 0 is the page's header, so field i of the page is record i + 1, while its help and
    // formula lines stay at i.
    FieldDefs records{page.header};
    std::vector<std::string> help, formulas;
    for (const CompiledField& f : page.fields) {
      records.push_back(f.record);
      help.push_back(f.help);
      formulas.push_back(f.formula);
    }
    // Sections only where some field has a line.
    if (!AnyText(help)) help.clear();
    if (!AnyText(formulas)) formulas.clear();
    LibraryMember& member = members.emplace_back();
    member.name = page.member + ".FRM";
    if (int16_t error = EncodeFormMember(records, help, formulas, member.bytes); error != 0) {
      messages.push_back(path + ": the member " + member.name +
                         " cannot be written: " + std::string(ErrorMessage(error)));
      return false;
    }
  }
  members.push_back({form.name + ".PCX", std::move(picture)});
  return true;
}

}  // namespace dvx
