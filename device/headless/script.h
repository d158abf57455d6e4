#pragma once
// The headless backend's scripts: plain text, one command a line, checked
// whole before a run starts.
//
//   key NAME         press and let go one key (names as in device/keys.h)
//   type "TEXT"      one key per character (UTF-8; \" and \\ inside)
//   move X Y         the pointer to screen pixel (X, Y)
//   press [BUTTON]   a button down: left (the default), right or middle
//   release          every button up
//   click X Y        move, press left; then release
//   hold NAME        press a key and keep it down (the key-held flag)
//   letgo            let the held key go
//   wait N           let N ticks pass
//   shot FILE.png    save the screen
//   wait-reload      wait until the host has reloaded the form from its
//                    changed sources (or tried to), however long that takes
//   # ...            a comment; blank lines are ignored too
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../keyboard.h"

namespace dvx {

struct ScriptCommand {
  enum class Op { Key, Type, Move, Press, Release, Click, Hold, LetGo, Wait, Shot, WaitReload };
  Op op = Op::Key;
  int line = 0;
  KeyStroke key;                // Key, Hold
  bool withShift = false;       // Key, Hold: Shift is held with it
  std::vector<KeyStroke> text;  // Type: one stroke a character
  int16_t x = 0, y = 0;         // Move, Click
  int16_t button = 0;           // Press: button bit
  uint32_t ticks = 0;           // Wait
  std::string file;             // Shot
};

struct Script {
  std::vector<ScriptCommand> commands;
  // A script that never touches the mouse runs on a machine without one.
  bool usesMouse = false;
};

// Parses the whole text; on a mistake returns false with "line N: what is
// wrong" in error.
bool ParseScript(std::string_view text, Script& script, std::string& error);

// Reads and parses a script file (a regular file within the input limit of
// whole_file.h; a UTF-8 byte-order mark at its start is skipped); errors
// name the file.
bool LoadScript(const std::string& path, Script& script, std::string& error);

}  // namespace dvx
