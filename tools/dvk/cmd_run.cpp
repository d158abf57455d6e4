// dvk run LIB FORM [PAGE...]: the generic host. It loads the form and the
// further page members, shows the picture, presets values and choice lists,
// and runs EditForm until Escape, the window is closed or the script ends;
// then it prints every field's text and the value stored for it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/dvxcalc.h"
#include "calc/number_text.h"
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
#include "forms/ascii_case.h"
#include "host/connect.h"
#include "host/display_options.h"
#include "host/edit_wait.h"
#include "host/form_json.h"
#include "host/preset_value.h"
#include "host/start_up.h"
#include "records/record_session.h"
#include "tools/dvk/command.h"
#include "tools/dvk/form_screen.h"
#include "tools/dvk/library_text.h"
#include "tools/dvk/output_file.h"

namespace dvk {
namespace {

using Json = nlohmann::json;

struct RunOptions {
  std::string library;
  std::string form;
  std::vector<std::string> pages;
  dvx::Adapter adapter = dvx::Adapter::VgaColour;
  bool headless = false;
  std::string script;
  std::string valuesFile;
  std::string choicesFile;
  std::string today;
  bool noMouse = false;
  bool json = false;
  std::string db;      // a SQLite file or a postgresql:// URL keeping the record
  bool keeps = false;  // --db was given (an empty one is refused, not ignored)
  int64_t record = 0;  // the record to open on; 0 for a new one
};

bool ReadJson(const std::string& file, const char* option, Json& json, std::string& error) {
  std::string text;
  if (std::string reason = dvx::ReadInputFile(file, text); !reason.empty()) {
    error = std::string(option) + ": " + file + ": " + reason;
    return false;
  }
  json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = std::string(option) + ": " + file + " is not JSON";
    return false;
  }
  return true;
}

// Each preset value is stored as the user's would be, and what is
// calculated from it follows.
bool PresetValues(dvx::Context& ctx, const Json& json, LoadedForm& form, std::string& error) {
  if (!json.is_object()) {
    error = "--values: not a JSON object of field names and values";
    return false;
  }
  for (const auto& [key, value] : json.items()) {
    const int i = dvx::PresetField(form.fields, key);
    if (i == 0) {
      error = "--values: no field " + key;
      return false;
    }
    if (std::string reason = dvx::PresetValue(ctx, i, value, form.values, form.fields); !reason.empty()) {
      error = "--values: " + key + ": " + reason;
      return false;
    }
  }
  return true;
}

bool PresetChoices(const Json& json, dvx::ChoiceLists& lists, std::string& error) {
  size_t rows = 0;
  bool good = json.is_array();
  for (const Json& column : json) {
    good = good && column.is_array();
    if (!good) break;
    rows = std::max(rows, column.size());
    for (const Json& entry : column) good = good && entry.is_string();
  }
  if (!good) {
    error = "--choices: not a JSON array of columns, each an array of texts";
    return false;
  }
  if (json.empty() || rows == 0) return true;
  lists.Redim(static_cast<int>(rows) - 1, static_cast<int>(json.size()) - 1);
  for (size_t c = 0; c < json.size(); ++c)
    for (size_t r = 0; r < json[c].size(); ++r)
      lists(static_cast<int>(r), static_cast<int>(c)) = dvx::Utf8ToCp437(json[c][r].get<std::string>());
  return true;
}

// A text without the blanks that pad it on either side.
std::string Trimmed(const std::string& text) {
  const std::string right = dvx::TrimBlanks(text);
  return right.substr(std::min(right.find_first_not_of(' '), right.size()));
}

// A field's text on one line: a notes field's paragraph marks as the
// pilcrow the screen shows for them.
std::string PlainText(const dvx::FieldDef& f, const std::string& text) {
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

// A save that failed loses nothing typed: the values go to a --values file
// of their own in the working folder (else the temporary one). Returns the
// message saying so, which names the database.
std::string UnsavedRecord(const RunOptions& options, const dvx::RecordSession& session,
                          const LoadedForm& form, std::string reason) {
  const std::string& database = session.store.connection->Name();
  if (reason.starts_with(database + ": ")) reason.erase(0, database.size() + 2);
  std::string message = "the record was not saved to " + database + ": " + reason;
  const std::string text = dvx::PresetValuesJson(form.values, form.fields).dump(2) + "\n";
  const std::string member = FormMemberName(options.form);
  const std::string stem = TerminalText(member.substr(0, member.rfind('.'))) + "-unsaved-";
  std::error_code ec;
  for (const std::filesystem::path& folder :
       {std::filesystem::path("."), std::filesystem::temp_directory_path(ec)}) {
    for (int n = 1; n < 1000; ++n) {
      const std::filesystem::path path = folder / (stem + std::to_string(n) + ".json");
      if (std::filesystem::exists(path, ec)) continue;
      if (!WriteOutput(path.string(), text).empty()) break;
      const std::string file = folder == "." ? path.filename().string() : path.string();
      return message + "; what was typed is in " + file + ", and --values " + file +
             " with --db brings it back";
    }
  }
  return message + "; what was typed could not be written to a file either";
}

int Run(const RunOptions& options) {
  dvx::Script script;
  std::string error;
  if (options.headless && !dvx::LoadScript(options.script, script, error)) return Fail(error);
  Json valuesJson, choicesJson;
  if (!options.valuesFile.empty() && !ReadJson(options.valuesFile, "--values", valuesJson, error))
    return Fail(error);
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
  if (!options.choicesFile.empty() && !PresetChoices(choicesJson, ctx->choiceLists, error))
    return Fail(error);
  if (!options.valuesFile.empty() && !PresetValues(*ctx, valuesJson, form, error)) return Fail(error);
  dvx::RecordSession session;
  if (options.keeps &&
      dvx::OpenRecordSession(options.db, FormMemberName(options.form), form.fields, options.record,
                             form.values, session, error) != dvx::record_status::Done)
    return Fail(error);

  std::shared_ptr<dvx::HeadlessBackend> headless;
  if (!dvx::ConnectHost(*ctx, {.headless = options.headless, .mouse = !options.noMouse}, std::move(script),
                        headless, error))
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
  dvx::RemoveKeyHook(*ctx);
  if (headless && !headless->Failure().empty()) return Fail(options.script + ": " + headless->Failure());
  int64_t id = 0;
  if (options.keeps && dvx::LeaveRecordSession(session, state, form.values, form.fields, id, error) !=
                           dvx::record_status::Done)
    return Fail(UnsavedRecord(options, session, form, error));
  PrintResult(*ctx, options, form, state, id);
  return 0;
}

}  // namespace

void AddRunCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* command = app.add_subcommand(
      "run", "fill in a form in a window (or headless from a script) and print what was entered");
  command->add_option("LIB", options->library, "the form library (.DVK)")->required();
  command->add_option("FORM", options->form, "the form's name, without an extension")->required();
  command->add_option("PAGE", options->pages, "further form members, loaded as the next pages");
  AddAdapterOption(*command, options->adapter);
  dvx::AddHeadlessOptions(*command, options->headless, options->script);
  command->add_option("--values", options->valuesFile, "a JSON object of preset values by field name");
  command->add_option("--choices", options->choicesFile, "a JSON array of choice-list columns");
  command->add_option("--today", options->today, "the date @TODAY stands for, MM-DD-YYYY");
  command->add_flag("--no-mouse", options->noMouse, "a machine without a mouse");
  command->add_flag("--json", options->json, "print the result as one JSON object");
  auto* db =
      command->add_option("--db", options->db, "keep the record in a SQLite file or a postgresql:// URL");
  command->add_option("--record", options->record, "open on the record with this id")
      ->needs(db)
      ->check(CLI::PositiveNumber);
  command->callback([&run, options, db] {
    options->keeps = db->count() > 0;
    run = [options] { return Run(*options); };
  });
}

}  // namespace dvk
