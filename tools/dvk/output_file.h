#pragma once
// What a dvk command writes: the whole file at once through a temporary file
// renamed over it, and never over one of the command's own inputs.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dvk {

// Writes `bytes` as the whole of `path`. Returns "" or the message for
// "dvk: " ("PATH: reason").
std::string WriteOutput(const std::string& path, std::span<const uint8_t> bytes);
std::string WriteOutput(const std::string& path, std::string_view text);

// "" unless `output` names the same file as one of `inputs`; then the
// message for "dvk: ", given before anything is written.
std::string OutputIsInput(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace dvk
