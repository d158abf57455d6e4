/*
 * Turns the [picture] table and the [[draw]] steps of a parsed form source into a PictureSource.
 * ReadPicture wraps each table in a SourceTable bound to the shared error list, and ReadStep finds
 * which shape a step names and passes it to the reader for that shape. A mistake adds an error and
 * reading goes on with defaults, so the result can be used only once the error list is known to be
 * empty.
 */
#include "compiler/picture_reader.h"

#include <charconv>

#include "compiler/source_table.h"

namespace dvx {
namespace {

// "#RRGGBB" as a triplet.
bool ParseHexColour(std::string_view text, std::array<uint8_t, 3>& rgb) {
  // The length is tested first, which keeps the three digit pairs read below inside the text.
  // "#FF8000" gives 255, 128, 0.
  if (text.size() != 7 || text[0] != '#') return false;
  for (size_t i = 0; i < 3; ++i) {
    const char* first = text.data() + 1 + 2 * i;
    auto [end, ec] = std::from_chars(first, first + 2, rgb[i], 16);
    // The end is compared too because from_chars stops at the first character that is no hex
    // digit: "1G" would otherwise pass as 1.
    if (ec != std::errc() || end != first + 2) return false;
  }
  return true;
}

void ReadPalette(SourceTable& t, PictureSource& picture) {
  const toml::array* colours = t.Array("palette");
  if (!colours) return;
  // Filled apart from the picture, so that one bad colour leaves the picture's palette as it was.
  PcxPalette palette{};
  bool valid = colours->size() == 16;
  for (size_t i = 0; valid && i < 16; ++i) {
    auto text = (*colours)[i].value_exact<std::string>();
    valid = text && ParseHexColour(*text, palette[i]);
  }
  if (!valid) {
    t.Errors().Add(t.Line("palette"), "palette must be 16 colours written \"#RRGGBB\"");
    return;
  }
  picture.palette = palette;
}

// Four integers: a rectangle's corners or a line's end points.
bool ReadCorners(SourceTable& t, std::string_view key, std::array<int16_t, 4>& rect) {
  const toml::array* values = t.Array(key);
  if (!values) return false;
  // False means absent or wrong. Corners are stored as they are read, so [1, 2, 40000, 4] reports
  // an error but leaves 1 and 2 in the rectangle.
  bool valid = values->size() == 4;
  for (size_t i = 0; valid && i < 4; ++i) {
    auto v = (*values)[i].value_exact<int64_t>();
    valid = v && *v >= -32768 && *v <= 32767;
    if (valid) rect[i] = static_cast<int16_t>(*v);
  }
  if (!valid)
    t.Errors().Add(t.Line(key), std::string(key) + " must be four pixel coordinates [x1, y1, x2, y2]");
  return valid;
}

void ReadText(SourceTable& t, DrawStep& step) {
  step.shape = DrawStep::Shape::Text;
  step.text = t.Text("text").value_or("");
  step.colour = t.Colour("colour").value_or(0);
  step.background = t.Colour("background");
  const bool cells = t.Has("row") || t.Has("col");
  const bool pixels = t.Has("x") || t.Has("y");
  // Equal when neither pair is present and also when both are, so a row given together with an x
  // is refused like a text without a place.
  if (cells == pixels) {
    t.Errors().Add(t.Line(), "a text is placed by row and col (text cells) or by x and y (pixels)");
    return;
  }
  step.inCells = cells;
  auto word = [&](std::string_view key) {
    // A missing key is reported here and yields 0, so both coordinates are tried and each one
    // missing gets its own error.
    if (!t.Has(key)) t.Errors().Add(t.Line(), "a text needs " + std::string(key));
    return static_cast<int16_t>(t.Integer(key, -32768, 32767).value_or(0));
  };
  if (cells) {
    step.row = word("row");
    step.col = word("col");
  } else {
    step.x = word("x");
    step.y = word("y");
  }
}

void ReadPanel(SourceTable& t, std::string_view key, DrawStep& step) {
  // The key is both the shape's name and the entry that holds its corners.
  step.shape = key == "raised" ? DrawStep::Shape::Raised : DrawStep::Shape::Sunken;
  ReadCorners(t, key, step.rect);
  step.face = t.Colour("face").value_or(7);
  step.light = t.Colour("light").value_or(15);
  step.dark = t.Colour("dark").value_or(8);
  step.bevel = static_cast<int16_t>(t.Integer("bevel", 1, 8).value_or(2));
  step.outline = t.Colour("outline");
}

constexpr std::string_view kShapes[] = {"text", "box", "fill", "line", "raised", "sunken"};

void ReadStep(const toml::table& table, DrawStep& step, SourceErrors& errors) {
  SourceTable t(table, errors);
  // Set before anything can fail, so a refused step still knows its line.
  step.line = t.Line();
  std::string_view shape;
  int shapes = 0;
  for (std::string_view s : kShapes) {
    if (t.Has(s)) {
      shape = s;
      ++shapes;
    }
  }
  if (shapes != 1) {
    errors.Add(t.Line(), "a draw step is one of text, box, fill, line, raised or sunken");
    return;
  }
  if (shape == "text") {
    ReadText(t, step);
  } else if (shape == "raised" || shape == "sunken") {
    ReadPanel(t, shape, step);
  } else {
    // Only box, fill and line get here. A name added to kShapes needs its own branch, or it would
    // be taken for a line.
    step.shape = shape == "box"    ? DrawStep::Shape::Box
                 : shape == "fill" ? DrawStep::Shape::Fill
                                   : DrawStep::Shape::Line;
    ReadCorners(t, shape, step.rect);
    step.colour = t.Colour("colour").value_or(0);
  }
  t.Finish("a " + std::string(shape) + " step");
}

}  // namespace

void ReadPicture(const toml::table& root, PictureSource& picture, SourceErrors& errors) {
  if (const toml::node* node = root.get("picture")) {
    if (const toml::table* table = node->as_table()) {
      SourceTable t(*table, errors);
      picture.background = t.Colour("background");
      if (auto base = t.Node("base")) {
        // The line is noted before the type is tested, as the error below needs it.
        picture.baseLine = SourceTable::LineOf(*base);
        if (auto path = base->value_exact<std::string>()) {
          picture.base = *path;
        } else {
          errors.Add(picture.baseLine, "base must be the path of a PNG or PCX picture");
        }
      }
      ReadPalette(t, picture);
      picture.controls = t.Boolean("controls").value_or(true);
      t.Finish("[picture]");
    } else {
      errors.Add(SourceTable::LineOf(*node), "picture must be a table");
    }
  }
  if (const toml::node* node = root.get("draw")) {
    const toml::array* steps = node->as_array();
    // This test is what lets as_table() be dereferenced in the loop without a check of its own.
    if (!steps || !steps->is_array_of_tables()) {
      errors.Add(SourceTable::LineOf(*node), "draw must be an array of tables: [[draw]]");
      return;
    }
    for (const toml::node& step : *steps) {
      // The step is filled in place, so a faulty one still takes its position in the order.
      picture.steps.emplace_back();
      ReadStep(*step.as_table(), picture.steps.back(), errors);
    }
  }
}

}  // namespace dvx
