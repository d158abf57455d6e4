// The notes editor's costs: one character typed at the start of a long
// paragraph (its rewrap and redraw), and wrapping a whole stored text, whose
// cost must grow in proportion to the text.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/controls_test_support.h"
#include "controls/dvedits.h"
#include "controls/dvedits_wrap.h"
#include "device/text_screen.h"

namespace {

// Words of three to nine letters, separated by single blanks.
std::string Words(size_t length) {
  std::string text;
  for (int i = 0; text.size() < length; ++i) {
    if (!text.empty()) text += ' ';
    text += std::string(static_cast<size_t>(3 + i % 7), static_cast<char>('a' + i % 26));
  }
  text.resize(length);
  return text;
}

dvx::NoteRec Window() {
  dvx::NoteRec rec;
  rec.Rows = 10;
  rec.Width = 30;
  rec.WrapWidth = 29;
  rec.Colors = 256 * 15;
  return rec;
}

// A key typed at line 1, column 1 of a 60-line paragraph, then taken out
// again so every iteration starts from the same text.
void TypeAtParagraphStart(benchmark::State& state) {
  dvx::test::ControlsScreen ctx(dvx::video_mode::Vga, false);
  dvx::NoteLines lines = dvx::NoteLinesFor(ctx, Words(60 * 25), 29);
  dvx::NoteRec rec = Window();
  dvx::LocateCursor(ctx, 3, 3);
  std::string key;
  int16_t action = 1;
  dvx::NotesEditor(ctx, lines, key, action, rec);
  const int lastLine = rec.LastLine;
  for (auto _ : state) {
    rec.CurLine = rec.CurCol = 1;
    key = "x";
    dvx::NotesEditor(ctx, lines, key, action, rec);
    rec.CurLine = rec.CurCol = 1;
    key = dvx::test::Key("Del");
    dvx::NotesEditor(ctx, lines, key, action, rec);
  }
  state.counters["lines"] = lastLine;
  state.SetLabel("a key typed and one deleted, each rewrapped and redrawn");
}
BENCHMARK(TypeAtParagraphStart)->Unit(benchmark::kMicrosecond);

void WrapAllOfAText(benchmark::State& state) {
  const std::string text = Words(static_cast<size_t>(state.range(0)));
  dvx::test::ControlsScreen ctx(dvx::video_mode::Vga, false);
  for (auto _ : state) {
    state.PauseTiming();
    dvx::NoteLines lines = dvx::NoteLinesFor(ctx, text, 29);
    dvx::NoteRec rec = Window();
    rec.LastLine = 1;
    dvx::NotesState notes;
    notes.wrapWidth = 29;
    state.ResumeTiming();
    dvx::WrapAll(lines, rec, notes);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(WrapAllOfAText)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
