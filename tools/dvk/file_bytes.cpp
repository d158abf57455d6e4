/*
 * Moves whole files in binary mode, so no line-end translation changes a byte. A file that cannot
 * be opened reads as empty, just like an empty one.
 */
#include "tools/dvk/file_bytes.h"

#include <fstream>
#include <iterator>

namespace dvk {

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error shows in the test below.
  out.close();
  return !out.fail();
}

}  // namespace dvk
