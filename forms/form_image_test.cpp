/*
 * Exercises ShowFormImage against a simulated adapter, and MonitorTypeOf against a table of bit
 * values. The helpers build a patterned picture, pack it into a library file and pass that file to
 * ShowFormImage with a form header. The tests then look at the returned error, the DisplaySettings
 * entries, the palette, the moved field records and the pixels in display memory. A fixture's
 * context lives through one test, so several calls within a test share the remembered row count,
 * while the next test starts afresh.
 */
#include "forms/form_image.h"

#include <gtest/gtest.h>

#include "device/draw.h"
#include "device/palette.h"
#include "device/video_mode.h"
#include "forms/forms_context.h"
#include "forms/libfile.h"
#include "forms/library_writer.h"
#include "forms/pcx_test_support.h"
#include "forms/pcx_writer.h"

namespace dvx {
namespace {

using test::TestFile;
using test::TestPalette;
using test::WriteBytes;

// The bytes of a library holding `members`.
std::vector<uint8_t> Library(const std::vector<LibraryMember>& members) {
  std::vector<uint8_t> file;
  // EXPECT, not ASSERT: a fatal assertion contains a plain return and does not compile in a
  // function that returns a value.
  EXPECT_EQ(EncodeLibrary(members, file), 0);
  return file;
}

// Colour 1 at the top left, so that a stray first byte shows.
uint8_t Pattern(int x, int y) { return static_cast<uint8_t>((x / 8 + y + 1) % 16); }

std::vector<uint8_t> Picture(int width, int height, const PcxPalette& palette = TestPalette()) {
  // One byte per pixel, line after line from the top. The colour changes every 8 pixels, which is
  // one byte of a display plane, and again on the next line, so a shift by one byte or one line
  // changes what a pixel check reads.
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(Pattern(x, y));
  return EncodePcx(width, height, pixels, palette);
}

// Fills the header through its page-header names, which share storage with ordinary members:
// imageTop lands in Row, charHeight in SmallStep. A charHeight of 0 leaves the row count to
// ShowFormImage, which takes the larger of the previous rows and the monitor's default. Kind stays
// 0, the page header.
FieldDef Header(int16_t screenMode, int16_t charHeight, int16_t imageTop = 0, int16_t imageLeft = 0) {
  FieldDef h;
  h.ScreenMode() = screenMode;
  h.CharHeight() = charHeight;
  h.ImageTop() = imageTop;
  h.ImageLeft() = imageLeft;
  return h;
}

class ShowFormImageTest : public ::testing::Test {
 protected:
  void SetUp() override { Monitor(Adapter::VgaColour, monitor::VgaColour); }

  // The adapter and entry 31 are set separately because ShowFormImage uses them separately: entry
  // 31 selects the screen to aim for, the adapter decides whether the mode can be set. A test can
  // make the two disagree.
  void Monitor(Adapter adapter, int32_t monitorType) {
    SelectAdapter(ctx, adapter);
    ctx.settings[setting::MonitorType] = monitorType;
  }

  // Writes a library holding FORM.PCX and shows it; returns the error.
  int16_t Show(const std::vector<uint8_t>& picture, int16_t top = 0, int16_t left = 0, int16_t page = 0) {
    std::string path = TestFile(".DVK").string();
    // The second member makes the library more than a bare picture, so the right offset and size
    // have to reach the reader.
    WriteBytes(path, Library({{"OTHER.FRM", std::vector<uint8_t>(70, 1)}, {"FORM.PCX", picture}}));
    library = path;
    // Lower case on purpose: the member is stored as FORM.PCX and must still be found.
    std::string image = "form.pcx";
    // The parameters hide the members of the same name. The members are what ShowFormImage
    // receives by reference, so a test can read the adjusted top and page after the call.
    this->top = top;
    this->page = page;
    // A value no test expects, so a path that left error unset would fail the comparison.
    int16_t error = -99;
    ShowFormImage(ctx, library, image, fields, this->top, left, this->page, error);
    return error;
  }

  int Pixel(int x, int y) { return GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y)); }

  // Holds formImage.previousRows, the row count that one Show call leaves for the next in the same
  // test.
  FormsContext ctx;
  FieldDefs fields{Header(8, 0)};
  std::string library;
  int16_t top = 0, page = 0;
};

TEST_F(ShowFormImageTest, VgaFormSetsTheScreenAndTheDac) {
  fields[0] = Header(8, 0);
  PcxPalette palette = TestPalette();
  // Asks for page 1 to see it forced back to 0.
  ASSERT_EQ(Show(Picture(640, 480), 0, 0, 1), 0);
  EXPECT_EQ(ctx.display.mode, video_mode::Vga);
  EXPECT_EQ(page, 0) << "a 480-line form uses the visible page";
  // The aspect value is 4000 * 480 / (3 * 640) = 1000. The 30 rows come from the monitor's
  // default, as the header gives no cell height and no earlier call left a count.
  const std::pair<int, int32_t> want[] = {{setting::ScreenWidth, 640},     {setting::ScreenHeight, 480},
                                          {setting::ColourCount, 16},      {setting::CharHeight, 16},
                                          {setting::SpareSegment, 0xAA00}, {setting::AspectValue, 1000},
                                          {setting::TextRows, 30}};
  for (auto [entry, value] : want) EXPECT_EQ(ctx.settings[entry], value) << "entry " << entry;
  for (int16_t i = 0; i < 16; ++i) {
    const auto& c = palette[static_cast<size_t>(i)];
    DacColour expected{static_cast<uint8_t>(c[0] / 4), static_cast<uint8_t>(c[1] / 4),
                       static_cast<uint8_t>(c[2] / 4)};
    EXPECT_EQ(GetDacRegister(ctx, i), expected) << "DAC " << i;
  }
  EXPECT_EQ(Pixel(0, 0), Pattern(0, 0));
  EXPECT_EQ(Pixel(639, 479), Pattern(639, 479));
  // A handle of -1 means that the reader has closed the library again.
  EXPECT_EQ(ctx.pcxReader.handle, -1);
  EXPECT_EQ(library.substr(library.size() - 4), ".DVK");
}

TEST_F(ShowFormImageTest, EgaFormOnAVgaMonitorUsesTheEgaPaletteEncoding) {
  fields[0] = Header(5, 14);
  // Each component's top two bits: the high one is the primary colour bit
  // (4, 2, 1 for red, green, blue), the low one the secondary (32, 16, 8).
  PcxPalette palette = TestPalette();
  palette[1] = {0xFF, 0x00, 0x00};  // 4 + 32
  palette[2] = {0x55, 0x55, 0x55};  // 32 + 16 + 8
  palette[3] = {0xAA, 0x00, 0x00};  // 4
  palette[4] = {0x00, 0xAA, 0x00};  // 2
  palette[5] = {0x00, 0x00, 0xAA};  // 1
  palette[6] = {0x40, 0x80, 0xC0};  // 32 + 2 + 8 + 1
  palette[7] = {0x3F, 0x7F, 0xBF};  // 16 + 1
  ASSERT_EQ(Show(Picture(640, 350, palette), 0, 0, 1), 0);
  EXPECT_EQ(ctx.display.mode, video_mode::Ega);
  EXPECT_EQ(page, 1) << "a 350-line form may use the second page";
  const int16_t want[] = {36, 56, 4, 2, 1, 43, 17};
  for (int16_t i = 1; i <= 7; ++i) EXPECT_EQ(GetPaletteRegister(ctx, i), want[i - 1]) << "register " << i;
  EXPECT_EQ(ctx.settings[setting::ScreenHeight], 350);
  EXPECT_EQ(ctx.settings[setting::CharHeight], 14);
  EXPECT_EQ(ctx.settings[setting::SpareSegment], 0xA800);
  // 4000 * 350 / (3 * 640) is 729.17, cut to a whole number.
  EXPECT_EQ(ctx.settings[setting::AspectValue], 729);
  // The 14-pixel cells of the header give 350 / 14 = 25 rows.
  EXPECT_EQ(ctx.settings[setting::TextRows], 25);
  // Decoded into the second page; the visible one stays clear.
  EXPECT_EQ(Pixel(8, 1), 0);
  size_t at = 0x8000 + 1 * 80 + 1;  // pixels 8..15 of line 1 on page 1, colour 3
  // Colour 3 has bits 0 and 1 set, so planes 0 and 1 are full for these eight pixels and plane 2
  // is empty.
  EXPECT_EQ(ctx.display.memory.PlaneByte(0, at), 0xFF);
  EXPECT_EQ(ctx.display.memory.PlaneByte(1, at), 0xFF);
  EXPECT_EQ(ctx.display.memory.PlaneByte(2, at), 0x00);
}

// The first four members are the input; rows and cellHeight are what both the settings and the
// adapter must report afterwards.
struct RowsCase {
  Adapter adapter;
  int32_t monitor;
  int16_t screenMode, charHeight;
  int16_t rows, cellHeight;
};

class ShowFormImageRows : public ShowFormImageTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ShowFormImageRows, AdapterAndSettingsAgree) {
  const RowsCase& c = GetParam();
  Monitor(c.adapter, c.monitor);
  fields[0] = Header(c.screenMode, c.charHeight);
  // Each case runs on a new fixture, so previousRows is 0 here and a header without a cell height
  // starts from the monitor's default: 25 or 30.
  ASSERT_EQ(Show(Picture(64, 16)), 0);
  EXPECT_EQ(ctx.settings[setting::TextRows], c.rows);
  EXPECT_EQ(ctx.settings[setting::CharHeight], c.cellHeight);
  // The settings and the adapter are compared with the same numbers because messages are placed by
  // the settings: if entry 85 claimed more rows than the adapter shows, they would fall below the
  // last line.
  EXPECT_EQ(ctx.display.textRows, c.rows);
  EXPECT_EQ(ctx.display.charHeight, c.cellHeight);
}

INSTANTIATE_TEST_SUITE_P(Forms, ShowFormImageRows,
                         ::testing::Values(RowsCase{Adapter::EgaColour, monitor::EgaColour, 5, 8, 43, 8},
                                           RowsCase{Adapter::EgaColour, monitor::EgaColour, 5, 14, 25, 14},
                                           RowsCase{Adapter::EgaColour, monitor::EgaColour, 5, 0, 25, 14},
                                           RowsCase{Adapter::VgaColour, monitor::VgaColour, 8, 8, 60, 8},
                                           RowsCase{Adapter::VgaColour, monitor::VgaColour, 8, 16, 30, 16},
                                           RowsCase{Adapter::VgaColour, monitor::VgaColour, 5, 8, 43, 8},
                                           RowsCase{Adapter::VgaColour, monitor::VgaColour, 0, 0, 30, 16},
                                           // Rows asked for that do not fit the screen at its cell
                                           // height: the VGA monitor's default 30 on the 350-line
                                           // screen, 480 / 14 = 34 rows of 16 pixels.
                                           RowsCase{Adapter::VgaColour, monitor::VgaColour, 5, 0, 25, 14},
                                           RowsCase{Adapter::VgaColour, monitor::VgaColour, 8, 14, 30, 16}),
                         [](const auto& info) {
                           const RowsCase& c = info.param;
                           // The name is made of adapter, mode and cell height, and GoogleTest
                           // needs it to be unique in the suite. A new case that repeats all three
                           // needs another part in the name.
                           return std::string(c.adapter == Adapter::EgaColour ? "Ega" : "Vga") + "Mode" +
                                  std::to_string(c.screenMode) + "Height" + std::to_string(c.charHeight);
                         });

TEST_F(ShowFormImageTest, RowsCarryOverToAFormThatNamesNoMode) {
  fields[0] = Header(8, 8);
  ASSERT_EQ(Show(Picture(64, 16)), 0);
  fields[0] = Header(0, 0);  // the larger of the previous 60 and the default 30
  ASSERT_EQ(Show(Picture(64, 16)), 0);
  EXPECT_EQ(ctx.settings[setting::TextRows], 60);
  EXPECT_EQ(ctx.display.charHeight, 8);
  EXPECT_EQ(ctx.settings[setting::CharHeight], 8);
  // On an EGA monitor the 480-line rows make no sense: back to 25.
  ctx.settings[setting::MonitorType] = monitor::EgaColour;
  // Entry 31 alone changed and the adapter is still the VGA one, so it is the setting that brings
  // the 350-line screen. The remembered 60 is replaced by 25 before the rows are chosen.
  ASSERT_EQ(Show(Picture(64, 16)), 0);
  EXPECT_EQ(ctx.display.mode, video_mode::Ega);
  EXPECT_EQ(ctx.settings[setting::TextRows], 25);
  EXPECT_EQ(ctx.settings[setting::CharHeight], 14);
}

TEST_F(ShowFormImageTest, RowsOfTheOtherScreenDoNotCarryOverToAFormThatNamesItsMode) {
  fields[0] = Header(5, 8);  // 43 rows on the 350-line screen
  ASSERT_EQ(Show(Picture(64, 16)), 0);
  fields[0] = Header(8, 0);  // the larger of 43 and 30 would not fit 480 lines of 16-pixel rows
  // A header that names its mode skips the reset of previousRows, so 43 is tried first. 43 * 16 =
  // 688 exceeds 480, and the adapter's own 30 rows are taken instead.
  ASSERT_EQ(Show(Picture(64, 16)), 0);
  EXPECT_EQ(ctx.settings[setting::TextRows], 30);
  EXPECT_EQ(ctx.display.textRows, 30);
  EXPECT_EQ(ctx.settings[setting::CharHeight], 16);
}

TEST_F(ShowFormImageTest, MonitorsThatCannotShowTheForm) {
  for (int32_t monitor :
       {monitor::Unknown, monitor::EgaMono, monitor::Hercules, monitor::Cga, monitor::VgaMono}) {
    // These types are turned away before the picture is opened or a mode is set, so the display
    // stays in text mode.
    Monitor(Adapter::VgaColour, monitor);
    EXPECT_EQ(Show(Picture(64, 16)), error::MonitorCannotShowForm) << "monitor " << monitor;
    EXPECT_EQ(ctx.display.mode, video_mode::Text);
  }
  // A VGA form on an EGA monitor: refused after the picture was opened,
  // which is closed again.
  Monitor(Adapter::EgaColour, monitor::EgaColour);
  fields[0] = Header(8, 0);
  EXPECT_EQ(Show(Picture(64, 16)), error::MonitorCannotShowForm);
  EXPECT_EQ(ctx.display.mode, video_mode::Text);
  EXPECT_EQ(ctx.pcxReader.handle, -1);
  // A host that calls a monochrome adapter a VGA colour monitor.
  Monitor(Adapter::Mono, monitor::VgaColour);
  // Entry 31 passes the check here and the picture is opened; the refusal comes from SetVideoMode,
  // and the error set beforehand stands.
  EXPECT_EQ(Show(Picture(64, 16)), error::MonitorCannotShowForm);
  EXPECT_EQ(ctx.pcxReader.handle, -1);
}

TEST_F(ShowFormImageTest, MissingMembersAndUnreadablePictures) {
  std::string missing = TestFile("_missing").string(), image = "FORM.PCX";
  int16_t error = 0;
  ShowFormImage(ctx, missing, image, fields, top, 0, page, error);
  EXPECT_EQ(error, error::FileNotFound);
  std::string path = TestFile(".DVK").string();
  // The same base name with another extension: the whole member name has to match.
  WriteBytes(path, Library({{"FORM.FRM", std::vector<uint8_t>(66)}}));
  ShowFormImage(ctx, path, image, fields, top, 0, page, error);
  EXPECT_EQ(error, error::MemberNotFound);
  std::vector<uint8_t> notRunLength = Picture(64, 16);
  // Byte 2 of a PCX header is the encoding, 1 for run-length.
  notRunLength[2] = 0;
  EXPECT_EQ(Show(notRunLength), error::PictureUnreadable);
  EXPECT_EQ(ctx.display.mode, video_mode::Text);
  // Forty bytes are fewer than the 128 of a PCX header, although the first one is the right
  // signature.
  EXPECT_EQ(Show(std::vector<uint8_t>(40, 0x0A)), error::PictureUnreadable);
}

// What the reader opens but no form screen shows is refused before the mode
// changes, as every command refuses it.
TEST_F(ShowFormImageTest, PicturesNoFormShowsAreRefused) {
  std::vector<uint8_t> eightBits = Picture(64, 16);
  eightBits[3] = 8;  // bits per pixel, in one plane with a palette at the end
  eightBits[65] = 1;
  // 769 bytes are the room of a 256-colour PCX palette: one marker byte and 256 colours of three
  // bytes.
  eightBits.resize(eightBits.size() + 769, 0);
  EXPECT_EQ(Show(eightBits), error::PictureUnreadable);
  EXPECT_EQ(ctx.display.mode, video_mode::Text);
  EXPECT_EQ(ctx.pcxReader.handle, -1);
  std::vector<uint8_t> tall = Picture(64, 16);
  // Bytes 10 and 11 hold ymax, low byte first: 0x01E0 is 480. Lines count from 0, so a 480-line
  // screen ends at 479.
  tall[10] = 0xE0;  // ymax 480: 481 lines
  tall[11] = 0x01;
  EXPECT_EQ(Show(tall), error::PictureUnreadable);
}

// One record of each way of moving.
FieldDefs MovableForm(FieldDef header) {
  FieldDefs f(6);
  f[0] = header;
  // Text and Notes records are in text rows and columns. Notes also has a Bottom row, which must
  // move with Row or the field would change its height.
  f[1].Kind = kind::Text, f[1].Row = 3, f[1].LeftCol = 5, f[1].RightCol = 10;
  f[2].Kind = kind::Notes, f[2].Row = 2, f[2].LeftCol = 5, f[2].RightCol = 30, f[2].Bottom = 6;
  // From kind::Box on, positions are in pixels, so one text column of movement is 8 and one row is
  // the cell height.
  f[3].Kind = kind::Box, f[3].Row = 30, f[3].Bottom = 50, f[3].LeftCol = 16, f[3].RightCol = 80;
  // ThumbPos runs along the bar: it follows the columns in a horizontal bar and the rows in a
  // vertical one. The other direction must leave it alone.
  f[4].Kind = kind::HScrollBar, f[4].Row = 60, f[4].Bottom = 70, f[4].LeftCol = 100, f[4].RightCol = 200,
  f[4].ThumbPos = 40;
  f[5].Kind = kind::VScrollBar, f[5].Row = 80, f[5].Bottom = 180, f[5].LeftCol = 300, f[5].RightCol = 310,
  f[5].ThumbPos = 100;
  return f;
}

TEST_F(ShowFormImageTest, MovingAnEgaFormDownByWholeRows) {
  // ImageTop 0, top 20, 14-pixel cells: one row down, pixel kinds 14 pixels,
  // and the picture's top becomes 14.
  fields = MovableForm(Header(5, 14));
  // The row difference is (0 - 20) / 14, cut towards zero to -1, and is subtracted, so Row 3
  // becomes 4. The remainder of -6 is added to top: 20 - 6 = 14, which keeps picture and fields in
  // line.
  ASSERT_EQ(Show(Picture(320, 200), 20, 0), 0);
  EXPECT_EQ(top, 14);
  EXPECT_EQ(fields[1].Row, 4);
  EXPECT_EQ(fields[1].LeftCol, 5);
  EXPECT_EQ(fields[2].Row, 3);
  EXPECT_EQ(fields[2].Bottom, 7);
  EXPECT_EQ(fields[3].Row, 44);
  EXPECT_EQ(fields[3].Bottom, 64);
  EXPECT_EQ(fields[3].LeftCol, 16);
  EXPECT_EQ(fields[4].ThumbPos, 40);
  EXPECT_EQ(fields[5].ThumbPos, 114);
  // The picture starts at row 14, text column 0: its first byte column
  // would lie left of the screen and is dropped.
  EXPECT_EQ(Pixel(0, 14), Pattern(8, 0));
  EXPECT_EQ(Pixel(0, 13), 0);
  EXPECT_EQ(Pixel(639, 13), 0) << "nothing wraps into the row above";
}

TEST_F(ShowFormImageTest, MovingAVgaFormAcrossAndUp) {
  // Made at row 48 (three 16-pixel rows), column 1; shown at 16, column 3.
  fields = MovableForm(Header(8, 16, 48, 1));
  // The differences are (48 - 16) / 16 = 2 rows and 1 - 3 = -2 columns. Subtracting them moves
  // text fields 2 rows up and 2 columns right, and pixel fields 32 up and 16 right.
  ASSERT_EQ(Show(Picture(320, 200), 16, 3), 0);
  EXPECT_EQ(top, 16);
  EXPECT_EQ(fields[1].Row, 1);
  EXPECT_EQ(fields[1].LeftCol, 7);
  EXPECT_EQ(fields[1].RightCol, 12);
  EXPECT_EQ(fields[2].Bottom, 4);
  // 30 - 32: a field moved past the top edge keeps its negative row and is not clamped.
  EXPECT_EQ(fields[3].Row, -2);
  EXPECT_EQ(fields[3].LeftCol, 32);
  EXPECT_EQ(fields[3].RightCol, 96);
  EXPECT_EQ(fields[4].ThumbPos, 56);
  EXPECT_EQ(fields[5].ThumbPos, 68);
  // The left column counts from 1, so column 3 starts at pixel (3 - 1) * 8 = 16.
  EXPECT_EQ(Pixel(16, 16), Pattern(0, 0));
  EXPECT_EQ(Pixel(15, 16), 0);
}

TEST_F(ShowFormImageTest, TopAndLeftZeroLeaveEverythingWhereItWasMade) {
  fields = MovableForm(Header(8, 16, 48, 1));
  FieldDefs before = fields;
  // Zero for both means no move, not a move to the corner: taken as a position, it would lift the
  // fields by 48 / 16 = 3 rows.
  ASSERT_EQ(Show(Picture(320, 200), 0, 0), 0);
  for (size_t i = 1; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].Row, before[i].Row);
    EXPECT_EQ(fields[i].LeftCol, before[i].LeftCol);
  }
  EXPECT_EQ(Pixel(0, 0), Pattern(0, 0));
}

TEST_F(ShowFormImageTest, AFullScreenPictureIsNeverOffset) {
  fields = MovableForm(Header(8, 16));
  ASSERT_EQ(Show(Picture(640, 480), 32, 2), 0);
  EXPECT_EQ(fields[1].Row, 5) << "the fields still move";
  EXPECT_EQ(Pixel(0, 0), Pattern(0, 0));
  // Pattern(8, 32) is colour 2. Had the picture been offset to row 32 and column 2, its first
  // pixel, colour 1, would be here.
  EXPECT_EQ(Pixel(8, 32), Pattern(8, 32));
}

TEST_F(ShowFormImageTest, AFormThatNamesNoModeDoesNotMove) {
  fields = MovableForm(Header(0, 0));
  // Top and left still reach the picture's origin, but the fields keep their places and top is not
  // rounded to rows.
  ASSERT_EQ(Show(Picture(320, 200), 32, 3), 0);
  EXPECT_EQ(top, 32);
  EXPECT_EQ(fields[1].Row, 3);
  EXPECT_EQ(Pixel(16, 32), Pattern(0, 0)) << "the picture still goes there";
}

TEST(MonitorTypeOf, FollowsTheAdapterBits) {
  // Zero matches the first row of the table, as no bit of it lies outside 0x200. 0x28 has a bit
  // outside each single adapter's value, so no row matches and the 77 passed as the current type
  // comes back.
  const std::pair<int16_t, int32_t> cases[] = {
      {0, monitor::VgaColour},
      {0x200, monitor::VgaColour},
      {0x20, monitor::VgaColour},
      {0x10, monitor::VgaMono},
      {0x08, monitor::EgaColour},
      {0x04, monitor::EgaMono},
      {0x02, monitor::Cga},
      {0x01, monitor::Hercules},
      {0x28, 77},  // two adapters: kept
      {0x40, 77},  // not listed: kept
  };
  for (auto [bits, monitor] : cases) EXPECT_EQ(MonitorTypeOf(bits, 77), monitor) << "bits " << bits;
}

}  // namespace
}  // namespace dvx
