// A library made elsewhere, with words and sections our compiler never
// writes, taken back to a source and built again: LoadForm and
// ShowFormImage see the same form in both libraries.
#include <gtest/gtest.h>

#include <cstring>

#include "compiler/field_reader.h"
#include "compiler/form_compiler.h"
#include "compiler/form_decompiler.h"
#include "compiler/source_test_support.h"
#include "device/frame.h"
#include "device/video_mode.h"
#include "forms/form_image.h"
#include "forms/libfile.h"
#include "forms/library_format.h"
#include "forms/pcx_test_support.h"
#include "forms/pcx_writer.h"
#include "forms/picture_colours.h"

namespace dvx {
namespace {

using test::ReadBytes;
using test::TestFile;
using test::WriteBytes;

// Records a designer's program might have left: words the kinds do not use.
FieldDefs ForeignRecords() {
  FieldDefs r(4, BlankRecord());
  r[0].FieldCount() = 3;
  r[0].ScreenMode() = 8;
  r[0].ThumbPos = 7;
  r[0].Name.fill('\0');
  r[1].Kind = kind::Integer;
  SetFixedText(r[1].Name, "QTY");
  r[1].Row = 3;
  r[1].LeftCol = 10;
  r[1].RightCol = 14;
  r[1].DataLen = 2;
  r[1].DataPos = 999;  // loading lays it out anew
  r[1].MinValue = 0;
  r[1].MaxValue = 50;
  r[1].LargeStep = 3;
  r[2].Kind = kind::Calculated;
  SetFixedText(r[2].Name, "TWICE");
  r[2].Row = 5;
  r[2].LeftCol = 10;
  r[2].RightCol = 19;
  r[2].DataLen = 8;
  r[2].Bottom = kind::Double;
  r[2].Decimals = 1;
  r[2].MinValue = -1e300;
  r[2].MaxValue = 1e300;
  r[2].CurrencyText.fill('\0');
  r[3].Kind = 42;  // no kind at all
  r[3].Row = -1;
  r[3].Attr = 0x1234;
  return r;
}

void Append(std::vector<uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A formula section (marker "C") before the help section, and the size
// recorded as the loader's running count: without the line ends.
std::vector<uint8_t> ForeignMember(const FieldDefs& records, const std::vector<std::string>& help,
                                   int32_t& runningCount) {
  std::vector<uint8_t> m(kFieldDefSize * records.size());
  for (size_t i = 0; i < records.size(); ++i)
    EncodeFieldDef(records[i],
                   std::span<uint8_t, kFieldDefSize>(m.data() + kFieldDefSize * i, kFieldDefSize));
  runningCount = static_cast<int32_t>(m.size());
  const char* formulas[] = {"", "QTY*2", ""};
  Append(m, "C");
  for (const char* f : formulas) Append(m, std::string(f) + "\r\n");
  Append(m, "H");
  runningCount += 2 + 5;  // the markers and the formula
  for (const std::string& h : help) {
    Append(m, h + "\r\n");
    runningCount += static_cast<int32_t>(h.size());  // a dropped code 26 included
  }
  return m;
}

std::vector<uint8_t> ForeignLibrary(const std::vector<uint8_t>& frm, int32_t frmSize,
                                    const std::vector<uint8_t>& pcx) {
  std::vector<uint8_t> lib(kEntryCountSize + 2 * kDirectoryEntrySize);
  StoreWord(lib.data(), 2);
  const int32_t frmOffset = static_cast<int32_t>(lib.size());
  const int32_t pcxOffset = frmOffset + static_cast<int32_t>(frm.size());
  EncodeDirectoryEntry({"ODD.FRM", frmSize, frmOffset},
                       std::span<uint8_t, kDirectoryEntrySize>(lib.data() + 2, kDirectoryEntrySize));
  EncodeDirectoryEntry({"ODD.PCX", static_cast<int32_t>(pcx.size()), pcxOffset},
                       std::span<uint8_t, kDirectoryEntrySize>(lib.data() + 22, kDirectoryEntrySize));
  lib.insert(lib.end(), frm.begin(), frm.end());
  lib.insert(lib.end(), pcx.begin(), pcx.end());
  return lib;
}

struct Shown {
  test::LoadedForm form;
  IndexedFrame frame;
};

Shown LoadAndShow(const std::string& library) {
  FormsContext ctx;
  Shown s{test::LoadOrFail(ctx, library, "ODD"), {}};
  test::ShowOrFail(ctx, library, "ODD", s.form.fields);
  CaptureFrame(ctx, s.frame);
  return s;
}

struct HelpCase {
  const char* name;
  std::vector<std::string> lines;
};

class LibraryRoundTrip : public ::testing::TestWithParam<HelpCase> {};

// Long help lines, and short ones that put the help marker beyond the
// recorded size (which leaves out the line ends).
INSTANTIATE_TEST_SUITE_P(HelpLines, LibraryRoundTrip,
                         ::testing::Values(HelpCase{"LongLines", {"How many", "", "not used\x1a"}},
                                           HelpCase{"ShortLines", {"a", "", ""}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LibraryRoundTrip, AForeignFormComesBackAsLoadingSeesIt) {
  // A picture smaller than the screen, which a rebuilt full screen would change.
  std::vector<uint8_t> pixels(100 * 40);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 7);
  const std::vector<uint8_t> pcx = EncodePcx(100, 40, pixels, StandardPalette());
  int32_t frmSize = 0;
  const std::vector<uint8_t> frm = ForeignMember(ForeignRecords(), GetParam().lines, frmSize);
  const auto original = TestFile("a.DVK");
  WriteBytes(original, ForeignLibrary(frm, frmSize, pcx));

  // What dvk decompile does: the member's raw lines, a source, the picture beside it.
  FormsContext ctx;
  std::string library = original.string(), memberName = "ODD.FRM", problem, source;
  FormMemberContents member;
  int16_t error = -1;
  ReadFormMember(ctx, library, memberName, member, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(member.formulas, (std::vector<std::string>{"", "QTY*2", ""}));
  std::vector<std::string> help = GetParam().lines;
  if (help[2].ends_with('\x1a')) help[2].pop_back();  // loading drops it
  EXPECT_EQ(member.help, help);
  const auto pictureFile = TestFile(".pcx");
  WriteBytes(pictureFile, pcx);
  ASSERT_TRUE(DecompileForm("ODD", member, pictureFile.filename().string(), source, problem)) << problem;
  const auto sourceFile = TestFile(".form.toml");
  WriteBytes(sourceFile, std::vector<uint8_t>(source.begin(), source.end()));

  std::vector<LibraryMember> members;
  std::vector<std::string> messages;
  ASSERT_TRUE(CompileFormFile(sourceFile.string(), members, messages))
      << (messages.empty() ? "" : messages[0]);
  const auto rebuilt = TestFile("b.DVK");
  ASSERT_EQ(WriteLibrary(rebuilt.string(), members), 0);
  EXPECT_EQ(members[1].bytes, pcx);

  Shown a = LoadAndShow(original.string());
  Shown b = LoadAndShow(rebuilt.string());
  ASSERT_EQ(a.form.fields.size(), b.form.fields.size());
  for (size_t i = 0; i < a.form.fields.size(); ++i) {
    EXPECT_EQ(test::Bytes(a.form.fields[i]), test::Bytes(b.form.fields[i])) << "record " << i;
    if (i == 0) continue;
    EXPECT_EQ(a.form.values(static_cast<int>(i), column::Help),
              b.form.values(static_cast<int>(i), column::Help))
        << i;
    EXPECT_EQ(a.form.values(static_cast<int>(i), column::Formula),
              b.form.values(static_cast<int>(i), column::Formula))
        << i;
  }
  EXPECT_EQ(a.form.values(2, column::Formula), "F 1                    *2");
  EXPECT_EQ(a.frame.pixels, b.frame.pixels);
  EXPECT_EQ(a.frame.colours, b.frame.colours);
}

}  // namespace
}  // namespace dvx
