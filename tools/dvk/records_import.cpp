#include "tools/dvk/records_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "device/cp437.h"
#include "device/whole_file.h"
#include "host/form_json.h"
#include "host/library_text.h"
#include "host/preset_value.h"
#include "records/record_time.h"

namespace dvk {
namespace {

using Json = nlohmann::json;

// A record of the file: the line it starts on, what it gives of the
// record's own keys (its id, 0 for none; its times, when it has them; its
// users, "" for none) and its values by column name, in the file's order.
struct ImportRow {
  int line = 0;
  int64_t id = 0;
  std::optional<int64_t> created, changed;
  std::string createdBy, changedBy;
  std::vector<std::pair<std::string, Json>> values;
};

// The record's own keys, as the listing names them.
constexpr std::array<std::string_view, 5> kRecordKeys = {"id", "created", "created_by", "changed",
                                                         "changed_by"};

// A record key's value from the file into `row`: an id is a positive whole
// number, a time one ParseTimestamp reads, a user any text; blank (null,
// "") is none.
std::string ReadRecordKey(std::string_view key, const std::string& text, bool blank, ImportRow& row) {
  if (key == "created_by" || key == "changed_by") {
    (key == "created_by" ? row.createdBy : row.changedBy) = blank ? "" : text;
    return "";
  }
  if (key == "id") {
    if (blank) return "";
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), row.id);
    if (ec != std::errc() || end != text.data() + text.size() || row.id <= 0) return "id: not a record's id";
    return "";
  }
  int64_t micros = dvx::kNoTime;
  if (!blank && !dvx::ParseTimestamp(text, micros)) return std::string(key) + ": not a time";
  (key == "created" ? row.created : row.changed) = micros;
  return "";
}

// The record's own keys, which are no fields: the first column of each
// name is the record's, as the listing prints them; a field of the same
// name follows.
std::vector<bool> RecordKeys(const std::vector<std::string>& header) {
  std::vector<bool> keys(header.size(), false);
  for (std::string_view key : kRecordKeys) {
    auto it = std::find(header.begin(), header.end(), key);
    if (it != header.end()) keys[static_cast<size_t>(it - header.begin())] = true;
  }
  return keys;
}

// CSV as RFC 4180 writes it: cells split by commas, quoted cells may hold
// commas, doubled quotes and line breaks; lines end in CRLF or LF. Each
// row with the line it starts on.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}
  bool Next(std::vector<std::string>& cells, int& line, std::string& error) {
    cells.clear();
    if (at_ >= text_.size()) return false;
    line = line_;
    std::string cell;
    bool quoted = false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (quoted) {
        if (c == '"' && at_ < text_.size() && text_[at_] == '"') {
          cell += '"';
          ++at_;
        } else if (c == '"') {
          quoted = false;
        } else {
          if (c == '\n') ++line_;
          cell += c;
        }
      } else if (c == '"' && cell.empty()) {
        quoted = true;
      } else if (c == ',') {
        cells.push_back(std::move(cell));
        cell.clear();
      } else if (c == '\n' || (c == '\r' && at_ < text_.size() && text_[at_] == '\n')) {
        if (c == '\r') ++at_;
        ++line_;
        break;
      } else {
        cell += c;
      }
    }
    if (quoted) {
      error = std::to_string(line) + ": a quoted cell that never ends";
      return false;
    }
    cells.push_back(std::move(cell));
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
};

// The line each element of the top array starts on.
std::vector<int> ElementLines(std::string_view text) {
  std::vector<int> lines;
  int line = 1, depth = 0;
  bool inString = false, expecting = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (expecting && !std::isspace(static_cast<unsigned char>(c)) && c != ']') {
      lines.push_back(line);
      expecting = false;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      expecting = ++depth == 1;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expecting = true;
    }
  }
  return lines;
}

// A value of the file (read keeping its keys' order) as the preset path
// takes it.
Json Plain(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::string:
      return value.get<std::string>();
    case nlohmann::ordered_json::value_t::boolean:
      return value.get<bool>();
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float:
      return value.get<double>();
    case nlohmann::ordered_json::value_t::null:
      return nullptr;
    default:
      return Json::parse(value.dump());
  }
}

std::string ReadJsonRows(const std::string& file, const std::string& text, std::vector<ImportRow>& rows) {
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_array()) return file + ": not a JSON array of records nor CSV";
  const std::vector<int> lines = ElementLines(text);
  for (size_t i = 0; i < json.size(); ++i) {
    const int line = i < lines.size() ? lines[i] : 0;
    const nlohmann::ordered_json& item = json[i];
    if (!item.is_object() || !item.contains("fields") || !item["fields"].is_object())
      return file + ":" + std::to_string(line) + ": not a record as --json lists it (with \"fields\")";
    ImportRow row;
    row.line = line;
    for (std::string_view key : kRecordKeys) {
      if (!item.contains(key)) continue;
      const nlohmann::ordered_json& v = item[std::string(key)];
      if (std::string error =
              ReadRecordKey(key, v.is_string() ? v.get<std::string>() : v.dump(), v.is_null(), row);
          !error.empty())
        return file + ":" + std::to_string(line) + ": " + error;
    }
    for (const auto& [key, value] : item["fields"].items()) row.values.emplace_back(key, Plain(value));
    rows.push_back(std::move(row));
  }
  return "";
}

std::string ReadCsvRows(const std::string& file, const std::string& text, std::vector<ImportRow>& rows) {
  CsvReader reader(text);
  std::vector<std::string> header, cells;
  int line = 0;
  std::string error;
  if (!reader.Next(header, line, error)) return file + ":" + (error.empty() ? "1: no header row" : error);
  const std::vector<bool> recordKeys = RecordKeys(header);
  while (reader.Next(cells, line, error)) {
    if (cells.size() == 1 && cells[0].empty()) continue;  // a blank line
    if (cells.size() != header.size())
      return file + ":" + std::to_string(line) + ": " + std::to_string(cells.size()) +
             " cells, the header has " + std::to_string(header.size());
    ImportRow row;
    row.line = line;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!recordKeys[i]) {
        row.values.emplace_back(header[i], Json(cells[i]));
      } else if (std::string error = ReadRecordKey(header[i], cells[i], cells[i].empty(), row);
                 !error.empty()) {
        return file + ":" + std::to_string(line) + ": " + error;
      }
    }
    rows.push_back(std::move(row));
  }
  if (!error.empty()) return file + ":" + error;
  return "";
}

// The field a file's column name stands for: the column of that name, as
// the listing prints it.
int FieldOfColumn(const dvx::RecordForm& form, const std::string& name) {
  for (const dvx::RecordColumn& c : form.columns)
    if (c.name == name || PrintableText(c.name) == name) return c.field;
  return 0;
}

}  // namespace

Json PresetForm(const dvx::FieldDef& field, const Json& value, bool fromCsv) {
  if (!value.is_string()) return value;
  const std::string& text = value.get_ref<const std::string&>();
  const int k = dvx::ResolvedKind(field);
  if (fromCsv && text.empty()) return nullptr;
  if (fromCsv && field.Kind == dvx::kind::Box && (text == "true" || text == "false")) return text == "true";
  const bool iso = text.size() == 10 && text[4] == '-' && text[7] == '-';
  if (dvx::IsDateKind(k) && iso) {
    const std::string year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
    return k == dvx::kind::EuroDate ? day + "-" + month + "-" + year : month + "-" + day + "-" + year;
  }
  return value;
}

// Whether a calculated field's value in the file is the one its formula
// gives from the record's other values: the same number, the text the
// field shows (CSV as shown), or both blank.
bool CalculatedAgrees(const LoadedForm& record, int field, const Json& given) {
  const dvx::FieldDef& f = record.fields[static_cast<size_t>(field)];
  const Json computed = dvx::FieldValueJson(record.values, field, f);
  if (given.is_null() || (given.is_string() && given.get_ref<const std::string&>().empty()))
    return computed.is_null();
  double number = 0;
  if (given.is_number()) {
    number = given.get<double>();
  } else if (given.is_string()) {
    const std::string& text = given.get_ref<const std::string&>();
    if (dvx::Cp437GlyphsToUtf8(dvx::TrimBlanks(record.values(field, dvx::column::Text))) == text) return true;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return false;
  } else {
    return false;
  }
  return computed.is_number() &&
         std::fabs(computed.get<double>() - number) <= 1e-9 * std::max(1.0, std::fabs(number));
}

std::string ImportRecords(dvx::Context& ctx, dvx::RecordStore& store, const dvx::RecordForm& form,
                          const LoadedForm& blank, const std::string& file, int64_t& count) {
  count = 0;
  std::string text;
  if (std::string reason = dvx::ReadInputFile(file, text); !reason.empty()) return file + ": " + reason;
  const size_t first = text.find_first_not_of(" \t\r\n");
  const bool json = first != std::string::npos && text[first] == '[';
  std::vector<ImportRow> rows;
  if (std::string error = json ? ReadJsonRows(file, text, rows) : ReadCsvRows(file, text, rows);
      !error.empty())
    return error;

  std::string message;
  dvx::RecordTransaction transaction(store);
  if (!transaction.Begin(message)) return message;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point shown = start;
  LoadedForm record;
  for (const ImportRow& row : rows) {
    const std::string where = file + ":" + std::to_string(row.line) + ": ";
    record = blank;
    std::vector<std::pair<int, const std::pair<std::string, Json>*>> calculated;
    for (const auto& entry : row.values) {
      const auto& [name, value] = entry;
      const int field = FieldOfColumn(form, name);
      if (field == 0) return where + PrintableText(name) + ": no such field";
      // A calculated value follows from the others: checked once they are in.
      if (record.fields[static_cast<size_t>(field)].Kind == dvx::kind::Calculated) {
        calculated.emplace_back(field, &entry);
        continue;
      }
      const Json preset = PresetForm(record.fields[static_cast<size_t>(field)], value, !json);
      if (std::string reason = dvx::PresetValue(ctx, field, preset, record.values, record.fields);
          !reason.empty())
        return where + PrintableText(name) + ": " + reason;
    }
    for (const auto& [field, entry] : calculated)
      if (!CalculatedAgrees(record, field, entry->second))
        return where + PrintableText(entry->first) + ": " + entry->second.dump() + ": its formula gives " +
               dvx::FieldValueJson(record.values, field, record.fields[static_cast<size_t>(field)]).dump();
    // What the file gives of the record is kept: its id and times.
    dvx::RecordInfo info;
    info.id = row.id;
    const int64_t now = dvx::NowMicroseconds();
    info.created = row.created.value_or(now);
    info.changed = row.changed.value_or(now);
    info.createdBy = row.createdBy;
    info.changedBy = row.changedBy;
    if (dvx::AddRecord(store, form, record.values, record.fields, info, message) != dvx::record_status::Done)
      return where + message;
    ++count;
    // A long import says how far it is, once a second.
    if (const Clock::time_point now = Clock::now(); now - shown >= std::chrono::seconds(1)) {
      std::cerr << "dvk: importing " << file << ": " << count << " of " << rows.size() << " records\n";
      shown = now;
    }
  }
  if (!transaction.Commit(message)) return message;
  return "";
}

}  // namespace dvk
