// dvk records LIB FORM --db URL [--json|--csv] [--delete ID]: the records
// entered into a form, newest first, or one of them deleted.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/text_helpers.h"
#include "darvex/context.h"
#include "device/cp437.h"
#include "forms/libfile.h"
#include "records/record_store.h"
#include "records/record_time.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"
#include "host/library_text.h"

namespace dvk {
namespace {

struct RecordsOptions {
  std::string library;
  std::string form;
  std::string db;
  bool json = false;
  bool csv = false;
  int64_t remove = 0;
};

using Json = nlohmann::ordered_json;

// The character that ends a paragraph of notes.
constexpr char kParagraphEnd = 20;

// A field's text as the form shows it, without the blanks around it; notes
// paragraphs joined by `lineBreak`.
std::string Shown(const std::string& text, std::string_view lineBreak) {
  std::string trimmed = dvx::TrimBlanks(text);
  trimmed.erase(0, trimmed.find_first_not_of(' ') == std::string::npos ? trimmed.size()
                                                                       : trimmed.find_first_not_of(' '));
  std::string out;
  for (char c : trimmed) {
    if (c == kParagraphEnd) {
      out += lineBreak;
    } else if (c != '\0') {
      out += TerminalText(std::string_view(&c, 1));
    }
  }
  return out;
}

// When the record was made or changed, to the second, in UTC.
std::string When(int64_t microseconds) { return dvx::TimestampText(microseconds).substr(0, 19); }

// A typed column's value as JSON: numbers, booleans, ISO dates and texts,
// null for a blank.
Json TypedValue(const dvx::SqlValue& v) {
  if (v.null) return nullptr;
  switch (v.type) {
    case dvx::SqlType::Integer:
      return v.integer;
    case dvx::SqlType::Real:
    case dvx::SqlType::Numeric:
      return v.real;
    case dvx::SqlType::Boolean:
      return v.integer != 0;
    default:
      return v.bytes;
  }
}

std::string CsvCell(const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// Characters on the terminal, for aligning: UTF-8 continuation bytes take
// no column.
size_t Columns(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

void PrintTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows)
    for (size_t i = 0; i < row.size(); ++i) {
      if (widths.size() <= i) widths.push_back(0);
      widths[i] = std::max(widths[i], Columns(row[i]));
    }
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line += std::string(widths[i] - Columns(row[i]) + 2, ' ');
    }
    line.erase(line.find_last_not_of(' ') + 1);
    std::cout << line << '\n';
  }
}

int Records(const RecordsOptions& options) {
  dvx::Context ctx;
  std::string library = options.library;
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return Fail(problem);
  std::string form = FormMemberName(options.form);
  const int16_t count = dvx::FormFieldCount(ctx, library, form);
  dvx::FieldDefs fields(static_cast<size_t>(count) + 1);
  dvx::FormValues values(count);
  int16_t error = 0;
  dvx::LoadForm(ctx, library, form, 0, fields, values, error);
  if (error != 0) return Fail(LibraryErrorText(library, form, error));

  dvx::RecordStore store;
  dvx::RecordForm bound;
  std::string message;
  if (dvx::OpenRecordStore(options.db, store, message) != dvx::record_status::Done)
    return Fail("cannot open the records database: " + message);
  if (dvx::OpenRecordForm(store, form, fields, bound, message) != dvx::record_status::Done)
    return Fail(message);
  if (options.remove != 0) {
    return dvx::DeleteRecord(store, bound, options.remove, message) == dvx::record_status::Done
               ? 0
               : Fail(message);
  }

  std::vector<std::vector<std::string>> rows;
  Json list = Json::array();
  std::vector<std::string> header = {"id", "created", "changed"};
  for (const dvx::RecordColumn& c : bound.columns) header.push_back(c.name);
  rows.push_back(header);
  const std::string_view lineBreak = options.json || options.csv ? "\n" : " ";
  auto visit = [&](const dvx::RecordInfo& info, const dvx::FormValues& record) {
    if (options.json) {
      Json item = {{"id", info.id}, {"created", When(info.created)}, {"changed", When(info.changed)}};
      for (const dvx::RecordColumn& c : bound.columns)
        item[c.name] = TypedValue(ColumnValue(c, record, fields));
      list.push_back(std::move(item));
      return;
    }
    // A blank shows as nothing, a blank date's mask included.
    std::vector<std::string> row = {std::to_string(info.id), When(info.created), When(info.changed)};
    for (const dvx::RecordColumn& c : bound.columns)
      row.push_back(
          ColumnValue(c, record, fields).null ? "" : Shown(record(c.field, dvx::column::Text), lineBreak));
    rows.push_back(std::move(row));
  };
  if (dvx::ListRecords(store, bound, fields, visit, message) != dvx::record_status::Done)
    return Fail(message);
  if (options.json) {
    std::cout << list.dump(2) << '\n';
  } else if (options.csv) {
    for (const auto& row : rows) {
      std::string line;
      for (size_t i = 0; i < row.size(); ++i) line += (i > 0 ? "," : "") + CsvCell(row[i]);
      std::cout << line << "\r\n";
    }
  } else {
    PrintTable(rows);
  }
  return 0;
}

}  // namespace

void AddRecordsCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<RecordsOptions>();
  CLI::App* command = app.add_subcommand("records", "list the records entered into a form, newest first");
  AddLibraryArgument(*command, options->library);
  AddFormArgument(*command, options->form);
  command->add_option("--db", options->db, "a SQLite file or a postgresql:// URL")->required();
  auto* json = command->add_flag("--json", options->json, "print a JSON array of typed values");
  auto* csv = command->add_flag("--csv", options->csv, "print comma-separated values")->excludes(json);
  command->add_option("--delete", options->remove, "delete the record with this id instead of listing")
      ->check(CLI::PositiveNumber)
      ->excludes(json)
      ->excludes(csv);
  command->callback([&run, options] { run = [options] { return Records(*options); }; });
}

}  // namespace dvk
