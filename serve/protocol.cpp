/*
 * Turns screen changes into binary messages and page messages into engine input, and does the
 * reverse of both. The encoders build a type byte followed by fields of one or two bytes. The
 * decoders check the length a type calls for before reading its fields, and report a refusal
 * through `error`. Row pixels travel two to a byte in one zlib stream, which can be unpacked only
 * with the width and height that an earlier screen message set.
 */
#include "serve/protocol.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "device/mouse.h"

namespace dvx {
namespace {

// Low byte first, keeping the low 16 bits. A negative value goes out in two's complement: -3
// becomes FD FF, which GetI16 reads back as -3.
void PutU16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Does not check `at`, so callers test the message's length first. Bytes 7F 02 give 127 + 512 =
// 639.
int GetU16(std::span<const uint8_t> in, size_t at) { return in[at] | in[at + 1] << 8; }
int16_t GetI16(std::span<const uint8_t> in, size_t at) { return static_cast<int16_t>(GetU16(in, at)); }

std::string Deflate(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  // Level 1: the rows of a form compress nearly as well, at a fraction of the time.
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1);
  // compress2 replaced the worst-case bound in `size` with the length it wrote; uncut, the message
  // would end in unused zero bytes.
  out.resize(size);
  return out;
}

bool IsButton(int value) {
  return value == button::Left || value == button::Right || value == button::Middle;
}

}  // namespace

std::vector<std::string> EncodeChanges(const ScreenChanges& changes) {
  std::vector<std::string> out;
  // The size travels with the colours, so the page learns a new width or height only when this
  // flag is set. It must precede the rows, which the receiver checks and unpacks by that size.
  if (changes.coloursChanged) {
    std::string m(1, static_cast<char>(server_message::Screen));
    PutU16(m, changes.width);
    PutU16(m, changes.height);
    for (const Rgb& c : changes.colours)
      m += {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
    out.push_back(std::move(m));
  }
  if (!changes.rowRuns.empty()) {
    std::string m(1, static_cast<char>(server_message::Rows));
    // The number of runs tells the reader where the deflated bytes begin: at 3 + 4 * runs, so at
    // byte 7 for one run.
    PutU16(m, static_cast<int>(changes.rowRuns.size()));
    for (auto [first, count] : changes.rowRuns) {
      PutU16(m, first);
      PutU16(m, count);
    }
    m += Deflate(changes.packedRows);
    out.push_back(std::move(m));
  }
  if (changes.pointerChanged)
    out.push_back({static_cast<char>(server_message::Pointer), static_cast<char>(changes.pointerShown)});
  // The count has one byte. Capped, 300 bells arrive as 255; merely cut to a byte they would
  // arrive as 44.
  if (changes.bells != 0)
    out.push_back(
        {static_cast<char>(server_message::Bell), static_cast<char>(std::min<uint32_t>(changes.bells, 255))});
  return out;
}

std::optional<PageMessage> DecodeClientMessage(std::span<const uint8_t> m, std::string& error) {
  using Kind = RemoteInput::Kind;
  // The length must match exactly, so surplus bytes are refused too. Each case calls this before
  // it touches a byte after the type.
  auto sized = [&](size_t size, const char* what) {
    if (m.size() == size) return true;
    error = std::string(what) + " message of " + std::to_string(m.size()) + " bytes (" +
            std::to_string(size) + " expected)";
    return false;
  };
  if (m.empty()) {
    error = "empty message";
    return std::nullopt;
  }
  RemoteInput input;
  switch (m[0]) {
    case client_message::Key:
      if (!sized(4, "key")) return std::nullopt;
      if (m[3] > 1) {
        error = "key message with Shift " + std::to_string(m[3]);
        return std::nullopt;
      }
      input.kind = Kind::Key;
      input.key = {m[1], m[2]};
      input.withShift = m[3] == 1;
      return input;
    case client_message::Move:
      if (!sized(5, "move")) return std::nullopt;
      input.kind = Kind::Move;
      // Positions are signed and not held to the screen's size here, so a negative one passes
      // through.
      input.x = GetI16(m, 1);
      input.y = GetI16(m, 3);
      return input;
    case client_message::Press:
    case client_message::Release:
      if (!sized(6, m[0] == client_message::Press ? "press" : "release")) return std::nullopt;
      if (!IsButton(m[1])) {
        error = "no mouse button " + std::to_string(m[1]);
        return std::nullopt;
      }
      input.kind = m[0] == client_message::Press ? Kind::Press : Kind::Release;
      input.button = m[1];
      input.x = GetI16(m, 2);
      input.y = GetI16(m, 4);
      return input;
    case client_message::Close:
      if (!sized(1, "close")) return std::nullopt;
      input.kind = Kind::Close;
      return input;
    case client_message::SaveAsNew:
      if (!sized(1, "save as new")) return std::nullopt;
      return SaveAsNewRecord{};
    default:
      error = "unknown message type " + std::to_string(m[0]);
      return std::nullopt;
  }
}

std::string EncodeClientMessage(const PageMessage& message) {
  using Kind = RemoteInput::Kind;
  // Must come before std::get, which throws when the variant holds the other alternative.
  if (std::holds_alternative<SaveAsNewRecord>(message)) return {static_cast<char>(client_message::SaveAsNew)};
  const RemoteInput& input = std::get<RemoteInput>(message);
  std::string m;
  switch (input.kind) {
    case Kind::Key:
      m = {static_cast<char>(client_message::Key), static_cast<char>(input.key.character),
           static_cast<char>(input.key.scan), static_cast<char>(input.withShift)};
      break;
    case Kind::Move:
      m = {static_cast<char>(client_message::Move)};
      PutU16(m, input.x);
      PutU16(m, input.y);
      break;
    case Kind::Press:
    case Kind::Release:
      m = {static_cast<char>(input.kind == Kind::Press ? client_message::Press : client_message::Release),
           static_cast<char>(input.button)};
      PutU16(m, input.x);
      PutU16(m, input.y);
      break;
    case Kind::Close:
      m = {static_cast<char>(client_message::Close)};
      break;
  }
  return m;
}

// Each check comes before the first change to `screen`, so a refused message leaves it as it was.
bool ApplyServerMessage(std::span<const uint8_t> m, PageScreen& screen, std::string& error) {
  auto fail = [&](std::string why) {
    error = std::move(why);
    return false;
  };
  if (m.empty()) return fail("empty message");
  switch (m[0]) {
    case server_message::Screen: {
      if (m.size() != 5 + 48) return fail("screen message of " + std::to_string(m.size()) + " bytes");
      const int width = GetU16(m, 1), height = GetU16(m, 3);
      // The width must be even because two pixels share a byte. The upper limits keep the pixel
      // buffer to 1024 x 1024 bytes.
      if (width <= 0 || width % 2 != 0 || width > 1024 || height <= 0 || height > 1024)
        return fail("screen of " + std::to_string(width) + " x " + std::to_string(height));
      // A change of colours alone keeps the pixels, since they are indices into the table. A new
      // size clears them to index 0 until rows arrive.
      if (width != screen.width || height != screen.height)
        screen.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
      screen.width = width;
      screen.height = height;
      for (size_t i = 0; i < 16; ++i) screen.colours[i] = {m[5 + 3 * i], m[6 + 3 * i], m[7 + 3 * i]};
      return true;
    }
    case server_message::Rows: {
      if (m.size() < 3) return fail("rows message without its runs");
      const size_t runs = static_cast<size_t>(GetU16(m, 1));
      if (m.size() < 3 + 4 * runs) return fail("rows message cut short");
      size_t rows = 0;
      // The first pass checks each run and adds up the rows, which gives the exact unpacked size
      // before anything is written. Until a screen message has arrived the height is 0, so any run
      // is refused.
      for (size_t r = 0; r < runs; ++r) {
        const int first = GetU16(m, 3 + 4 * r), count = GetU16(m, 5 + 4 * r);
        if (count == 0 || first + count > screen.height) return fail("rows beyond the screen");
        rows += static_cast<size_t>(count);
      }
      const size_t rowBytes = static_cast<size_t>(screen.width / 2);
      std::vector<uint8_t> packed(rows * rowBytes);
      uLongf size = static_cast<uLongf>(packed.size());
      const size_t at = 3 + 4 * runs;
      // uncompress fails if the data needs more room than `packed` has; comparing `size` catches
      // data that ends early.
      if (uncompress(packed.data(), &size, m.data() + at, static_cast<uLong>(m.size() - at)) != Z_OK ||
          size != packed.size())
        return fail("rows that do not inflate to their size");
      // The runs' rows lie end to end, so `in` moves on from one run to the next without being
      // reset.
      const uint8_t* in = packed.data();
      for (size_t r = 0; r < runs; ++r) {
        const int first = GetU16(m, 3 + 4 * r), count = GetU16(m, 5 + 4 * r);
        for (int y = first; y < first + count; ++y) {
          uint8_t* out = screen.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(screen.width);
          for (size_t b = 0; b < rowBytes; ++b, ++in) {
            // The high four bits are the left pixel: 0x1C gives 1, then 12. Either half is at most
            // 15, so it fits the 16 colours.
            out[2 * b] = *in >> 4;
            out[2 * b + 1] = *in & 15;
          }
        }
      }
      return true;
    }
    case server_message::Pointer:
      if (m.size() != 2) return fail("pointer message of " + std::to_string(m.size()) + " bytes");
      screen.pointerShown = m[1] != 0;
      return true;
    case server_message::Bell:
      if (m.size() != 2) return fail("bell message of " + std::to_string(m.size()) + " bytes");
      screen.bells += m[1];
      return true;
    default:
      return fail("unknown message type " + std::to_string(m[0]));
  }
}

}  // namespace dvx
