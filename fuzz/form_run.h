#pragma once
// Whole forms run through EditForm headless, as a host runs them, with the
// engine's promises checked after every call: the record string and every
// field's text keep their lengths, a mask's separators stay, CurField is on
// the current page, nothing is left active on a field that lost the focus,
// and a list or message that closes leaves the screen as it was under it.
// The input is a headless script, so any run can be printed and replayed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dvx::fuzz {

// A form of a library the build makes.
struct FormFile {
  std::string library;
  std::string form;  // the member's name without ".FRM"
};

// The forms of the examples and of the demonstration.
const std::vector<FormFile>& KnownForms();

// What a form offers the event maker: its screen and where its fields are.
struct FormLayout {
  int16_t width = 640;
  int16_t height = 480;
  struct Box {
    int16_t x1, y1, x2, y2;
  };
  std::vector<Box> fields;  // every field's area in pixels, all pages
};

// Loads the form's layout; false (with a message) when the form cannot be loaded.
bool ReadLayout(const FormFile& file, FormLayout& layout, std::string& error);

// One script line made from three bytes of any value: a key of the key
// table, a printable character typed, a pointer move anywhere or onto a
// field, a press, a release, a click, a key held or let go, or ticks.
std::string EventLine(const FormLayout& layout, uint8_t what, uint8_t a, uint8_t b);

struct RunResult {
  std::string failure;  // "" when every check held
  size_t line = 0;      // the script line (1-based) whose step was running at the failure
  uint64_t calls = 0;   // EditForm calls made
};

// Runs the script's lines over the form on a fresh machine (VGA, a mouse,
// choice lists for its choice fields) until the script is used up.
RunResult RunForm(const FormFile& file, const std::vector<std::string>& lines);

// The script of `lines` as a headless script file, after a comment naming the form.
std::string ScriptText(const FormFile& file, const std::vector<std::string>& lines, size_t count);

}  // namespace dvx::fuzz
