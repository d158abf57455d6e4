// The two forms of the demonstration as the build makes them: the fields
// the demonstration program relies on, every kind on the showcase, help
// for every field, and the adapters each form shows on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calc/calc_context.h"
#include "device/adapter.h"
#include "device/video_mode.h"
#include "forms/form_image.h"
#include "forms/libfile.h"

namespace dvx {
namespace test {
namespace {

// Checks forms read straight from the built library, without running the demonstration program.
// Load turns a form's name into field definitions and values, which the tests inspect by field
// number or by name. Formula text comes from a second read of the same library member, and the
// picture test loads its form anew for each adapter. The tests share no state, but the library
// must already exist at this path.
const std::string kLibrary = std::string(DVX_BINARY_DIR) + "/bin/DemoDVX.DVK";

// Entry 0 of fields describes the form itself, such as its screen mode; the fields proper start at
// 1.
struct LoadedForm {
  FieldDefs fields;
  FormValues values;
};

LoadedForm Load(std::string_view name) {
  CalcContext ctx;
  std::string library = kLibrary, form = std::string(name) + ".FRM";
  LoadedForm loaded;
  const int16_t count = FormFieldCount(ctx, library, form);
  // One more than the field count, to make room for entry 0.
  loaded.fields.resize(static_cast<size_t>(count) + 1);
  loaded.values.Resize(count);
  int16_t error = 0;
  LoadForm(ctx, library, form, 0, loaded.fields, loaded.values, error);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
  // the caller goes on after a failed load.
  EXPECT_EQ(error, 0) << name << " in " << kLibrary;
  EXPECT_GT(count, 0) << name;
  return loaded;
}

void ExpectHelpForEveryField(const LoadedForm& form, std::string_view name) {
  for (int i = 1; i <= LastFieldIndex(form.fields); ++i)
    EXPECT_FALSE(form.values(i, column::Help).empty())
        << name << " field " << i << " " << form.fields[static_cast<size_t>(i)].TrimmedName();
}

TEST(Showcase, HasTheFieldsTheDemonstrationReactsTo) {
  const LoadedForm form = Load("DEMOALL");
  const FieldDefs& f = form.fields;
  // Stops the test here if the form is too short, since the fixed field numbers below reach 43.
  ASSERT_GE(LastFieldIndex(f), 43);
  EXPECT_EQ(f[0].ScreenMode(), 8);  // VGA only
  for (int i : {25, 26}) EXPECT_EQ(f[static_cast<size_t>(i)].Kind, kind::Choice) << i;
  for (int i : {28, 41, 42, 43}) {
    const int16_t k = f[static_cast<size_t>(i)].Kind;
    EXPECT_TRUE(k == kind::HScrollBar || k == kind::VScrollBar) << i;
  }
  EXPECT_EQ(f[29].Kind, kind::Button);
  EXPECT_EQ(f[29].Attr, 's');
  EXPECT_EQ(f[30].Kind, kind::Button);
  EXPECT_EQ(f[30].Attr, 'c');
  for (int i = 34; i <= 39; ++i) {
    EXPECT_EQ(f[static_cast<size_t>(i)].Kind, kind::Box) << i;
    EXPECT_NE(f[static_cast<size_t>(i)].MinValue, 0) << i << " is a check box, not a press area";
  }
}

TEST(Showcase, ShowsEveryKindOfField) {
  const LoadedForm form = Load("DEMOALL");
  std::set<int> kinds;
  bool checkBox = false, toggleArea = false;
  for (int i = 1; i <= LastFieldIndex(form.fields); ++i) {
    const FieldDef& f = form.fields[static_cast<size_t>(i)];
    kinds.insert(f.Kind);
    // The conditional picks which flag to set, so the form needs both a box with a zero MinValue
    // and one with a nonzero MinValue.
    if (f.Kind == kind::Box) (f.MinValue != 0 ? checkBox : toggleArea) = true;
  }
  // Relies on the kinds being consecutive numbers; one added between these two is then required on
  // the showcase as well.
  for (int k = kind::Text; k <= kind::VScrollBar; ++k)
    EXPECT_TRUE(kinds.count(k)) << "no field of kind " << k;
  EXPECT_TRUE(checkBox);
  EXPECT_TRUE(toggleArea);
  ExpectHelpForEveryField(form, "DEMOALL");
}

TEST(InvoiceForm, HasTheFormulasOfAnInvoice) {
  const LoadedForm form = Load("DINVOICE");
  EXPECT_EQ(form.fields[0].ScreenMode(), 5);  // EGA, shown on VGA too
  CalcContext ctx;
  std::string library = kLibrary, member = "DINVOICE.FRM";
  FormMemberContents contents;
  int16_t error = 0;
  ReadFormMember(ctx, library, member, contents, error);
  ASSERT_EQ(error, 0);
  // The formulas as the designer wrote them, by field name.
  auto formula = [&](std::string_view name) {
    // Fields count from 1 but formulas from 0, so field 1 has formulas[0]. A result of 0 fails the
    // first test and a negative one, converted to size_t, the second; the placeholder then makes
    // the comparison fail legibly.
    const size_t i = static_cast<size_t>(FindField(name, form.fields));
    return i >= 1 && i <= contents.formulas.size() ? contents.formulas[i - 1] : std::string("(no field)");
  };
  std::string sum;
  for (int k = 1; k <= 10; ++k) {
    const std::string n = std::to_string(k);
    EXPECT_EQ(formula("AMOUNT" + n), "QTY" + n + "*PRICE" + n);
    EXPECT_EQ(form.fields[static_cast<size_t>(FindField("QTY" + n, form.fields))].Kind, kind::Integer);
    EXPECT_EQ(form.fields[static_cast<size_t>(FindField("PRICE" + n, form.fields))].Kind, kind::Currency);
    // Builds AMOUNT1, then AMOUNT1+AMOUNT2, and so on to AMOUNT10; the comparison is of text, so
    // order and spacing count.
    sum += (k > 1 ? "+AMOUNT" : "AMOUNT") + n;
  }
  EXPECT_EQ(formula("SUBTOTAL"), sum);
  // With a subtotal of 200, a discount rate of 10 and a tax rate of 5, these give a discount of
  // 20, a tax of 9 and a total of 189.
  EXPECT_EQ(formula("DISCOUNT"), "SUBTOTAL*DISCRATE/100");
  EXPECT_EQ(formula("TAX"), "(SUBTOTAL-DISCOUNT)*TAXRATE/100");
  EXPECT_EQ(formula("TOTAL"), "SUBTOTAL-DISCOUNT+TAX");
  for (std::string_view name : {"AMOUNT1", "SUBTOTAL", "DISCOUNT", "TAX", "TOTAL"}) {
    const FieldDef& f = form.fields[static_cast<size_t>(FindField(name, form.fields))];
    // For these calculated fields the currency type is looked for in Bottom, not in Kind as for
    // the prices.
    EXPECT_EQ(f.Bottom, kind::Currency) << name;
    EXPECT_EQ(f.Decimals, 2) << name;
  }
  ExpectHelpForEveryField(form, "DINVOICE");
}

// ShowFormImage's error for the form's picture on each adapter: the
// showcase needs VGA, the invoice EGA or VGA.
TEST(DemoForms, ShowOnTheAdaptersTheyAreMadeFor) {
  struct Case {
    const char* form;
    Adapter adapter;
    int16_t error;
  };
  const Case cases[] = {
      {"DEMOALL", Adapter::VgaColour, 0},
      {"DEMOALL", Adapter::EgaColour, error::MonitorCannotShowForm},
      {"DEMOALL", Adapter::Cga, error::MonitorCannotShowForm},
      {"DINVOICE", Adapter::VgaColour, 0},
      {"DINVOICE", Adapter::EgaColour, 0},
      {"DINVOICE", Adapter::Mono, error::MonitorCannotShowForm},
  };
  for (const Case& c : cases) {
    LoadedForm form = Load(c.form);
    CalcContext ctx;
    SelectAdapter(ctx, c.adapter);
    // Must follow SelectAdapter, since the monitor type is derived from the adapter detected in
    // this context.
    ctx.settings[setting::MonitorType] = MonitorTypeOf(DetectVideo(ctx), 0);
    std::string library = kLibrary, image = std::string(c.form) + ".PCX";
    // Starting at -1 keeps an error left unset from passing as the expected 0.
    int16_t top = 0, page = 0, error = -1;
    ShowFormImage(ctx, library, image, form.fields, top, 0, page, error);
    EXPECT_EQ(error, c.error) << c.form << " on adapter " << static_cast<int>(c.adapter);
  }
}

}  // namespace
}  // namespace test
}  // namespace dvx
