#pragma once
// What the record store's operations report.
#include <cstdint>

namespace dvx {

namespace record_status {
inline constexpr int16_t Done = 0;
inline constexpr int16_t Failed = 1;    // the database could not be opened or refused
inline constexpr int16_t Mismatch = 2;  // the form's table is not one this form can use
inline constexpr int16_t Conflict = 3;  // someone else saved the record since it was loaded
inline constexpr int16_t NotFound = 4;  // no record with that id
inline constexpr int16_t BadName = 5;   // a form name no table can have
inline constexpr int16_t Refused = 6;   // the record holds values its fields cannot take
}  // namespace record_status

}  // namespace dvx
