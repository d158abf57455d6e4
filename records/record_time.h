#pragma once
// The created and changed times of a record: microseconds since 1970 in
// UTC, written to the database as "YYYY-MM-DD HH:MM:SS.ffffff" so that both
// back ends hold the same instant to the microsecond, which is what the
// conflict check of a save compares.
#include <cstdint>
#include <string>
#include <string_view>

namespace dvx {

int64_t NowMicroseconds();

std::string TimestampText(int64_t microseconds);

// Reads the text a back end gives back: the fraction may be shorter or
// missing, a "T" may stand for the blank. False for anything else.
bool ParseTimestamp(std::string_view text, int64_t& microseconds);

}  // namespace dvx
