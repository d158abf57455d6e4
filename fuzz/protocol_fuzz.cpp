// The form protocol's messages as a hostile page or a broken server could
// send them. A page's message is either refused with a reason or decoded to
// what it asks, which encodes back to the same bytes; a server's message is
// either refused or applied without reaching past the page's screen, which
// keeps its size's pixels.
#include "fuzz/fuzz_support.h"
#include "serve/protocol.h"

using dvx::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> message(data, size);
  std::string error;
  if (std::optional<dvx::PageMessage> input = dvx::DecodeClientMessage(message, error)) {
    const std::string again = dvx::EncodeClientMessage(*input);
    Check(std::string_view(reinterpret_cast<const char*>(data), size) == again,
          "a decoded page message does not encode back to its bytes");
  } else {
    Check(!error.empty(), "a page message refused without a reason");
  }

  // The same bytes to a page whose screen is already set up, and to one
  // that has none yet.
  for (bool withScreen : {true, false}) {
    dvx::PageScreen screen;
    if (withScreen) {
      screen.width = 640;
      screen.height = 350;
      screen.pixels.assign(640 * 350, 0);
    }
    error.clear();
    if (!dvx::ApplyServerMessage(message, screen, error))
      Check(!error.empty(), "a server message refused without a reason");
    Check(screen.pixels.size() == static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height),
          "the page's pixels do not match its screen's size");
  }
  return 0;
}
