// CalcFields after a quantity change on an invoice of ten lines: each line
// amount is quantity times price, then subtotal, discount, tax and total,
// drawn on a VGA screen as the page shown.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/calc_test_support.h"
#include "calc/dvxcalc.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/video_mode.h"

namespace {

using dvx::test::FieldLayout;
using dvx::test::Join;
using dvx::test::Ref;
using dvx::test::TestForm;

constexpr double kMost = 1e300;
constexpr int kLines = 10;
// With ten lines the totals take fields 31 to 36. The layout list in Invoice must keep this order,
// since formulas refer to fields by number.
constexpr int kSubtotal = 3 * kLines + 1, kDiscountRate = kSubtotal + 1, kDiscount = kSubtotal + 2,
              kTaxRate = kSubtotal + 3, kTax = kSubtotal + 4, kTotal = kSubtotal + 5;

int Quantity(int line) { return 3 * line + 1; }

TestForm Invoice() {
  const FieldLayout quantity{dvx::kind::Integer, 4, 2, 0, 0, 9999};
  const FieldLayout price{dvx::kind::Currency, 10, 8, 2, 0, kMost};
  const FieldLayout amount{dvx::kind::Calculated, 12, 8, 2, -kMost, kMost, dvx::kind::Currency};
  const FieldLayout rate{dvx::kind::Double, 4, 8, 0, 0, 100};
  TestForm form({quantity, price, amount, quantity, price, amount, quantity, price,  amount,
                 quantity, price, amount, quantity, price, amount, quantity, price,  amount,
                 quantity, price, amount, quantity, price, amount, quantity, price,  amount,
                 quantity, price, amount, amount,   rate,  amount, rate,     amount, amount});
  // Lines on rows 5.., quantity, price and amount side by side; the totals below.
  for (int i = 1; i <= kTotal; ++i) {
    dvx::FieldDef& f = form.fields[static_cast<size_t>(i)];
    // Taken before LeftCol moves, so that the field keeps the width its text was sized for.
    const int width = f.RightCol - f.LeftCol + 1;
    const bool line = i < kSubtotal;
    // Field 13 lands on row 5 + 12 / 3 = 9, column 40; the totals fill rows 16 to 21 under the
    // amounts.
    f.Row = static_cast<int16_t>(line ? 5 + (i - 1) / 3 : 16 + (i - kSubtotal));
    f.LeftCol = static_cast<int16_t>(line ? 40 + 12 * ((i - 1) % 3) : 64);
    f.RightCol = static_cast<int16_t>(f.LeftCol + width - 1);
    f.Attr = 15;
  }
  std::string subtotal;
  for (int k = 0; k < kLines; ++k) {
    form.values(Quantity(k) + 2, dvx::column::Formula) = Join({Ref(Quantity(k)), "*", Ref(Quantity(k) + 1)});
    subtotal += Join({k ? "+" : "", Ref(Quantity(k) + 2)});
  }
  form.values(kSubtotal, dvx::column::Formula) = subtotal;
  // A subtotal of 200 would give a discount of 200 * 15 / 100 = 30, a tax of 170 * 8 / 100 = 13.60
  // and a total of 183.60.
  form.values(kDiscount, dvx::column::Formula) = Join({Ref(kSubtotal), "*", Ref(kDiscountRate), "/100"});
  form.values(kTax, dvx::column::Formula) =
      Join({"(", Ref(kSubtotal), "-", Ref(kDiscount), ")*", Ref(kTaxRate), "/100"});
  form.values(kTotal, dvx::column::Formula) = Join({Ref(kSubtotal), "-", Ref(kDiscount), "+", Ref(kTax)});

  const char* prices[] = {"199", "129", "149", "149", "149", "149", "149", "99", "59", "69"};
  for (int k = 0; k < kLines; ++k) {
    dvx::PutLeft(form.Text(Quantity(k)), "1");
    dvx::PutLeft(form.Text(Quantity(k) + 1), prices[k]);
  }
  dvx::PutLeft(form.Text(kDiscountRate), "15");
  dvx::PutLeft(form.Text(kTaxRate), "8");
  // CalcFields reads numbers from the record, not from the displayed text, so typed values must be
  // stored first.
  for (int i = 1; i <= kTotal; ++i) dvx::StoreFieldValue(i, form.values, form.fields);
  return form;
}

// Each pass costs nine recomputations, not five, because CalcFields follows each dependency path:
// amount, subtotal and discount once, tax twice (through subtotal and through discount) and total
// four times. Page start 0 covers all 36 fields, so each result is redrawn too.
void BM_CalcFieldsAfterQuantityChange(benchmark::State& state) {
  TestForm form = Invoice();
  dvx::CalcContext ctx;
  dvx::SelectAdapter(ctx, dvx::Adapter::VgaColour);
  dvx::SetVideoMode(ctx, dvx::video_mode::Vga);
  ctx.settings[dvx::setting::CharHeight] = 16;
  const int line = Quantity(4);
  int quantity = 1;
  for (auto _ : state) {
    // Runs from 2 to 9, then 1, so each pass stores a quantity different from the last.
    quantity = quantity % 9 + 1;
    dvx::PutLeft(form.Text(line), std::to_string(quantity));
    dvx::StoreFieldValue(line, form.values, form.fields);
    dvx::CalcFields(ctx, 0, line, form.values, form.fields);
  }
  benchmark::DoNotOptimize(form.values(0, dvx::column::Text));
  state.SetLabel(Join({"store the quantity, recalculate and redraw amount, subtotal, discount, tax, total:",
                       dvx::TrimBlanks(form.Text(kTotal))}));
}

BENCHMARK(BM_CalcFieldsAfterQuantityChange);

}  // namespace
