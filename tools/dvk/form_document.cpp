#include "tools/dvk/form_document.h"

#include <memory>

#include "host/choice_lists_json.h"
#include "host/display_options.h"
#include "host/library_text.h"
#include "host/start_up.h"
#include "print/invoice_file.h"
#include "records/record_session.h"
#include "tools/dvk/preset_values.h"

namespace dvk {

void AddDocumentOptions(CLI::App& command, DocumentOptions& options) {
  auto* values = command.add_option("--values", options.valuesFile, "a JSON object of values by field name");
  command.add_option("--choices", options.choicesFile, "a JSON array of choice-list columns");
  command.add_option("--today", options.today, "the date @TODAY stands for, MM-DD-YYYY");
  auto* db = command.add_option("--db", options.db, "the records: a SQLite file or a postgresql:// URL")
                 ->excludes(values);
  command.add_option("--record", options.record, "the record with this id")
      ->needs(db)
      ->check(CLI::PositiveNumber);
}

std::string LoadDocumentForm(dvx::Context& ctx, const DocumentOptions& options, LoadedForm& form) {
  std::string error;
  nlohmann::ordered_json valuesJson;
  nlohmann::json choicesJson;
  if (!options.valuesFile.empty() && !ReadValues(options.valuesFile, valuesJson, error)) return error;
  if (!options.choicesFile.empty() && !ReadJson(options.choicesFile, "--choices", choicesJson, error))
    return error;
  std::string today = options.today;
  if (!dvx::SetToday(ctx, today, error)) return error;
  dvx::SetUpAdapter(ctx, options.adapter);
  dvx::StartUpSettings(ctx.settings);
  std::vector<std::string> members{options.form};
  members.insert(members.end(), options.pages.begin(), options.pages.end());
  if (error = LoadForms(ctx, options.library, members, form); !error.empty()) return error;
  if (!options.choicesFile.empty() && !dvx::ChoiceListsFromJson(choicesJson, ctx.choiceLists, error))
    return error;
  if (!options.valuesFile.empty() && !PresetValues(ctx, valuesJson, form, error)) return error;
  if (!options.db.empty() && options.record != 0) {
    dvx::RecordSession session;
    if (dvx::OpenRecordSession(options.db, options.form, form.fields, options.record, form.values, session,
                               error) != dvx::record_status::Done)
      return error;
  }
  return "";
}

dvx::PictureShower LibraryPicture(const std::string& library, const std::string& form, dvx::Adapter adapter) {
  return [library, form, adapter](dvx::EditorContext& ctx, dvx::FieldDefs& fields) {
    return ShowLoadedPicture(ctx, library, form, fields, adapter);
  };
}

std::string RecordTitle(const std::string& form, int64_t id) {
  const std::string name = FormMemberName(form);
  const std::string bare = name.substr(0, name.rfind('.'));
  return id == 0 ? bare : bare + " record " + std::to_string(id);
}

std::string PrintScreenRecord(dvx::Adapter adapter, const std::string& library, const std::string& form,
                              const dvx::FieldDefs& fields, const dvx::FormValues& values, int64_t id,
                              std::string& file) {
  auto ctx = std::make_unique<dvx::Context>();
  dvx::SetUpAdapter(*ctx, adapter);
  dvx::StartUpSettings(ctx->settings);
  return dvx::PrintToInvoiceFile(*ctx, fields, values, LibraryPicture(library, form, adapter),
                                 RecordTitle(form, id), file);
}

}  // namespace dvk
