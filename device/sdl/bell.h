#pragma once
// The bell of the window backend: a short square-wave tone through SDL's
// audio, opened the first time it rings. Where no audio device opens the
// bell is silent, and that is never an error.
#include <cstdint>
#include <vector>

namespace dvx {

// The tone's samples, signed 16-bit mono at `rate` samples a second.
std::vector<int16_t> BellTone(int rate);

class Bell {
 public:
  Bell() = default;
  Bell(const Bell&) = delete;
  Bell& operator=(const Bell&) = delete;
  ~Bell();

  void Ring();

 private:
  bool tried_ = false;  // audio is opened once; a failure is not retried
  uint32_t device_ = 0;
};

}  // namespace dvx
