#pragma once
// What makes the demonstration's second form an invoice: its choice lists
// and preset values, the pricing of a line when a product is chosen, and
// the discount rate that follows the number of units. The line amounts, the
// subtotal, the discount, the tax and the total are the form's own
// calculated fields; these operations store values and let CalcFields
// recompute what depends on them.
#include <string_view>

#include "calc/calc_context.h"
#include "forms/fielddef.h"
#include "forms/forms_context.h"

namespace dvx {

// The invoice has ten lines of fieldsPerLine fields each, starting at
// descr1: description (a choice field), unit, quantity (an integer), price,
// then whatever else a line holds (its calculated amount).
inline constexpr int kInvoiceLines = 10;

// The field numbers the invoice's behaviour works with, found by name.
struct InvoiceFields {
  int invDate = 0;
  int descr1 = 0;
  int fieldsPerLine = 0;
  int lastLineField = 0;  // the last field of the tenth line
  int discRate = 0;
  int taxRate = 0;
  int notes = 0;
  int terms = 0;
  int salesman = 0;
};

// Finds the invoice's fields, fills ChoiceLists with the payment terms, the
// salesmen and the products (and the "X" entry that clears a line), and
// presets the invoice date (`today`, MM-DD-YYYY), the tax rate and the
// notes. Runs once after LoadForm and before ShowFormImage; EditForm stores
// and draws the presets when it starts the form. False, with nothing
// changed, when the form lacks one of the fields or its ten lines of at
// least four fields do not lie on its first page: the other operations
// must then not be used.
bool SetUpInvoice(FormsContext& ctx, std::string_view today, FormValues& values, const FieldDefs& fields,
                  InvoiceFields& invoice);

// Fills the unit, quantity and price of the line whose description field
// is `lineField` from the price table, by the first four characters of
// the description; an unknown code blanks them. Stores and draws them and
// recomputes what depends on the quantity.
void PriceLine(CalcContext& ctx, int lineField, FormValues& values, FieldDefs& fields);

// Sums the quantities of the ten lines and sets the discount rate for the
// sum (2 units: 5, 3: 10, 4 or more: 15; fewer keep the rate), then stores
// and draws the rate and recomputes what depends on it.
void UpdateTotals(CalcContext& ctx, const InvoiceFields& invoice, FormValues& values, FieldDefs& fields);

// The host's reaction after each EditForm call: when the focus has just
// left a changed field of the line items, a description prices its line,
// updates the totals and sends the cursor to the next line's description
// (past the items after the tenth line); a quantity updates the totals.
// Enter that takes a product from a description's list leaves the field
// at once (a Tab is put before the next key), so the line is priced then.
void ReactToInvoiceEdit(CalcContext& ctx, const InvoiceFields& invoice, EditState& state, FormValues& values,
                        FieldDefs& fields);

}  // namespace dvx
