#pragma once
// The server's backend: input comes from a queue that the server fills from
// a browser's messages, and after each engine call the server takes the
// rows of the visible page that changed since it last looked. The clock is
// real, as in a window.
//
// Flow: the server pushes what arrived (Push), then calls EditForm and
// Deliver in turn, one input a call, until the queue is empty and EditForm
// found nothing to do; then it takes the changes (TakeChanges) and sends
// them. Nothing here blocks, except WaitForEvent, which only an engine step
// that must let time pass calls (a flash held for a tick): it waits for the
// next tick, at most 55 ms.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "../backend.h"
#include "../frame.h"
#include "../keyboard.h"
#include "../screen_changes.h"

namespace dvx {

struct RemoteInput {
  enum class Kind : uint8_t { Key, Move, Press, Release, Close };
  Kind kind = Kind::Key;
  KeyStroke key;           // Key
  bool withShift = false;  // Key: Shift held with it
  int16_t x = 0, y = 0;    // Move: screen pixels
  int16_t button = 0;      // Press, Release: button::Left, Right or Middle
};

// What changed on the screen since the last look.
struct ScreenChanges {
  bool resized = false;         // another size (a mode set): every row is new
  bool coloursChanged = false;  // the 16 colours differ
  bool pointerChanged = false;  // shown or hidden
  bool pointerShown = false;
  uint32_t bells = 0;  // bells rung since the last look
  int width = 0, height = 0;
  std::array<Rgb, 16> colours{};
  // Runs of changed rows, first row and count, top to bottom.
  std::vector<std::pair<int, int>> rowRuns;
  // The changed rows' pixels, two to a byte (the left one in the high
  // nibble), width / 2 bytes a row, the runs one after another.
  std::vector<uint8_t> packedRows;

  bool Empty() const {
    return !resized && !coloursChanged && !pointerChanged && bells == 0 && rowRuns.empty();
  }
};

class RemoteBackend : public Backend {
 public:
  // At most `queueLimit` inputs wait; a client cannot raise it.
  explicit RemoteBackend(size_t queueLimit = 256);

  // Queues an input; false (and nothing queued) when the queue is full.
  bool Push(const RemoteInput& input);
  bool Pending() const { return !queue_.empty(); }
  // Hands the oldest waiting input to the keyboard or mouse; false when
  // none waits. Close asks the host to stop.
  bool Deliver(DeviceContext& ctx);

  uint32_t Ticks(DeviceContext& ctx) override;
  void WaitForEvent(DeviceContext& ctx) override;
  void Ring(DeviceContext& ctx) override;

  // The rows, colours and pointer state that changed since the last call
  // (everything, on the first call or after Forget). `scratch` is a frame
  // the caller keeps, shared by all the sessions of a thread.
  void TakeChanges(const DeviceContext& ctx, IndexedFrame& scratch, ScreenChanges& changes);
  // The next TakeChanges sends the whole screen (a client that reconnected
  // or fell behind).
  void Forget();

  // When the engine next wants a call although no input came: the start of
  // the next even tick to blink the cursor, of the next tick while a button
  // or key is held (to repeat it).
  std::chrono::steady_clock::time_point NextTick(DeviceContext& ctx);

 private:
  size_t queueLimit_;
  std::deque<RemoteInput> queue_;
  // The steady clock's own start: every session of a server ticks at the
  // same moments, so one wake-up of the server serves all their blinks.
  std::chrono::steady_clock::time_point start_{};
  // What the client was last sent: pixels packed two to a byte.
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> sent_;
  std::array<Rgb, 16> sentColours_{};
  bool sentPointer_ = false;
  bool forgotten_ = true;
  uint64_t sentRevision_ = 0;
  ShownScreen shown_;  // finds the rows that changed, a row of words at a time
  std::vector<uint8_t> row_;
  uint32_t bells_ = 0;
};

// Connects a remote backend to ctx; the machine has a mouse.
std::shared_ptr<RemoteBackend> ConnectRemote(DeviceContext& ctx, size_t queueLimit = 256);

}  // namespace dvx
