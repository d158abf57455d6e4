#include "demo/invoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/dvxcalc.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/adapter.h"
#include "device/draw.h"
#include "device/video_mode.h"
#include "forms/form_image.h"
#include "forms/libfile.h"

namespace dvx {
namespace test {
namespace {

// The library the build makes from the demonstration's form sources.
const std::string kLibrary = std::string(DVX_BINARY_DIR) + "/bin/DemoDVX.DVK";
constexpr std::string_view kToday = "12-24-2026";

// The invoice as the demonstration runs it: loaded from the built library,
// set up, and prepared the way EditForm prepares a form it starts (each
// field's text at its width and stored), with the host's reactions to the
// focus leaving a field.
class Invoice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string library = kLibrary, form = "DINVOICE.FRM";
    const int16_t count = FormFieldCount(ctx, library, form);
    ASSERT_GT(count, 0) << "no DINVOICE in " << kLibrary;
    fields.resize(static_cast<size_t>(count) + 1);
    values.Resize(count);
    int16_t error = 0;
    LoadForm(ctx, library, form, 0, fields, values, error);
    ASSERT_EQ(error, 0);
    ASSERT_TRUE(SetUpInvoice(ctx, kToday, values, fields, invoice));
    values(0, column::Text) = std::string(static_cast<size_t>(fields[0].RecordLength()), ' ');
    for (int i = 1; i <= LastFieldIndex(fields); ++i) {
      const FieldDef& f = fields[static_cast<size_t>(i)];
      if (f.Kind == kind::Notes || f.Kind == kind::ScrollText || f.Kind >= kind::Box) continue;
      std::string& text = values(i, column::Text);
      text.resize(static_cast<size_t>(f.RightCol - f.LeftCol + 1), ' ');
      StoreFieldValue(i, values, fields);
    }
  }

  int Descr(int line) const { return invoice.descr1 + (line - 1) * invoice.fieldsPerLine; }
  int Unit(int line) const { return Descr(line) + 1; }
  int Qty(int line) const { return Descr(line) + 2; }
  int Price(int line) const { return Descr(line) + 3; }
  int Amount(int line) const { return Descr(line) + 4; }
  int Named(std::string_view name) const { return FindField(name, fields); }
  std::string Text(int field) { return values(field, column::Text); }
  std::string Text(std::string_view name) { return Text(Named(name)); }
  // The text without the blanks that pad it to the field's width.
  std::string Shown(int field) {
    std::string text = TrimBlanks(Text(field));
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
  }
  std::string Shown(std::string_view name) { return Shown(Named(name)); }

  // Types `text` into a field, then Tab: EditForm stores the field and
  // recalculates, returns with the focus moved on, and the host reacts.
  void Enter(int field, std::string_view text) {
    PutLeft(values(field, column::Text), text);
    ASSERT_EQ(StoreFieldValue(field, values, fields), store_result::Stored) << text;
    CalcFields(ctx, 0, field, values, fields);
    Leave(field, -1);
  }
  // The focus leaves `field`, changed or not.
  void Leave(int field, int16_t changed) {
    state.PrevField = static_cast<int16_t>(field);
    state.CurField = static_cast<int16_t>(field + 1);
    state.Changed = changed;
    ReactToInvoiceEdit(ctx, invoice, state, values, fields);
  }
  void Choose(int line, std::string_view product) { Enter(Descr(line), product); }

  CalcContext ctx;
  FieldDefs fields;
  FormValues values;
  InvoiceFields invoice;
  EditState state;
};

TEST_F(Invoice, FindsItsFieldsByName) {
  const std::pair<int, std::string_view> named[] = {
      {invoice.invDate, "INVDATE"},   {invoice.descr1, "DESCR1"},
      {invoice.discRate, "DISCRATE"}, {invoice.taxRate, "TAXRATE"},
      {invoice.notes, "NOTES"},       {invoice.terms, "TERMS"},
      {invoice.salesman, "SALESMAN"}, {invoice.descr1 + invoice.fieldsPerLine, "DESCR2"}};
  for (auto [field, name] : named) EXPECT_EQ(fields[static_cast<size_t>(field)].TrimmedName(), name);
  // Description, unit, quantity, price and amount.
  EXPECT_EQ(invoice.fieldsPerLine, 5);
  EXPECT_EQ(fields[static_cast<size_t>(invoice.lastLineField)].TrimmedName(), "AMOUNT10");
  EXPECT_EQ(fields[static_cast<size_t>(invoice.lastLineField + 1)].TrimmedName(), "SUBTOTAL");
}

TEST_F(Invoice, FillsTheThreeChoiceLists) {
  const ChoiceLists& lists = ctx.choiceLists;
  EXPECT_EQ(lists.Rows(), 13);
  EXPECT_EQ(lists.Columns(), 2);
  // Field numbers with the blank of a positive number before each.
  EXPECT_EQ(lists(0, 0), " " + std::to_string(invoice.terms));
  EXPECT_EQ(lists(0, 1), " " + std::to_string(invoice.salesman));
  std::string descriptions;
  for (int line = 1; line <= kInvoiceLines; ++line)
    descriptions += (line > 1 ? ", " : " ") + std::to_string(Descr(line));
  EXPECT_EQ(lists(0, 2), descriptions);

  const char* terms[] = {"CHECK", "COD", "AMEX", "VISA", "Master Card", ""};
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(lists(row, 0), terms[row - 1]) << row;
  EXPECT_EQ(lists(1, 1), "Ada Brennan");
  EXPECT_EQ(lists(3, 1), "Della Fairweather");
  EXPECT_EQ(lists(9, 1), "Sid Vance");
  EXPECT_EQ(lists(10, 1), "");
  EXPECT_EQ(lists(1, 2), "0110   Alder Toolkit");
  EXPECT_EQ(lists(8, 2), "1001   Brisk Runtime Lite");
  EXPECT_EQ(lists(12, 2), "2000   Update plan for Brisk");
  EXPECT_EQ(lists(13, 2), "X" + std::string(26, ' '));

  // The form's lists are wide enough for their longest entries.
  auto widest = [&](int column) {
    size_t most = 0;
    for (int row = 1; row <= lists.Rows(); ++row) most = std::max(most, lists(row, column).size());
    return static_cast<int>(most);
  };
  EXPECT_EQ(fields[static_cast<size_t>(invoice.descr1)].DataLen, widest(2));
  EXPECT_GE(fields[static_cast<size_t>(invoice.terms)].DataLen, widest(0));
  EXPECT_GE(fields[static_cast<size_t>(invoice.salesman)].DataLen, widest(1));
}

TEST_F(Invoice, PresetsDateTaxRateAndNotes) {
  EXPECT_EQ(Text(invoice.invDate), kToday);
  EXPECT_EQ(Shown(invoice.taxRate), "8");
  const std::string notes =
      "This is a test of the Notes field type.  We are presetting some text in here to show that it will be "
      "unwrapped and displayed properly when the form is first entered.\x14\x14"
      "This is the start of another paragraph which should be on the second line after the above "
      "paragraph.\x14";
  EXPECT_EQ(Text(invoice.notes), notes);
}

TEST(InvoiceSetUp, RefusesAFormThatIsNoInvoice) {
  // A one-page form of the invoice's names: INVDATE, TERMS, SALESMAN, the
  // first line and DESCR2, `padding` more fields (ten lines need
  // 9 x fieldsPerLine - 1), then DISCRATE, TAXRATE and NOTES.
  auto form = [](int fieldsPerLine, int padding) {
    std::vector<std::string> names = {"INVDATE", "TERMS", "SALESMAN", "DESCR1"};
    for (int i = 1; i < fieldsPerLine; ++i) names.push_back("L1F" + std::to_string(i));
    names.push_back("DESCR2");
    for (int i = 0; i < padding; ++i) names.push_back("");
    for (const char* n : {"DISCRATE", "TAXRATE", "NOTES"}) names.emplace_back(n);
    FieldDefs fields(names.size() + 1);
    fields[0].FieldCount() = static_cast<int16_t>(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      fields[i + 1].Kind = kind::Text;
      SetFixedText(fields[i + 1].Name, names[i]);
    }
    return fields;
  };
  struct Case {
    const char* what;
    int fieldsPerLine;
    int padding;
    std::function<void(FieldDefs&)> damage;
    bool accepted;
  };
  const Case cases[] = {
      {"a sound layout", 4, 35, [](FieldDefs&) {}, true},
      {"no TAXRATE", 4, 35, [](FieldDefs& f) { SetFixedText(f[f.size() - 2].Name, "TAX"); }, false},
      {"no DESCR2", 4, 35, [](FieldDefs& f) { SetFixedText(f[8].Name, "DESCR3"); }, false},
      {"three fields a line", 3, 26, [](FieldDefs&) {}, false},
      {"ten lines longer than the page", 4, 31, [](FieldDefs&) {}, false},
  };
  for (const Case& c : cases) {
    FieldDefs fields = form(c.fieldsPerLine, c.padding);
    c.damage(fields);
    FormValues values(static_cast<int>(fields.size()) - 1);
    CalcContext ctx;
    InvoiceFields invoice;
    EXPECT_EQ(SetUpInvoice(ctx, kToday, values, fields, invoice), c.accepted) << c.what;
    // A refused form is left as it was.
    if (!c.accepted) {
      EXPECT_EQ(ctx.choiceLists.Rows(), -1) << c.what;
      EXPECT_EQ(invoice.descr1, 0) << c.what;
    }
  }
}

TEST_F(Invoice, ChoosingAProductPricesTheLineAndMovesToTheNext) {
  Choose(1, "0110   Alder Toolkit");
  EXPECT_EQ(Shown(Unit(1)), "EA");
  EXPECT_EQ(Shown(Qty(1)), "1");
  EXPECT_EQ(Shown(Price(1)), "$199.00");
  EXPECT_EQ(Shown(Amount(1)), "$199.00");
  // Each text keeps its field's width.
  for (int f = Unit(1); f <= Amount(1); ++f) {
    const FieldDef& d = fields[static_cast<size_t>(f)];
    EXPECT_EQ(Text(f).size(), static_cast<size_t>(d.RightCol - d.LeftCol + 1)) << d.TrimmedName();
  }
  EXPECT_EQ(state.CurField, Descr(2));
  // One unit earns no discount; the rate stays blank.
  EXPECT_EQ(Shown("DISCRATE"), "");
  EXPECT_EQ(Shown("SUBTOTAL"), "$199.00");
  EXPECT_EQ(Shown("DISCOUNT"), "$0.00");
  EXPECT_EQ(Shown("TAX"), "$15.92");
  EXPECT_EQ(Shown("TOTAL"), "$214.92");
}

TEST_F(Invoice, PricesEveryProductByItsCode) {
  struct Case {
    const char* entry;
    const char* unit;
    const char* price;
  };
  const Case cases[] = {
      {"1000   Brisk Runtime", "EA", "$129.00"},
      {"0270   Panel Designer", "EA", "$149.00"},
      {"0700   Alder Math", "EA", "$149.00"},
      {"1001   Brisk Runtime Lite", "EA", "$99.00"},
      {"0500   Launcher Kit", "EA", "$59.00"},
      {"2001   Update plan for Alder", "YEAR", "$69.00"},
      {"2000   Update plan for Brisk", "YEAR", "$69.00"},
  };
  for (const Case& c : cases) {
    PutLeft(values(Descr(1), column::Text), c.entry);
    PriceLine(ctx, Descr(1), values, fields);
    EXPECT_EQ(Shown(Unit(1)), c.unit) << c.entry;
    EXPECT_EQ(Shown(Price(1)), c.price) << c.entry;
    EXPECT_EQ(Shown(Amount(1)), Shown(Price(1))) << c.entry;
  }
}

TEST_F(Invoice, DiscountFollowsTheUnitsOnTheInvoice) {
  Choose(1, "0110   Alder Toolkit");
  Choose(2, "1000   Brisk Runtime");
  EXPECT_EQ(Shown("DISCRATE"), "5");
  // 199 + 129 = 328, 5% off is 16.40, 8% tax on 311.60 is 24.928.
  EXPECT_EQ(Shown("SUBTOTAL"), "$328.00");
  EXPECT_EQ(Shown("DISCOUNT"), "$16.40");
  EXPECT_EQ(Shown("TAX"), "$24.93");
  EXPECT_EQ(Shown("TOTAL"), "$336.53");

  Enter(Qty(2), "2");
  EXPECT_EQ(Shown("DISCRATE"), "10");
  EXPECT_EQ(state.CurField, Price(2));  // a quantity moves the cursor nowhere
  Choose(3, "0500   Launcher Kit");
  Enter(Qty(1), "2");
  Enter(Qty(3), "2");
  EXPECT_EQ(Shown("DISCRATE"), "15");
  // 2 x 199 + 2 x 129 + 2 x 59 = 774, 15% off is 116.10, tax on 657.90 is 52.632.
  EXPECT_EQ(Shown("SUBTOTAL"), "$774.00");
  EXPECT_EQ(Shown("DISCOUNT"), "$116.10");
  EXPECT_EQ(Shown("TAX"), "$52.63");
  EXPECT_EQ(Shown("TOTAL"), "$710.53");
}

TEST_F(Invoice, OnlyDescriptionsAndQuantitiesUpdateTheRate) {
  Choose(1, "0110   Alder Toolkit");
  // A quantity stored without the host seeing its field left: the rate
  // waits until a description or a quantity is left.
  PutLeft(values(Qty(1), column::Text), "3");
  StoreFieldValue(Qty(1), values, fields);
  Leave(Unit(1), -1);
  Leave(Price(1), -1);
  Leave(Amount(1), -1);
  EXPECT_EQ(Shown("DISCRATE"), "");
  Leave(Qty(1), -1);
  EXPECT_EQ(Shown("DISCRATE"), "10");
}

TEST_F(Invoice, TheXEntryClearsALineAndTheRateStays) {
  Choose(1, "0110   Alder Toolkit");
  Choose(2, "0410   Chart Library");
  ASSERT_EQ(Shown("DISCRATE"), "5");
  Choose(1, "X" + std::string(26, ' '));
  EXPECT_EQ(Shown(Unit(1)), "");
  EXPECT_EQ(Shown(Qty(1)), "");
  EXPECT_EQ(Shown(Price(1)), "");
  EXPECT_EQ(Shown(Amount(1)), "");  // no quantity, no price: no amount
  // One unit is left; the rate keeps its last value.
  EXPECT_EQ(Shown("DISCRATE"), "5");
  EXPECT_EQ(Shown("SUBTOTAL"), "$149.00");
  EXPECT_EQ(Shown("DISCOUNT"), "$7.45");
}

TEST_F(Invoice, AnUnknownDescriptionBlanksTheLine) {
  Choose(1, "1200   Picture Studio");
  Choose(1, "Consulting, one day");
  EXPECT_EQ(Shown(Unit(1)), "");
  EXPECT_EQ(Shown(Qty(1)), "");
  EXPECT_EQ(Shown(Price(1)), "");
  EXPECT_EQ(Shown("SUBTOTAL"), "");  // of no amounts
  EXPECT_EQ(state.CurField, Descr(2));
}

TEST_F(Invoice, AnUnchangedDescriptionDoesNothing) {
  Choose(1, "0600   Printer Library");
  // Another product's text, but the field reports no change.
  PutLeft(values(Descr(1), column::Text), "2000   Update plan for Brisk");
  const std::string record = values(0, column::Text);
  Leave(Descr(1), 0);
  EXPECT_EQ(Shown(Unit(1)), "EA");
  EXPECT_EQ(Shown(Price(1)), "$149.00");
  EXPECT_EQ(values(0, column::Text), record);
  EXPECT_EQ(state.CurField, Unit(1));
  // Nor does a changed description the focus has not left.
  state.PrevField = state.CurField = static_cast<int16_t>(Descr(1));
  state.Changed = -1;
  ReactToInvoiceEdit(ctx, invoice, state, values, fields);
  EXPECT_EQ(values(0, column::Text), record);
}

TEST_F(Invoice, TheTenthLineSendsTheCursorPastTheItems) {
  Choose(10, "1100   Source Indexer");
  EXPECT_EQ(Shown(Price(10)), "$59.00");
  EXPECT_EQ(state.CurField, invoice.lastLineField + 1);
  // Fields after the items are none of the host's business.
  Enter(invoice.discRate, "20");
  EXPECT_EQ(state.CurField, invoice.discRate + 1);
  EXPECT_EQ(Shown("DISCOUNT"), "$11.80");
  Enter(invoice.taxRate, "0");
  EXPECT_EQ(Shown("TOTAL"), "$47.20");
}

TEST_F(Invoice, PricingDrawsTheLineOnThePicture) {
  SelectAdapter(ctx, Adapter::EgaColour);
  ctx.settings[setting::MonitorType] = MonitorTypeOf(DetectVideo(ctx), 0);
  std::string library = kLibrary, image = "DINVOICE.PCX";
  int16_t top = 0, page = 0, error = 0;
  ShowFormImage(ctx, library, image, fields, top, 0, page, error);
  ASSERT_EQ(error, 0);
  // Pixels of the text colour in a field's cells.
  auto inked = [&](int field) {
    const FieldDef& f = fields[static_cast<size_t>(field)];
    const int h = ctx.settings[setting::CharHeight];
    int count = 0;
    for (int y = h * (f.Row - 1); y < h * f.Row; ++y)
      for (int x = 8 * (f.LeftCol - 1); x < 8 * f.RightCol; ++x)
        count += GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y)) == f.Attr;
    return count;
  };
  ASSERT_EQ(inked(Unit(1)) + inked(Qty(1)) + inked(Price(1)) + inked(Amount(1)), 0);
  Choose(1, "0110   Alder Toolkit");
  EXPECT_GT(inked(Unit(1)), 0);
  EXPECT_GT(inked(Qty(1)), 0);
  EXPECT_GT(inked(Price(1)), 0);
  EXPECT_GT(inked(Amount(1)), 0);
  EXPECT_EQ(inked(Unit(2)), 0);
}

}  // namespace
}  // namespace test
}  // namespace dvx
