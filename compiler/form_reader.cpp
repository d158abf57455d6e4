/*
 * Turns the TOML text of a form source into a CompiledForm. The [form] table fills one header
 * record, which each page copies and may then alter before its fields are read. Mistakes are added
 * to a shared SourceErrors and reading goes on, so one run can report several; only a syntax error
 * stops it at once. The pages are laid out before CheckForm looks at the whole form, and the
 * result is true only if no mistake was collected.
 */
#include "compiler/form_reader.h"

#include <toml++/toml.h>

#include "calc/century.h"
#include "compiler/field_reader.h"
#include "compiler/picture_reader.h"
#include "compiler/record_members.h"
#include "compiler/source_checks.h"
#include "compiler/source_table.h"
#include "device/cp437.h"

namespace dvx {
namespace {

// A member base name: what a library directory entry can hold before ".FRM".
bool ReadMemberName(SourceTable& t, std::string_view key, std::string& name) {
  auto text = t.Text(key);
  if (!text) return false;
  // The characters of a DOS file name, letters in upper case: loading
  // raises the name it looks for, so a lower-case member is never found.
  constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~";
  bool valid = !text->empty();
  for (char c : *text)
    valid = valid && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      kPunctuation.find(c) != std::string_view::npos);
  // The length is tested first, so a long name with bad characters gets only the length message.
  // An empty text fails the second test, because valid starts out false for it. On either mistake
  // the caller's name stays as it was.
  if (text->size() > 8) {
    t.Errors().Add(t.Line(key), std::string(key) + " " + Quoted(*text) + " is longer than 8 characters");
  } else if (!valid) {
    t.Errors().Add(t.Line(key), std::string(key) + " " + Quoted(*text) +
                                    " must be upper-case letters, digits and the punctuation of file names");
  } else {
    name = *text;
    return true;
  }
  return false;
}

// VGA is set before the node is looked at, so a missing or refused screen still leaves a usable
// mode for the steps that follow. An unknown word falls through to the message at the end, as does
// a number outside 16 bits.
void ReadScreen(SourceTable& t, FieldDef& header) {
  const toml::node* node = t.Node("screen");
  header.ScreenMode() = screen_mode::Vga;
  if (!node) return;
  if (auto name = node->value_exact<std::string>()) {
    if (*name == "ega") return void(header.ScreenMode() = screen_mode::Ega);
    if (*name == "vga") return void(header.ScreenMode() = screen_mode::Vga);
    if (*name == "any") return void(header.ScreenMode() = 0);
  } else if (auto mode = node->value_exact<int64_t>(); mode && *mode >= -32768 && *mode <= 32767) {
    return void(header.ScreenMode() = static_cast<int16_t>(*mode));
  }
  t.Errors().Add(t.Line("screen"), "screen must be \"ega\", \"vga\", \"any\" or a ScreenMode number");
}

// Must run after ReadScreen, since the heights allowed depend on the ScreenMode already in the
// header: 14 passes for mode 5 but is refused for mode 8. A refused height is still stored.
void ReadCharHeight(SourceTable& t, FieldDef& header) {
  auto height = t.Integer("char-height", -32768, 32767);
  if (!height) return;
  header.CharHeight() = static_cast<int16_t>(*height);
  const int16_t mode = header.ScreenMode();
  if (!CharHeightFits(mode, header.CharHeight())) {
    const char* allowed = mode == screen_mode::Ega   ? "0, 8 or 14"
                          : mode == screen_mode::Vga ? "0, 8 or 16"
                                                     : "0 or 8";
    t.Errors().Add(t.Line("char-height"), "char-height of this screen must be " + std::string(allowed));
  }
}

// Header words a page's raw table may set: loading computes DataPos
// (FieldCount) and DataLen (RecordLength).
bool HeaderMember(const FieldMember& member) { return member.word != &FieldDef::DataLen; }

// The form's own century rule for typed dates, kept in its header.
void ReadDateEntry(SourceTable& t, FieldDef& header) {
  // With neither key present the header's words are left untouched. With type-century alone, the
  // century keeps DateEntry's default.
  if (!t.Has("century") && !t.Has("type-century")) return;
  DateEntry entry;
  if (std::optional<std::string> name = t.Text("century")) {
    if (std::optional<CenturyRule> rule = CenturyRuleNamed(*name))
      entry.century = *rule;
    else
      t.Errors().Add(t.Line("century"), "century must be \"19\", \"20\" or \"window\"");
  }
  entry.typeCentury = t.Boolean("type-century").value_or(false);
  SetFormDateEntry(header, entry);
}

void ReadForm(const toml::table& root, CompiledForm& form, FieldDef& header, SourceErrors& errors) {
  const toml::node* node = root.get("form");
  if (!node || !node->is_table()) {
    errors.Add(node ? SourceTable::LineOf(*node) : 1,
               "a form source needs a [form] table with the form's name");
    return;
  }
  SourceTable t(*node->as_table(), errors);
  if (!t.Has("name")) errors.Add(t.Line(), "[form] needs the form's name");
  ReadMemberName(t, "name", form.name);
  ReadScreen(t, header);
  ReadCharHeight(t, header);
  header.ImageTop() = static_cast<int16_t>(t.Integer("image-top", -32768, 32767).value_or(0));
  header.ImageLeft() = static_cast<int16_t>(t.Integer("image-left", -32768, 32767).value_or(0));
  ReadDateEntry(t, header);
  t.Finish("[form]");
}

void ReadPage(const toml::table& table, size_t index, const FieldDef& formHeader, CompiledForm& form,
              SourceErrors& errors) {
  CompiledPage& page = form.pages.emplace_back();
  SourceTable t(table, errors);
  page.line = t.Line();
  // Each page starts from its own copy of the form's header, so raw words set below change this
  // page alone and not form.screen, which was worked out earlier.
  page.header = formHeader;
  const int pageIndex = static_cast<int>(index);
  errors.SetRecord(pageIndex, -1);
  if (index == 0) {
    page.member = form.name;
    if (t.Has("member"))
      errors.Add(t.Line("member"),
                 "the first page is the form's own member; member names the pages after it");
    t.Node("member");
  } else if (!t.Has("member")) {
    errors.Add(t.Line(), "every page after the first needs its member name");
  } else {
    ReadMemberName(t, "member", page.member);
  }
  if (const toml::table* raw = t.Table("raw")) {
    SourceTable rt(*raw, errors);
    ApplyRawMembers(rt, page.header, HeaderMember);
    rt.Finish("raw");
  }
  if (const toml::array* fields = t.Array("field")) {
    // toml++ also answers false for an empty array, so "field = []" is reported here and again as
    // a page without fields. Past this test each element is a table, which makes the as_table()
    // dereference below valid.
    if (!fields->is_array_of_tables()) {
      errors.Add(t.Line("field"), "field must be an array of tables: [[page.field]]");
    } else {
      for (const toml::node& f : *fields) {
        // The size before emplace_back is the index the new field will get, so its mistakes are
        // recorded under the right field.
        errors.SetRecord(pageIndex, static_cast<int>(page.fields.size()));
        ReadField(*f.as_table(), page.fields.emplace_back(), errors);
      }
    }
  }
  errors.SetRecord(pageIndex, -1);
  t.Finish("a page");
  if (page.fields.empty()) errors.Add(page.line, "a page needs at least one field");
}

// Record layout as loading computes it, so the member's words already agree.
void LayOut(CompiledPage& page) {
  int16_t pos = 1;
  for (CompiledField& f : page.fields) {
    f.record.DataPos = pos;
    pos = static_cast<int16_t>(pos + f.record.DataLen);
  }
  page.header.FieldCount() = static_cast<int16_t>(page.fields.size());
  page.header.RecordLength() = static_cast<int16_t>(pos - 1);
}

}  // namespace

FormScreen ScreenOf(int16_t screenMode, int16_t charHeight) {
  FormScreen s;
  // "Either screen" forms are drawn for the smaller one, where they must fit.
  const bool vga = screenMode == screen_mode::Vga;
  s.mode = vga ? 18 : 16;
  s.heightPx = vga ? 480 : 350;
  // Any height other than 8 falls back to the mode's own cell: 480 / 16 gives 30 rows on VGA and
  // 350 / 14 gives 25 otherwise. With height 8 the rows are 60 and 43, the last part row being
  // dropped.
  s.cellHeight = charHeight == 8 ? 8 : vga ? 16 : 14;
  s.textRows = static_cast<int16_t>(s.heightPx / s.cellHeight);
  return s;
}

bool CharHeightFits(int16_t screenMode, int16_t charHeight) {
  return charHeight == 0 || charHeight == 8 || (charHeight == 14 && screenMode == screen_mode::Ega) ||
         (charHeight == 16 && screenMode == screen_mode::Vga);
}

bool ReadFormSource(std::string_view text, CompiledForm& form, SourceErrors& errors) {
  toml::table root;
  try {
    root = toml::parse(text);
  } catch (const toml::parse_error& e) {
    // Without a parsed tree there is nothing more to read, so the syntax error is the only mistake
    // added.
    errors.Add(static_cast<int>(e.source().begin.line), std::string(e.description()));
    return false;
  }
  FieldDef header = BlankRecord();
  ReadForm(root, form, header, errors);
  form.screen = ScreenOf(header.ScreenMode(), header.CharHeight());
  ReadPicture(root, form.picture, errors);

  const toml::node* pages = root.get("page");
  // An empty page array fails this test too, so a form that passes has at least one page.
  if (!pages || !pages->is_array_of_tables()) {
    errors.Add(pages ? SourceTable::LineOf(*pages) : 1,
               "a form source needs its pages: [[page]] with [[page.field]] tables");
  } else {
    size_t index = 0;
    for (const toml::node& page : *pages->as_array())
      ReadPage(*page.as_table(), index++, header, form, errors);
  }
  for (auto&& [key, node] : root) {
    if (key != "form" && key != "picture" && key != "draw" && key != "page")
      errors.Add(SourceTable::LineOf(node), "unknown table '" + std::string(key.str()) + "'");
  }
  // Runs after the raw tables were applied, so the computed counts and positions replace whatever
  // stood in those words, and before CheckForm, which receives the finished records.
  for (CompiledPage& page : form.pages) LayOut(page);
  CheckForm(form, errors);
  errors.Sort();
  return errors.Empty();
}

}  // namespace dvx
