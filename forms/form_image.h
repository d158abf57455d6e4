#pragma once
// Showing a form's picture: the screen mode and text rows the form was made
// for, the picture's palette, the geometry in DisplaySettings, moving the
// form to another place, and the picture decoded into the display.
#include <cstdint>
#include <string>

#include "fielddef.h"

namespace dvx {

struct FormsContext;

// Kept between calls (FormsContext::formImage).
struct FormImageState {
  int16_t previousRows = 0;  // the text rows the previous call chose
};

// ShowFormImage's own error numbers; 1 and the file error numbers come
// from OpenMember.
namespace error {
inline constexpr int16_t MonitorCannotShowForm = 3;
inline constexpr int16_t PictureUnreadable = 4;
}  // namespace error

// Shows the picture member `image` (the full name, "NAME.PCX") of `library`
// for the form whose records are `fields` (element 0 its page header).
// DisplaySettings entry 31 must say an EGA (5) or VGA (8) colour monitor.
// top (a pixel row) and left (a 1-based text column) move the form there,
// both 0 leave it where it was made; top may be adjusted so that the picture
// moves by whole text rows like the fields. page 1 decodes into the second
// page (350-line forms only; a 480-line form sets it to 0). error: 0 shown,
// 1 or a file error number, 3 the monitor (or the adapter) cannot show the
// form, 4 the picture is unreadable.
void ShowFormImage(FormsContext& ctx, std::string& library, std::string& image, FieldDefs& fields,
                   int16_t& top, int16_t left, int16_t& page, int16_t& error);

// DisplaySettings entry 31 for DetectVideo's adapter bits, as a host sets it
// before showing forms: a bit set that is exactly one of the known adapters
// (or empty, which counts as VGA) gives its monitor type; any other keeps
// `current`.
int32_t MonitorTypeOf(int16_t videoBits, int32_t current);

}  // namespace dvx
