// Picture masks as FormatUsing applies them: the first byte is the mask's
// length, the mask follows, the rest is the number text. Checks that a
// result has the mask's length (or is empty for a mask that is none) and
// that the same mask and number always give the same text.
#include <algorithm>

#include "calc/numbers.h"
#include "fuzz/fuzz_support.h"

using dvx::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t maskLength = std::min<size_t>(data[0], all.size());
  const std::string_view mask = all.substr(0, maskLength);
  const std::string_view number = all.substr(maskLength);
  const std::string shown = dvx::FormatUsing(number, mask);
  Check(shown.empty() || shown.size() == mask.size(), "a formatted number is not the mask's length");
  Check(dvx::FormatUsing(number, mask) == shown, "the same number and mask give another text");
  return 0;
}
