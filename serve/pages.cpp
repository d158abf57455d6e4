/*
 * Turns forms, records and drafts into the HTML the server sends. The list and the records table
 * are put together as strings and wrapped by HtmlPage; the form's page instead fills marks in an
 * embedded template. Text goes through HtmlEscape where it is shown, and names in links through
 * UrlSegment, at the point where each is put in. The functions keep no state.
 */
#include "serve/pages.h"

#include <cctype>
#include <cstdio>

#include "records/record_time.h"
#include "serve/embedded_files.h"

namespace dvx {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a `to` that contains `from` does not loop for
  // ever. `from` must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  // Each input character is looked at once, so the '&' of an entity just written is not escaped
  // again.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string UrlSegment(std::string_view text) {
  std::string out;
  // unsigned, because isalnum is undefined for negative values, which a plain char above 127 may
  // have.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for '%', two digits and the closing zero. A '/' becomes %2F, so a name stays one
      // segment of the path.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The title is escaped here but the body is put in as it is, so callers must escape the texts in
// it. The empty data: icon spares the server a request for one.
std::string HtmlPage(std::string_view title, std::string_view body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<link rel=\"icon\" "
         "href=\"data:,\">\n<title>" +
         HtmlEscape(title) +
         "</title>\n<style>body{font:15px sans-serif;margin:2em}table{border-collapse:collapse}"
         "td,th{border:1px solid #bbb;padding:.2em .6em;text-align:left;white-space:pre}</style>\n</head>\n"
         "<body>\n" +
         std::string(body) + "</body>\n</html>\n";
}

std::string FormListPage(const std::string& library, const std::vector<CatalogueForm>& forms) {
  std::string body = "<h1>" + HtmlEscape(library) + "</h1>\n<ul>\n";
  for (const CatalogueForm& f : forms) {
    const std::string path = "/forms/" + UrlSegment(f.name);
    body += "<li><a href=\"" + path + "\">" + HtmlEscape(f.name) + "</a>";
    if (f.pages.size() > 1) body += " (" + std::to_string(f.pages.size()) + " pages)";
    body += " · <a href=\"" + path + "/records\">records</a></li>\n";
  }
  return HtmlPage(library, body + "</ul>\n");
}

std::string FormPage(const CatalogueForm& form, int64_t record, int64_t draft,
                     const std::vector<RecordDraft>& drafts) {
  std::string page(EmbeddedFile("form.html"));
  const std::string path = "/forms/" + UrlSegment(form.name);
  std::string socket = "/ws" + path;
  // Each part brings its own '?', so at most one of record and draft may be nonzero. Record 7 of
  // ORDER gives /ws/forms/ORDER?record=7.
  if (record != 0) socket += "?record=" + std::to_string(record);
  if (draft != 0) socket += "?draft=" + std::to_string(draft);
  ReplaceAll(page, "@TITLE@",
             HtmlEscape(record != 0  ? form.name + " " + std::to_string(record)
                        : draft != 0 ? form.name + " draft " + std::to_string(draft)
                                     : form.name));
  std::string resume;
  for (const RecordDraft& d : drafts)
    resume += std::string(resume.empty() ? "" : " · ") + "<a href=\"" + path +
              "?draft=" + std::to_string(d.id) + "\">" +
              (d.record == 0 ? "a new record" : "record " + std::to_string(d.record)) + ", " +
              TimestampText(d.written).substr(0, 16) + " UTC</a>";
  // Not escaped as a whole, since it is markup. Without drafts the mark is replaced by nothing, so
  // it does not show on the page.
  ReplaceAll(page, "@DRAFTS@",
             resume.empty() ? "" : "<p id=\"drafts\">Not saved yet, to resume: " + resume + "</p>\n");
  ReplaceAll(page, "@SOCKET@", HtmlEscape(socket));
  ReplaceAll(page, "@FORM@", HtmlEscape(form.name));
  return page;
}

std::string RecordsPage(const CatalogueForm& form, const RecordTable& table) {
  const std::string path = "/forms/" + UrlSegment(form.name);
  std::string body = "<h1>" + HtmlEscape(form.name) + "</h1>\n<p><a href=\"" + path +
                     "\">New record</a> · <a href=\"/\">All forms</a> · <a href=\"" + path +
                     "/records?format=csv\">CSV</a> · <a href=\"" + path +
                     "/records?format=json\">JSON</a></p>\n";
  body += "<table>\n<tr>";
  for (const std::string& name : table.header) body += "<th>" + HtmlEscape(name) + "</th>";
  body += "</tr>\n";
  for (const auto& [id, cells] : table.rows) {
    body += "<tr>";
    for (size_t i = 0; i < cells.size(); ++i) {
      // Only the first cell links to the record; the link uses the row's id, not the cell's text.
      if (i == 0)
        body += "<td><a href=\"" + path + "/records/" + std::to_string(id) + "\">" + HtmlEscape(cells[i]) +
                "</a></td>";
      else
        body += "<td>" + HtmlEscape(cells[i]) + "</td>";
    }
    body += "</tr>\n";
  }
  body += "</table>\n";
  if (table.rows.empty()) body += "<p>No records yet.</p>\n";
  return HtmlPage(form.name + " records", body);
}

}  // namespace dvx
