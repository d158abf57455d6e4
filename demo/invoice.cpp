/*
 * Keeps a form's invoice lines and discount rate in step with what the user edits. SetUpInvoice
 * resolves the field numbers once into InvoiceFields, and every later step finds a line's fields
 * by arithmetic from descr1 and fieldsPerLine, so it must have succeeded first. ReactToInvoiceEdit
 * then looks at the field just left and calls PriceLine, UpdateTotals or both. Those two share the
 * texts and stored values in FormValues: each writes texts, stores them, redraws, and lets
 * CalcFields carry the change to the dependent fields.
 */
#include "demo/invoice.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/dvxcalc.h"
#include "calc/number_text.h"
#include "calc/print_fields.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/key_codes.h"
#include "device/keyboard.h"

namespace dvx {
namespace {

// A line's fields after its description.
constexpr int kUnitColumn = 1;
// These are offsets from a line's description field. PriceLine stores and draws unit to price as
// one range, so the three must stay adjacent and in this order.
constexpr int kQuantityColumn = 2;
constexpr int kPriceColumn = 3;
constexpr int kLeastFieldsPerLine = 4;

// Each product as its list entry (the four-digit code that prices it, three
// blanks, the name) and what choosing it puts into the line.
struct Product {
  std::string_view entry;
  std::string_view unit;
  std::string_view quantity;
  std::string_view price;
};

constexpr std::array<Product, 12> kProducts = {{
    {"0110   Alder Toolkit", "EA", "1", "199"},
    {"1000   Brisk Runtime", "EA", "1", "129"},
    {"0270   Panel Designer", "EA", "1", "149"},
    {"0410   Chart Library", "EA", "1", "149"},
    {"1200   Picture Studio", "EA", "1", "149"},
    {"0600   Printer Library", "EA", "1", "149"},
    {"0700   Alder Math", "EA", "1", "149"},
    {"1001   Brisk Runtime Lite", "EA", "1", "99"},
    {"1100   Source Indexer", "EA", "1", "59"},
    {"0500   Launcher Kit", "EA", "1", "59"},
    {"2001   Update plan for Alder", "YEAR", "1", "69"},
    {"2000   Update plan for Brisk", "YEAR", "1", "69"},
}};
// All four characters are needed to tell "1000" from "1001".
constexpr size_t kCodeLength = 4;

// The last entry of the product list: its code is no product's, so
// choosing it blanks the line.
constexpr std::string_view kClearEntry = "X                          ";

constexpr std::array<std::string_view, 5> kTerms = {"CHECK", "COD", "AMEX", "VISA", "Master Card"};
constexpr std::array<std::string_view, 9> kSalesmen = {"Ada Brennan",  "Carl Ostrow", "Della Fairweather",
                                                       "Gus Holloway", "Ivy Tanaka",  "Karl Moberg",
                                                       "Lena Quist",   "Omar Rudd",   "Sid Vance"};

constexpr std::string_view kTaxRate = "8";

// Character 20 ends a paragraph of a notes text.
constexpr char kParagraphEnd = 20;

std::string PresetNotes() {
  std::string notes;
  notes += "This is a test of the Notes field type.  We are presetting ";
  notes += "some text in here to show that it will be unwrapped ";
  notes += "and displayed properly when the form is first entered.";
  // The first mark ends the paragraph above and the second ends an empty one, which leaves a blank
  // line between the two texts.
  notes += std::string(2, kParagraphEnd);
  notes += "This is the start of another ";
  notes += "paragraph which should be on the second line after ";
  notes += "the above paragraph.";
  notes += kParagraphEnd;
  return notes;
}

// The discount rate for the units on the invoice; empty keeps the rate.
std::string_view DiscountRate(int units) {
  // The empty result is distinct from a rate of "0": UpdateTotals then leaves the field's text
  // alone, so a rate typed by hand survives on a one-unit invoice.
  if (units >= 4) return "15";
  if (units == 3) return "10";
  if (units == 2) return "5";
  return "";
}

// The result points into the constant table, so it stays valid and must not be freed; null means
// no product has the code. A description shorter than four characters is compared as it is and
// matches nothing.
const Product* FindProduct(std::string_view description) {
  const std::string_view code = description.substr(0, kCodeLength);
  for (const Product& p : kProducts)
    if (p.entry.substr(0, kCodeLength) == code) return &p;
  return nullptr;
}

// Row 0 of a column names the fields that offer the list, and the choices start at row 1. The
// caller must have sized the lists to at least N rows.
template <size_t N>
void FillList(ChoiceLists& lists, int column, std::string header,
              const std::array<std::string_view, N>& items) {
  lists(0, column) = std::move(header);
  for (size_t i = 0; i < N; ++i) lists(static_cast<int>(i) + 1, column) = std::string(items[i]);
}

// The whole range, both ends included, is stored before any of it is drawn.
void StoreAndRedraw(CalcContext& ctx, int first, int last, FormValues& values, FieldDefs& fields) {
  for (int f = first; f <= last; ++f) StoreFieldValue(f, values, fields);
  PrintFields(ctx, first, last, values, fields);
}

}  // namespace

bool SetUpInvoice(FormsContext& ctx, std::string_view today, FormValues& values, const FieldDefs& fields,
                  InvoiceFields& invoice) {
  // Collected in a local so that a refused form leaves the caller's InvoiceFields untouched.
  InvoiceFields found;
  found.invDate = FindField("INVDATE", fields);
  found.descr1 = FindField("DESCR1", fields);
  const int descr2 = FindField("DESCR2", fields);
  found.fieldsPerLine = descr2 - found.descr1;
  // With descr1 at 10 and five fields a line, the last one is 10 + 10 * 5 - 1 = 59.
  found.lastLineField = found.descr1 + kInvoiceLines * found.fieldsPerLine - 1;
  found.discRate = FindField("DISCRATE", fields);
  found.taxRate = FindField("TAXRATE", fields);
  found.notes = FindField("NOTES", fields);
  found.terms = FindField("TERMS", fields);
  found.salesman = FindField("SALESMAN", fields);

  // FindField only finds fields of the first page, so the lines must end
  // on it too; a line needs its description, unit, quantity and price.
  const std::array<int, 8> named = {found.invDate, found.descr1, descr2,      found.discRate,
                                    found.taxRate, found.notes,  found.terms, found.salesman};
  const int pageEnd = std::min<int>(fields.empty() ? 0 : fields[0].FieldCount(), values.UpperBound());
  // FindField reports a missing name as 0. Requiring at least four fields a line also keeps the
  // later remainders by fieldsPerLine from dividing by zero or a negative number.
  if (std::ranges::find(named, 0) != named.end() || found.fieldsPerLine < kLeastFieldsPerLine ||
      found.lastLineField > pageEnd || found.lastLineField >= static_cast<int>(fields.size()))
    return false;
  invoice = found;

  ChoiceLists& lists = ctx.choiceLists;
  // The arguments are upper bounds: rows 0 to 13 hold the field numbers, twelve products and the
  // clearing entry.
  lists.Redim(static_cast<int>(kProducts.size()) + 1, 2);
  FillList(lists, 0, NumberText(int32_t{invoice.terms}), kTerms);
  FillList(lists, 1, NumberText(int32_t{invoice.salesman}), kSalesmen);
  // All ten descriptions share one column, so its row 0 is a comma-separated list: descr1 10 and
  // five fields a line give 10, 15 and so on to 55.
  std::string descriptions = NumberText(int32_t{invoice.descr1});
  for (int n = 1; n < kInvoiceLines; ++n)
    descriptions += "," + NumberText(int32_t{invoice.descr1 + n * invoice.fieldsPerLine});
  lists(0, 2) = descriptions;
  for (size_t i = 0; i < kProducts.size(); ++i)
    lists(static_cast<int>(i) + 1, 2) = std::string(kProducts[i].entry);
  lists(static_cast<int>(kProducts.size()) + 1, 2) = std::string(kClearEntry);

  values(invoice.invDate, column::Text) = std::string(today);
  values(invoice.taxRate, column::Text) = std::string(kTaxRate);
  values(invoice.notes, column::Text) = PresetNotes();
  return true;
}

void PriceLine(CalcContext& ctx, int lineField, FormValues& values, FieldDefs& fields) {
  const Product* product = FindProduct(values(lineField, column::Text));
  PutLeft(values(lineField + kUnitColumn, column::Text), product ? product->unit : "");
  PutLeft(values(lineField + kQuantityColumn, column::Text), product ? product->quantity : "");
  PutLeft(values(lineField + kPriceColumn, column::Text), product ? product->price : "");
  StoreAndRedraw(ctx, lineField + kUnitColumn, lineField + kPriceColumn, values, fields);
  // Runs after the store, so the line's amount is worked out from the new quantity and price
  // together.
  CalcFields(ctx, 0, lineField + kQuantityColumn, values, fields);
}

void UpdateTotals(CalcContext& ctx, const InvoiceFields& invoice, FormValues& values, FieldDefs& fields) {
  int units = 0;
  for (int k = 0; k < kInvoiceLines; ++k) {
    const int quantityField = invoice.descr1 + kQuantityColumn + k * invoice.fieldsPerLine;
    // This reads the stored value, not the text, so a quantity must be stored before the sum is
    // taken.
    const int16_t q = StoredInteger(values, fields[static_cast<size_t>(quantityField)]);
    // A negative quantity is skipped and does not cancel units on another line.
    if (q > 0) units += q;
  }
  if (std::string_view rate = DiscountRate(units); !rate.empty())
    PutLeft(values(invoice.discRate, column::Text), rate);
  // Done even when the rate is kept, so the discount and what follows from it are still
  // recomputed.
  StoreAndRedraw(ctx, invoice.discRate, invoice.discRate, values, fields);
  CalcFields(ctx, 0, invoice.discRate, values, fields);
}

void ReactToInvoiceEdit(CalcContext& ctx, const InvoiceFields& invoice, EditState& state, FormValues& values,
                        FieldDefs& fields) {
  // Enter (or a double click) that takes a product from a description's
  // list prices the line at once: a Tab follows it, and leaving the field
  // does the rest. Only the closing of the list leaves Enter in KeyCode
  // with the focus where it was.
  const int current = state.CurField;
  // Nothing is priced in this call, because the focus has not moved and the test below returns.
  // The Tab makes a later EditForm call leave the field, and the reaction to that call prices the
  // line.
  if (state.KeyCode == key_code::Enter && state.ListOpen == 0 && current == state.PrevField &&
      current >= invoice.descr1 && current <= invoice.lastLineField &&
      (current - invoice.descr1) % invoice.fieldsPerLine == 0)
    UnreadKey(ctx, "\t");
  const int left = state.PrevField;
  if (left == state.CurField || state.Changed == 0 || left < invoice.descr1 || left > invoice.lastLineField)
    return;
  // With descr1 10 and five fields a line, field 22 gives 12 % 5 = 2, a quantity, and field 25
  // gives 0, a description.
  const int column = (left - invoice.descr1) % invoice.fieldsPerLine;
  if (column == 0) {
    // Pricing comes first because it stores the line's new quantity, which UpdateTotals then
    // counts.
    PriceLine(ctx, left, values, fields);
    UpdateTotals(ctx, invoice, values, fields);
    state.CurField = static_cast<int16_t>(left + invoice.fieldsPerLine);
  } else if (column == kQuantityColumn) {
    UpdateTotals(ctx, invoice, values, fields);
  }
}

}  // namespace dvx
