#pragma once
// Rendering a filled form as the engine shows it when no field has the
// focus: each page's picture, then its fields drawn by PrintFields and the
// controls, onto the context's screen, which is then taken as the page's
// image. A document is a function of that screen; nothing here draws a
// field a second way.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../device/frame.h"
#include "../editor/editor_context.h"
#include "../forms/fielddef.h"

namespace dvx {

// A line of a field's text and the cells it stands in: 1-based text row
// and column, code page 437.
struct CellText {
  int16_t row = 1;
  int16_t col = 1;
  std::string text;
};

// One page as rendered: the screen and the texts its fields show.
struct RenderedPage {
  IndexedFrame screen;
  int16_t cellHeight = 14;  // pixel rows of a text row
  std::vector<CellText> texts;
};

// The index of each page's header in a form's records, first page first.
std::vector<int> PageStarts(const FieldDefs& fields);

// Draws the fields of the page whose header is `pageStart` over the picture
// on the screen, as EditForm does when it starts the page: every field's
// text is prepared and stored first (PrepareRecord, as EditForm starts a form).
void DrawPageFields(EditorContext& ctx, FormValues& values, FieldDefs& fields, int pageStart);

// The texts the page's fields show, each line at its cells: a text field's
// text without its padding, a notes field's lines as its window wraps
// them, a scrolling-text field's window. Check boxes, buttons and bars
// show no text.
std::vector<CellText> PageFieldTexts(const EditorContext& ctx, const FormValues& values,
                                     const FieldDefs& fields, int pageStart);

// Shows the form's picture for a page on the context's screen (the host
// knows where the library is): "" or the reason it cannot.
using PictureShower = std::function<std::string(EditorContext& ctx, FieldDefs& fields)>;

// Renders every page of the record `values` of the form `fields` (as
// loaded; neither is changed): for each page the picture shown anew by
// `show`, then DrawPageFields, the screen and the texts. "" or the reason
// from `show`.
std::string RenderRecord(EditorContext& ctx, const FieldDefs& fields, const FormValues& values,
                         const PictureShower& show, std::vector<RenderedPage>& pages);

}  // namespace dvx
