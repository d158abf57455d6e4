/*
 * Tests the library and form loading routines against small library files that each test builds in
 * its own temporary directory. The fixture encodes members into a library and reads them back
 * through a FormsContext, whose handles and file error number carry over from one call to the
 * next. Damage tests patch the encoded bytes at known positions, the count word first and then
 * 20-byte entries, before writing them. After a failure they check the error number, that the
 * output arrays kept their old contents, and that no handle stayed open. The last tests need no
 * files and check how names are found and replaced in formulas.
 */
#include "forms/libfile.h"

#include <gtest/gtest.h>

#include "device/files.h"
#include "forms/library_format.h"
#include "forms/library_test_support.h"

namespace dvx {
namespace {

using test::Bytes;
using test::FormMember;
using test::MakeField;
using test::MakeForm;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// 23-character field references as PrepareFormula writes them.
std::string Ref(int field) {
  // The width must be exactly 23, blanks included, because the tests compare whole formulas:
  // Ref(3) is "F 3" followed by 20 blanks.
  std::string r = "F " + std::to_string(field);
  r.resize(23, ' ');
  return r;
}

// Googletest builds a new fixture for each test, so the directory, the open handles and any change
// to `invoice` stay within one test.
class LibraryTest : public ::testing::Test {
 protected:
  // Writes a library of `members` as dir/NAME and returns its path.
  std::string Library(const std::vector<LibraryMember>& members, const char* name = "FORMS.DVK") {
    // `name` may contain a subdirectory, which the test has to create first. A failed write is
    // reported with EXPECT because the ASSERT macros cannot be used in a function that returns a
    // value.
    std::string path = dir / name;
    EXPECT_EQ(WriteLibrary(path, members), 0);
    return path;
  }

  // Nothing is left open: the next open gets the first handle again.
  void ExpectNothingOpen() {
    // The first handle of a context with nothing open is 5. A handle left open by an earlier call
    // would still occupy it, and the probe would get another number.
    int16_t h;
    OpenFile(ctx, dir / "probe", h);
    EXPECT_EQ(h, 5);
    CloseFile(ctx, h);
  }

  // `library` is taken by value, so the file name that LoadForm stores in its argument does not
  // reach the caller's string. The starting value -99 matches no expected result and shows up if
  // LoadForm returns without setting the error.
  int16_t Load(std::string library, const char* form, int startEl, FieldDefs& fields, FormValues& values) {
    std::string member = form;
    int16_t error = -99;
    LoadForm(ctx, library, member, startEl, fields, values, error);
    return error;
  }

  // The probe file has to exist before a test body runs, since ExpectNothingOpen opens it.
  void SetUp() override { WriteBytes(dir / "probe", ""); }

  TempDir dir;
  FormsContext ctx;
  // QTY (3) and PRICE (4) after two text fields.
  FieldDefs invoice = MakeForm({MakeField("NAME", kind::Text, 20), MakeField("CITY", kind::UpperText, 12),
                                MakeField("QTY", kind::Integer, 2), MakeField("PRICE", kind::Currency, 8),
                                MakeField("TOTAL", kind::Calculated, 8)});
};

TEST_F(LibraryTest, OpenMemberFindsAMemberAndLeavesTheLibraryOpen) {
  std::string path = Library({{"A.PCX", Bytes("picture")}, {"INVOICE.FRM", Bytes("form")}});
  // The extension .XYZ is replaced by .DVK before opening, which is why `library` equals `path`
  // after the call.
  std::string library = dir / "FORMS.XYZ";
  std::string member = "invoice.frm";
  int32_t size = 0, offset = 0;
  int16_t handle = 0, error = -1;
  OpenMember(ctx, library, member, size, offset, handle, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(library, path);
  EXPECT_EQ(member, "INVOICE.FRM");
  EXPECT_EQ(size, 4);
  // The data follows the directory: 2 bytes of count, two entries of 20 bytes and the 7 bytes of
  // "picture" put "form" at offset 49, counted from 0.
  EXPECT_EQ(offset, 2 + 2 * 20 + 7);
  // The string's length sets how much is read, so it is given the member's 4 characters
  // beforehand.
  std::string text(4, ' ');
  SeekFile(ctx, handle, offset);
  ReadString(ctx, handle, text);
  EXPECT_EQ(text, "form");
  CloseFile(ctx, handle);
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  // The changed name opens the same file again.
  OpenMember(ctx, library, member, size, offset, handle, error);
  EXPECT_EQ(error, 0);
  CloseFile(ctx, handle);
}

TEST_F(LibraryTest, LibraryNamesOfOtherSystems) {
  // A DOS library in upper case, asked for in mixed case without extension;
  // a directory with a dot in its name.
  std::filesystem::create_directory(dir / "my.forms");
  Library({{"X.FRM", Bytes("1")}}, "my.forms/DEMODVX.DVK");
  // Only a dot in the last path component may count as an extension. Cutting at the dot of the
  // directory would turn this name into "my.DVK".
  std::string library = dir / "my.forms/DemoDVX";
  std::string member = "X.FRM";
  int32_t size, offset;
  int16_t handle, error;
  OpenMember(ctx, library, member, size, offset, handle, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(library, dir / "my.forms/DEMODVX.DVK");
  CloseFile(ctx, handle);
}

TEST_F(LibraryTest, OpenMemberFailures) {
  // The wanted name is converted to upper case but the stored one is not, so "lower.frm" can never
  // match. The second name is padded with zero bytes, which are not removed as blanks are; the
  // explicit length 12 keeps them in the string. UPPER.FRM shows that a member of size 0 still
  // opens.
  Library({{"lower.frm", Bytes("a")}, {std::string("NUL.FRM\0\0\0\0\0", 12), Bytes("b")}, {"UPPER.FRM", {}}});
  struct Case {
    std::string library;
    const char* member;
    int16_t error;
  };
  for (const Case& c :
       {Case{dir / "FORMS", "UPPER.FRM", 0}, Case{dir / "FORMS", "lower.frm", error::MemberNotFound},
        Case{dir / "FORMS", "NUL.FRM", error::MemberNotFound},
        Case{dir / "FORMS", "NONE.FRM", error::MemberNotFound},
        Case{dir / "NOLIB", "UPPER.FRM", error::FileNotFound},
        Case{dir / "nodir/FORMS", "UPPER.FRM", error::PathNotFound},
        Case{"", "UPPER.FRM", error::BadFilename}, Case{dir / ".dvk", "UPPER.FRM", error::BadFilename}}) {
    std::string library = c.library, member = c.member;
    int32_t size = -5, offset = -5;
    // The handle starts at 0 so that the later check for -1 proves OpenMember set it on failure.
    int16_t handle = 0, error = -1;
    OpenMember(ctx, library, member, size, offset, handle, error);
    EXPECT_EQ(error, c.error) << c.library << " " << c.member;
    if (error == 0) {
      CloseFile(ctx, handle);
    } else {
      EXPECT_EQ(handle, -1);
      ExpectNothingOpen();
    }
  }
}

TEST_F(LibraryTest, DamagedDirectories) {
  // Entry count, then the entries that are really there.
  std::vector<uint8_t> oneEntry(20, ' ');
  // An entry is 12 bytes of name padded with blanks, then the size at byte 12 and the offset at
  // byte 16, each 4 bytes long.
  std::copy_n("A.FRM", 5, oneEntry.begin());
  StoreLong(oneEntry.data() + 12, 1);
  StoreLong(oneEntry.data() + 16, 0);
  // `count` is what the directory claims and `entries` what it holds. With (3, 1, 7) the file has
  // 2 + 20 + 7 = 29 bytes where three entries need 62, so the second entry breaks off after 7
  // bytes.
  auto directory = [&](int16_t count, size_t entries, size_t extra) {
    std::vector<uint8_t> bytes(2);
    StoreWord(bytes.data(), count);
    for (size_t i = 0; i < entries; ++i) bytes.insert(bytes.end(), oneEntry.begin(), oneEntry.end());
    bytes.insert(bytes.end(), extra, 'B');
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* member;
    int16_t error;
    // It can differ from `error` because OpenMember may stop at a match, while a listing has to
    // read all the entries: for "short, found before the end" the first gives 0 and the second 62.
    int16_t listError;  // of ReadLibraryDirectory
  };
  const Case cases[] = {
      {"empty file", {}, "A.FRM", error::InputPastEnd, error::InputPastEnd},
      {"one byte", {1}, "A.FRM", error::InputPastEnd, error::InputPastEnd},
      {"negative count", directory(-1, 1, 0), "A.FRM", error::InputPastEnd, error::InputPastEnd},
      {"most negative count", directory(-32768, 1, 0), "A.FRM", error::InputPastEnd, error::InputPastEnd},
      {"count of 0", directory(0, 1, 0), "A.FRM", error::MemberNotFound, 0},
      // The directory ends before its count: entries before the end are found.
      {"short, found before the end", directory(3, 1, 7), "A.FRM", 0, error::InputPastEnd},
      {"short, not found", directory(3, 1, 7), "B.FRM", error::InputPastEnd, error::InputPastEnd},
      {"impossible count", directory(32767, 1, 0), "B.FRM", error::InputPastEnd, error::InputPastEnd},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "BAD.DVK", c.bytes);
    std::string library = dir / "BAD", member = c.member;
    int32_t size, offset;
    int16_t handle, error;
    OpenMember(ctx, library, member, size, offset, handle, error);
    EXPECT_EQ(error, c.error) << c.what;
    if (error == 0) CloseFile(ctx, handle);
    ExpectNothingOpen();
    std::vector<DirectoryEntry> entries;
    ReadLibraryDirectory(ctx, library, entries, error);
    EXPECT_EQ(error, c.listError) << c.what;
    // This check is chosen by the text of the label, so a renamed case would silently lose it.
    // Both short directories hold one whole entry, which must be delivered along with the error.
    if (std::string_view(c.what).starts_with("short")) {
      EXPECT_EQ(entries.size(), 1u) << c.what;
    }
  }
}

TEST_F(LibraryTest, ReadLibraryDirectoryListsEveryEntryInOrder) {
  std::string library = Library({{"B.FRM", Bytes("12345")}, {"A.PCX", Bytes("67")}, {"lower", {}}});
  std::vector<DirectoryEntry> entries;
  int16_t error;
  ReadLibraryDirectory(ctx, library, entries, error);
  ASSERT_EQ(error, 0);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "B.FRM");
  EXPECT_EQ(entries[0].size, 5);
  // Three entries take 2 + 3 * 20 = 62 bytes, so the first member starts there and the second 5
  // bytes later, at 67.
  EXPECT_EQ(entries[0].offset, 62);
  EXPECT_EQ(entries[1].name, "A.PCX");
  EXPECT_EQ(entries[1].offset, 67);
  // Listing gives the stored spelling; only the name passed to OpenMember is converted to upper
  // case.
  EXPECT_EQ(entries[2].name, "lower");
  EXPECT_EQ(entries[2].size, 0);
  ExpectNothingOpen();
}

TEST_F(LibraryTest, LoadFormReadsBackWhatTheWriterWrote) {
  invoice[0].ImageTop() = 12;
  invoice[0].ScreenMode() = 5;
  // Values other than the defaults are set in the header and in fields 3 and 4, so that a record
  // member lost in loading makes the byte comparison fail.
  invoice[3].MinValue = -1.5;
  invoice[3].DataPos = 999;  // recomputed by the load
  SetFixedText(invoice[4].CurrencyText, std::string("DM\0\0\0\0\0\0", 8));
  std::string library =
      Library({{"INVOICE.FRM", FormMember(invoice, {"Your name", "", "How many", "", "Computed"},
                                          {"", "", "", "", "QTY*PRICE"})},
               {"INVOICE.PCX", Bytes("\x0A\x05junk\r\n")}});
  FieldDefs fields(6);
  FormValues values(5);
  // The load writes columns 1 and 2 only; column 0 belongs to the caller and has to survive.
  values(1, 0) = "kept";
  ASSERT_EQ(Load(library, "invoice.frm", 0, fields, values), 0);
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  // Every record byte as written, except the positions laid out anew.
  for (int i = 0; i <= 5; ++i) {
    FieldDef expected = invoice[static_cast<size_t>(i)];
    std::array<uint8_t, 66> a, b;
    // Both records are encoded and compared as their 66 stored bytes, which covers every stored
    // member without naming each one here.
    EncodeFieldDef(fields[static_cast<size_t>(i)], a);
    if (i == 0) expected.RecordLength() = 50;  // 20 + 12 + 2 + 8 + 8
    // Positions start at 1 and grow by each field's length: 1, 1 + 20 = 21, 21 + 12 = 33, 33 + 2 =
    // 35, 35 + 8 = 43. The 999 written for field 3 must therefore come back as 33.
    if (i > 0)
      expected.DataPos = static_cast<int16_t>(std::vector<int>{0, 1, 21, 33, 35, 43}[static_cast<size_t>(i)]);
    EncodeFieldDef(expected, b);
    EXPECT_EQ(a, b) << "record " << i;
  }
  EXPECT_EQ(values(1, 0), "kept");
  EXPECT_EQ(values(1, 1), "Your name");
  EXPECT_EQ(values(2, 1), "");
  EXPECT_EQ(values(5, 1), "Computed");
  EXPECT_EQ(values(4, 2), "");
  // QTY and PRICE are fields 3 and 4, and "*" separates names, so both are replaced while the
  // operator stays.
  EXPECT_EQ(values(5, 2), Ref(3) + "*" + Ref(4));
  ExpectNothingOpen();
}

TEST_F(LibraryTest, FormulasArePreparedAsTheyLoad) {
  std::string library =
      Library({{"F.FRM", FormMember(invoice, {}, {"QTY^2", "(QTY)^2", "qty*PRICE", "", "\"QTY\"+PRICES"})}});
  FieldDefs fields(6);
  FormValues values(5);
  values(4, 2) = "before";
  values(1, 1) = "help stays";
  ASSERT_EQ(Load(library, "F.FRM", 0, fields, values), 0);
  // "^" has code 94 and does not separate names, so QTY is not recognised here. The parentheses in
  // the next formula do separate, which makes "(QTY)^2" the form that works.
  EXPECT_EQ(values(1, 2), "QTY^2");
  EXPECT_EQ(values(2, 2), "(" + Ref(3) + ")^2");
  // Names are matched with their case, so "qty" stays as written.
  EXPECT_EQ(values(3, 2), "qty*" + Ref(4));
  // An empty line in the section still counts as the field's formula and replaces the old text.
  EXPECT_EQ(values(4, 2), "");
  // Quotes give no protection: they separate names like other low punctuation, so the quoted QTY
  // is replaced. PRICES stays because the "S" after PRICE refuses the match.
  EXPECT_EQ(values(5, 2), "\"" + Ref(3) + "\"+PRICES");
  EXPECT_EQ(values(1, 1), "help stays");
}

TEST_F(LibraryTest, AFormWithoutTextSectionsLeavesTheColumns) {
  // The next member begins with "H", the letter that opens a help section. If loading ran past the
  // end of F.FRM, its text would replace the "h" in row 1.
  std::string library = Library({{"F.FRM", FormMember(invoice)}, {"NEXT", Bytes("Hnot a section\r\n")}});
  FieldDefs fields(6);
  FormValues values(5);
  values(1, 1) = "h";
  values(1, 2) = "f";
  ASSERT_EQ(Load(library, "F.FRM", 0, fields, values), 0);
  EXPECT_EQ(values(1, 1), "h");
  EXPECT_EQ(values(1, 2), "f");
  EXPECT_EQ(fields[5].TrimmedName(), "TOTAL");
}

TEST_F(LibraryTest, ASecondFormContinuesTheRecord) {
  FieldDefs second = MakeForm({MakeField("X", kind::Text, 4), MakeField("Y", kind::Integer, 2)});
  std::string library =
      Library({{"ONE.FRM", FormMember(invoice)}, {"TWO.FRM", FormMember(second, {"x", "y"})}});
  // ONE.FRM takes elements 0 to 5, so TWO.FRM has its header at 6 and its fields at 7 and 8. The
  // first form has to be loaded first, because the second continues from its positions.
  FieldDefs fields(9);
  FormValues values(8);
  ASSERT_EQ(Load(library, "ONE.FRM", 0, fields, values), 0);
  ASSERT_EQ(Load(library, "TWO.FRM", 6, fields, values), 0);
  EXPECT_EQ(fields[6].FieldCount(), 2);
  // The first form's 50 bytes end at position 50, so X starts at 51 and Y at 51 + 4 = 55. The
  // total of 56 is kept in element 0, not in the second header.
  EXPECT_EQ(fields[7].DataPos, 51);
  EXPECT_EQ(fields[8].DataPos, 55);
  EXPECT_EQ(fields[0].RecordLength(), 56);
  // Rows of `values` follow the element index over both forms, so the second field of TWO.FRM has
  // its help in row 8.
  EXPECT_EQ(values(8, 1), "y");
  EXPECT_EQ(LastFieldIndex(fields), 8);
}

TEST_F(LibraryTest, TheRecordedSizeMayBeTheRunningCount) {
  // Another writer records the count the loader keeps (line ends not
  // counted); the next member's bytes must not be read as a section.
  std::vector<uint8_t> member = FormMember(invoice, {"a", "b", "c", "d", "e"}, {"", "", "", "", "QTY"});
  std::vector<uint8_t> bytes;
  ASSERT_EQ(
      EncodeLibrary({{"F.FRM", member}, {"F.PCX", Bytes("Hbad\r\nbad\r\nbad\r\nbad\r\nbad\r\n")}}, bytes), 0);
  // Six records of 66 bytes, "H" with five letters, and "F" with "QTY" make 406. The ten line ends
  // add 20 bytes, giving the member's real 426.
  int32_t runningCount = 66 * 6 + 1 + 5 + 1 + 3;
  StoreLong(bytes.data() + 2 + 12, runningCount);
  WriteBytes(dir / "OLD.DVK", bytes);
  // Both sizes need a stop of their own. With 406, reading only that many bytes would cut off the
  // formula of field 5. With 426, the running count ends at 406 and never reaches the size, so the
  // start of the next member has to stop the reading.
  for (int32_t size : {runningCount, static_cast<int32_t>(member.size())}) {
    StoreLong(bytes.data() + 2 + 12, size);
    WriteBytes(dir / "OLD.DVK", bytes);
    FieldDefs fields(6);
    FormValues values(5);
    ASSERT_EQ(Load(dir / "OLD", "F.FRM", 0, fields, values), 0);
    EXPECT_EQ(values(5, 1), "e") << size;
    EXPECT_EQ(values(5, 2), Ref(3)) << size;
  }
}

TEST_F(LibraryTest, ArraysTooSmallForTheForm) {
  std::string library = Library({{"F.FRM", FormMember(invoice, {"a", "b", "c", "d", "e"})}});
  struct Case {
    int fieldsUpper, valuesUpper, startEl;
  };
  // The form needs elements up to startEl + 5. The first case is one element short in `fields`,
  // the second one row short in `values`, the third needs index 7 where 6 is the last, and the
  // fourth starts below 0.
  for (Case c : {Case{4, 5, 0}, Case{5, 4, 0}, Case{6, 6, 2}, Case{9, 9, -1}}) {
    FieldDefs fields(static_cast<size_t>(c.fieldsUpper + 1), MakeField("OLD", kind::Text, 1));
    FormValues values(c.valuesUpper);
    values(1, 1) = "old";
    EXPECT_EQ(Load(library, "F.FRM", c.startEl, fields, values), error::InsufficientElements);
    EXPECT_EQ(ErrorMessage(error::InsufficientElements), "Insufficient number of elements");
    EXPECT_EQ(fields[1].TrimmedName(), "OLD");
    EXPECT_EQ(fields[0].DataLen, 1);
    EXPECT_EQ(values(1, 1), "old");
    ExpectNothingOpen();
  }
  // Six elements and five rows are exactly enough, which fixes the limit from the other side.
  FieldDefs exact(6);
  FormValues values(5);
  EXPECT_EQ(Load(library, "F.FRM", 0, exact, values), 0);
}

TEST_F(LibraryTest, DamagedFormMembers) {
  std::vector<uint8_t> good = FormMember(invoice, {"a", "b", "c", "d", "e"});
  auto withCount = [&](int16_t count) {
    std::vector<uint8_t> m = good;
    // The first word of a form member is its field count F, so this changes the claim and leaves
    // the records as they are.
    StoreWord(m.data(), count);
    return m;
  };
  auto library = [&](const std::vector<uint8_t>& member, int32_t sizeChange, int32_t offsetChange) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(EncodeLibrary({{"F.FRM", member}}, bytes), 0);
    // In the only entry the size lies at 2 + 12 = 14 and the offset at 18. Both are changed by a
    // difference, so 0 leaves them as encoded.
    StoreLong(bytes.data() + 14, LoadLong(bytes.data() + 14) + sizeChange);
    StoreLong(bytes.data() + 18, LoadLong(bytes.data() + 18) + offsetChange);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int16_t error;
    int16_t fieldCount;
  };
  // A count F needs (F + 1) * 66 bytes: F = 6 asks for 462, more than this member has, and a
  // member cut to 300 bytes cannot hold the 396 for F = 5. A size that is too large is no error,
  // because the end of the file limits the reading.
  const Case cases[] = {
      {"negative field count", library(withCount(-1), 0, 0), error::InputPastEnd, 0},
      {"most negative field count", library(withCount(-32768), 0, 0), error::InputPastEnd, 0},
      {"more fields than the member holds", library(withCount(6), 0, 0), error::InputPastEnd, 0},
      {"largest field count", library(withCount(32767), 0, 0), error::InputPastEnd, 0},
      {"record block cut short", library(std::vector<uint8_t>(good.begin(), good.begin() + 300), 0, 0),
       error::InputPastEnd, 0},
      {"offset past the end", library(good, 0, 1000), error::InputPastEnd, 0},
      {"negative offset", library(good, 0, -100000), error::InputPastEnd, 0},
      {"negative size", library(good, -100000, 0), error::InputPastEnd, 0},
      {"size past the end", library(good, 100000, 0), 0, 5},
      {"size cut into the records", library(good, -static_cast<int32_t>(good.size()) + 100, 0),
       error::InputPastEnd, 0},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "BAD.DVK", c.bytes);
    std::string lib = dir / "BAD", form = "F.FRM";
    EXPECT_EQ(FormFieldCount(ctx, lib, form), c.fieldCount) << c.what;
    // The arrays have room for the small counts, but not for 32767. That case must still give 62
    // and not 100, so the member's bytes have to be checked before the room in the arrays.
    FieldDefs fields(40, MakeField("OLD", kind::Text, 1));
    FormValues values(39);
    EXPECT_EQ(Load(dir / "BAD", "F.FRM", 0, fields, values), c.error) << c.what;
    if (c.error == 0) {
      EXPECT_EQ(values(5, 1), "e") << c.what;
    } else {
      EXPECT_EQ(fields[0].TrimmedName(), "OLD") << c.what;
    }
    ExpectNothingOpen();
  }
}

TEST_F(LibraryTest, ATruncatedTextSectionKeepsWhatWasRead) {
  std::vector<uint8_t> member = FormMember(invoice, {"a", "b", "c", "d", "e"});
  member.resize(member.size() - 5);  // "d" and "e" and their line ends are cut
  std::vector<uint8_t> bytes;
  ASSERT_EQ(EncodeLibrary({{"F.FRM", member}}, bytes), 0);
  // The entry gets back its size from before the cut, so the loader meets the end of the file
  // while the size still promises more.
  StoreLong(bytes.data() + 14, LoadLong(bytes.data() + 14) + 5);
  WriteBytes(dir / "CUT.DVK", bytes);
  FieldDefs fields(6);
  FormValues values(5);
  values(4, 1) = "old";
  ASSERT_EQ(Load(dir / "CUT", "F.FRM", 0, fields, values), 0);
  // Running into the end of the file inside a text section must not leave an error number in the
  // context, where a later check would find it.
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  EXPECT_EQ(values(3, 1), "c");
  EXPECT_EQ(values(4, 1), "d");  // the last bytes: "d" CR
  EXPECT_EQ(values(5, 1), "");
  // The record layout is still computed when the text sections break off.
  EXPECT_EQ(fields[0].RecordLength(), 50);
}

TEST_F(LibraryTest, ALineLongerThanTheBufferEndsTheLoad) {
  // Written by hand: the writer refuses such lines.
  std::vector<uint8_t> member = FormMember(invoice);
  // The line for field 2 has 600 characters, one more than fits. The sections after it are well
  // formed, so "c" in row 3 or a formula in row 5 would show that loading went on.
  std::string sections = "Ha\r\n" + std::string(600, 'x') + "\r\nc\r\nd\r\ne\r\nF\r\n\r\n\r\n\r\nQTY\r\n";
  member.insert(member.end(), sections.begin(), sections.end());
  Library({{"F.FRM", member}}, "LONG.DVK");
  FieldDefs fields(6);
  FormValues values(5);
  values(3, 1) = "old";
  ASSERT_EQ(Load(dir / "LONG", "F.FRM", 0, fields, values), 0);
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  EXPECT_EQ(values(1, 1), "a");
  EXPECT_EQ(values(2, 1), "");
  EXPECT_EQ(values(3, 1), "old");
  EXPECT_EQ(values(5, 2), "");

  // 599 characters still fit.
  FieldDefs one = MakeForm({MakeField("A", kind::Text, 3)});
  Library({{"F.FRM", FormMember(one, {std::string(599, 'y')})}}, "FITS.DVK");
  FieldDefs f2(2);
  FormValues v2(1);
  ASSERT_EQ(Load(dir / "FITS", "F.FRM", 0, f2, v2), 0);
  EXPECT_EQ(v2(1, 1), std::string(599, 'y'));
}

TEST_F(LibraryTest, ReadFormMemberGivesTheLinesAsWritten) {
  // Formulas unprepared; a second help section, cut off by the end of the
  // file (the member is the last) after two lines, replaces only the lines
  // it reached.
  std::vector<uint8_t> member = FormMember(invoice);
  // A section letter stands directly before the first field's text. "Ha" gives field 1 the line
  // "a", and "F" alone on its line gives field 1 an empty formula.
  std::string sections = "Ha\r\nb\r\nc\r\nd\r\ne\r\nF\r\n\r\n\r\n\r\nQTY*PRICE\r\nHx\r\ny";
  member.insert(member.end(), sections.begin(), sections.end());
  std::string library = Library({{"BARE.FRM", FormMember(invoice)}, {"F.FRM", member}});
  std::string form = "f.frm";
  FormMemberContents contents;
  int16_t error = -1;
  ReadFormMember(ctx, library, form, contents, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(FileErrorNumber(ctx), 0);
  ASSERT_EQ(contents.records.size(), 6u);
  EXPECT_EQ(contents.records[0].FieldCount(), 5);
  EXPECT_EQ(contents.records[4].TrimmedName(), "PRICE");
  EXPECT_EQ(contents.help, (std::vector<std::string>{"x", "y", "c", "d", "e"}));
  EXPECT_EQ(contents.formulas, (std::vector<std::string>{"", "", "", "", "QTY*PRICE"}));
  ExpectNothingOpen();

  // No section reaches a field of a member without them.
  form = "BARE.FRM";
  // `contents` still holds five lines of each kind from the first read. The empty vectors below
  // show that a successful read replaces them and does not merge with them.
  ReadFormMember(ctx, library, form, contents, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(contents.records.size(), 6u);
  EXPECT_TRUE(contents.help.empty());
  EXPECT_TRUE(contents.formulas.empty());
}

TEST_F(LibraryTest, ReadFormMemberErrorsLeaveTheContents) {
  std::vector<uint8_t> negative = FormMember(invoice, {"a", "b", "c", "d", "e"});
  StoreWord(negative.data(), -1);
  std::string library =
      Library({{"F.FRM", FormMember(invoice, {"a", "b", "c", "d", "e"})}, {"BAD.FRM", negative}});
  for (auto [name, expected] :
       {std::pair{"NONE.FRM", error::MemberNotFound}, std::pair{"BAD.FRM", error::InputPastEnd}}) {
    std::string form = name;
    FormMemberContents contents;
    // The "kept" line would be lost if the reader cleared its output before it knew that the
    // member could be read.
    contents.help = {"kept"};
    int16_t error = 0;
    ReadFormMember(ctx, library, form, contents, error);
    EXPECT_EQ(error, expected) << name;
    EXPECT_TRUE(contents.records.empty()) << name;
    EXPECT_EQ(contents.help, std::vector<std::string>{"kept"}) << name;
    ExpectNothingOpen();
  }
}

TEST_F(LibraryTest, FormFieldCount) {
  std::string library = Library({{"F.FRM", FormMember(invoice)}, {"EMPTY.FRM", FormMember(MakeForm({}))}});
  // EMPTY.FRM has a header and no fields, so its count is 0 just as for a missing member. A caller
  // who must tell the two apart needs the error from LoadForm.
  for (auto [form, count] : {std::pair{"f.frm", 5}, std::pair{"EMPTY.FRM", 0}, std::pair{"NONE.FRM", 0}}) {
    std::string lib = library, member = form;
    EXPECT_EQ(FormFieldCount(ctx, lib, member), count) << form;
  }
  std::string missing = dir / "NOLIB", member = "F.FRM";
  EXPECT_EQ(FormFieldCount(ctx, missing, member), 0);
  ExpectNothingOpen();

  // A form without fields loads and leaves an empty record.
  FieldDefs fields(1);
  FormValues values(0);
  EXPECT_EQ(Load(library, "EMPTY.FRM", 0, fields, values), 0);
  EXPECT_EQ(fields[0].RecordLength(), 0);
}

TEST_F(LibraryTest, LoadMemberArray) {
  std::string library =
      Library({{"ODD", {0x01, 0x02, 0x03, 0x04, 0xFF}}, {"EMPTY", {}}, {"LAST", {0x34, 0x12, 0x00, 0x80}}});
  struct Case {
    const char* member;
    std::vector<int16_t> words;
  };
  // Low bytes come first: 0x01, 0x02 give 0x0201. The odd last byte 0xFF becomes 0x00FF, not the
  // sign-extended 0xFFFF. 0x8000 needs the cast because it does not fit an int16_t inside braces.
  for (const Case& c : {Case{"odd", {0x0201, 0x0403, 0x00FF}}, Case{"EMPTY", {}},
                        Case{"LAST", {0x1234, static_cast<int16_t>(0x8000)}}}) {
    std::string lib = library, member = c.member;
    // Six old words are more than any case delivers, so a word left over from before would make
    // the comparison fail.
    std::vector<int16_t> array = {7, 7, 7, 7, 7, 7};
    int16_t error = -1;
    LoadMemberArray(ctx, lib, member, array, error);
    EXPECT_EQ(error, 0) << c.member;
    EXPECT_EQ(array, c.words) << c.member;
  }
  // A member running past the end of the file gives what is there.
  std::vector<uint8_t> all = ReadBytes(library);
  // LAST is the final member, so dropping two bytes of the file leaves it the first two of its
  // four: one word, 0x1234, and error 62.
  std::vector<uint8_t> bytes(all.begin(), all.end() - 2);
  WriteBytes(dir / "CUT.DVK", bytes);
  std::string lib = dir / "CUT", member = "LAST";
  std::vector<int16_t> array = {7};
  int16_t error = -1;
  LoadMemberArray(ctx, lib, member, array, error);
  EXPECT_EQ(error, error::InputPastEnd);
  EXPECT_EQ(array, (std::vector<int16_t>{0x1234}));
  member = "NONE";
  LoadMemberArray(ctx, lib, member, array, error);
  EXPECT_EQ(error, error::MemberNotFound);
  // The word is left from the call before: a member that is not found leaves the array as it was.
  EXPECT_EQ(array, (std::vector<int16_t>{0x1234}));
  ExpectNothingOpen();
}

TEST_F(LibraryTest, EveryDamageOfAGoodLibraryGivesAnErrorOrALoad) {
  // Each byte of a good library set to a few telling values, and the
  // library cut at every length: a host sizing its arrays by FormFieldCount
  // gets a load or an error, the arrays untouched on an error.
  std::vector<uint8_t> good;
  ASSERT_EQ(
      EncodeLibrary({{"F.FRM", FormMember(invoice, {"a", "", "c", "d", "e"}, {"", "", "", "", "QTY*PRICE"})},
                     {"F.PCX", Bytes("\x0A\x05")}},
                    good),
      0);
  std::vector<std::vector<uint8_t>> damaged;
  for (size_t at = 0; at < good.size(); ++at) {
    // Among the values, 0x0D is a carriage return and 0x48 the letter "H", which can create line
    // ends and help sections where none were. 0x7F, 0x80 and 0xFF give very large or negative
    // numbers when they hit a high byte.
    for (uint8_t value : {0x00, 0x01, 0x0D, 0x48, 0x7F, 0x80, 0xFF}) {
      // A byte that already has the value would only repeat the undamaged library.
      if (good[at] == value) continue;
      damaged.push_back(good);
      damaged.back()[at] = value;
    }
    damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
  }
  for (const std::vector<uint8_t>& bytes : damaged) {
    WriteBytes(dir / "D.DVK", bytes);
    std::string lib = dir / "D", form = "F.FRM";
    int16_t count = FormFieldCount(ctx, lib, form);
    ASSERT_GE(count, 0);
    FieldDefs fields(static_cast<size_t>(count) + 1, MakeField("OLD", kind::Text, 1));
    FormValues values(count);
    int16_t error = Load(lib, "F.FRM", 0, fields, values);
    // Error 100 is not accepted here: the arrays are sized by FormFieldCount, so it would mean
    // that the count and the load judge the same member differently.
    ASSERT_TRUE(error == 0 || error == 1 || error == 62) << error;
    if (error == 0) {
      EXPECT_EQ(fields[0].FieldCount(), count);
    } else {
      // The two must agree in the other direction as well: a load that fails has to go with a
      // count of 0.
      EXPECT_EQ(count, 0);
      EXPECT_EQ(fields[0].TrimmedName(), "OLD");
    }
    std::vector<int16_t> words;
    std::string member = "F.PCX";
    LoadMemberArray(ctx, lib, member, words, error);
    ASSERT_TRUE(error == 0 || error == 1 || error == 62) << error;
    // A damaged size must not make the array larger than the file can fill.
    EXPECT_LE(words.size(), bytes.size());
  }
  // One check after the loop is enough, since a handle left open in any round would still be open
  // here.
  ExpectNothingOpen();
}

TEST(FindWholeName, NeighboursThatAllowAMatch) {
  struct Case {
    const char* formula;
    int position;
  };
  // Positions count from 1, as in "2*QTY", where QTY starts at 3. "\xE1" is negative where char is
  // signed, so the comparison with 48 has to use the unsigned code or it would pass as a
  // separator.
  for (Case c : {Case{"QTY", 1}, Case{"QTY*2", 1}, Case{"2*QTY", 3}, Case{"(QTY)", 2}, Case{" QTY ", 2},
                 Case{"\"QTY\"", 2}, Case{"!QTY/", 2}, Case{"<QTY>", 2}, Case{"=QTY,", 2}, Case{"QTY.", 1},
                 Case{"-QTY+", 2}, Case{"\x01QTY\x1F", 2},
                 // Refused: digits, ":", ";", "?" and everything from there up.
                 Case{"QTY2", 0}, Case{"1QTY", 0}, Case{"QTY:", 0}, Case{";QTY", 0}, Case{"QTY?", 0},
                 Case{"@QTY", 0}, Case{"QTY^2", 0}, Case{"[QTY]", 0}, Case{"\\QTY", 0}, Case{"_QTY", 0},
                 Case{"QTY`", 0}, Case{"xQTY", 0}, Case{"QTY\xE1", 0}, Case{"qty", 0}, Case{"QTYS", 0},
                 // The search goes on after a refused occurrence.
                 Case{"QTYS+QTY", 6}, Case{"QQTY QTY", 6}, Case{"", 0}})
    EXPECT_EQ(FindWholeName(c.formula, "QTY"), c.position) << c.formula;
  // An empty name would otherwise match at every position, and replacing it would put references
  // where no field is named.
  EXPECT_EQ(FindWholeName("A+B", ""), 0);
}

TEST(PrepareFormula, ReplacesEveryNameOfEveryPage) {
  FieldDefs fields = MakeForm(
      {MakeField("A", kind::Integer, 2), MakeField("", kind::Integer, 2), MakeField("AB", kind::Integer, 2)});
  FieldDefs page2 = MakeForm({MakeField("B", kind::Integer, 2)});
  fields.insert(fields.end(), page2.begin(), page2.end());
  // The second page's header takes index 4, so B is field 5. The unnamed field 2 changes nothing,
  // AB is not taken for an A, and C stays because no field has that name.
  std::string formula = "A+AB*A-B+C";
  PrepareFormula(formula, fields);
  EXPECT_EQ(formula, Ref(1) + "+" + Ref(3) + "*" + Ref(1) + "-" + Ref(5) + "+C");
}

TEST(PrepareFormula, ANameInsideItsOwnReferenceEndsTheSearch) {
  // Forms do not name a field F or 12; such a name must still not loop.
  FieldDefs fields = MakeForm({MakeField("F", kind::Integer, 2), MakeField("2", kind::Integer, 2)});
  // The reference "F 1" itself contains F as a whole word. The search has to go on behind the
  // inserted text, or it would replace the same place again without end.
  std::string formula = "F+F";
  PrepareFormula(formula, fields);
  // F becomes "F 1 ..."; then field 2 ("2") is not inside "F 1".
  EXPECT_EQ(formula, Ref(1) + "+" + Ref(1));
  // Index order decides the result. If field 2 were replaced first, the F of its new reference "F
  // 2" would then be taken for field 1.
  std::string two = "2*F";
  PrepareFormula(two, fields);
  // Field 1 first: "2*F 1..."; then "2" is found at the start and replaced.
  EXPECT_EQ(two, Ref(2) + "*" + Ref(1));
}

}  // namespace
}  // namespace dvx
