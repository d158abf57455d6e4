#pragma once
// The emulated EGA/VGA display adapter.

namespace dvx {

struct Display {};

}  // namespace dvx
