#pragma once
// The messages between the server and a form's page, over one WebSocket
// (docs/protocol.md describes them for the page's side). Binary messages
// begin with their type byte; numbers are little-endian. Decoding checks
// every length and value, so nothing a client sends can reach past a
// message or into the engine unchecked.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "device/remote/remote_backend.h"

namespace dvx {

// Server to page.
namespace server_message {
inline constexpr uint8_t Screen = 1;   // width, height, 16 RGB colours
inline constexpr uint8_t Rows = 2;     // runs of rows, their pixels deflated
inline constexpr uint8_t Pointer = 3;  // whether the engine's pointer shows
inline constexpr uint8_t Bell = 4;     // bells rung
}  // namespace server_message

// Page to server.
namespace client_message {
inline constexpr uint8_t Key = 1;        // character, scan code, Shift held
inline constexpr uint8_t Move = 2;       // x, y
inline constexpr uint8_t Press = 3;      // button, x, y
inline constexpr uint8_t Release = 4;    // button, x, y
inline constexpr uint8_t Close = 5;      // the page is going away
inline constexpr uint8_t SaveAsNew = 6;  // keep the form's values as a new record
}  // namespace client_message

// A page's message that is not input for the engine: after a save refused
// because someone else changed or removed the record, the clerk keeps what
// she typed as a new record instead.
struct SaveAsNewRecord {
  bool operator==(const SaveAsNewRecord&) const = default;
};
using PageMessage = std::variant<RemoteInput, SaveAsNewRecord>;

// The largest message a page may send; anything longer closes the connection.
inline constexpr size_t kMaxClientMessage = 16;

// The binary messages that carry `changes` to the page, in the order the
// page applies them: screen (when resized or recoloured), rows, pointer,
// bell. Empty when nothing changed.
std::vector<std::string> EncodeChanges(const ScreenChanges& changes);

// One message from the page as what it asks, or nothing with `error`
// saying what is wrong with it.
std::optional<PageMessage> DecodeClientMessage(std::span<const uint8_t> message, std::string& error);

// The other direction of both, for the tests, the fuzz harness and the load
// test's clients.
std::string EncodeClientMessage(const PageMessage& message);
// Applies one server message to a page's screen: `pixels` width x height
// colour indices. False with `error` for a malformed message.
struct PageScreen {
  int width = 0, height = 0;
  std::array<Rgb, 16> colours{};
  std::vector<uint8_t> pixels;
  bool pointerShown = false;
  uint32_t bells = 0;
};
bool ApplyServerMessage(std::span<const uint8_t> message, PageScreen& screen, std::string& error);

}  // namespace dvx
