#pragma once
// Whole files as bytes: a library read at once, and what a command made
// written out.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dvk {

// The file's bytes; what could be read of it when reading fails.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// `bytes` as the whole file; false unless they were written and the file
// closed without an error.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace dvk
