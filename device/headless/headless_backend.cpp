/*
 * Plays a script in place of a user. Whenever the host waits for an event, commands run until one
 * takes time, passing key and mouse changes to the context; next_ is the current command and
 * progress_ how far it has got. The end of the script or a failure asks the run to stop. At a
 * wait-reload the script stands still until the host calls Reloaded.
 */
#include "device/headless/headless_backend.h"

#include "device/device_context.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/png.h"

namespace dvx {

void HeadlessBackend::WaitForEvent(DeviceContext& ctx) {
  while (next_ < script_.commands.size()) {
    const ScriptCommand& command = script_.commands[next_];
    if (command.op == ScriptCommand::Op::WaitReload) {
      if (acceptsReloads_) return;  // the host waits for its sources, not for time
      failure_ = "line " + std::to_string(command.line) + ": wait-reload: this run reloads nothing";
      break;
    }
    bool tookTime = Step(ctx, command);
    if (!failure_.empty()) break;
    if (tookTime) return;
  }
  // The script is used up (or failed): the run is over, time still passes
  // for a host that keeps waiting.
  ctx.stopRequested = true;
  ++ctx.clock.ticks;
}

// Returns whether the command took time, which ends the host's wait; a shot does not, so the next
// command follows in the same call.
bool HeadlessBackend::Step(DeviceContext& ctx, const ScriptCommand& command) {
  using Op = ScriptCommand::Op;
  // Commands of one step move on at once; those of several count progress_.
  auto done = [this] {
    ++next_;
    progress_ = 0;
  };
  switch (command.op) {
    case Op::Key:
    case Op::Hold:
      TypeKey(ctx, command.key, command.withShift, command.op == Op::Hold);
      done();
      return true;
    case Op::Type:
      if (progress_ < command.text.size()) TypeKey(ctx, command.text[progress_], false, false);
      // One character a call: "ab" takes two waits. An empty text is done at once and takes none.
      if (++progress_ >= command.text.size()) done();
      return !command.text.empty();
    case Op::LetGo:
      KeyMoved(ctx, false);
      ShiftChanged(ctx, false);
      done();
      return true;
    case Op::Move:
      MouseMovedTo(ctx, command.x, command.y);
      done();
      return true;
    case Op::Press:
      MouseButtonChanged(ctx, command.button, true);
      done();
      return true;
    case Op::Release:
      for (int16_t bit : {button::Left, button::Right, button::Middle}) MouseButtonChanged(ctx, bit, false);
      done();
      return true;
    case Op::Click:
      // Press and release come in separate calls, so the program gets to see the button down.
      if (progress_ == 0) {
        MouseMovedTo(ctx, command.x, command.y);
        MouseButtonChanged(ctx, button::Left, true);
        progress_ = 1;
      } else {
        MouseButtonChanged(ctx, button::Left, false);
        done();
      }
      return true;
    case Op::Wait:
      ++ctx.clock.ticks;
      // A wait of n ticks takes n calls; a wait of 0 still takes one.
      if (++progress_ >= command.ticks) done();
      return true;
    case Op::WaitReload:
      return false;  // the host steps past it (Reloaded)
    case Op::Shot: {
      std::string error;
      if (!SaveScreenPng(ctx, command.file, error)) {
        failure_ = "line " + std::to_string(command.line) + ": " + error;
      }
      done();
      return false;
    }
  }
  return false;
}

bool HeadlessBackend::AwaitingReload() const {
  return next_ < script_.commands.size() && script_.commands[next_].op == ScriptCommand::Op::WaitReload;
}

void HeadlessBackend::Reloaded() {
  // The check keeps a reload at any other point from skipping a command.
  if (AwaitingReload()) ++next_;
}

// Shift and key state are set before the stroke is delivered. Shift stays as set until the next
// key or LetGo, and a held key stays down.
void HeadlessBackend::TypeKey(DeviceContext& ctx, KeyStroke key, bool withShift, bool hold) {
  ShiftChanged(ctx, withShift);
  KeyMoved(ctx, true);
  KeyTyped(ctx, key);
  if (!hold) KeyMoved(ctx, false);
}

std::shared_ptr<HeadlessBackend> ConnectHeadless(DeviceContext& ctx, Script script) {
  // Has to be read before the script is moved into the backend.
  ctx.mouse.attached = script.usesMouse;
  auto backend = std::make_shared<HeadlessBackend>(std::move(script));
  ctx.backend = backend;
  return backend;
}

}  // namespace dvx
