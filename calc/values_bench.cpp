// StoreFieldValue and FormatFields for one field of each numeric kind and
// the two date kinds.
#include <benchmark/benchmark.h>

#include "calc/calc_test_support.h"
#include "calc/text_helpers.h"
#include "calc/values.h"

namespace {

using dvx::test::TestForm;

struct KindCase {
  const char* name;
  int16_t kind;
  int16_t dataLen;
  int16_t decimals;
  const char* typed;
};

// The benchmark argument is an index into this table, so the order of the rows decides which kind
// each run measures.
constexpr KindCase kCases[] = {
    {"integer", dvx::kind::Integer, 2, 0, "1234"},          {"long", dvx::kind::Long, 4, 0, "123456"},
    {"single", dvx::kind::Single, 4, 2, "1234.5"},          {"double", dvx::kind::Double, 8, 2, "1234.56"},
    {"currency", dvx::kind::Currency, 8, 2, "$1,234.56"},   {"date", dvx::kind::Date, 2, 0, "01-05-1985"},
    {"euro date", dvx::kind::EuroDate, 2, 0, "05-01-1985"},
};

TestForm OneField(const KindCase& c) {
  // Dates get the ten columns of their text, the numeric kinds twelve. The wide range keeps
  // MinValue and MaxValue from refusing a typed value.
  TestForm form({{c.kind, static_cast<int16_t>(c.kind >= dvx::kind::Date ? 10 : 12), c.dataLen, c.decimals,
                  -1e300, 1e300}});
  dvx::PutLeft(form.Text(1), c.typed);
  return form;
}

void BM_StoreFieldValue(benchmark::State& state) {
  const KindCase& c = kCases[state.range(0)];
  TestForm form = OneField(c);
  const std::string typed = form.Text(1);
  for (auto _ : state) {
    // Storing rewrites the text in canonical form, so without this reset the rounds after the
    // first would parse formatted text.
    form.Text(1) = typed;
    benchmark::DoNotOptimize(dvx::StoreFieldValue(1, form.values, form.fields));
  }
  state.SetLabel(c.name);
}

void BM_FormatFields(benchmark::State& state) {
  const KindCase& c = kCases[state.range(0)];
  TestForm form = OneField(c);
  // Fills the record once, so the loop formats the typed value.
  dvx::StoreFieldValue(1, form.values, form.fields);
  for (auto _ : state) {
    dvx::FormatFields(1, 1, form.values, form.fields);
    benchmark::DoNotOptimize(form.Text(1));
  }
  state.SetLabel(c.name);
}

// 0 to 6 are the seven rows of kCases; a new row needs a higher end here and below.
BENCHMARK(BM_StoreFieldValue)->DenseRange(0, 6);
BENCHMARK(BM_FormatFields)->DenseRange(0, 6);

}  // namespace
