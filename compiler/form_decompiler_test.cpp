#include "compiler/form_decompiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "compiler/field_reader.h"
#include "compiler/source_test_support.h"

namespace dvx {
namespace {

FormMemberContents ContentsOf(const CompiledForm& form) {
  FormMemberContents m;
  m.records.push_back(form.pages.at(0).header);
  for (const CompiledField& f : form.pages[0].fields) {
    m.records.push_back(f.record);
    m.help.push_back(f.help);
    m.formulas.push_back(f.formula);
  }
  return m;
}

// The member's records with the words loading lays out anew cleared.
std::vector<std::array<uint8_t, kFieldDefSize>> Comparable(const FormMemberContents& m) {
  std::vector<std::array<uint8_t, kFieldDefSize>> out;
  for (size_t i = 0; i < m.records.size(); ++i) {
    FieldDef r = m.records[i];
    if (i != 0) r.DataPos = 0;
    if (i == 0) r.RecordLength() = 0;
    out.push_back(test::Bytes(r));
  }
  return out;
}

// Decompiles, builds the source again and expects the same member back.
void ExpectRoundTrip(const FormMemberContents& original, const std::string& what) {
  std::string source, problem;
  ASSERT_TRUE(DecompileForm("ODD", original, "ODD.pcx", source, problem)) << what << ": " << problem;
  CompiledForm rebuilt;
  SourceErrors errors;
  ASSERT_TRUE(ReadFormSource(source, rebuilt, errors)) << what << ": " << errors.List()[0].message << "\n"
                                                       << source;
  FormMemberContents back = ContentsOf(rebuilt);
  EXPECT_EQ(Comparable(back), Comparable(original)) << what << "\n" << source;
  EXPECT_EQ(back.help, original.help) << what;
  EXPECT_EQ(back.formulas, original.formulas) << what;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FormDecompiler, ExamplesComeBackWordForWord) {
  for (const char* name : {"contact", "order"}) {
    CompiledForm form =
        test::ReadOrFail(ReadFile(std::string(DVX_SOURCE_DIR) + "/examples/" + name + ".form.toml"));
    ExpectRoundTrip(ContentsOf(form), name);
  }
}

// A library may hold a form of no fields, which loads; a source cannot
// describe it, and the decompiler says so rather than writing one.
TEST(FormDecompiler, AFormWithoutFieldsIsRefusedWithItsReason) {
  FormMemberContents member;
  member.records.push_back(BlankRecord());
  std::string source, problem;
  EXPECT_FALSE(DecompileForm("ODD", member, "ODD.pcx", source, problem));
  EXPECT_EQ(problem, "the form has no fields, which a form source cannot describe");
  EXPECT_TRUE(source.empty());
}

TEST(FormDecompiler, DescribedFieldsStayReadable) {
  CompiledForm form = test::ReadOrFail(ReadFile(std::string(DVX_SOURCE_DIR) + "/examples/order.form.toml"));
  std::string source, problem;
  ASSERT_TRUE(DecompileForm("ORDER", ContentsOf(form), "ORDER.pcx", source, problem));
  EXPECT_EQ(problem, "");
  EXPECT_NE(source.find("kind = \"calculated\"\nname = \"DISCOUNT\""), std::string::npos);
  EXPECT_NE(source.find("formula = \"(SUBTOTAL>500)*SUBTOTAL*-0.05\""), std::string::npos);
  EXPECT_NE(source.find("[picture]\nbase = \"ORDER.pcx\"\ncontrols = false"), std::string::npos);
  EXPECT_EQ(source.find("[page.field.raw]"), std::string::npos) << "our own records need no raw words\n"
                                                                << source;
}

double Bits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// A line that loads ending in code 26 (stored with two) is carried too:
// the member is written with a second one, which loading drops again.
TEST(FormDecompiler, LinesEndingInCode26ComeBack) {
  FormMemberContents m;
  m.records.push_back(BlankRecord());
  m.records[0].FieldCount() = 1;
  FieldDef f = BlankRecord();
  f.Kind = kind::Text;
  SetFixedText(f.Name, "A");
  f.Row = 2;
  f.LeftCol = 5;
  f.RightCol = 9;
  f.DataLen = 5;
  m.records.push_back(f);
  m.help.push_back("help\x1a");
  m.formulas.push_back("\x1a");
  ExpectRoundTrip(m, "code 26");
}

// Records no compiler of ours writes: every odd word is carried exactly.
TEST(FormDecompiler, OddRecordsComeBackWordForWord) {
  FormMemberContents m;
  FieldDef header = BlankRecord();
  header.ScreenMode() = 3;
  header.CharHeight() = 10;
  header.ImageTop() = -7;
  SetFixedText(header.Name, "HDR");
  header.ThumbPos = 99;
  m.records.push_back(header);

  auto add = [&](FieldDef f, std::string help = "", std::string formula = "") {
    m.records.push_back(f);
    m.help.push_back(help);
    m.formulas.push_back(formula);
  };
  FieldDef f = BlankRecord();
  f.Kind = 99;  // no such kind
  f.Row = 3;
  f.Attr = -1;
  add(f);
  f = BlankRecord();
  f.Kind = kind::Text;  // a text field with words the kind does not use
  SetFixedText(f.Name, "qty");
  f.Row = 2;
  f.LeftCol = 5;
  f.RightCol = 9;
  f.DataLen = 7;
  f.ThumbPos = 1234;
  f.LargeStep = -5;
  std::memcpy(f.FormatText.data(), "a\0\x01\xff\x7f\x1a\r\n", 8);
  f.CurrencyText.fill('\0');
  f.MinValue = Bits(0x7FF8000000000123);  // a NaN with a payload
  f.MaxValue = -0.0;
  add(f, std::string("all \x01\xb0\xfe bytes \x1a in the middle"), "qty*2");
  f = BlankRecord();
  f.Kind = kind::Integer;  // the same name twice, overlapping, off the screen
  SetFixedText(f.Name, "A");
  f.Row = 40;
  f.LeftCol = 70;
  f.RightCol = 90;
  f.DataLen = 2;
  f.MinValue = 5;
  f.MaxValue = 1;
  add(f, "", "NOSUCH+1");
  f.Row = 40;
  f.LeftCol = 71;
  add(f);
  f = BlankRecord();
  f.Kind = kind::Box;  // a check box in a state the engine never sets
  f.Row = 10;
  f.LeftCol = 10;
  f.RightCol = 11;
  f.Bottom = 9;
  f.MinValue = 5;
  f.Attr = 1234;
  add(f);
  f = BlankRecord();
  f.Kind = kind::HScrollBar;  // a bar whose maximum is below its minimum
  f.Row = 100;
  f.LeftCol = 10;
  f.RightCol = 300;
  f.Bottom = 116;
  f.MinValue = 50;
  f.MaxValue = 10;
  f.ThumbPos = -3;
  add(f);
  f = BlankRecord();
  f.Kind = kind::Calculated;  // a result kind no calculated field can have
  f.Row = 20;
  f.LeftCol = 1;
  f.RightCol = 10;
  f.Bottom = 5;
  f.DataLen = 10;
  add(f, "", "1+2");
  f = BlankRecord();
  f.Kind = kind::Date;  // limits that are no whole day numbers
  SetFixedText(f.Name, "D");
  f.Row = 22;
  f.LeftCol = 1;
  f.RightCol = 10;
  f.DataLen = 2;
  f.MinValue = 0.5;
  f.MaxValue = 40000;
  add(f);
  f = BlankRecord();
  f.Kind = 0;  // a header record among the fields
  f.DataPos = 3;
  add(f);
  m.records[0].FieldCount() = static_cast<int16_t>(m.records.size() - 1);
  ExpectRoundTrip(m, "odd records");
}

// A field the compiler refuses where it stands (here over another, as a
// later page's fields held in one member are) is kept raw, and said so.
TEST(FormDecompiler, FieldsKeptRawAreNamed) {
  FormMemberContents m;
  m.records.push_back(BlankRecord());
  FieldDef f = BlankRecord();
  f.Kind = kind::Integer;
  f.Row = 2;
  f.LeftCol = 5;
  f.RightCol = 10;
  f.DataLen = 2;
  m.records.push_back(f);
  m.records.push_back(f);
  m.records.push_back(f);
  m.records[0].FieldCount() = 3;
  std::string source, problem;
  ASSERT_TRUE(DecompileForm("TWO", m, "", source, problem)) << problem;
  EXPECT_TRUE(problem.starts_with("fields 2, 3 kept as raw records: no source field can stand there ("))
      << problem;
}

// Random records of every kind and none: whatever the words, they come back.
TEST(FormDecompiler, RandomRecordsComeBackWordForWord) {
  std::mt19937 random(20240531);
  for (int member = 0; member < 20; ++member) {
    FormMemberContents m;
    m.records.push_back(BlankRecord());
    for (int i = 0; i < 12; ++i) {
      std::array<uint8_t, kFieldDefSize> bytes;
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
      FieldDef f = DecodeFieldDef(bytes);
      f.Kind = static_cast<int16_t>(random() % 26);  // mostly known kinds
      if (random() % 2) {                            // and plausible places
        f.Row = static_cast<int16_t>(random() % 30 + 1);
        f.LeftCol = static_cast<int16_t>(random() % 70 + 1);
        f.RightCol = static_cast<int16_t>(f.LeftCol + random() % 10);
      }
      m.records.push_back(f);
      std::string help;
      for (int c = static_cast<int>(random() % 40); c > 0; --c) {
        auto ch = static_cast<char>(random() % 255 + 1);
        if (ch != '\r') help += ch;
      }
      if (!help.empty() && help.back() == 26) help.back() = 'x';
      m.help.push_back(help);
      m.formulas.push_back(random() % 3 ? "" : "A+B*2");
    }
    m.records[0].FieldCount() = 12;
    ExpectRoundTrip(m, "member " + std::to_string(member));
  }
}

}  // namespace
}  // namespace dvx
