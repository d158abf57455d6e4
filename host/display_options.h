#pragma once
// The display options of every program that shows forms (dvk and demodvx),
// and the display set-up a host does before showing one.
#include <CLI/CLI.hpp>
#include <string>

#include "darvex/context.h"

namespace dvx {

// --adapter vga|ega|ega-mono|cga|hercules|mono (vga when not given).
void AddAdapterOption(CLI::App& command, Adapter& adapter);

// --headless and --script, each of which needs the other: no window, the
// input comes from the script.
void AddHeadlessOptions(CLI::App& command, bool& headless, std::string& script);

// --any-scale: the window's picture fills it by any factor, not only by
// whole multiples of 640 x 480.
void AddAnyScaleOption(CLI::App& command, bool& anyScale);

// Makes the context's display that adapter and sets DisplaySettings entry 31
// (the monitor type) from what DetectVideo finds, as a host does.
void SetUpAdapter(Context& ctx, Adapter adapter);

}  // namespace dvx
