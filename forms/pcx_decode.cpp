/*
 * Decodes one read of run-length data by listing its runs first, then alternating the literals
 * before each run with that run's fill.
 */
#include "forms/pcx_decode.h"

namespace dvx::pcx {

uint8_t* Expand(const uint8_t* in, size_t n, uint8_t* out, uint32_t& pending) {
  ReadMarks marks;
  FindMarks(in, n, marks);
  ReadTokens t;
  out = ListRuns(in, n, out, pending, false, marks, t);
  for (size_t k = 0; k < t.runCount; ++k) {
    size_t at = t.runs[k];
    out = CopyLiterals(out, in + t.from, at - t.from);
    out = FillRun(out, in[at + 1], in[at] - kPcxRunMark);
    t.from = at + 2;
  }
  // A count still waiting for its value lies at t.end, outside this copy.
  return CopyLiterals(out, in + t.from, t.end - t.from);
}

}  // namespace dvx::pcx
