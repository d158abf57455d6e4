/*
 * Gives the harnesses their scratch folder and their way to fail. The first call of ScratchDir
 * makes the folder, and WriteScratch builds its paths on it.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace dvx::fuzz {
namespace {

std::string MakeScratchDir() {
  std::error_code ec;
  std::string base = std::filesystem::is_directory("/dev/shm", ec)
                         ? "/dev/shm"
                         : std::filesystem::temp_directory_path(ec).string();
  std::string pattern = base + "/dvxfuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch folder in " + base);
  return pattern;
}

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir(), ec);
}

}  // namespace

const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string d = MakeScratchDir();
    return d;
  }();
  // Registered after dir is built, so at exit the removal runs before dir is destroyed.
  static const bool removeAtExit = std::atexit(RemoveScratch) == 0;
  (void)removeAtExit;
  return dir;
}

std::string WriteScratch(std::string_view name, std::span<const uint8_t> bytes) {
  std::string path = ScratchDir() + "/" + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, so that a failed flush counts too.
  if (!out) Fail("cannot write " + path);
  return path;
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  // abort skips the exit handlers, so the scratch folder stays after a failure.
  std::abort();
}

}  // namespace dvx::fuzz
