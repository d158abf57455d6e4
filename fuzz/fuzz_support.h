#pragma once
// What every fuzz harness shares: a scratch folder of its own for the files
// the engine must read by name, and the check that turns a broken invariant
// into a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dvx::fuzz {

// A folder private to this process, made on first use (in /dev/shm when it
// exists, so that writing an input per run costs no disk) and removed at exit.
const std::string& ScratchDir();

// Writes `bytes` to ScratchDir()/name (replacing it) and returns the path.
std::string WriteScratch(std::string_view name, std::span<const uint8_t> bytes);

// Reports a broken invariant and aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool holds, std::string_view what) {
  if (!holds) Fail(what);
}

// Reads the input a byte at a time; past the end every byte reads as 0.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int16_t Word() {
    const uint8_t low = Byte();
    return static_cast<int16_t>(low | (Byte() << 8));
  }
  // What the input holds after the bytes read so far.
  std::string_view Rest() const {
    return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_) + at_, size_ - at_)
                       : std::string_view();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace dvx::fuzz

// The entry point libFuzzer calls, and the replay program as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
