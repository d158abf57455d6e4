// dvk records LIB FORM [PAGE...] --db URL: the records entered into a form
// (all its pages), newest first, as a table, CSV or JSON; one of them by
// --record, those whose fields hold given values by --where; or one
// deleted, or a file of records imported.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "darvex/context.h"
#include "host/form_screen.h"
#include "host/library_text.h"
#include "host/preset_value.h"
#include "host/records_listing.h"
#include "records/record_store.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"
#include "tools/dvk/records_import.h"
#include "tools/dvk/records_where.h"

namespace dvk {
namespace {

// Turns the records command line into one action on a form's stored records. AddRecordsCommand
// lets the parser fill a shared RecordsOptions and leaves a closure in run. Records then loads the
// form and its pages, opens the store and binds the form to it, since the later steps need both.
// From there a deletion or an import returns at once, and otherwise a selection is built and
// listed. A step that fails hands back a text, which ends the command through Fail.
struct RecordsOptions {
  std::string library;
  std::string form;
  std::vector<std::string> pages;
  std::string db;
  bool json = false;
  bool csv = false;
  bool raw = false;
  // In remove and record 0 means the option was not given; the parser takes positive ids only, so
  // no typed id is lost to that.
  int64_t remove = 0;
  int64_t record = 0;
  std::vector<std::string> where;
  std::string importFile;
};

int Records(const RecordsOptions& options) {
  dvx::Context ctx;
  // The form goes in front of its pages: form A with pages B and C loads as A, B, C.
  std::vector<std::string> members{options.form};
  members.insert(members.end(), options.pages.begin(), options.pages.end());
  LoadedForm loaded;
  if (std::string error = LoadForms(ctx, options.library, members, loaded); !error.empty())
    return Fail(error);

  // Only deleting and importing write; listing changes nothing, not even
  // a file that is not there.
  const bool writes = options.remove != 0 || !options.importFile.empty();
  dvx::RecordStore store;
  dvx::RecordForm bound;
  std::string message;
  if (dvx::OpenRecordStore(options.db, store, message,
                           writes ? dvx::SqlAccess::Write : dvx::SqlAccess::Read) != dvx::record_status::Done)
    return Fail("cannot open the records database: " + message);
  // The form is bound under its own member name alone, but with the fields of all the pages
  // loaded.
  if (dvx::OpenRecordForm(store, FormMemberName(options.form), loaded.fields, bound, message) !=
      dvx::record_status::Done)
    return Fail(message);
  if (options.remove != 0) {
    return dvx::DeleteRecord(store, bound, options.remove, message) == dvx::record_status::Done
               ? 0
               : Fail(message);
  }
  // count is printed only once the import has succeeded, so the message never reports part of a
  // file.
  if (!options.importFile.empty()) {
    int64_t count = 0;
    if (std::string error = ImportRecords(ctx, store, bound, loaded, options.importFile, count);
        !error.empty())
      return Fail(error + "; nothing was imported");
    std::cout << "imported " << count << (count == 1 ? " record" : " records") << '\n';
    return 0;
  }

  // --record and --where may be given together; both then travel in this one selection.
  dvx::RecordSelection selection{.id = options.record, .where = {}};
  if (std::string error = WhereConditions(ctx, bound, loaded, options.where, selection); !error.empty())
    return Fail(error);
  // raw is tested before csv because --raw needs --csv, so both flags are set then; the other way
  // round RawCsv would never be chosen.
  const ListingFormat format = options.json  ? ListingFormat::Json
                               : options.raw ? ListingFormat::RawCsv
                               : options.csv ? ListingFormat::Csv
                                             : ListingFormat::Table;
  if (options.record != 0) {
    // One record: there must be one.
    bool found = false;
    // Asks by id alone, leaving out the --where conditions. A record that exists but does not meet
    // them is therefore not reported as missing. A listing without rows still counts as Done, so
    // only the callback shows whether the record is there.
    if (dvx::ListRecords(
            store, bound, loaded.fields, {.id = options.record, .where = {}},
            [&found](const dvx::RecordInfo&, const dvx::FormValues&) { found = true; },
            message) != dvx::record_status::Done)
      return Fail(message);
    if (!found) return Fail("there is no record " + std::to_string(options.record) + " of " + bound.table);
  }
  int64_t refused = 0;
  // A string_view need not end in a NUL, so each piece is written by its length.
  const auto toStdout = [](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); };
  const std::string error = WriteRecords(store, bound, loaded.fields, selection, format, toStdout, refused);
  // Rows already written are flushed before an error or a warning is reported, also when the
  // listing broke off halfway.
  std::fflush(stdout);
  if (!error.empty()) return Fail(error);
  // Refused values only bring a warning; the listing is complete and the exit status stays 0.
  if (refused > 0)
    Warn(std::to_string(refused) + (refused == 1 ? " value is" : " values are") +
         " shown as stored: the fields cannot take them (marked ! in a table or CSV, under \"refused\" in "
         "JSON)");
  return 0;
}

}  // namespace

void AddRecordsCommand(CLI::App& app, Runner& run) {
  // The parser writes into these fields after this function has returned, and the runner reads
  // them later still. The closures share ownership to keep them alive until then.
  auto options = std::make_shared<RecordsOptions>();
  CLI::App* command = app.add_subcommand("records", "list the records entered into a form, newest first");
  AddLibraryArgument(*command, options->library);
  AddFormArgument(*command, options->form);
  command->add_option("PAGE", options->pages, "further form members, the form's next pages");
  command->add_option("--db", options->db, "a SQLite file or a postgresql:// URL")->required();
  auto* json = command->add_flag("--json", options->json, "print a JSON array of typed values");
  auto* csv = command->add_flag("--csv", options->csv, "print comma-separated values")->excludes(json);
  auto* raw = command->add_flag("--raw", options->raw, "CSV numbers and dates as values (5.5, 2026-07-04)")
                  ->needs(csv);
  auto* record = command->add_option("--record", options->record, "only the record with this id")
                     ->check(CLI::PositiveNumber);
  auto* where = command->add_option("--where", options->where, "only records whose field NAME holds VALUE")
                    ->type_name("NAME=VALUE");
  // --raw needs no exclusion of its own here: it requires --csv, which is excluded.
  auto* remove =
      command->add_option("--delete", options->remove, "delete the record with this id instead of listing")
          ->check(CLI::PositiveNumber)
          ->excludes(json)
          ->excludes(csv)
          ->excludes(record)
          ->excludes(where);
  command->add_option("--import", options->importFile, "add the records of a CSV or JSON file, all or none")
      ->excludes(json)
      ->excludes(csv)
      ->excludes(raw)
      ->excludes(record)
      ->excludes(where)
      ->excludes(remove);
  command->callback([&run, options] { run = [options] { return Records(*options); }; });
}

}  // namespace dvk
