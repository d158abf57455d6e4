#pragma once
// The scripted backend: no window, a virtual clock, input from a script
// (device/headless/script.h). Runs are exactly repeatable: nothing depends
// on the machine or on time.
//
// Each WaitForEvent takes one step of the script: one key (a type command
// gives one character a step), one pointer move, press or release (a click
// is two steps: move and press, then release), or one tick of a wait; a
// shot is taken at once and the next step follows in the same call. Input
// steps take no time, so the clock moves only by waits (and by one tick a
// call once the script has ended). Shift is held with a Shift+ key until the
// next key, type, hold or letgo. When the script is used up the backend asks the
// host to stop.
#include <cstddef>
#include <memory>
#include <string>

#include "../backend.h"
#include "script.h"

namespace dvx {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Script script) : script_(std::move(script)) {}

  void WaitForEvent(DeviceContext& ctx) override;

  // wait-reload: a host that reloads its form when its sources change says
  // so; the run then rests at the command (AwaitingReload) until the host
  // reports that it reloaded or tried to (Reloaded). On a host that never
  // said so the command fails the run.
  void AcceptReloads() { acceptsReloads_ = true; }
  bool AwaitingReload() const;
  void Reloaded();

  // The first failure of the run (a screenshot that could not be written),
  // empty if none; a failure also stops the run.
  const std::string& Failure() const { return failure_; }

 private:
  // Carries out one step; false when the step took no time (a shot) and the
  // next one follows at once.
  bool Step(DeviceContext& ctx, const ScriptCommand& command);
  void TypeKey(DeviceContext& ctx, KeyStroke key, bool withShift, bool hold);

  Script script_;
  size_t next_ = 0;      // the command being run
  size_t progress_ = 0;  // characters typed, click halves done or ticks waited in it
  std::string failure_;
  bool acceptsReloads_ = false;
};

// Connects a headless backend running the script to ctx; the machine has a
// mouse when the script uses one.
std::shared_ptr<HeadlessBackend> ConnectHeadless(DeviceContext& ctx, Script script);

}  // namespace dvx
