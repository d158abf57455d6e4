/*
 * Turns queued input into keyboard and mouse calls, tells time from the steady clock, and works
 * out which parts of the screen to send. Push and Deliver are the two ends of one queue, and
 * WaitForEvent tries it before it sleeps. TakeChanges narrows the screen in two steps: ShownScreen
 * gives one range of rows, then packed rows are compared with the copy last reported. That copy is
 * updated on the way, so a result that is dropped is not reported again unless Forget is called.
 */
#include "device/remote/remote_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

#include "device/clock.h"
#include "device/device_context.h"
#include "device/mouse.h"

namespace dvx {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Row `y` of the frame packed two pixels to a byte into `out`.
void PackRow(const IndexedFrame& frame, int y, uint8_t* out) {
  const uint8_t* in = frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
  // The mask keeps a colour out of its neighbour's nibble: 4 then 15 give 0x4F. With an odd width
  // the last pixel is left out, matching the width / 2 row size.
  for (int x = 0; x + 1 < frame.width; x += 2)
    *out++ = static_cast<uint8_t>((in[x] & 15) << 4 | (in[x + 1] & 15));
}

}  // namespace

RemoteBackend::RemoteBackend(size_t queueLimit) : queueLimit_(queueLimit) {}

bool RemoteBackend::Push(const RemoteInput& input) {
  if (queue_.size() >= queueLimit_) return false;
  queue_.push_back(input);
  return true;
}

bool RemoteBackend::Deliver(DeviceContext& ctx) {
  if (queue_.empty()) return false;
  const RemoteInput input = queue_.front();
  queue_.pop_front();
  using Kind = RemoteInput::Kind;
  switch (input.kind) {
    case Kind::Key:
      // Shift is set before the key and cleared after it, so it does not carry over to the next
      // input.
      ShiftChanged(ctx, input.withShift);
      KeyMoved(ctx, true);
      KeyTyped(ctx, input.key);
      KeyMoved(ctx, false);
      ShiftChanged(ctx, false);
      break;
    case Kind::Move:
      MouseMovedTo(ctx, input.x, input.y);
      break;
    case Kind::Press:
      // The move comes first so that the button changes at the input's own position.
      MouseMovedTo(ctx, input.x, input.y);
      MouseButtonChanged(ctx, input.button, true);
      break;
    case Kind::Release:
      MouseMovedTo(ctx, input.x, input.y);
      MouseButtonChanged(ctx, input.button, false);
      break;
    case Kind::Close:
      ctx.stopRequested = true;
      break;
  }
  return true;
}

uint32_t RemoteBackend::Ticks(DeviceContext& ctx) {
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start_).count();
  // Going through 64 bits lets the count wrap; converting a double too large for uint32_t directly
  // would be undefined.
  ctx.clock.ticks = static_cast<uint32_t>(static_cast<uint64_t>(seconds * kTicksPerSecond));
  return ctx.clock.ticks;
}

SteadyClock::time_point RemoteBackend::NextTick(DeviceContext& ctx) {
  // Left alone a form only blinks, which every second tick shows the same
  // (the cursor turns at each fourth); a held button repeats every tick.
  const uint32_t now = Ticks(ctx);
  const bool held = ctx.mouse.buttons != 0 || ctx.keyboard.keyHeld != 0;
  // Setting the low bit and adding one gives the next even tick: 6 and 7 both give 8.
  const uint32_t next = held ? now + 1 : (now | 1) + 1;
  const double seconds = static_cast<double>(next) / kTicksPerSecond;
  return start_ + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

void RemoteBackend::WaitForEvent(DeviceContext& ctx) {
  if (Deliver(ctx)) return;
  std::this_thread::sleep_until(NextTick(ctx));
}

void RemoteBackend::Ring(DeviceContext&) { ++bells_; }

void RemoteBackend::Forget() { forgotten_ = true; }

void RemoteBackend::TakeChanges(const DeviceContext& ctx, IndexedFrame& scratch, ScreenChanges& changes) {
  changes = ScreenChanges{};
  // Filled in before the early return below, so bells and pointer changes are reported even when
  // nothing was drawn.
  changes.bells = std::exchange(bells_, 0);
  const bool pointer = MousePointerShown(ctx);
  changes.pointerShown = pointer;
  changes.pointerChanged = forgotten_ || pointer != sentPointer_;
  sentPointer_ = pointer;
  // Nothing drawn since the last look: no rows to compare.
  if (!forgotten_ && ctx.display.revision == sentRevision_) return;
  sentRevision_ = ctx.display.revision;
  if (forgotten_) shown_.Forget();
  // Only the rows whose display words changed are converted and compared.
  const RowRange changed = shown_.Changes(ctx);
  CaptureFrame(ctx, scratch, changed.first, changed.last);
  changes.width = scratch.width;
  changes.height = scratch.height;
  changes.colours = scratch.colours;
  changes.resized = forgotten_ || scratch.width != width_ || scratch.height != height_;
  changes.coloursChanged = changes.resized || scratch.colours != sentColours_;
  sentColours_ = scratch.colours;
  const size_t rowBytes = static_cast<size_t>(scratch.width / 2);
  if (changes.resized) {
    width_ = scratch.width;
    height_ = scratch.height;
    sent_.assign(rowBytes * static_cast<size_t>(height_), 0);
  }
  row_.resize(rowBytes);
  std::vector<uint8_t>& row = row_;
  const int first = changes.resized ? 0 : std::max(changed.first, 0);
  // The range can reach past this frame: for a text screen it ends at the largest screen's last
  // row.
  const int last = changes.resized ? height_ - 1 : std::min(changed.last, height_ - 1);
  for (int y = first; y <= last; ++y) {
    PackRow(scratch, y, row.data());
    uint8_t* kept = sent_.data() + rowBytes * static_cast<size_t>(y);
    // The range spans gaps: drawing on rows 20 to 22 and on row 30 gives 20 to 30, and rows 23 to
    // 29 drop out here.
    if (!changes.resized && std::memcmp(kept, row.data(), rowBytes) == 0) continue;
    std::memcpy(kept, row.data(), rowBytes);
    // A row that directly follows the last run lengthens it: {20, 1} becomes {20, 2} at row 21.
    if (!changes.rowRuns.empty() && changes.rowRuns.back().first + changes.rowRuns.back().second == y)
      ++changes.rowRuns.back().second;
    else
      changes.rowRuns.emplace_back(y, 1);
    changes.packedRows.insert(changes.packedRows.end(), row.begin(), row.end());
  }
  // A pending Forget rules out the early return above, so it is cleared only once the whole screen
  // has been collected.
  forgotten_ = false;
}

std::shared_ptr<RemoteBackend> ConnectRemote(DeviceContext& ctx, size_t queueLimit) {
  ctx.mouse.attached = true;
  auto backend = std::make_shared<RemoteBackend>(queueLimit);
  ctx.backend = backend;
  return backend;
}

}  // namespace dvx
