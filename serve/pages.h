#pragma once
// The HTML the server answers with, apart from the form's own page: the
// list of forms and a form's records. Every text from a library or a
// record is escaped.
#include <string>
#include <string_view>
#include <vector>

#include "records/record_drafts.h"
#include "serve/form_catalogue.h"

namespace dvx {

// Text safe inside HTML elements and quoted attributes.
std::string HtmlEscape(std::string_view text);

// A whole page around `body`.
std::string HtmlPage(std::string_view title, std::string_view body);

// The library's forms, each with links to a new record and to its records.
std::string FormListPage(const std::string& library, const std::vector<CatalogueForm>& forms);

// The page that runs `form` on a canvas: record `record` (0: a new one),
// or draft `draft` (0: none) resumed; with a line of links resuming each
// of `drafts`.
std::string FormPage(const CatalogueForm& form, int64_t record, int64_t draft,
                     const std::vector<RecordDraft>& drafts);

// The records of a form as a table: a header row of names, then one row of
// cells a record, its id linking to the record's page.
struct RecordTable {
  std::vector<std::string> header;  // "id", "created", "changed", then the fields
  std::vector<std::pair<int64_t, std::vector<std::string>>> rows;
};
std::string RecordsPage(const CatalogueForm& form, const RecordTable& table);

// Percent-encoding of a path segment.
std::string UrlSegment(std::string_view text);

}  // namespace dvx
