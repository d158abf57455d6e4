// dvk run LIB FORM [PAGE...]: the generic host. It loads the form and the
// further page members (or compiles form sources given in their place),
// shows the picture, presets values and choice lists, and runs EditForm
// until Escape, the window is closed or the script ends, printing the
// record on the screen at F5 and, with --watch, reloading the form when a
// source is saved; then it prints every field's text and the value stored
// for it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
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
#include "tools/dvk/form_document.h"
#include "tools/dvk/form_reload.h"
#include "tools/dvk/output_file.h"
#include "tools/dvk/preset_values.h"
#include "tools/dvk/source_library.h"
#include "tools/dvk/source_watcher.h"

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
  bool watch = false;  // reload the form when a source is saved
  std::string db;      // a SQLite file or a postgresql:// URL keeping the record
  bool keeps = false;  // --db was given (an empty one is refused, not ignored)
  int64_t record = 0;  // the record to open on; 0 for a new one
};

// A text without the blanks that pad it on either side.
std::string Trimmed(const std::string& text) {
  const std::string right = dvx::TrimBlanks(text);
  // For an empty rest the search gives npos, and min turns that into the length, so substr returns
  // an empty text instead of throwing.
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

void PrintResult(const dvx::Context& ctx, const std::string& formName, const RunOptions& options,
                 const LoadedForm& form, const dvx::EditState& state, int64_t id) {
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
  Json out = dvx::FormJson(ctx, formName, form.values, form.fields, state);
  if (id != 0) out["id"] = id;
  std::cout << out.dump(2) << '\n';
}

// F5, or a push button whose key it is (the order form's Print): the
// record on the screen to the next INVOICE-NNNN.pdf, named in a message.
void PrintScreen(dvx::Context& ctx, RunningForm& running, dvx::EditState& state, int64_t id) {
  std::string file;
  const std::string error = PrintScreenRecord(running.adapter, running.library, running.form,
                                              running.asLoaded, running.loaded.values, id, file);
  if (!error.empty()) Warn("not printed: " + error);
  dvx::ShowFormMessage(ctx, running.loaded.values, running.loaded.fields, state,
                       error.empty() ? "Printed to " + file : "Not printed: " + dvx::Utf8ToCp437(error));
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
  OrderedJson valuesJson;
  Json choicesJson;
  if (!options.valuesFile.empty() && !ReadValues(options.valuesFile, valuesJson, error)) return Fail(error);
  if (!options.choicesFile.empty() && !ReadJson(options.choicesFile, "--choices", choicesJson, error))
    return Fail(error);

  // LIB FORM PAGE..., or form sources in their place.
  std::vector<std::string> sources{options.library};
  if (!options.form.empty()) sources.push_back(options.form);
  sources.insert(sources.end(), options.pages.begin(), options.pages.end());
  const bool fromSources = IsFormSource(options.library);
  if (options.watch && !fromSources)
    return Fail("--watch needs form sources (NAME.form.toml) in place of LIB FORM");
  if (!fromSources && options.form.empty()) return Fail("FORM is required");
  SourceLibrary library;
  RunningForm running{options.library, options.form, options.pages, options.adapter, {}, {}};
  if (fromSources) {
    std::vector<std::string> messages;
    if (!library.Build(sources, messages)) {
      for (const std::string& m : messages) std::cerr << PrintableText(m) << '\n';
      return Fail("the sources have mistakes");
    }
    TakeSources(library, running);
  }
  SourceWatcher watcher;
  if (options.watch) {
    if (error = watcher.Watch(sources); !error.empty()) return Fail(error);
  }

  auto ctx = std::make_unique<dvx::Context>();
  std::string today = options.today;
  if (!dvx::SetToday(*ctx, today, error)) return Fail(error);
  SetUpAdapter(*ctx, options.adapter);
  dvx::StartUpSettings(ctx->settings);
  if (error = OpenRunningForm(*ctx, running); !error.empty()) return Fail(error);
  LoadedForm& form = running.loaded;
  WarnOfPicture(*ctx, running.library, running.form);
  ctx->dates = dvx::DateEntryFor(form.fields[0], options.dates);
  if (!options.choicesFile.empty() && !dvx::ChoiceListsFromJson(choicesJson, ctx->choiceLists, error))
    return Fail(error);
  dvx::RecordSession session;
  if (options.keeps &&
      dvx::OpenRecordSession(options.db, FormMemberName(running.form), form.fields, options.record,
                             form.values, session, error) != dvx::record_status::Done)
    return Fail(error);
  // The presets are edits of the record opened, so a kept record saves them.
  if (!options.valuesFile.empty() && !PresetValues(*ctx, valuesJson, form, error)) return Fail(error);
  const bool presetsEdit = !options.valuesFile.empty() && options.keeps && !valuesJson.empty();

  std::shared_ptr<dvx::HeadlessBackend> headless;
  if (!dvx::ConnectHost(
          *ctx, {.headless = options.headless, .mouse = !options.noMouse, .anyScale = options.anyScale},
          std::move(script), headless, error))
    return Fail(error);
  if (headless && options.watch) headless->AcceptReloads();
  dvx::InstallKeyHook(*ctx);
  dvx::MouseShow(*ctx);

  dvx::EditState state{};
  int16_t action = 1;
  for (;;) {
    dvx::EditForm(*ctx, running.loaded.values, running.loaded.fields, state, action);
    if (state.KeyCode == dvx::key_code::Escape) break;
    if (state.KeyCode == dvx::key_code::F5) PrintScreen(*ctx, running, state, session.record.id);
    if (dvx::FoundNoInput(*ctx, state, action)) {
      if (ctx->stopRequested) break;
      // A script's wait-reload waits for the next save; a window looks
      // for one between its waits.
      const bool awaited = headless && headless->AwaitingReload();
      if (options.watch && (awaited || (!headless && watcher.Changed(false)))) {
        if (awaited) watcher.Changed(true);
        ReloadForm(*ctx, library, sources, running, state, action);
        // The record is kept by the form as it now is.
        if (options.keeps &&
            dvx::OpenRecordForm(session.store, FormMemberName(running.form), running.loaded.fields,
                                session.form, error) != dvx::record_status::Done)
          Warn(error);
        if (awaited) headless->Reloaded();
        continue;
      }
      dvx::WaitForEvent(*ctx);
    }
  }
  // What was typed into the field with the focus counts as well.
  if (!dvx::FinishEditing(*ctx, form.values, form.fields, state)) {
    const std::string name(form.fields[static_cast<size_t>(state.CurField)].TrimmedName());
    Warn("the value typed into " + (name.empty() ? "field " + std::to_string(state.CurField) : name) +
         " was refused; it keeps its earlier value");
  }
  if (presetsEdit || running.changedBeforeReload) state.FormChanged = -1;
  dvx::RemoveKeyHook(*ctx);
  if (headless && !headless->Failure().empty()) return Fail(options.script + ": " + headless->Failure());
  int64_t id = 0;
  if (options.keeps && dvx::LeaveRecordSession(session, state, form.values, form.fields, id, error) !=
                           dvx::record_status::Done)
    return Fail(UnsavedRecord(options, session, form, error));
  PrintResult(*ctx, running.form, options, form, state, id);
  return 0;
}

}  // namespace

void AddRunCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* command = app.add_subcommand(
      "run", "fill in a form in a window (or headless from a script) and print what was entered");
  command
      ->add_option("LIB", options->library,
                   "the form library (the extension becomes .DVK), or a form source (NAME.form.toml)")
      ->required();
  command->add_option("FORM", options->form,
                      "the form, in any case (.FRM is added when it has no extension); or more sources");
  command->add_option("PAGE", options->pages, "further form members, loaded as the next pages");
  AddAdapterOption(*command, options->adapter);
  dvx::AddHeadlessOptions(*command, options->headless, options->script);
  dvx::AddAnyScaleOption(*command, options->anyScale);
  command->add_option("--values", options->valuesFile, "a JSON object of preset values by field name");
  command->add_option("--choices", options->choicesFile, "a JSON array of choice-list columns");
  command->add_option("--today", options->today, "the date @TODAY stands for, MM-DD-YYYY");
  dvx::AddDateEntryOptions(*command, options->dates);
  command->add_flag("--no-mouse", options->noMouse, "a machine without a mouse");
  command->add_flag("--watch", options->watch, "reload the form from its sources whenever one is saved");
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
