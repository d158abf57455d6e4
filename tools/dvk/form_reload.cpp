#include "tools/dvk/form_reload.h"

#include <iostream>

#include "device/cp437.h"
#include "editor/editform.h"
#include "host/form_json.h"
#include "host/library_text.h"
#include "host/preset_value.h"
#include "print/form_render.h"
#include "tools/dvk/command.h"
#include "tools/dvk/preset_values.h"

namespace dvk {
namespace {

// EditForm's action that starts the form on a picture shown anew.
constexpr int16_t kStartRedrawnForm = -1;

void ShowMistakes(dvx::Context& ctx, RunningForm& running, dvx::EditState& state,
                  const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& m : messages) {
    std::cerr << PrintableText(m) << '\n';
    text += (text.empty() ? "" : "\r") + dvx::Utf8ToCp437(m);
  }
  dvx::ShowFormMessage(ctx, running.loaded.values, running.loaded.fields, state, text);
}

// Each named field's value as dvk run --json gives it (a notes field's
// text), to be preset into the form loaded anew; calculated fields follow
// from the rest.
nlohmann::ordered_json KeptValues(dvx::Context& ctx, const RunningForm& running,
                                  const dvx::EditState& state) {
  const nlohmann::json shown =
      dvx::FormJson(ctx, running.form, running.loaded.values, running.loaded.fields, state);
  nlohmann::ordered_json kept = nlohmann::ordered_json::object();
  for (const nlohmann::json& field : shown["fields"]) {
    const dvx::FieldDef& f = running.loaded.fields[field["number"].get<size_t>()];
    const nlohmann::json& value = f.Kind == dvx::kind::Notes ? field["text"] : field["value"];
    if (field["name"] == "" || f.Kind == dvx::kind::Calculated || value.is_null()) continue;
    kept[field["name"].get<std::string>()] = nlohmann::ordered_json::parse(value.dump());
  }
  return kept;
}

}  // namespace

std::string OpenRunningForm(dvx::Context& ctx, RunningForm& running) {
  std::vector<std::string> members{running.form};
  members.insert(members.end(), running.pages.begin(), running.pages.end());
  LoadedForm loaded;
  std::string error = LoadForms(ctx, running.library, members, loaded);
  if (!error.empty()) return error;
  dvx::FieldDefs asLoaded = loaded.fields;
  if (error = ShowLoadedPicture(ctx, running.library, running.form, loaded.fields, running.adapter);
      !error.empty())
    return error;
  running.loaded = std::move(loaded);
  running.asLoaded = std::move(asLoaded);
  return "";
}

void TakeSources(const SourceLibrary& sources, RunningForm& running) {
  running.library = sources.Library();
  running.form = sources.Form().substr(0, sources.Form().rfind('.'));
  running.pages = sources.Pages();
}

void ReloadForm(dvx::Context& ctx, SourceLibrary& sources, const std::vector<std::string>& files,
                RunningForm& running, dvx::EditState& state, int16_t& action) {
  std::vector<std::string> messages;
  if (!sources.Build(files, messages)) return ShowMistakes(ctx, running, state, messages);
  // What was typed into the field with the focus counts as well.
  dvx::FinishEditing(ctx, running.loaded.values, running.loaded.fields, state);
  const bool changed = running.changedBeforeReload || state.FormChanged != 0;
  const nlohmann::ordered_json kept = KeptValues(ctx, running, state);
  const std::string focus(running.loaded.fields[static_cast<size_t>(state.CurField)].TrimmedName());
  dvx::ShowFormMessage(ctx, running.loaded.values, running.loaded.fields, state, "");
  RunningForm fresh = running;
  TakeSources(sources, fresh);
  if (std::string error = OpenRunningForm(ctx, fresh); !error.empty())
    return ShowMistakes(ctx, running, state, {error});
  for (const auto& [name, value] : kept.items()) {
    std::string refused;
    if (!PresetValues(ctx, nlohmann::ordered_json{{name, value}}, fresh.loaded, refused)) Warn(refused);
  }
  running = std::move(fresh);
  running.changedBeforeReload = changed;
  dvx::EditState next{};
  next.InsertMode = state.InsertMode;
  const int field = focus.empty() ? 0 : dvx::PresetField(running.loaded.fields, dvx::Cp437ToUtf8(focus));
  for (int start : dvx::PageStarts(running.loaded.fields))
    if (start < field) next.PageStart = static_cast<int16_t>(start);
  next.CurField = static_cast<int16_t>(field);
  state = next;
  action = kStartRedrawnForm;
}

}  // namespace dvk
