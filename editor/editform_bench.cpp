// EditForm's costs per call: a call that finds no input (the host polls it
// between waits), one typed character with its redraw, and starting a page
// of 60 fields (every text prepared and stored, the page drawn).
#include <benchmark/benchmark.h>

#include <vector>

#include "editor/editor_test_support.h"

namespace dvx {
namespace {

using test::EditorForm;
using test::EditorScreen;
using test::FieldSpec;

EditorForm OneWideField() { return EditorForm({{{.row = 5, .left = 10, .right = 39}}}); }

// The clock moves a tick a call, so the cursor blinks as in a real wait.
void BM_CallWithoutInput(benchmark::State& bench) {
  EditorScreen s(OneWideField());
  s.Start();
  for (auto _ : bench) {
    ++s.ctx.clock.ticks;
    EditForm(s.ctx, s.form.values, s.form.fields, s.state, s.action);
    benchmark::DoNotOptimize(s.state.KeyCode);
  }
}
BENCHMARK(BM_CallWithoutInput);

// A character typed in the middle of a 30-character field, inserted: the
// text shifts and the whole field is drawn again.
void BM_TypedCharacter(benchmark::State& bench) {
  EditorScreen s(OneWideField());
  s.state.InsertMode = -1;
  s.Start();
  const KeyStroke key = CharacterStroke('a');
  for (auto _ : bench) {
    s.state.CursorPos = 15;
    s.ctx.editor.savedCursor = 15;
    KeyTyped(s.ctx, key);
    EditForm(s.ctx, s.form.values, s.form.fields, s.state, s.action);
    benchmark::DoNotOptimize(s.form.Text(1));
  }
}
BENCHMARK(BM_TypedCharacter);

// Sixty fields of mixed kinds, two a row over 30 rows.
EditorForm SixtyFields() {
  const int16_t kinds[] = {kind::Text, kind::Integer, kind::Currency,
                           kind::Date, kind::Phone,   kind::UpperText};
  std::vector<FieldSpec> page;
  for (int i = 0; i < 60; ++i) {
    const int16_t k = kinds[i % 6];
    const int16_t width = k == kind::Phone ? 14 : 10;
    const auto left = static_cast<int16_t>(i % 2 == 0 ? 5 : 45);
    page.push_back({.kind = k,
                    .row = static_cast<int16_t>(i / 2 + 1),
                    .left = left,
                    .right = static_cast<int16_t>(left + width - 1)});
  }
  return EditorForm({page});
}

void BM_StartPageOfSixtyFields(benchmark::State& bench) {
  EditorScreen s(SixtyFields());
  for (auto _ : bench) {
    s.action = 1;
    EditForm(s.ctx, s.form.values, s.form.fields, s.state, s.action);
    benchmark::DoNotOptimize(s.form.values(0, column::Text));
  }
}
BENCHMARK(BM_StartPageOfSixtyFields);

}  // namespace
}  // namespace dvx
