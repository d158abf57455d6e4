#include "compiler/form_compiler.h"

#include <gtest/gtest.h>

#include "compiler/source_test_support.h"
#include "device/draw.h"
#include "device/frame.h"
#include "device/png.h"
#include "device/video_mode.h"
#include "forms/form_image.h"
#include "forms/libfile.h"
#include "forms/pcx_test_support.h"
#include "forms/picture_colours.h"

namespace dvx {
namespace {

using test::ReadBytes;
using test::TestFile;
using test::WriteBytes;

std::string Example(const char* name) { return std::string(DVX_SOURCE_DIR) + "/examples/" + name; }

void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Compiles sources into a library of the test's own and returns its name.
std::string BuildLibrary(const std::vector<std::string>& sources) {
  std::vector<LibraryMember> members;
  std::vector<std::string> messages;
  for (const std::string& s : sources) EXPECT_TRUE(CompileFormFile(s, members, messages)) << s;
  for (const std::string& m : messages) ADD_FAILURE() << m;
  const std::string library = TestFile(".DVK").string();
  EXPECT_EQ(WriteLibrary(library, members), 0);
  return library;
}

int FieldIndex(const FieldDefs& fields, std::string_view name) { return FindField(name, fields); }

TEST(FormCompiler, ExamplesLoadAsTheSourcesSay) {
  const std::string library = BuildLibrary({Example("contact.form.toml"), Example("order.form.toml")});
  FormsContext ctx;
  test::LoadedForm order = test::LoadOrFail(ctx, library, "ORDER");
  ASSERT_EQ(order.fields.size(), 25u);  // header and 24 fields
  const FieldDef& h = order.fields[0];
  EXPECT_EQ(h.ScreenMode(), 5);
  EXPECT_EQ(h.FieldCount(), 24);
  // CUSTOMER 30, ORDERNO 4, ORDERED 2, PAID 1, three lines of 32 + 2 + 8 + 8, three totals of 8,
  // SHIPVIA 12, GIFT 1 and the priority bar 2.
  EXPECT_EQ(h.RecordLength(), 30 + 4 + 2 + 1 + 3 * 50 + 3 * 8 + 12 + 1 + 2);
  const int qty1 = FieldIndex(order.fields, "QTY1");
  const int amount1 = FieldIndex(order.fields, "AMOUNT1");
  EXPECT_EQ(order.fields[qty1].Kind, kind::Integer);
  EXPECT_EQ(order.fields[qty1].MaxValue, 9999);
  EXPECT_EQ(order.fields[amount1].Kind, kind::Calculated);
  EXPECT_EQ(order.fields[amount1].Bottom, kind::Currency);
  EXPECT_EQ(order.fields[amount1].Skip, -1);
  // Loading prepared the formula: the names became references.
  auto reference = [](int field) {
    std::string r = "F " + std::to_string(field);
    return r + std::string(23 - r.size(), ' ');
  };
  EXPECT_EQ(order.values(amount1, column::Formula), reference(qty1) + "*" + reference(qty1 + 1));
  EXPECT_EQ(order.fields[order.fields.size() - 2].Attr, 27);  // Close answers Escape
  EXPECT_EQ(order.fields.back().Attr, 5);                     // the priority bar starts at 5

  test::LoadedForm contact = test::LoadOrFail(ctx, library, "CONTACT");
  const int first = FieldIndex(contact.fields, "FIRST");
  EXPECT_EQ(contact.values(first, column::Help), "First name: each word starts with a capital letter");
  EXPECT_EQ(contact.fields[FieldIndex(contact.fields, "BORN")].MinValue, -29219);
  EXPECT_EQ(contact.fields[FieldIndex(contact.fields, "KEY")].MinValue, -2);
}

// What the engine reads back from the picture is what the looks were drawn for.
TEST(FormCompiler, PictureShowsTheLooksTheEngineReadsBack) {
  const std::string library = BuildLibrary({Example("contact.form.toml")});
  FormsContext ctx;
  test::LoadedForm contact = test::LoadOrFail(ctx, library, "CONTACT");
  test::ShowOrFail(ctx, library, "CONTACT", contact.fields);
  EXPECT_EQ(ctx.settings[setting::CharHeight], 16);
  auto pixel = [&](int x, int y) { return GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y)); };
  EXPECT_EQ(pixel(5, 5), 1);      // the title bar
  EXPECT_EQ(pixel(200, 470), 7);  // the background
  for (int i = 1; i < static_cast<int>(contact.fields.size()); ++i) {
    const FieldDef& f = contact.fields[i];
    if (f.Kind >= kind::Box) continue;
    // PrintFields takes a field's background from its first cell's corner.
    EXPECT_EQ(pixel(8 * f.LeftCol - 1, 16 * f.Row - 1), 15) << f.TrimmedName();
    // The sunken well: dark above and left, light below and right.
    EXPECT_EQ(pixel(8 * (f.LeftCol - 1) - 1, 16 * (f.Row - 1) + 4), 8) << f.TrimmedName();
    EXPECT_EQ(pixel(8 * f.RightCol + 1, 16 * (f.Row - 1) + 4), 15) << f.TrimmedName();
  }
  const FieldDef& news = contact.fields[FieldIndex(contact.fields, "NEWS")];
  EXPECT_EQ(pixel(news.LeftCol, news.Row), 0);           // the square's outline
  EXPECT_EQ(pixel(news.LeftCol + 3, news.Row + 3), 15);  // a clear inside
  const FieldDef& key = contact.fields[FieldIndex(contact.fields, "KEY")];
  EXPECT_EQ(pixel(key.LeftCol + 3, key.Row + 3), 0);  // drawn checked: white inverted with white
  // Push buttons: the colours pressing and the focus frame sample.
  const FieldDef& save = contact.fields[contact.fields.size() - 2];
  ASSERT_EQ(save.Kind, kind::Button);
  EXPECT_EQ(pixel(save.LeftCol, save.Row), 0);
  EXPECT_EQ(pixel(save.LeftCol + 5, save.Row + 5), 7);
  EXPECT_EQ(pixel(save.RightCol - 2, save.Bottom - 3), 8);
  EXPECT_EQ(pixel(save.LeftCol + 2, save.Row + 3), 15);
  EXPECT_EQ(pixel(save.LeftCol + 2, save.Row + 2), 15);
  EXPECT_EQ(pixel(save.RightCol - 2, save.Bottom - 2), 8);
  // The picture's palette is the standard one.
  const auto colours = CurrentColours(ctx);
  for (size_t i = 0; i < 16; ++i) {
    const auto& want = StandardPalette()[i];
    EXPECT_EQ(colours[i], (Rgb{want[0], want[1], want[2]})) << i;
  }
}

// A scroll bar's track and buttons as the bar's own colour sampling finds them.
TEST(FormCompiler, ScrollBarsAreDrawnWithoutTheirThumb) {
  const auto source = TestFile(".form.toml");
  WriteText(source, R"([form]
name = "BARS"
[picture]
background = "cyan"
[[page]]
[[page.field]]
kind = "horizontal-scroll-bar"
x = 100
y = 200
width = 200
height = 17
track = "white"
[[page.field]]
kind = "vertical-scroll-bar"
x = 400
y = 100
width = 17
height = 150
face = "light-grey"
dark = "black"
track = "light-green"
)");
  const std::string library = BuildLibrary({source.string()});
  FormsContext ctx;
  test::LoadedForm bars = test::LoadOrFail(ctx, library, "BARS");
  test::ShowOrFail(ctx, library, "BARS", bars.fields);
  auto pixel = [&](int x, int y) { return GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y)); };
  // Horizontal, 100..299 by 200..216: r = 200 + 17 / 2 - 3 = 205.
  EXPECT_EQ(pixel(100, 200), 0);   // outline
  EXPECT_EQ(pixel(101, 205), 15);  // light edge of the left button
  EXPECT_EQ(pixel(103, 205), 7);   // its face
  EXPECT_EQ(pixel(298, 205), 8);   // dark edge of the right button
  EXPECT_EQ(pixel(116, 205), 15);  // the track right after the button
  EXPECT_EQ(pixel(200, 208), 15);  // no thumb anywhere on it
  EXPECT_EQ(pixel(103, 207), 0);   // the left arrow's point: r' = 200 + 17 / 2 - 1 = 207, at x1 + 3
  // Vertical, 400..416 by 100..249: c = 400 + 17 / 2 = 408.
  EXPECT_EQ(pixel(408, 101), 15);  // light top of the upper button
  EXPECT_EQ(pixel(408, 103), 7);
  EXPECT_EQ(pixel(408, 247), 0);   // dark bottom of the lower button
  EXPECT_EQ(pixel(408, 116), 10);  // track
  EXPECT_EQ(pixel(407, 104), 0);   // the up arrow's point at (c', y1 + 4), c' = 16 / 2 + 400 - 1
}

// A base picture: PNG colours map to the palette, a PCX drawn over nothing
// is taken byte for byte.
TEST(FormCompiler, BasePicturesAreDrawnOn) {
  IndexedFrame png;
  png.width = 64;
  png.height = 32;
  png.colours = {};
  png.colours[0] = {0, 0, 0};
  png.colours[1] = {255, 255, 85};  // standard yellow
  png.colours[2] = {170, 0, 0};     // standard red
  png.pixels.assign(64 * 32, 1);
  for (int x = 0; x < 64; ++x) png.pixels[static_cast<size_t>(5 * 64 + x)] = 2;
  const auto pngPath = TestFile(".png");
  std::string error;
  ASSERT_TRUE(WritePng(pngPath.string(), png, error)) << error;
  const auto source = TestFile(".form.toml");
  WriteText(source,
            "[form]\nname = \"BASE\"\n[picture]\nbackground = \"blue\"\nbase = \"" +
                pngPath.filename().string() +
                "\"\n[[draw]]\nline = [0, 10, 639, 10]\ncolour = \"green\"\n[[page]]\n[[page.field]]\n"
                "kind = \"toggle-area\"\nx = 0\ny = 0\nwidth = 20\nheight = 20\n");
  const std::string library = BuildLibrary({source.string()});
  FormsContext ctx;
  test::LoadedForm base = test::LoadOrFail(ctx, library, "BASE");
  test::ShowOrFail(ctx, library, "BASE", base.fields);
  EXPECT_EQ(GetPixel(ctx, 3, 3), 14);   // yellow from the PNG, as the standard index
  EXPECT_EQ(GetPixel(ctx, 3, 5), 4);    // red
  EXPECT_EQ(GetPixel(ctx, 3, 10), 2);   // the line over it
  EXPECT_EQ(GetPixel(ctx, 100, 3), 1);  // the background beside it
  EXPECT_EQ(GetPixel(ctx, 3, 3 + 32), 1);

  // The picture member of that library as the base of a source that draws nothing.
  std::string lib = library, member = "BASE.PCX";
  std::vector<uint8_t> pcx;
  int16_t readError = -1;
  ReadMember(ctx, lib, member, pcx, readError);
  ASSERT_EQ(readError, 0);
  const auto pcxPath = TestFile(".pcx");
  WriteBytes(pcxPath, pcx);
  const auto copy = TestFile("c.form.toml");
  WriteText(
      copy,
      "[form]\nname = \"COPY\"\n[picture]\nbase = \"" + pcxPath.filename().string() +
          "\"\ncontrols = false\n[[page]]\n[[page.field]]\nkind = \"text\"\nrow = 1\ncol = 1\nwidth = 3\n");
  std::vector<LibraryMember> members;
  std::vector<std::string> messages;
  ASSERT_TRUE(CompileFormFile(copy.string(), members, messages));
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1].name, "COPY.PCX");
  EXPECT_EQ(members[1].bytes, pcx);
}

// Each further page is a member of its own, loaded after the page before it.
TEST(FormCompiler, PagesAreLoadedOneAfterAnother) {
  const auto source = TestFile(".form.toml");
  WriteText(source, R"([form]
name = "TWO"
[[page]]
[[page.field]]
kind = "integer"
name = "A"
row = 2
col = 2
width = 4
[[page]]
member = "TWO2"
[[page.field]]
kind = "calculated"
name = "B"
result = "integer"
row = 2
col = 2
width = 4
formula = "A+1"
)");
  std::vector<LibraryMember> members;
  std::vector<std::string> messages;
  ASSERT_TRUE(CompileFormFile(source.string(), members, messages));
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].name, "TWO.FRM");
  EXPECT_EQ(members[1].name, "TWO2.FRM");
  EXPECT_EQ(members[2].name, "TWO.PCX");
  std::string library = TestFile(".DVK").string();
  ASSERT_EQ(WriteLibrary(library, members), 0);

  FormsContext ctx;
  std::string first = "TWO.FRM", second = "TWO2.FRM";
  FieldDefs fields(5);  // page 1 at 0..1, page 2 at 2..3, and the end of the chain
  FormValues values(4);
  int16_t error = -1;
  LoadForm(ctx, library, first, 0, fields, values, error);
  ASSERT_EQ(error, 0);
  LoadForm(ctx, library, second, 2, fields, values, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(fields[2].FieldCount(), 1);
  EXPECT_EQ(fields[3].DataPos, 3);  // after A's two characters
  EXPECT_EQ(fields[0].RecordLength(), 4);
  EXPECT_EQ(LastFieldIndex(fields), 3);
  EXPECT_EQ(values(3, column::Formula), "F 1                    +1");
}

TEST(FormCompiler, PictureMistakesNameTheSourceLine) {
  const auto source = TestFile(".form.toml");
  WriteText(source,
            "[form]\nname = \"P\"\n[picture]\nbase = \"missing.png\"\n[[page]]\n[[page.field]]\n"
            "kind = \"text\"\nrow = 1\ncol = 1\nwidth = 3\n");
  std::vector<LibraryMember> members;
  std::vector<std::string> messages;
  EXPECT_FALSE(CompileFormFile(source.string(), members, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with(source.string() + ":4: base picture missing.png cannot be read"))
      << messages[0];
  EXPECT_TRUE(members.empty());

  // A PCX that is not there is a file that cannot be read, whether the
  // source draws over it or takes it as it is.
  for (const char* over : {"background = \"blue\"\n", ""}) {
    WriteText(source,
              std::string("[form]\nname = \"P\"\n[picture]\nbase = \"missing.pcx\"\n") + over +
                  "[[page]]\n[[page.field]]\nkind = \"text\"\nrow = 1\ncol = 1\nwidth = 3\nlook = false\n");
    messages.clear();
    EXPECT_FALSE(CompileFormFile(source.string(), members, messages));
    EXPECT_EQ(messages, std::vector<std::string>{
                            source.string() + ":4: base picture missing.pcx cannot be read: File not found"});
  }

  IndexedFrame big;
  big.width = 640;
  big.height = 400;
  big.pixels.assign(640 * 400, 0);
  const auto pngPath = TestFile(".png");
  std::string error;
  ASSERT_TRUE(WritePng(pngPath.string(), big, error));
  WriteText(source, "[form]\nname = \"P\"\nscreen = \"ega\"\n[picture]\nbase = \"" +
                        pngPath.filename().string() +
                        "\"\n[[page]]\n[[page.field]]\nkind = \"text\"\nrow = 1\ncol = 1\nwidth = 3\n");
  messages.clear();
  EXPECT_FALSE(CompileFormFile(source.string(), members, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], source.string() + ":5: base picture " + pngPath.filename().string() +
                             " is 640 x 400, larger than the 640 x 350 screen");
}

}  // namespace
}  // namespace dvx
