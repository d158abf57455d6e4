/*
 * Turns a filled record into one screen image and one list of placed texts per form page.
 * RenderRecord walks the headers PageStarts finds and, for each, has the caller's picture drawn,
 * lays the fields over it, captures the screen and then collects the texts. The order matters:
 * collecting reads the text column that drawing has just prepared, and the next page's picture
 * goes onto the same screen.
 */
#include "print/form_render.h"

#include <algorithm>

#include "calc/print_fields.h"
#include "calc/text_helpers.h"
#include "controls/controls_edit_cursor.h"
#include "controls/dvedits.h"
#include "editor/editform.h"
#include "editor/field_value.h"
#include "forms/field_kinds.h"

namespace dvx {
namespace {

// The last field index of the page whose header is `pageStart`.
int PageEnd(const FieldDefs& fields, int pageStart) {
  const int upper = static_cast<int>(fields.size()) - 1;
  // A header at 0 counting 4 fields ends at 4; a count of zero or less gives the header's own
  // index, an empty range for callers. `pageStart` must be a valid index.
  return std::clamp(pageStart + fields[static_cast<size_t>(pageStart)].FieldCount(), pageStart, upper);
}

// "  Ann" in a field starting at column 10 is stored as "Ann" at column 12; blank text adds
// nothing.
void AddText(std::vector<CellText>& texts, int row, int col, std::string_view text) {
  const std::string trimmed = TrimBlanks(text);
  const size_t first = trimmed.find_first_not_of(' ');
  if (first == std::string::npos) return;
  texts.push_back({static_cast<int16_t>(row), static_cast<int16_t>(col + static_cast<int>(first)),
                   trimmed.substr(first)});
}

// A notes field's lines as its window wraps them, paragraph marks dropped.
void AddNotes(const EditorContext& ctx, const FieldDef& f, const std::string& text,
              std::vector<CellText>& texts) {
  const int width = f.RightCol - f.LeftCol + 1;
  const NoteLines lines = WrappedNoteLines(ctx, text, static_cast<int16_t>(width - 1));
  for (int row = f.Row; row <= f.Bottom; ++row) {
    // The window's first row takes lines[1]; element 0 is not read here.
    const size_t k = static_cast<size_t>(row - f.Row + 1);
    if (k >= lines.size()) break;
    std::string line = lines[k];
    std::erase(line, kParagraphMark);
    AddText(texts, row, f.LeftCol, std::string_view(line).substr(0, static_cast<size_t>(width)));
  }
}

}  // namespace

std::vector<int> PageStarts(const FieldDefs& fields) {
  std::vector<int> starts;
  const int last = std::min(LastFieldIndex(fields), static_cast<int>(fields.size()) - 1);
  // Steps over a header and its fields: 0 with four fields leads to 5. The step is at least 1, so
  // the loop always advances.
  for (int start = 0; start <= last && start < static_cast<int>(fields.size());
       start += std::max<int>(fields[static_cast<size_t>(start)].FieldCount(), 0) + 1)
    starts.push_back(start);
  return starts;
}

void DrawPageFields(EditorContext& ctx, FormValues& values, FieldDefs& fields, int pageStart) {
  PrepareRecord(values, fields);
  int first = pageStart + 1, last = PageEnd(fields, pageStart);
  if (last >= first) PrintFields(ctx, first, last, values, fields);
}

std::vector<CellText> PageFieldTexts(const EditorContext& ctx, const FormValues& values,
                                     const FieldDefs& fields, int pageStart) {
  std::vector<CellText> texts;
  const int last = PageEnd(fields, pageStart);
  for (int i = pageStart + 1; i <= last; ++i) {
    const FieldDef& f = fields[static_cast<size_t>(i)];
    const std::string& text = values(i, column::Text);
    if (f.Kind == kind::Notes) {
      AddNotes(ctx, f, text, texts);
    } else if (f.Kind == kind::ScrollText) {
      // Without the floor of 0, a negative width would become a huge size_t and let the whole text
      // through.
      AddText(texts, f.Row, f.LeftCol,
              std::string_view(text).substr(0, static_cast<size_t>(std::max(f.RightCol - f.LeftCol + 1, 0))));
    } else if (!IsPixelKind(f.Kind) && f.Kind != kind::PageHeader) {
      AddText(texts, f.Row, f.LeftCol, text);
    }
  }
  return texts;
}

std::string RenderRecord(EditorContext& ctx, const FieldDefs& fields, const FormValues& values,
                         const PictureShower& show, std::vector<RenderedPage>& pages) {
  pages.clear();
  // Drawing stores prepared text into the values, so it gets a copy.
  FormValues record = values;
  for (int start : PageStarts(fields)) {
    // The fields as loaded for every page: a check box remembers the state
    // it drew, and each page's picture starts without any.
    FieldDefs page = fields;
    // A refusal leaves the pages already rendered in `pages`.
    if (std::string error = show(ctx, page); !error.empty()) return error;
    DrawPageFields(ctx, record, page, start);
    RenderedPage& rendered = pages.emplace_back();
    CaptureFrame(ctx, rendered.screen);
    rendered.cellHeight = TextCellHeight(ctx);
    rendered.texts = PageFieldTexts(ctx, record, page, start);
  }
  return "";
}

}  // namespace dvx
