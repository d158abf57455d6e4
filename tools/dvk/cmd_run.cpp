// dvk run LIB FORM [PAGE...]: the generic host. It loads the form and the
// further page members, shows the picture, presets values and choice lists,
// and runs EditForm until Escape, the window is closed or the script ends;
// then it prints every field's text and the value stored for it.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "calc/dvxcalc.h"
#include "calc/number_text.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "controls/dvedits_record.h"
#include "device/backend.h"
#include "device/cp437.h"
#include "device/headless/headless_backend.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/sdl/sdl_backend.h"
#include "device/whole_file.h"
#include "editor/editform.h"
#include "editor/field_entry.h"
#include "editor/field_value.h"
#include "forms/ascii_case.h"
#include "host/choice_lists_json.h"
#include "host/connect.h"
#include "host/date_options.h"
#include "host/display_options.h"
#include "host/edit_wait.h"
#include "host/form_json.h"
#include "host/form_screen.h"
#include "host/library_text.h"
#include "host/start_up.h"
#include "records/record_session.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"

namespace dvk {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

struct RunOptions {
  std::string library;
  std::string form;
  std::vector<std::string> pages;
  dvx::Adapter adapter = dvx::Adapter::VgaColour;
  bool headless = false;
  bool anyScale = false;
  std::string script;
  std::string valuesFile;
  std::string choicesFile;
  std::string today;
  dvx::DateOptions dates;
  bool noMouse = false;
  bool json = false;
  std::string db;      // a SQLite file or a postgresql:// URL keeping the record
  int64_t record = 0;  // the record to open on; 0 for a new one
};

bool ReadText(const std::string& file, const char* option, std::string& text, std::string& error) {
  if (std::string reason = dvx::ReadInputFile(file, text); !reason.empty()) {
    error = std::string(option) + ": " + file + ": " + reason;
    return false;
  }
  return true;
}

bool ReadJson(const std::string& file, const char* option, Json& json, std::string& error) {
  std::string text;
  if (!ReadText(file, option, text, error)) return false;
  json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = std::string(option) + ": " + file + " is not JSON";
    return false;
  }
  return true;
}

// --values keeps the file's order, as a user typing them would; a key
// written twice is named, not silently given its last value.
bool ReadValues(const std::string& file, OrderedJson& json, std::string& error) {
  std::string text;
  if (!ReadText(file, "--values", text, error)) return false;
  std::set<std::string> keys;
  std::string twice;
  json = OrderedJson::parse(
      text,
      [&](int depth, OrderedJson::parse_event_t event, OrderedJson& parsed) {
        if (depth == 1 && event == OrderedJson::parse_event_t::key &&
            !keys.insert(parsed.get<std::string>()).second && twice.empty())
          twice = parsed.get<std::string>();
        return true;
      },
      false);
  if (json.is_discarded()) {
    error = "--values: " + file + " is not JSON";
    return false;
  }
  if (!twice.empty()) {
    error = "--values: " + twice + ": given twice";
    return false;
  }
  return true;
}

// A field named in --values: its number as a string, or its name on any page.
int FieldOf(const dvx::FieldDefs& fields, const std::string& key) {
  const int last = static_cast<int>(fields.size()) - 1;
  if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
    const int n = key.size() <= 5 ? std::stoi(key) : 0;
    return n >= 1 && n <= last && fields[static_cast<size_t>(n)].Kind != dvx::kind::PageHeader ? n : 0;
  }
  std::string name = dvx::Utf8ToCp437(key);
  dvx::UpperCaseAscii(name);
  for (int i = 1; i <= last; ++i) {
    const dvx::FieldDef& f = fields[static_cast<size_t>(i)];
    if (f.Kind != dvx::kind::PageHeader && f.TrimmedName() == name) return i;
  }
  return 0;
}

// A value as a message shows it: JSON, cut when long.
std::string Shown(const OrderedJson& value) {
  constexpr size_t kLongest = 40;
  std::string text = value.dump();
  if (text.size() <= kLongest) return text;
  size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return text.substr(0, cut) + "...";
}

// Characters of a UTF-8 text (its bytes that start one).
size_t CharacterCount(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The text a JSON value stands for in field f, or the reason it cannot.
bool PresetText(const dvx::FieldDef& f, const OrderedJson& value, std::string& text, std::string& reason) {
  if (value.is_boolean()) {
    text = value.get<bool>() ? "X" : " ";
    reason = "true and false are a check box's values";
    return f.Kind == dvx::kind::Box && f.MinValue != 0;
  }
  if (value.is_number()) {
    text = dvx::BareNumberText(value.get<double>());
  } else if (value.is_string()) {
    const std::string utf8 = value.get<std::string>();
    text = dvx::Utf8ToCp437(utf8);
    if (text.size() != CharacterCount(utf8)) {
      reason = "holds a character the form's character set lacks";
      return false;
    }
    if (f.Kind == dvx::kind::Notes) std::replace(text.begin(), text.end(), '\n', dvx::kParagraphMark);
  } else if (!value.is_null()) {
    reason = "a value is a number, a text, true, false or null";
    return false;
  }
  return true;
}

// Each preset value, in the file's order, is stored as the user's typing
// would be, and what is calculated from it follows; the first one the form
// refuses ends the run.
bool PresetValues(dvx::Context& ctx, const OrderedJson& json, LoadedForm& form, std::string& error) {
  if (!json.is_object()) {
    error = "--values: not a JSON object of field names and values";
    return false;
  }
  std::set<int> given;
  for (const auto& [key, value] : json.items()) {
    const int i = FieldOf(form.fields, key);
    if (i == 0) {
      error = "--values: no field " + key;
      return false;
    }
    if (!given.insert(i).second) {
      error = "--values: " + key + ": names a field given before";
      return false;
    }
    std::string text, reason;
    if (!PresetText(form.fields[static_cast<size_t>(i)], value, text, reason)) {
      error = "--values: " + key + ": " + Shown(value) + ": " + reason;
      return false;
    }
    const dvx::ValueVerdict verdict = dvx::StoreValue(ctx, i, text, form.values, form.fields);
    if (!verdict.stored) {
      error = "--values: " + key + ": " + (verdict.ruleNamesValue ? "" : Shown(value) + ": ") +
              dvx::Cp437ToUtf8(verdict.rule);
      return false;
    }
  }
  return true;
}

// A text without the blanks that pad it on either side.
std::string Trimmed(const std::string& text) {
  const std::string right = dvx::TrimBlanks(text);
  return right.substr(std::min(right.find_first_not_of(' '), right.size()));
}

// Whether a masked field holds nothing but its separators (and a date its
// century digits, which the field shows before anything is typed).
bool BlankMasked(const dvx::FieldDef& f, const std::string& text) {
  const int16_t k = dvx::ResolvedKind(f);
  const std::string mask = dvx::EditMaskOf(k);
  if (mask.empty()) return false;
  const bool date = k == dvx::kind::Date || k == dvx::kind::EuroDate;
  for (size_t i = 0; i < std::min(mask.size(), text.size()); ++i) {
    const bool century = date && (i == 6 || i == 7);
    if (mask[i] == dvx::kEditable && !century && text[i] != ' ') return false;
  }
  return true;
}

// A field's text on one line: nothing for a blank masked field, a notes
// field's paragraph marks as the pilcrow the screen shows for them.
std::string PlainText(const dvx::FieldDef& f, const std::string& text) {
  if (BlankMasked(f, text)) return "";
  const std::string trimmed = Trimmed(text);
  if (f.Kind != dvx::kind::Notes) return TerminalText(trimmed);
  std::string out;
  size_t from = 0;
  for (size_t mark = trimmed.find(dvx::kParagraphMark); mark != std::string::npos;
       mark = trimmed.find(dvx::kParagraphMark, from)) {
    out += TerminalText(trimmed.substr(from, mark - from)) + "\u00b6";
    from = mark + 1;
  }
  return out + TerminalText(trimmed.substr(from));
}

void PrintResult(const dvx::Context& ctx, const RunOptions& options, const LoadedForm& form,
                 const dvx::EditState& state, int64_t id) {
  const int last = dvx::LastFieldIndex(form.fields);
  if (!options.json) {
    for (int i = 1; i <= last; ++i) {
      const dvx::FieldDef& f = form.fields[static_cast<size_t>(i)];
      if (f.Kind == dvx::kind::PageHeader || f.TrimmedName().empty()) continue;
      std::cout << TerminalText(f.TrimmedName()) << ": " << PlainText(f, form.values(i, dvx::column::Text))
                << '\n';
    }
    if (id != 0) std::cout << "record: " << id << '\n';
    return;
  }
  Json out = dvx::FormJson(ctx, options.form, form.values, form.fields, state);
  if (id != 0) out["id"] = id;
  std::cout << out.dump(2) << '\n';
}

int Run(const RunOptions& options) {
  dvx::Script script;
  std::string error;
  if (options.headless && !dvx::LoadScript(options.script, script, error)) return Fail(error);
  Json choicesJson;
  OrderedJson valuesJson;
  if (!options.valuesFile.empty() && !ReadValues(options.valuesFile, valuesJson, error)) return Fail(error);
  if (!options.choicesFile.empty() && !ReadJson(options.choicesFile, "--choices", choicesJson, error))
    return Fail(error);

  auto ctx = std::make_unique<dvx::Context>();
  std::string today = options.today;
  if (!dvx::SetToday(*ctx, today, error)) return Fail(error);
  SetUpAdapter(*ctx, options.adapter);
  dvx::StartUpSettings(ctx->settings);
  std::vector<std::string> members{options.form};
  members.insert(members.end(), options.pages.begin(), options.pages.end());
  LoadedForm form;
  error = LoadForms(*ctx, options.library, members, form);
  if (error.empty()) error = ShowLoadedPicture(*ctx, options.library, options.form, form, options.adapter);
  if (!error.empty()) return Fail(error);
  WarnOfPicture(*ctx, options.library, options.form);
  ctx->dates = dvx::DateEntryFor(form.fields[0], options.dates);
  if (!options.choicesFile.empty() && !dvx::ChoiceListsFromJson(choicesJson, ctx->choiceLists, error))
    return Fail(error);
  dvx::RecordSession session;
  if (!options.db.empty() && dvx::OpenRecordSession(options.db, options.form, form.fields, options.record,
                                                    form.values, session, error) != dvx::record_status::Done)
    return Fail(error);
  // The presets are edits of the record opened, so a kept record saves them.
  if (!options.valuesFile.empty() && !PresetValues(*ctx, valuesJson, form, error)) return Fail(error);
  const bool presetsEdit = !options.valuesFile.empty() && !options.db.empty() && !valuesJson.empty();

  std::shared_ptr<dvx::HeadlessBackend> headless;
  if (!dvx::ConnectHost(
          *ctx, {.headless = options.headless, .mouse = !options.noMouse, .anyScale = options.anyScale},
          std::move(script), headless, error))
    return Fail(error);
  dvx::InstallKeyHook(*ctx);
  dvx::MouseShow(*ctx);

  dvx::EditState state{};
  int16_t action = 1;
  for (;;) {
    dvx::EditForm(*ctx, form.values, form.fields, state, action);
    if (state.KeyCode == dvx::key_code::Escape) break;
    if (dvx::FoundNoInput(*ctx, state, action)) {
      if (ctx->stopRequested) break;
      dvx::WaitForEvent(*ctx);
    }
  }
  // What was typed into the field with the focus counts as well.
  if (!dvx::FinishEditing(*ctx, form.values, form.fields, state)) {
    const std::string name(form.fields[static_cast<size_t>(state.CurField)].TrimmedName());
    Warn("the value typed into " + (name.empty() ? "field " + std::to_string(state.CurField) : name) +
         " was refused; it keeps its earlier value");
  }
  if (presetsEdit) state.FormChanged = -1;
  dvx::RemoveKeyHook(*ctx);
  if (headless && !headless->Failure().empty()) return Fail(options.script + ": " + headless->Failure());
  int64_t id = 0;
  if (!options.db.empty() && dvx::LeaveRecordSession(session, state, form.values, form.fields, id, error) !=
                                 dvx::record_status::Done)
    return Fail(error);
  PrintResult(*ctx, options, form, state, id);
  return 0;
}

}  // namespace

void AddRunCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* command = app.add_subcommand(
      "run", "fill in a form in a window (or headless from a script) and print what was entered");
  AddLibraryArgument(*command, options->library);
  AddFormArgument(*command, options->form);
  command->add_option("PAGE", options->pages, "further form members, loaded as the next pages");
  AddAdapterOption(*command, options->adapter);
  dvx::AddHeadlessOptions(*command, options->headless, options->script);
  dvx::AddAnyScaleOption(*command, options->anyScale);
  command->add_option("--values", options->valuesFile, "a JSON object of preset values by field name");
  command->add_option("--choices", options->choicesFile, "a JSON array of choice-list columns");
  command->add_option("--today", options->today, "the date @TODAY stands for, MM-DD-YYYY");
  dvx::AddDateEntryOptions(*command, options->dates);
  command->add_flag("--no-mouse", options->noMouse, "a machine without a mouse");
  command->add_flag("--json", options->json, "print the result as one JSON object");
  auto* db =
      command->add_option("--db", options->db, "keep the record in a SQLite file or a postgresql:// URL");
  command->add_option("--record", options->record, "open on the record with this id")
      ->needs(db)
      ->check(CLI::PositiveNumber);
  command->callback([&run, options] { run = [options] { return Run(*options); }; });
}

}  // namespace dvk
