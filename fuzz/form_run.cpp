#include "fuzz/form_run.h"

#include <algorithm>
#include <map>
#include <memory>

#include "calc/stored_forms.h"
#include "darvex/context.h"
#include "device/cp437.h"
#include "device/headless/headless_backend.h"
#include "device/headless/script.h"
#include "device/keys.h"
#include "editor/editform.h"
#include "editor/field_entry.h"
#include "editor/navigation.h"
#include "forms/form_image.h"
#include "forms/libfile.h"
#include "host/display_options.h"
#include "host/start_up.h"

namespace dvx::fuzz {
namespace {

// A host that never comes to rest is a hang: it stops being polled.
constexpr int kCallsWithoutRest = 10000;

// The choices every choice field but the last is given: short and long
// ones, more than a list shows, some sharing a first letter. The last one
// gets none, so a field no list names is passed over too.
void FillChoices(ChoiceLists& lists, const FieldDefs& fields) {
  std::string names;
  int last = 0;
  for (int i = 1; i <= LastFieldIndex(fields); ++i)
    if (fields[static_cast<size_t>(i)].Kind == kind::Choice) {
      if (last != 0) names += (names.empty() ? "" : ", ") + std::to_string(last);
      last = i;
    }
  if (names.empty() && last != 0) names = std::to_string(last);
  static constexpr const char* kChoices[] = {
      "Alpha",    "Beta",    "Bravo", "Charlie",  "C",     "Delta Delta Delta Delta Delta Delta Delta",
      "Echo",     "Foxtrot", "Golf",  "Hotel",    "India", "Juliet",
      "Kilo",     "Lima",    "Mike",  "November",
      "\216rger",  // Ärger
      "9 lives",  "Zulu"};
  lists.Redim(static_cast<int>(std::size(kChoices)), 0);
  lists(0, 0) = names;
  for (size_t r = 0; r < std::size(kChoices); ++r) lists(static_cast<int>(r) + 1, 0) = kChoices[r];
}

// A form as loading leaves it, read once per process.
struct LoadedForm {
  FieldDefs fields;
  FormValues values;
  std::string error;
};

const LoadedForm& Loaded(const FormFile& file) {
  static std::map<std::pair<std::string, std::string>, LoadedForm> cache;
  auto [at, added] = cache.try_emplace({file.library, file.form});
  LoadedForm& form = at->second;
  if (!added) return form;
  auto ctx = std::make_unique<Context>();
  std::string library = file.library, member = file.form + ".FRM";
  const int16_t count = FormFieldCount(*ctx, library, member);
  form.fields.assign(static_cast<size_t>(std::max<int16_t>(count, 0)) + 1, FieldDef{});
  form.values = FormValues(std::max<int16_t>(count, 0));
  int16_t error = 0;
  library = file.library;
  member = file.form + ".FRM";
  LoadForm(*ctx, library, member, 0, form.fields, form.values, error);
  if (error != 0 || count <= 0)
    form.error = file.library + ": cannot load " + file.form + " (error " + std::to_string(error) + ")";
  return form;
}

// A field's area on the screen, in pixels.
FormLayout::Box FieldBox(const FieldDef& f, int16_t h) {
  if (IsPixelPlaced(f)) return {f.LeftCol, f.Row, f.RightCol, f.Bottom};
  // A notes field spans its rows Row to Bottom; every other text field one row.
  const int16_t lastRow = f.Kind == kind::Notes ? std::max(f.Row, f.Bottom) : f.Row;
  return {static_cast<int16_t>((f.LeftCol - 1) * 8), static_cast<int16_t>(h * (f.Row - 1)),
          static_cast<int16_t>(f.RightCol * 8 - 1), static_cast<int16_t>(h * lastRow - 1)};
}

int16_t CharHeight(const Context& ctx) {
  return static_cast<int16_t>(std::max<int32_t>(ctx.settings[setting::CharHeight], 1));
}

// A copy of the visible screen into `screen`: its display words, all four
// planes of a byte column in each, copied whole (a check runs every call).
using ScreenCopy = std::vector<uint32_t>;
void CopyScreen(const Context& ctx, ScreenCopy& screen) {
  const auto bytes = static_cast<size_t>(ScreenHeightPx(ctx.display) * kRowBytes);
  const uint32_t* words = ctx.display.memory.Words(0);
  screen.assign(words, words + bytes);
}

ScreenCopy Screen(const Context& ctx) {
  ScreenCopy screen;
  CopyScreen(ctx, screen);
  return screen;
}

// Pixel rectangles, and the bytes of a screen copy within one but outside others.
struct Rect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < x1 || y2 < y1; }
  void Add(int x, int y) {
    if (Empty()) {
      *this = {x, y, x, y};
      return;
    }
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  bool Meets(int x, int y) const { return x + 7 >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The first byte in `area` (but in none of `spared`) where two screens
// differ, as "x,y" of its first pixel; "" when none does.
std::string FirstDifference(const ScreenCopy& a, const ScreenCopy& b, int height, Rect area,
                            const std::vector<Rect>& spared) {
  if (a.size() != b.size()) return "the screen's size";
  for (int y = std::max(area.y1, 0); y <= std::min(area.y2, height - 1); ++y)
    for (int x = std::max(area.x1, 0) & ~7; x <= std::min(area.x2, 639); x += 8) {
      if (std::any_of(spared.begin(), spared.end(), [&](const Rect& r) { return r.Meets(x, y); })) continue;
      const size_t at = static_cast<size_t>(y * kRowBytes + x / 8);
      if (at < a.size() && a[at] != b[at]) return std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

// Every check, with what it remembers from call to call.
class Checker {
 public:
  Checker(Context& ctx, FormValues& values, FieldDefs& fields, EditState& state, int16_t& action)
      : ctx_(ctx), values_(values), fields_(fields), state_(state), action_(action) {}

  // Before each call: the screen a window opened in it covers.
  void BeforeCall() {
    if (!ctx_.message.shown) CopyScreen(ctx_, before_);
  }

  // After each call: "" or what broke.
  std::string AfterCall() {
    if (!started_) Start();
    if (std::string e = CheckLengths(); !e.empty()) return e;
    if (std::string e = CheckFocus(); !e.empty()) return e;
    if (std::string e = CheckList(); !e.empty()) return e;
    return CheckMessage();
  }

 private:
  const FieldDef& Field(int i) const { return fields_[static_cast<size_t>(i)]; }
  int Last() const { return std::min(LastFieldIndex(fields_), static_cast<int>(fields_.size()) - 1); }

  void Start() {
    started_ = true;
    widths_.assign(static_cast<size_t>(Last()) + 1, 0);
    separators_.assign(widths_.size(), "");
    widthsText_.assign(widths_.size(), "");
    for (int i = 1; i <= Last(); ++i) {
      const std::string& text = values_(i, column::Text);
      widths_[static_cast<size_t>(i)] = text.size();
      widthsText_[static_cast<size_t>(i)] = text;
      const std::string mask = EditMaskOf(ResolvedKind(Field(i)));
      for (size_t p = 0; p < mask.size() && p < text.size(); ++p)
        separators_[static_cast<size_t>(i)] += mask[p] == kLiteral ? text[p] : '\0';
    }
  }

  std::string FieldName(int i) const {
    return "field " + std::to_string(i) + " (" + Field(i).TrimmedName() + ", kind " +
           std::to_string(Field(i).Kind) + ")";
  }

  // The prepared width every field not edited by a control is shown at.
  std::string CheckLengths() const {
    const size_t record = static_cast<size_t>(std::max<int16_t>(fields_[0].RecordLength(), 0));
    if (values_(0, column::Text).size() != record)
      return "the record string is " + std::to_string(values_(0, column::Text).size()) + " bytes, not " +
             std::to_string(record);
    for (int i = 1; i <= Last(); ++i) {
      const FieldDef& f = Field(i);
      if (f.Kind == kind::PageHeader) continue;
      const std::string& text = values_(i, column::Text);
      const bool prepared = f.Kind != kind::Notes && f.Kind != kind::ScrollText && f.Kind != kind::Box &&
                            f.Kind != kind::Button;
      const bool bar = f.Kind == kind::HScrollBar || f.Kind == kind::VScrollBar;
      const size_t width = static_cast<size_t>(std::max(bar ? 6 : f.RightCol - f.LeftCol + 1, 0));
      // A scroll bar's text is its value, written as the engine writes
      // numbers once the bar has been moved.
      if (bar && text.size() <= 6 && !text.empty()) continue;
      if (prepared && text.size() != width)
        return FieldName(i) + "'s text is " + std::to_string(text.size()) + " characters, not its width " +
               std::to_string(width);
      // A check box's text is empty until it is first checked or cleared
      // (the picture shows it), then "X" or a blank; a push button has none.
      // A notes text is as long as what was typed; a scrolling text gets
      // its stored length when the field is first entered.
      if (f.Kind == kind::Notes) continue;
      if (f.Kind == kind::ScrollText && text.size() != widths_[static_cast<size_t>(i)] &&
          text.size() != static_cast<size_t>(std::max<int16_t>(f.DataLen, 0)))
        return FieldName(i) + "'s text is " + std::to_string(text.size()) + " characters, not its length " +
               std::to_string(f.DataLen);
      if (f.Kind == kind::ScrollText) continue;
      if (f.Kind == kind::Box || f.Kind == kind::Button) {
        if (text != widthsText_[static_cast<size_t>(i)] && text != "X" && text != " ")
          return FieldName(i) + "'s text is \"" + text + "\", neither \"X\" nor a blank";
        continue;
      }
      if (text.size() != widths_[static_cast<size_t>(i)])
        return FieldName(i) + "'s text changed its length from " +
               std::to_string(widths_[static_cast<size_t>(i)]) + " to " + std::to_string(text.size());
      const std::string& separators = separators_[static_cast<size_t>(i)];
      for (size_t p = 0; p < separators.size(); ++p)
        if (separators[p] != '\0' && text[p] != separators[p])
          return FieldName(i) + " lost the separator at " + std::to_string(p + 1) + ": \"" + text + "\"";
    }
    return "";
  }

  std::string CheckFocus() const {
    const EditState& s = state_;
    const EditorState& ed = ctx_.editor;
    if (s.PageStart < 0 || s.PageStart > Last() || Field(s.PageStart).Kind != kind::PageHeader)
      return "PageStart " + std::to_string(s.PageStart) + " is no page's header";
    const int pageEnd = s.PageStart + Field(s.PageStart).FieldCount();
    if (s.CurField <= s.PageStart || s.CurField > pageEnd)
      return "CurField " + std::to_string(s.CurField) + " is not on the page of fields " +
             std::to_string(s.PageStart + 1) + " to " + std::to_string(pageEnd);
    const FieldDef& f = Field(s.CurField);
    if (s.ListOpen != 0 && f.Kind != kind::Choice) return "a list is open on " + FieldName(s.CurField);
    const bool controlKind = f.Kind == kind::Notes || ed.displayKind == kind::ScrollText ||
                             f.Kind == kind::HScrollBar || f.Kind == kind::VScrollBar;
    if (ed.mode != EditMode::Plain && !controlKind)
      return "a control has the keys in " + FieldName(s.CurField);
    const bool settled = s.CurField == s.PrevField && action_ == 3;
    if (!settled) return "";
    if (ed.buttons.drawnPressed && ed.buttons.pressedButton != s.CurField)
      return FieldName(ed.buttons.pressedButton) + " is drawn pressed while " + FieldName(s.CurField) +
             " has the focus";
    if (ed.buttons.checkBoxField != 0 && ed.buttons.checkBoxField != s.CurField)
      return FieldName(ed.buttons.checkBoxField) + " keeps the focus rectangle while " +
             FieldName(s.CurField) + " has the focus";
    if (ed.cursor.shown != 0 && !IsPixelPlaced(f)) {
      const FormLayout::Box box = FieldBox(f, CharHeight(ctx_));
      if (ed.cursor.y != box.y2 + 1 || ed.cursor.x < box.x1 || ed.cursor.x > box.x2 + 8)
        return "the text cursor shows at " + std::to_string(ed.cursor.x) + "," + std::to_string(ed.cursor.y) +
               " outside " + FieldName(s.CurField);
    }
    return "";
  }

  // What a window closing in a call may legitimately redraw: the field
  // that has the focus now and the one that had it (their texts and the
  // text cursor, a button's marks).
  std::vector<Rect> Spared(std::initializer_list<int> fieldNumbers) const {
    std::vector<Rect> out;
    for (int i : fieldNumbers) {
      if (i < 1 || i > Last()) continue;
      const FormLayout::Box b = FieldBox(Field(i), CharHeight(ctx_));
      const int margin = IsPixelPlaced(Field(i)) ? 4 : 0;
      out.push_back({b.x1 - margin, b.y1 - margin, b.x2 + margin, b.y2 + margin});
    }
    return out;
  }

  // A list draws in the call after the one that opens it, so the screen
  // after the opening call is what it covers; what it covers is where the
  // screen differs from that while it is open.
  std::string CheckList() {
    const int height = ScreenHeightPx(ctx_.display);
    // A message shown as the list opens goes first: the list draws after it.
    if (state_.ListOpen != 0 && (!listOpen_ || listAfterMessage_)) {
      listAfterMessage_ = ctx_.message.shown;
      listOpen_ = true;
      listField_ = state_.CurField;
      underList_ = Screen(ctx_);
      listArea_ = {};
      return "";
    }
    if (state_.ListOpen != 0) {
      CopyScreen(ctx_, now_);
      if (now_.size() != underList_.size()) return "the screen changed its size under a list";
      // Row by row: a list covers few of them.
      for (size_t row = 0; row * kRowBytes < now_.size(); ++row) {
        const size_t start = row * kRowBytes;
        if (std::equal(now_.begin() + static_cast<std::ptrdiff_t>(start),
                       now_.begin() + static_cast<std::ptrdiff_t>(start + kRowBytes),
                       underList_.begin() + static_cast<std::ptrdiff_t>(start)))
          continue;
        const int y = static_cast<int>(row % static_cast<size_t>(height));
        for (size_t col = 0; col < kRowBytes; ++col)
          if (now_[start + col] != underList_[start + col]) {
            listArea_.Add(static_cast<int>(col) * 8, y);
            listArea_.x2 = std::max(listArea_.x2, static_cast<int>(col) * 8 + 7);
          }
      }
      return "";
    }
    if (!listOpen_) return "";
    listOpen_ = false;
    if (listArea_.Empty()) return "";
    const std::string at =
        FirstDifference(Screen(ctx_), underList_, height, listArea_, Spared({listField_, state_.CurField}));
    if (at.empty()) return "";
    return "the list of " + FieldName(listField_) + " left the screen changed at " + at;
  }

  std::string CheckMessage() {
    const MessageState& m = ctx_.message;
    const int height = ScreenHeightPx(ctx_.display);
    if (m.shown && !messageShown_) {
      messageShown_ = true;
      underMessage_ = before_;
      const ScreenArea& a = m.under.area;
      messageArea_ = {(a.byteCol - 1) * 8, a.y, (a.byteCol - 1 + a.widthBytes) * 8 - 1,
                      a.y + a.heightRows - 1};
      messageField_ = state_.CurField;
      messagePrev_ = state_.PrevField;
      textsAtMessage_.assign(static_cast<size_t>(Last()) + 1, "");
      for (int i = 1; i <= Last(); ++i) textsAtMessage_[static_cast<size_t>(i)] = values_(i, column::Text);
      return "";
    }
    if (m.shown || !messageShown_) return "";
    messageShown_ = false;
    // A field whose value changed meanwhile (the one left, what is
    // calculated from it) is drawn anew once the window is gone.
    std::vector<Rect> spared = Spared({messageField_, messagePrev_, state_.CurField});
    for (int i = 1; i <= Last(); ++i)
      if (Field(i).Kind != kind::PageHeader &&
          values_(i, column::Text) != textsAtMessage_[static_cast<size_t>(i)]) {
        const std::vector<Rect> more = Spared({i});
        spared.insert(spared.end(), more.begin(), more.end());
      }
    const std::string at = FirstDifference(Screen(ctx_), underMessage_, height, messageArea_, spared);
    if (at.empty()) return "";
    return "the message shown in " + FieldName(messageField_) + " left the screen changed at " + at;
  }

  Context& ctx_;
  FormValues& values_;
  FieldDefs& fields_;
  EditState& state_;
  int16_t& action_;
  bool started_ = false;
  std::vector<size_t> widths_;
  std::vector<std::string> widthsText_;  // each text as the form started
  std::vector<std::string> separators_;  // each mask's literal characters, '\0' elsewhere
  ScreenCopy before_;
  ScreenCopy now_;

  bool listOpen_ = false;
  bool listAfterMessage_ = false;  // the list waits for a message to go before it draws
  int listField_ = 0;
  ScreenCopy underList_;
  Rect listArea_;

  bool messageShown_ = false;
  int messageField_ = 0, messagePrev_ = 0;
  ScreenCopy underMessage_;
  std::vector<std::string> textsAtMessage_;
  Rect messageArea_;
};

// The steps each command of a script takes, as the headless backend counts them.
size_t Steps(const ScriptCommand& c) {
  switch (c.op) {
    case ScriptCommand::Op::Type:
      return c.text.size();
    case ScriptCommand::Op::Click:
      return 2;
    case ScriptCommand::Op::Wait:
      return c.ticks;
    case ScriptCommand::Op::Shot:
      return 0;
    default:
      return 1;
  }
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string PointOn(const FormLayout& layout, uint8_t a, uint8_t b) {
  int x = 0, y = 0;
  if (b % 4 != 0 && !layout.fields.empty()) {
    // Onto a field, near its edges as often as inside.
    const FormLayout::Box& f = layout.fields[a % layout.fields.size()];
    const int w = std::max(f.x2 - f.x1 + 3, 1), h = std::max(f.y2 - f.y1 + 3, 1);
    x = f.x1 - 1 + (b * 37) % w;
    y = f.y1 - 1 + (b * 11 + a) % h;
  } else {
    x = a * layout.width / 256 + b % 3;
    y = b * layout.height / 256 + a % 2;
  }
  x = std::clamp(x, 0, layout.width - 1);
  y = std::clamp(y, 0, layout.height - 1);
  return std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

const std::vector<FormFile>& KnownForms() {
  static const std::vector<FormFile> forms = [] {
    std::vector<FormFile> out;
    for (const char* library : {DVX_EXAMPLES_LIBRARY, DVX_DEMO_LIBRARY}) {
      FormsContext ctx;
      std::string name = library;
      std::vector<DirectoryEntry> entries;
      int16_t error = 0;
      ReadLibraryDirectory(ctx, name, entries, error);
      for (const DirectoryEntry& e : entries)
        if (e.name.ends_with(".FRM")) out.push_back({library, e.name.substr(0, e.name.size() - 4)});
    }
    return out;
  }();
  return forms;
}

bool ReadLayout(const FormFile& file, FormLayout& layout, std::string& error) {
  const LoadedForm& form = Loaded(file);
  if (!form.error.empty()) {
    error = form.error;
    return false;
  }
  layout = {};
  const bool ega = form.fields[0].ScreenMode() != 0 && form.fields[0].ScreenMode() != 18;
  layout.height = ega ? 350 : 480;
  const int16_t h = form.fields[0].CharHeight() > 0 ? form.fields[0].CharHeight() : (ega ? 14 : 16);
  for (int i = 1; i <= LastFieldIndex(form.fields); ++i) {
    const FieldDef& f = form.fields[static_cast<size_t>(i)];
    if (f.Kind != kind::PageHeader) layout.fields.push_back(FieldBox(f, h));
  }
  return true;
}

std::string EventLine(const FormLayout& layout, uint8_t what, uint8_t a, uint8_t b) {
  const std::span<const KeyInfo> keys = KeyTable();
  const KeyInfo& key = keys[static_cast<size_t>(a * 256 + b) % keys.size()];
  const int pick = what % 100;
  if (pick < 35) return "key " + std::string(key.name);
  if (pick < 60) {
    const auto c = static_cast<uint8_t>(b % 8 == 0 ? 128 + a % 127 : 32 + a % 95);
    return "type " + Quoted(Cp437ToUtf8(std::string(1, static_cast<char>(c))));
  }
  if (pick < 75) return "move " + PointOn(layout, a, b);
  if (pick < 82) return a % 10 == 0 ? "press right" : a % 10 == 1 ? "press middle" : "press";
  if (pick < 89) return "release";
  if (pick < 94) return "click " + PointOn(layout, a, b);
  if (pick < 96) return a % 2 == 0 ? "hold " + std::string(key.name) : "letgo";
  return "wait " + std::to_string(b % 16 == 0 ? 20 : 1 + a % 4);
}

RunResult RunForm(const FormFile& file, const std::vector<std::string>& lines) {
  RunResult result;
  const LoadedForm& loaded = Loaded(file);
  if (!loaded.error.empty()) {
    result.failure = loaded.error;
    return result;
  }
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  Script script;
  if (!ParseScript(text, script, result.failure)) return result;
  // The step at which each line's steps end.
  std::vector<std::pair<size_t, size_t>> lineEnds;
  size_t steps = 0;
  for (const ScriptCommand& c : script.commands) {
    steps += Steps(c);
    lineEnds.emplace_back(steps, static_cast<size_t>(c.line));
  }

  auto ctx = std::make_unique<Context>();
  SetUpAdapter(*ctx, Adapter::VgaColour);  // as dvk run starts
  StartUpSettings(ctx->settings);
  FieldDefs fields = loaded.fields;
  FormValues values = loaded.values;
  std::string library = file.library, image = file.form + ".PCX";
  int16_t top = 0, page = 0, error = 0;
  ShowFormImage(*ctx, library, image, fields, top, 0, page, error);
  if (error != 0) {
    result.failure = file.library + ": cannot show " + image + " (error " + std::to_string(error) + ")";
    return result;
  }
  FillChoices(ctx->choiceLists, fields);

  script.usesMouse = true;
  auto backend = ConnectHeadless(*ctx, std::move(script));
  int16_t present = 0;
  MouseReset(*ctx, present);
  ctx->settings[setting::MousePresent] = present;
  InstallKeyHook(*ctx);
  MouseShow(*ctx);

  EditState state{};
  int16_t action = 1;
  Checker checker(*ctx, values, fields, state, action);
  size_t waited = 0;
  int busy = 0;
  for (;;) {
    checker.BeforeCall();
    EditForm(*ctx, values, fields, state, action);
    ++result.calls;
    result.failure = checker.AfterCall();
    if (result.failure.empty() && ++busy > kCallsWithoutRest)
      result.failure = "EditForm does not come to rest: " + std::to_string(kCallsWithoutRest) +
                       " calls without waiting for input";
    if (!result.failure.empty()) {
      const auto at = std::lower_bound(lineEnds.begin(), lineEnds.end(), std::make_pair(waited, size_t{0}));
      result.line = at == lineEnds.end() ? lines.size() : at->second;
      break;
    }
    const bool idle = state.KeyCode == 0 && state.MousePresses == 0 && state.CurField == state.PrevField &&
                      action == 3 && KeyPeek(*ctx) == 0;
    if (idle) {
      if (ctx->stopRequested) break;
      WaitForEvent(*ctx);
      ++waited;
      busy = 0;
    }
  }
  RemoveKeyHook(*ctx);
  return result;
}

std::string ScriptText(const FormFile& file, const std::vector<std::string>& lines, size_t count) {
  std::string text = "# " + file.form + " of " + file.library + "\n";
  for (size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + '\n';
  return text;
}

}  // namespace dvx::fuzz
