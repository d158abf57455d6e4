#pragma once
// A form source after reading: the records, lines and picture it describes,
// before anything is drawn or written. The compiler fills it from TOML, the
// checks look at it, the picture drawing and the member writing use it.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../forms/fielddef.h"
#include "../forms/pcx_header.h"

namespace dvx {

// What the compiler draws for a control field, unless told not to.
struct FieldLook {
  bool draw = true;
  int16_t background = 15;  // well behind a text field, a check box's inside
  int16_t face = 7;         // push button and scroll-bar buttons
  int16_t light = 15;
  int16_t dark = 8;
  int16_t track = 7;  // a scroll bar's track
  int16_t captionColour = 0;
  std::string caption;  // code page 437
};

struct CompiledField {
  FieldDef record;
  std::string help;     // code page 437, as written into the help section
  std::string formula;  // as the author wrote it
  FieldLook look;
  bool exact = false;  // kind "raw": every word as given, never checked
  int line = 0;        // the field's table
  std::map<std::string, int, std::less<>> keyLines;

  int LineOf(std::string_view key) const {
    auto it = keyLines.find(key);
    return it == keyLines.end() ? line : it->second;
  }
};

struct CompiledPage {
  std::string member;  // member base name: the form's for page 1
  FieldDef header;
  std::vector<CompiledField> fields;
  int line = 0;
};

// One drawing step of the picture, in source order.
struct DrawStep {
  enum class Shape { Text, Box, Fill, Line, Raised, Sunken };
  Shape shape = Shape::Text;
  int line = 0;
  std::array<int16_t, 4> rect{};  // x1, y1, x2, y2 (a line's end points)
  int16_t colour = 0;             // text, outline or line colour
  // Text: placed in cells (row, col) or at a pixel (x, y); drawn over
  // what is there unless it has a background.
  std::string text;
  bool inCells = true;
  int16_t row = 0, col = 0, x = 0, y = 0;
  std::optional<int16_t> background;
  // Panels.
  int16_t face = 7, light = 15, dark = 8, bevel = 2;
  std::optional<int16_t> outline;
};

struct PictureSource {
  std::optional<int16_t> background;
  std::string base;  // PNG or PCX to draw on, as written (relative to the source)
  int baseLine = 0;
  std::optional<PcxPalette> palette;
  bool controls = true;  // draw the looks of control fields
  std::vector<DrawStep> steps;
};

// The screen a form is designed for, as the checks and the drawing see it.
struct FormScreen {
  int16_t mode = 18;  // BIOS mode the picture is drawn in
  int16_t heightPx = 480;
  int16_t cellHeight = 16;
  int16_t textRows = 30;
};

struct CompiledForm {
  std::string name;  // member base name, upper case
  FormScreen screen;
  std::vector<CompiledPage> pages;
  PictureSource picture;
};

}  // namespace dvx
