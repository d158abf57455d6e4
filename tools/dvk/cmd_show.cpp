// dvk show LIB FORM [--json]: a form's header and every field record with
// its help text and prepared formula, as the engine loads them.
#include <array>
#include <charconv>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "darvex/context.h"
#include "device/cp437.h"
#include "forms/field_kinds.h"
#include "forms/field_members.h"
#include "forms/libfile.h"
#include "host/library_text.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"

namespace dvk {
namespace {

// Loads one form from a library and prints its header and fields, as text or as a JSON object.
// Show resolves the library, sizes the arrays from the field count, loads the form into them and
// passes them to PrintText or PrintJson. Both take the header from element 0 and the fields from 1
// on, and both walk the table FieldMembers returns, so a member listed there appears in either
// output. The small helpers above them turn single values into text.
struct ShowOptions {
  std::string library;
  std::string form;
  bool json = false;
};

// A record's kind by the name the sources use.
std::string KindName(const dvx::FieldDef& field) {
  std::string_view name = dvx::FieldKindName(field);
  return name.empty() ? "unknown" : std::string(name);
}

// An eight-byte text without its padding (blanks and NULs).
std::string Unpadded(const std::array<char, 8>& text) {
  // The array need not hold a NUL, so all eight bytes are copied first and the padding is cut
  // afterwards.
  std::string s(text.begin(), text.end());
  // The length 2 is needed, as the NUL would otherwise end the set after the blank. Blanks inside
  // the text stay. If all eight bytes are padding the search gives npos, and npos + 1 is 0, so
  // everything is erased.
  s.erase(s.find_last_not_of(std::string_view(" \0", 2)) + 1);
  return s;
}

// The shortest text that reads back as the same double.
std::string Number(double value) {
  char text[32];
  // to_chars ignores the locale, so the decimal sign is a point everywhere: 5.5 gives "5.5". It
  // writes no NUL, hence the string built from text up to end.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : "?";
}

std::string Quoted(std::string_view cp437) { return "\"" + TerminalText(cp437) + "\""; }

// A member's value as the text output shows it.
std::string MemberText(const dvx::FieldDef& f, const dvx::FieldMember& m) {
  // Each member carries a pointer-to-member of the type its tag names, and only that one may be
  // applied to the field.
  switch (m.type) {
    case dvx::MemberType::Word:
      return std::to_string(f.*m.word);
    case dvx::MemberType::Text:
      return Quoted(Unpadded(f.*m.text));
    case dvx::MemberType::Real:
      return Number(f.*m.real);
  }
  return {};
}

// The JSON key of a member: its name with a lower-case first letter.
std::string JsonKey(std::string_view member) {
  std::string key(member);
  // Needs a name that starts with an upper-case ASCII letter: for "Kind", 'K' - 'A' is 10 and 'a'
  // + 10 is 'k'. An empty name has no first letter to change, and another character would be
  // shifted to a wrong one.
  key[0] = static_cast<char>(key[0] - 'A' + 'a');
  return key;
}

void PrintText(const std::string& form, const dvx::FieldDefs& fields, const dvx::FormValues& values) {
  const dvx::FieldDef& h = fields[0];
  std::cout << TerminalText(form) << ": " << h.FieldCount() << " fields, record length " << h.RecordLength()
            << ", screen mode " << h.ScreenMode() << ", character height " << h.CharHeight() << ", image top "
            << h.ImageTop() << ", image left " << h.ImageLeft() << '\n';
  constexpr size_t kMembersALine = 6;
  for (int i = 1; i < static_cast<int>(fields.size()); ++i) {
    const dvx::FieldDef& f = fields[static_cast<size_t>(i)];
    std::cout << "field " << i << ": " << KindName(f);
    const auto members = dvx::FieldMembers();
    // Members 0, 6, 12 and so on start a new indented line; the others follow a comma.
    for (size_t m = 0; m < members.size(); ++m)
      std::cout << (m % kMembersALine == 0 ? "\n  " : ", ") << members[m].name << ' '
                << MemberText(f, members[m]);
    std::cout << '\n';
    // Help and formula lines are left out when empty, whereas the JSON output keeps both keys with
    // empty strings.
    if (!values(i, dvx::column::Help).empty())
      std::cout << "  help: " << TerminalText(values(i, dvx::column::Help)) << '\n';
    if (!values(i, dvx::column::Formula).empty())
      std::cout << "  formula: " << TerminalText(values(i, dvx::column::Formula)) << '\n';
  }
}

void PrintJson(const std::string& form, const dvx::FieldDefs& fields, const dvx::FormValues& values) {
  using Json = nlohmann::ordered_json;
  // The library's texts are CP437, but JSON strings must be UTF-8: dump throws on bytes that are
  // not. Form name, text members, help and formula therefore all pass through here.
  auto utf8 = [](std::string_view cp437) { return dvx::Cp437ToUtf8(cp437); };
  const dvx::FieldDef& h = fields[0];
  Json list = Json::array();
  for (int i = 1; i < static_cast<int>(fields.size()); ++i) {
    const dvx::FieldDef& f = fields[static_cast<size_t>(i)];
    // The inner braces make a key and value pair, so field starts as an object. ordered_json keeps
    // keys in the order they are added, so number comes first.
    Json field = {{"number", i}};
    for (const dvx::FieldMember& m : dvx::FieldMembers()) {
      // Indexing adds the key with a null value, which the switch then replaces; a type without a
      // case would leave the null.
      Json& value = field[JsonKey(m.name)];
      switch (m.type) {
        case dvx::MemberType::Word:
          value = f.*m.word;
          break;
        case dvx::MemberType::Text:
          value = utf8(Unpadded(f.*m.text));
          break;
        case dvx::MemberType::Real:
          value = f.*m.real;
          break;
      }
    }
    field["kindName"] = KindName(f);
    field["help"] = utf8(values(i, dvx::column::Help));
    field["formula"] = utf8(values(i, dvx::column::Formula));
    list.push_back(field);
  }
  Json out = {{"form", utf8(form)},
              {"fieldCount", h.FieldCount()},
              {"recordLength", h.RecordLength()},
              {"screenMode", h.ScreenMode()},
              {"charHeight", h.CharHeight()},
              {"imageTop", h.ImageTop()},
              {"imageLeft", h.ImageLeft()},
              {"fields", list}};
  std::cout << out.dump(2) << '\n';
}

int Show(const ShowOptions& options) {
  dvx::Context ctx;
  std::string library = options.library;
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return Fail(problem);
  std::string form = FormMemberName(options.form);
  int16_t count = dvx::FormFieldCount(ctx, library, form);
  // One element more than the count, because element 0 holds the header. The count must be read
  // before LoadForm, which fills arrays that already have their size.
  dvx::FieldDefs fields(static_cast<size_t>(count) + 1);
  dvx::FormValues values(count);
  int16_t error = 0;
  dvx::LoadForm(ctx, library, form, 0, fields, values, error);
  // Fields and values are printed only when the load reported 0.
  if (error != 0) return Fail(LibraryErrorText(library, form, error));
  if (options.json) {
    PrintJson(form, fields, values);
  } else {
    PrintText(form, fields, values);
  }
  return 0;
}

}  // namespace

void AddShowCommand(CLI::App& app, Runner& run) {
  // Shared with the closure, which runs Show after this function has returned.
  auto options = std::make_shared<ShowOptions>();
  CLI::App* command = app.add_subcommand("show", "print a form's header and fields as the engine loads them");
  AddLibraryArgument(*command, options->library);
  AddFormArgument(*command, options->form);
  command->add_flag("--json", options->json, "print one JSON object instead of text");
  command->callback([&run, options] { run = [options] { return Show(*options); }; });
}

}  // namespace dvk
