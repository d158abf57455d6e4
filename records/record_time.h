#pragma once
// The created and changed times of a record: microseconds since 1970 in
// UTC, written to the database as "YYYY-MM-DD HH:MM:SS.ffffff" so that both
// back ends hold the same instant to the microsecond, which is what the
// conflict check of a save compares.
#include <cstdint>
#include <string>
#include <string_view>

namespace dvx {

// A time a row does not have (NULL): shown blank, never compared.
inline constexpr int64_t kNoTime = INT64_MIN;

int64_t NowMicroseconds();

std::string TimestampText(int64_t microseconds);

// Reads a time as a back end gives it back, whoever wrote it: the fraction
// may be shorter or missing, a "T" may stand for the blank, a "Z" or an
// offset ("+01", "-05:30") may follow, and a plain number is seconds since
// 1970. False for anything else.
bool ParseTimestamp(std::string_view text, int64_t& microseconds);

}  // namespace dvx
