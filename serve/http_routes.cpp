/*
 * Turns a request's method and target into a complete answer: the list of forms, a form's page,
 * its records as a page, JSON or CSV, or the page script. ParseTarget splits and decodes the
 * target, and Answer chooses by the path segments. Routes that need the store load the form and
 * open its table anew for the request through OpenListing. SocketTarget reads a target the same
 * way, but yields the form, record and draft that a session is to open.
 */
#include "serve/http_routes.h"

#include <charconv>

#include "calc/text_helpers.h"
#include "device/cp437.h"
#include "host/library_text.h"
#include "host/records_listing.h"
#include "records/record_drafts.h"
#include "records/record_store.h"
#include "records/record_time.h"
#include "serve/embedded_files.h"
#include "serve/pages.h"

namespace dvx {
namespace {

// The text can quote a name from the request, so it is escaped before it goes into the page.
HttpAnswer NotFound(std::string_view what) {
  return {404, "text/html; charset=utf-8", HtmlPage("Not found", "<p>" + HtmlEscape(what) + "</p>\n")};
}

// A path segment with its percent-escapes decoded; false for a bad escape.
bool DecodeSegment(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    unsigned value = 0;
    // Two digits must follow, and both must be read as hex: "%41" gives "A", while "%4" at the end
    // and "%4g" are refused.
    if (i + 2 >= in.size() + 0 ||
        std::from_chars(in.data() + i + 1, in.data() + i + 3, value, 16).ptr != in.data() + i + 3)
      return false;
    out += static_cast<char>(value);
    // With the loop's own step this passes all three characters of the escape.
    i += 2;
  }
  return true;
}

// The target split into its path segments and its query.
struct Target {
  std::vector<std::string> segments;
  // Kept undecoded, so that an escaped "&" inside a value does not split it; QueryValue decodes
  // the one value it returns.
  std::string query;
};

bool ParseTarget(std::string_view target, Target& parsed) {
  const size_t mark = target.find('?');
  if (mark != std::string_view::npos) parsed.query = std::string(target.substr(mark + 1));
  std::string_view path = target.substr(0, mark);
  if (!path.starts_with('/')) return false;
  path.remove_prefix(1);
  // Splitting comes before decoding, so "/forms/A%2FB" gives "forms" and "A/B". A slash at the end
  // adds no segment: "/forms/" gives just "forms", and "/" gives none.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    std::string segment;
    if (!DecodeSegment(path.substr(0, slash), segment)) return false;
    parsed.segments.push_back(std::move(segment));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return true;
}

// The value of `name` in a query ("format=csv&x=1"), or "".
std::string QueryValue(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // The "=" must follow the name directly, so "draft" does not match "drafts=1". The first match
    // decides, and a bad escape in its value reads like an absent value.
    if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=') {
      std::string value;
      return DecodeSegment(pair.substr(name.size() + 1), value) ? value : "";
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return "";
}

// A record id as the path or the query writes it; 0 for anything else.
int64_t RecordId(std::string_view text) {
  int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be a positive number: "12" gives 12, while "12x", "-3", an empty text and
  // one too large for 64 bits give 0.
  return ec == std::errc() && end == text.data() + text.size() && id > 0 ? id : 0;
}

}  // namespace

// Works on a copy, so the settings shared by the sessions stay as they are; only the members
// differ from form to form.
SessionSettings HttpRoutes::SettingsFor(const CatalogueForm& form) const {
  SessionSettings settings = settings_;
  settings.members = form.pages;
  return settings;
}

HttpAnswer HttpRoutes::Answer(std::string_view method, std::string_view target, std::string_view user) const {
  // HEAD takes the same branches as GET, and its answer carries the body too.
  if (method != "GET" && method != "HEAD")
    return {405, "text/html; charset=utf-8", HtmlPage("Not allowed", "<p>Only GET is served.</p>\n")};
  Target t;
  if (!ParseTarget(target, t)) return NotFound("no such page");
  const auto& s = t.segments;
  // "/" parses to no segment and "//" to one empty segment; both show the list. Past this test
  // s[0] exists.
  if (s.empty() || (s.size() == 1 && s[0].empty()))
    return {200, "text/html; charset=utf-8", FormListPage(settings_.library, forms_)};
  if (s.size() == 1 && s[0] == "page.js")
    return {200, "text/javascript; charset=utf-8", std::string(EmbeddedFile("page.js"))};
  if (s[0] != "forms" || s.size() < 2) return NotFound("no such page");
  const CatalogueForm* form = FindForm(forms_, s[1]);
  if (form == nullptr) return NotFound("no form " + s[1]);
  if (s.size() == 2) {
    // Without a draft in the query the page offers the user's drafts. With one, only the number's
    // form is checked here; whether the draft exists is found when a session resumes it.
    const std::string draft = QueryValue(t.query, "draft");
    if (draft.empty()) return {200, "text/html; charset=utf-8", FormPage(*form, 0, 0, Drafts(*form, user))};
    const int64_t id = RecordId(draft);
    if (id == 0) return NotFound("no draft " + draft);
    return {200, "text/html; charset=utf-8", FormPage(*form, 0, id, {})};
  }
  if (s[2] != "records") return NotFound("no such page");
  if (s.size() == 3) return Records(*form, QueryValue(t.query, "format"));
  if (s.size() == 4) {
    // Checked only for being a number: the page for a missing record is still served, and the
    // session that opens it reports the error.
    const int64_t id = RecordId(s[3]);
    if (id == 0) return NotFound("no record " + s[3]);
    return {200, "text/html; charset=utf-8", FormPage(*form, id, 0, {})};
  }
  return NotFound("no such page");
}

bool HttpRoutes::SocketTarget(std::string_view target, const CatalogueForm*& form, int64_t& record,
                              int64_t& draft) const {
  Target t;
  // The outputs may be used only when this returns true; a target of another shape leaves them
  // untouched.
  if (!ParseTarget(target, t) || t.segments.size() != 3 || t.segments[0] != "ws" || t.segments[1] != "forms")
    return false;
  form = FindForm(forms_, t.segments[2]);
  const std::string id = QueryValue(t.query, "record");
  // 0 stands for both an absent and a malformed id, so the return statement looks at the text as
  // well: "record=abc" is refused, while no record at all means a new one.
  record = id.empty() ? 0 : RecordId(id);
  const std::string draftId = QueryValue(t.query, "draft");
  draft = draftId.empty() ? 0 : RecordId(draftId);
  // A draft knows the record it edits: the two are never asked for at once.
  return form != nullptr && (id.empty() || record != 0) && (draftId.empty() || draft != 0) &&
         (id.empty() || draftId.empty());
}

bool HttpRoutes::OpenListing(const CatalogueForm& form, dvk::LoadedForm& loaded, RecordStore& store,
                             RecordForm& table, std::string& message) const {
  // The form's fields, loaded as a session loads them, name the columns.
  auto ctx = std::make_unique<Context>();
  // An empty message means the form was loaded. This comes before the table is opened, because
  // OpenRecordForm needs the fields.
  if (message = dvk::LoadForms(*ctx, settings_.library, form.pages, loaded); !message.empty()) return false;
  // Listing changes nothing in the database, as dvk records does not.
  return OpenRecordStore(settings_.db, store, message, SqlAccess::Read) == record_status::Done &&
         OpenRecordForm(store, dvk::FormMemberName(form.pages.front()), loaded.fields, table, message) ==
             record_status::Done;
}

// A store that cannot be read (none written yet included) has no drafts
// to offer; the form's page is shown all the same.
std::vector<RecordDraft> HttpRoutes::Drafts(const CatalogueForm& form, std::string_view user) const {
  std::vector<RecordDraft> drafts;
  dvk::LoadedForm loaded;
  RecordStore store;
  RecordForm table;
  std::string message;
  // The test for an empty path comes first, so no store is opened on a server without one. A
  // listing that fails partway is cleared, so the page never shows part of it.
  if (settings_.db.empty() || !OpenListing(form, loaded, store, table, message) ||
      ListDrafts(store, table, user, drafts, message) != record_status::Done)
    drafts.clear();
  return drafts;
}

HttpAnswer HttpRoutes::Records(const CatalogueForm& form, std::string_view format) const {
  if (settings_.db.empty()) return NotFound("this server keeps no records (start it with --db)");
  if (!format.empty() && format != "json" && format != "csv")
    return NotFound("no format " + std::string(format));
  dvk::LoadedForm loaded;
  RecordStore store;
  RecordForm table;
  std::string message;
  if (!OpenListing(form, loaded, store, table, message))
    return {500, "text/plain; charset=utf-8", message + "\n"};
  if (!format.empty()) {
    // What dvk records --json or --csv prints.
    HttpAnswer answer{200, format == "json" ? "application/json" : "text/csv; charset=utf-8", ""};
    int64_t refused = 0;
    // The pieces are gathered in memory before anything is returned, so an error partway gives a
    // 500 and not a cut-off listing.
    const std::string error = dvk::WriteRecords(
        store, table, loaded.fields, {},
        format == "json" ? dvk::ListingFormat::Json : dvk::ListingFormat::Csv,
        [&answer](std::string_view piece) { answer.body += piece; }, refused);
    if (!error.empty()) return {500, "text/plain; charset=utf-8", error + "\n"};
    return answer;
  }
  RecordTable records;
  // The header and the rows are matched by position: these five, then the table's columns in
  // order. A change here needs the same change in the cells below.
  records.header = {"id", "created", "created_by", "changed", "changed_by"};
  for (const RecordColumn& c : table.columns) records.header.push_back(c.name);
  const int16_t status = ListRecords(
      store, table, loaded.fields, {},
      [&](const RecordInfo& info, const FormValues& values) {
        std::vector<std::string> cells = {std::to_string(info.id), TimestampText(info.created),
                                          info.createdBy, TimestampText(info.changed), info.changedBy};
        // The values hold CP437 text padded with blanks, so each is trimmed and turned into UTF-8
        // for the page.
        for (const RecordColumn& c : table.columns)
          cells.push_back(Cp437GlyphsToUtf8(TrimBlanks(values(c.field, column::Text))));
        records.rows.emplace_back(info.id, std::move(cells));
      },
      message);
  // Rows gathered before a failure are dropped, and the answer is the message alone.
  if (status != record_status::Done) return {500, "text/plain; charset=utf-8", message + "\n"};
  return {200, "text/html; charset=utf-8", RecordsPage(form, records)};
}

}  // namespace dvx
