#pragma once
// Forms built in memory for the editor tests, on a VGA screen of the
// editor's own context, and a way to feed one call of EditForm its keys.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "device/draw.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/video_mode.h"
#include "editor/editform.h"
#include "forms/field_kinds.h"

namespace dvx::test {

inline constexpr int16_t kCell = 16;  // the VGA screen's character height

// One field: text-placed fields give row and columns, pixel-placed ones
// (kind::Box and above) their rectangle in pixels.
struct FieldSpec {
  int16_t kind = kind::Text;
  int16_t row = 1;
  int16_t left = 10;
  int16_t right = 19;
  int16_t skip = 0;
  double minValue = -1e9;
  double maxValue = 1e9;
  int16_t bottom = 0;
  std::string_view formatText = "";
};

// Pages of fields, each page after its header, laid out in the record as
// LoadForm lays them out.
class EditorForm {
 public:
  explicit EditorForm(std::initializer_list<std::vector<FieldSpec>> pages) {
    for (const std::vector<FieldSpec>& page : pages) {
      FieldDef header;
      header.FieldCount() = static_cast<int16_t>(page.size());
      fields.push_back(header);
      for (const FieldSpec& s : page) {
        FieldDef f;
        f.Kind = s.kind;
        f.Row = s.row;
        f.LeftCol = s.left;
        f.RightCol = s.right;
        f.Skip = s.skip;
        f.MinValue = s.minValue;
        f.MaxValue = s.maxValue;
        f.Bottom = s.bottom;
        f.Attr = 0;
        const auto width = static_cast<int16_t>(s.right - s.left + 1);
        if (const FieldKind* k = FieldKindOf(f)) f.DataLen = DataLengthOf(*k, width, width);
        SetFixedText(f.FormatText, s.formatText);
        fields.push_back(f);
      }
    }
    int16_t pos = 1;
    for (FieldDef& f : fields) {
      if (f.Kind == kind::PageHeader) continue;
      f.DataPos = pos;
      pos = static_cast<int16_t>(pos + f.DataLen);
    }
    fields[0].RecordLength() = static_cast<int16_t>(pos - 1);
    values.Resize(static_cast<int>(fields.size()) - 1);
  }

  std::string& Text(int field) { return values(field, column::Text); }

  FieldDefs fields;
  FormValues values;
};

// The engine on a white VGA screen with a mouse, and one form.
struct EditorScreen {
  explicit EditorScreen(EditorForm f) : form(std::move(f)) {
    SelectAdapter(ctx, Adapter::VgaColour);
    SetVideoMode(ctx, video_mode::Vga);
    ctx.settings[setting::CharHeight] = kCell;
    ctx.settings[setting::ScreenHeight] = 480;
    ctx.settings[setting::TextRows] = 30;
    ctx.settings[setting::SpareSegment] = 0xAA00;
    ctx.settings[setting::MessageFill] = 7;
    ctx.settings[setting::LightEdge] = 15;
    ctx.settings[setting::DarkEdge] = 8;
    ctx.mouse.attached = true;
    int16_t present = 0;
    MouseReset(ctx, present);
    MouseShow(ctx);
  }

  // One call with `key` (a key name of device/keys, or none) waiting.
  void Call(std::string_view keyName = "") {
    if (!keyName.empty()) KeyTyped(ctx, FindKeyByName(keyName)->Stroke());
    EditForm(ctx, form.values, form.fields, state, action);
  }
  // Calls until the focus has settled on a field (entered, nothing pending).
  void Settle() {
    for (int i = 0; i < 8 && (state.CurField != state.PrevField || action != 3); ++i) Call();
  }
  // Starts the form (Action 1) and enters its first field.
  void Start() {
    action = 1;
    Settle();
  }
  // Each character a call, then the focus settled.
  void Type(std::string_view text) {
    for (char c : text) {
      KeyTyped(ctx, CharacterStroke(static_cast<uint8_t>(c)));
      EditForm(ctx, form.values, form.fields, state, action);
      Settle();
    }
  }
  void Press(std::string_view keyName) {
    Call(keyName);
    Settle();
  }
  // A left-button press at pixel (x, y), one call, then the release and a call.
  void Click(int16_t x, int16_t y) {
    MouseMovedTo(ctx, x, y);
    MouseButtonChanged(ctx, button::Left, true);
    Call();
    MouseButtonChanged(ctx, button::Left, false);
    Call();
    Settle();
  }

  EditorContext ctx;
  EditorForm form;
  EditState state;
  int16_t action = 1;
};

// The bytes of the visible screen, all four planes: two screens compare equal
// exactly when every pixel is the same.
inline std::vector<uint8_t> VisibleScreen(const DeviceContext& ctx) {
  const auto bytes = static_cast<size_t>(ScreenHeightPx(ctx.display) * kRowBytes);
  std::vector<uint8_t> screen(bytes * kPlaneCount);
  ctx.display.memory.ReadPlanes(0, bytes, screen.data());
  return screen;
}

// A raised push button as a form's picture draws one: a black outline, two
// pixels of light edge at the top and left and of dark edge at the bottom and
// right, a face and a dark mark on it that shows where the face is.
inline void DrawTestButton(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  FillBox(ctx, x1, y1, x2, y2, 7);
  DrawBox(ctx, x1, y1, x2, y2, 0);
  for (int16_t i = 1; i <= 2; ++i) {
    DrawLine(ctx, x1 + i, y1 + i, x2 - i, y1 + i, 15);
    DrawLine(ctx, x1 + i, y1 + i, x1 + i, y2 - i, 15);
    DrawLine(ctx, x1 + i + 1, y2 - i, x2 - i, y2 - i, 8);
    DrawLine(ctx, x2 - i, y1 + i + 1, x2 - i, y2 - i, 8);
  }
  FillBox(ctx, x1 + 10, y1 + 8, x1 + 13, y1 + 11, 1);
}

}  // namespace dvx::test
