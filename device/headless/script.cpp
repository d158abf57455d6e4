/*
 * Turns script text into the list of commands a run steps through. The text is cut into lines; the
 * first word of a line names the command and the rest goes to ParseArguments, which fills in one
 * ScriptCommand or gives back a message. The first mistake ends the parse and empties the script,
 * so parsing yields a whole script or no commands. Loading from a file goes through the same parse
 * and puts the path before the error.
 */
#include "device/headless/script.h"

#include <charconv>
#include <string_view>

#include "device/cp437.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/whole_file.h"

namespace dvx {
namespace {

constexpr uint32_t kLongestWait = 1000000;
constexpr int kHighestY = 479;  // the pointer stays on whatever screen is shown
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  // Counting \r as a blank lets lines that end in \r\n parse like those that end in \n.
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// Splits off the first word of s.
std::string_view TakeWord(std::string_view& s) {
  s = Trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view word = s.substr(0, end);
  // What stays in s is trimmed too: "move 1 2" gives "move" and leaves "1 2". Callers rely on this
  // to test for leftovers with empty().
  s = end == std::string_view::npos ? std::string_view() : Trim(s.substr(end));
  return word;
}

bool ParseNumber(std::string_view word, long low, long high, long& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // ptr == end refuses trailing characters: "2x" reads as 2 but stops at the x. value may have
  // been written even when the result is false.
  return ec == std::errc() && ptr == end && !word.empty() && value >= low && value <= high;
}

bool ParsePoint(std::string_view args, ScriptCommand& command) {
  std::string_view xWord = TakeWord(args);
  std::string_view yWord = TakeWord(args);
  long x = 0, y = 0;
  // Anything left after two words is a mistake, so "1 2 3" fails. The command is changed only once
  // both numbers are in range, which also makes the casts to int16_t lossless.
  if (!args.empty() || !ParseNumber(xWord, 0, 639, x) || !ParseNumber(yWord, 0, kHighestY, y)) return false;
  command.x = static_cast<int16_t>(x);
  command.y = static_cast<int16_t>(y);
  return true;
}

// The text between double quotes, with \" and \\ inside; false if malformed.
bool ParseQuoted(std::string_view args, std::string& text) {
  if (args.size() < 2 || args.front() != '"') return false;
  text.clear();
  for (size_t i = 1; i < args.size(); ++i) {
    char c = args[i];
    // The closing quote must be the last character: "a"b" fails at its second quote.
    if (c == '"') return i + 1 == args.size();
    // A backslash before any other character stands for itself, so \n in a script is a backslash
    // and an n.
    if (c == '\\' && i + 1 < args.size() && (args[i + 1] == '"' || args[i + 1] == '\\')) c = args[++i];
    text += c;
  }
  return false;
}

// Fills in the command from its arguments; returns what is wrong, or "".
std::string ParseArguments(std::string_view name, std::string_view args, ScriptCommand& command) {
  using Op = ScriptCommand::Op;
  if (name == "key" || name == "hold") {
    command.op = name == "key" ? Op::Key : Op::Hold;
    if (args.empty() || args.find_first_of(" \t") != std::string_view::npos) {
      return std::string(name) + " needs one key name";
    }
    const KeyInfo* key = FindKeyByName(args);
    if (key == nullptr) return "unknown key \"" + std::string(args) + "\"";
    command.key = key->Stroke();
    command.withShift = key->WithShift();
    return "";
  }
  if (name == "type") {
    command.op = Op::Type;
    std::string utf8;
    if (!ParseQuoted(args, utf8)) return "type needs its text in double quotes";
    for (char c : utf8) {
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        return "type takes printable characters; use key for Enter, Tab and the like";
      }
    }
    std::string text = Utf8ToCp437(utf8);
    // The round trip finds characters that were lost in the conversion: text that does not come
    // back byte for byte is refused.
    if (Cp437ToUtf8(text) != utf8) return "\"" + utf8 + "\" has a character code page 437 lacks";
    for (char c : text) command.text.push_back(CharacterStroke(static_cast<uint8_t>(c)));
    return "";
  }
  if (name == "move" || name == "click") {
    command.op = name == "move" ? Op::Move : Op::Click;
    if (!ParsePoint(args, command)) {
      return std::string(name) + " needs X from 0 to 639 and Y from 0 to " + std::to_string(kHighestY);
    }
    return "";
  }
  if (name == "press") {
    command.op = Op::Press;
    if (args.empty() || args == "left") {
      command.button = button::Left;
    } else if (args == "right") {
      command.button = button::Right;
    } else if (args == "middle") {
      command.button = button::Middle;
    } else {
      return "press takes left, right or middle";
    }
    return "";
  }
  if (name == "release" || name == "letgo") {
    command.op = name == "release" ? Op::Release : Op::LetGo;
    return args.empty() ? "" : std::string(name) + " takes nothing after it";
  }
  if (name == "wait") {
    command.op = Op::Wait;
    long ticks = 0;
    if (!ParseNumber(args, 1, kLongestWait, ticks)) {
      return "wait needs a number of ticks from 1 to " + std::to_string(kLongestWait);
    }
    command.ticks = static_cast<uint32_t>(ticks);
    return "";
  }
  if (name == "wait-reload") {
    command.op = Op::WaitReload;
    return args.empty() ? "" : "wait-reload takes nothing after it";
  }
  if (name == "shot") {
    command.op = Op::Shot;
    // The size test refuses a bare ".png". The whole rest of the line is the name, so it may
    // contain blanks.
    if (args.size() <= 4 || !args.ends_with(".png")) return "shot needs a file name ending in .png";
    command.file = std::string(args);
    return "";
  }
  return "unknown command \"" + std::string(name) + "\"";
}

bool UsesMouse(ScriptCommand::Op op) {
  using Op = ScriptCommand::Op;
  return op == Op::Move || op == Op::Press || op == Op::Release || op == Op::Click;
}

}  // namespace

bool ParseScript(std::string_view text, Script& script, std::string& error) {
  script = {};
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so that errors and command.line give
    // the line's place in the text.
    ++lineNumber;
    // # starts a comment only at the front of a line; "key #" still names a key.
    if (line.empty() || line.front() == '#') continue;
    ScriptCommand command;
    command.line = lineNumber;
    std::string_view name = TakeWord(line);
    std::string wrong = ParseArguments(name, line, command);
    if (!wrong.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + wrong;
      // Drops the commands accepted from earlier lines.
      script = {};
      return false;
    }
    script.usesMouse = script.usesMouse || UsesMouse(command.op);
    script.commands.push_back(std::move(command));
  }
  return true;
}

bool LoadScript(const std::string& path, Script& script, std::string& error) {
  std::string text;
  // When reading fails, script is left as the caller passed it; only the parse clears it.
  if (std::string reason = ReadInputFile(path, text); !reason.empty()) {
    error = path + ": " + reason;
    return false;
  }
  // A byte-order mark, as some editors write at the start of UTF-8 text.
  if (text.starts_with(kUtf8ByteOrderMark)) text.erase(0, kUtf8ByteOrderMark.size());
  if (!ParseScript(text, script, error)) {
    // The result reads "path: line N: what is wrong".
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace dvx
