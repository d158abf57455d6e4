#pragma once
// The --adapter option of every dvk command that shows forms, and the
// display set-up a host does before showing one.
#include <CLI/CLI.hpp>

#include "darvex/context.h"

namespace dvk {

// --adapter vga|ega|ega-mono|cga|hercules|mono (vga when not given).
void AddAdapterOption(CLI::App& command, dvx::Adapter& adapter);

// Makes the context's display that adapter and sets DisplaySettings entry 31
// (the monitor type) from what DetectVideo finds, as a host does.
void SetUpAdapter(dvx::Context& ctx, dvx::Adapter adapter);

}  // namespace dvk
