#include "host/records_listing.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "calc/text_helpers.h"
#include "controls/dvedits_record.h"
#include "device/cp437.h"
#include "host/library_text.h"
#include "records/record_time.h"

namespace dvk {
namespace {

using Json = nlohmann::ordered_json;

// A field's text as the form shows it, in UTF-8 as the screen draws it (a
// § stays a §), without trailing blanks; a text's leading ones are part of
// what was entered, a number's only align it. A notes field's paragraphs
// are joined by `lineBreak`.
std::string Shown(const dvx::RecordColumn& column, const dvx::FieldDefs& fields, const std::string& text,
                  std::string_view lineBreak) {
  std::string trimmed = dvx::TrimBlanks(text);
  std::erase(trimmed, '\0');
  if (column.type != dvx::SqlType::Text)
    trimmed.erase(0, std::min(trimmed.find_first_not_of(' '), trimmed.size()));
  if (fields[static_cast<size_t>(column.field)].Kind != dvx::kind::Notes)
    return dvx::Cp437GlyphsToUtf8(trimmed);
  std::string out;
  size_t from = 0;
  for (size_t end = trimmed.find(dvx::kParagraphMark); end != std::string::npos;
       from = end + 1, end = trimmed.find(dvx::kParagraphMark, from))
    out += dvx::Cp437GlyphsToUtf8(trimmed.substr(from, end - from)) + std::string(lineBreak);
  return out + dvx::Cp437GlyphsToUtf8(trimmed.substr(from));
}

// When the record was made or changed, to the second, in UTC; blank when
// the row has no time.
std::string When(int64_t microseconds) {
  return microseconds == dvx::kNoTime ? "" : dvx::TimestampText(microseconds).substr(0, 19);
}
Json WhenJson(int64_t microseconds) {
  return microseconds == dvx::kNoTime ? Json() : Json(When(microseconds));
}
// Who made or changed the record; null when not known.
Json ByJson(const std::string& user) { return user.empty() ? Json() : Json(user); }

// The shortest text that reads back as the same double.
std::string RealText(double value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, ec == std::errc() ? end : text);
}

// A typed value as a spreadsheet reads it: 5.5, 2026-07-04, true.
std::string RawText(const dvx::SqlValue& v) {
  if (v.null) return "";
  switch (v.type) {
    case dvx::SqlType::Integer:
      return std::to_string(v.integer);
    case dvx::SqlType::Real:
    case dvx::SqlType::Numeric:
      return RealText(v.real);
    case dvx::SqlType::Boolean:
      return v.integer != 0 ? "true" : "false";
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

const dvx::RefusedValue* RefusedOf(const dvx::RecordInfo& info, size_t column) {
  for (const dvx::RefusedValue& r : info.refused)
    if (r.column == column) return &r;
  return nullptr;
}

// A record's cells for the table or CSV: its id, times and fields.
void Cells(const dvx::RecordForm& form, const dvx::FieldDefs& fields, const dvx::RecordInfo& info,
           const dvx::FormValues& record, ListingFormat format, std::vector<std::string>& row) {
  row.clear();
  row.push_back(std::to_string(info.id));
  // Users another program wrote may hold anything: escaped as names are.
  row.push_back(When(info.created));
  row.push_back(PrintableText(info.createdBy));
  row.push_back(When(info.changed));
  row.push_back(PrintableText(info.changedBy));
  const std::string_view lineBreak = format == ListingFormat::Table ? " " : "\n";
  for (size_t i = 0; i < form.columns.size(); ++i) {
    const dvx::RecordColumn& c = form.columns[i];
    if (const dvx::RefusedValue* refused = RefusedOf(info, i)) {
      row.push_back("!" + PrintableText(refused->stored));
      continue;
    }
    const dvx::SqlValue value = ColumnValue(c, record, fields);
    // A blank shows as nothing, a blank date's mask included.
    if (value.null) {
      row.emplace_back();
    } else if (format == ListingFormat::RawCsv) {
      row.push_back(RawText(value));
    } else {
      row.push_back(Shown(c, fields, record(c.field, dvx::column::Text), lineBreak));
    }
  }
}

Json RecordJson(const dvx::RecordForm& form, const dvx::FieldDefs& fields, const dvx::RecordInfo& info,
                const dvx::FormValues& record) {
  Json values = Json::object();
  Json refused = Json::object();
  for (size_t i = 0; i < form.columns.size(); ++i) {
    const dvx::RecordColumn& c = form.columns[i];
    if (const dvx::RefusedValue* r = RefusedOf(info, i)) {
      values[c.name] = r->stored;
      refused[c.name] = r->reason;
    } else {
      values[c.name] = TypedValue(ColumnValue(c, record, fields));
    }
  }
  Json item = {{"id", info.id},
               {"created", WhenJson(info.created)},
               {"created_by", ByJson(info.createdBy)},
               {"changed", WhenJson(info.changed)},
               {"changed_by", ByJson(info.changedBy)},
               {"fields", std::move(values)}};
  if (!refused.empty()) item["refused"] = std::move(refused);
  return item;
}

// Appends the cells as a line of the table or CSV to `line`.
void Line(const std::vector<std::string>& cells, ListingFormat format, const std::vector<size_t>& widths,
          std::string& line) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (format != ListingFormat::Table) {
      if (i > 0) line += ',';
      line += CsvCell(cells[i]);
    } else {
      line += cells[i];
      if (i + 1 < cells.size())
        line += std::string(widths[i] - std::min(widths[i], Columns(cells[i])) + 2, ' ');
    }
  }
  if (format == ListingFormat::Table) {
    line.erase(line.find_last_not_of(' ') + 1);
    line += '\n';
  } else {
    line += "\r\n";
  }
}

}  // namespace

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

std::string WriteRecords(dvx::RecordStore& store, const dvx::RecordForm& form, const dvx::FieldDefs& fields,
                         const dvx::RecordSelection& selection, ListingFormat format,
                         const ListingWriter& write, int64_t& refusedCount) {
  refusedCount = 0;
  std::string message;
  std::vector<std::string> header = {"id", "created", "created_by", "changed", "changed_by"};
  for (const dvx::RecordColumn& c : form.columns) header.push_back(PrintableText(c.name));
  std::vector<size_t> widths;
  for (const std::string& h : header) widths.push_back(Columns(h));
  std::vector<std::string> cells;
  // The table's columns are as wide as their widest cell: a first pass
  // measures, the second prints, so no more than a record is held.
  if (format == ListingFormat::Table && dvx::ListRecords(
                                            store, form, fields, selection,
                                            [&](const dvx::RecordInfo& info, const dvx::FormValues& record) {
                                              Cells(form, fields, info, record, format, cells);
                                              for (size_t i = 0; i < cells.size(); ++i)
                                                widths[i] = std::max(widths[i], Columns(cells[i]));
                                            },
                                            message) != dvx::record_status::Done)
    return message;
  // Written a buffer at a time.
  std::string out;
  auto flush = [&] {
    write(out);
    out.clear();
  };
  bool first = true;
  if (format == ListingFormat::Json) {
    out += '[';
  } else {
    Line(header, format, widths, out);
  }
  auto visit = [&](const dvx::RecordInfo& info, const dvx::FormValues& record) {
    refusedCount += static_cast<int64_t>(info.refused.size());
    if (format == ListingFormat::Json) {
      std::string item = RecordJson(form, fields, info, record).dump(2);
      for (size_t at = item.find('\n'); at != std::string::npos; at = item.find('\n', at + 3))
        item.replace(at, 1, "\n  ");
      out += first ? "\n  " : ",\n  ";
      out += item;
    } else {
      Cells(form, fields, info, record, format, cells);
      Line(cells, format, widths, out);
    }
    first = false;
    if (out.size() >= 1 << 16) flush();
  };
  const bool listed =
      dvx::ListRecords(store, form, fields, selection, visit, message) == dvx::record_status::Done;
  if (listed && format == ListingFormat::Json) out += first ? "]\n" : "\n]\n";
  flush();
  return listed ? "" : message;
}

}  // namespace dvk
