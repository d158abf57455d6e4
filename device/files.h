#pragma once
// File services with a sticky error state: no routine stops the program;
// each records an error number the caller reads afterwards.
#include <cstdint>

namespace dvx {

struct FileErrorState {
  int16_t number = 0;
};

}  // namespace dvx
