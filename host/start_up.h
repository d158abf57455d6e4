#pragma once
// What a host sets before its first form: the colours and sizes of lists
// and message windows, and the date the run takes as today.
#include <string>

#include "calc/calc_context.h"
#include "device/display_settings.h"

namespace dvx {

// List text black on light grey and its highlight white on black, grey list
// scroll bars and message windows with white and dark grey edges, choice
// lists in their field's colours, at most 7 rows.
void StartUpSettings(DisplaySettings& settings);

// Makes `today` (MM-DD-YYYY; empty: the machine's date, which it is then
// set to) the date @TODAY stands for. False, with a message naming
// --today, when it is no such date.
bool SetToday(CalcContext& ctx, std::string& today, std::string& error);

}  // namespace dvx
