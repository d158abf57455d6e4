// Date texts as a date field and the evaluator meet them, and day numbers
// as records hold them. The input is a text; its first two bytes are also a
// day number. Checks that completing a date keeps its length and is done
// once for all (for a date the calendar accepts), and that a day number and its text convert back to each
// other both ways, in both orders of day and month.
#include "calc/dates.h"
#include "fuzz/fuzz_support.h"

namespace {

using dvx::fuzz::Check;

using ToDays = int16_t (*)(std::string_view);
using ToText = std::string (*)(int);

void CheckPair(std::string_view text, int day, ToDays toDays, ToText toText) {
  const int16_t d = toDays(text);
  if (d >= dvx::kFirstDay && d <= dvx::kLastDay) {
    const std::string again = toText(d);
    Check(toDays(again) == d, "a date's day number does not come back from its text");
  }
  const std::string shown = toText(day);
  Check(shown.size() == 10, "a day number's text is not 10 characters");
  if (day >= dvx::kFirstDay && day <= dvx::kLastDay)
    Check(toDays(shown) == day, "a day number does not come back from its text");
  else
    Check(shown == "%%%%%%%%%%", "a day number out of range is not shown as %");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dvx::fuzz::ByteReader in(data, size);
  const int day = in.Word();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string completed(text);
  dvx::NormalizeDate(completed);
  Check(completed.size() == text.size(), "NormalizeDate changed the length");
  // A completed date the calendar accepts stays as it is. (One it refuses
  // may change again: a year typed as "5" becomes "195 ", then "1919".)
  const int16_t completedDay = dvx::DateToDays(completed);
  if (completed.size() == 10 && completedDay > dvx::kBadDay && dvx::DaysToDate(completedDay) == completed) {
    std::string twice = completed;
    dvx::NormalizeDate(twice);
    Check(twice == completed, "NormalizeDate of a completed date changes it");
  }

  CheckPair(text, day, dvx::DateToDays, dvx::DaysToDate);
  CheckPair(text, day, dvx::EuroDateToDays, dvx::DaysToEuroDate);
  CheckPair(completed, day, dvx::DateToDays, dvx::DaysToDate);
  return 0;
}
