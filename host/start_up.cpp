/*
 * Gives a host its starting list and message settings and fixes the day the run counts as today.
 */
#include "host/start_up.h"

#include <utility>

#include "calc/dates.h"
#include "calc/number_text.h"

namespace dvx {

void StartUpSettings(DisplaySettings& settings) {
  using namespace setting;
  const std::pair<int, int32_t> values[] = {
      {ListColours, 0x0700}, {ListHighlight, 0x000F}, {ListBarFace, 7},
      {ListBarLight, 15},    {ListBarDark, 8},        {FieldColouredLists, -1},
      {MessageFrame, 0},     {MessageFill, 7},        {LightEdge, 15},
      {DarkEdge, 8},         {ListTrack, 7},          {ListRows, 7},
  };
  for (auto [index, value] : values) settings[index] = value;
}

bool SetToday(CalcContext& ctx, std::string& today, std::string& error) {
  if (today.empty()) today = SystemDate();
  const int16_t day = DateToDays(today);
  // The round trip refuses a text that DateToDays can read but DaysToDate writes differently.
  if (day == kBadDay || DaysToDate(day) != today) {
    error = "--today: not a date in MM-DD-YYYY: " + today;
    return false;
  }
  // Reached only with a valid date, so a refused one leaves the evaluator's day as it was.
  ctx.evaluator.today = BareNumberText(static_cast<double>(day));
  return true;
}

}  // namespace dvx
