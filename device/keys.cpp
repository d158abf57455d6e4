/*
 * Holds the table that ties key names to character and scan codes, with the searches and
 * conversions around it. Each search walks the table from the top and returns the first match, so
 * the order of the rows decides which name a shared code gets; plain keys stand before the Shift,
 * Ctrl and Alt combinations for that reason. The pointers returned lead into the table, which is
 * constant and lives as long as the program. KeyString and KeyCode work without the table: a
 * stroke becomes a key string, and the string becomes the engine's number.
 */
#include "device/keys.h"

#include <algorithm>
#include <array>

namespace dvx {
namespace {

// Values of the BIOS keyboard service (int 16h) on an enhanced keyboard.
constexpr KeyInfo kKeys[] = {
    // Plain keys
    {"Escape", 27, 0x01},
    {"Backspace", 8, 0x0E},
    {"Tab", 9, 0x0F},
    {"Enter", 13, 0x1C},
    {"Space", 32, 0x39},
    {"F1", 0, 0x3B},
    {"F2", 0, 0x3C},
    {"F3", 0, 0x3D},
    {"F4", 0, 0x3E},
    {"F5", 0, 0x3F},
    {"F6", 0, 0x40},
    {"F7", 0, 0x41},
    {"F8", 0, 0x42},
    {"F9", 0, 0x43},
    {"F10", 0, 0x44},
    {"F11", 0, 0x85},
    {"F12", 0, 0x86},
    {"Home", 0, 0x47},
    {"Up", 0, 0x48},
    {"PgUp", 0, 0x49},
    {"Left", 0, 0x4B},
    {"Right", 0, 0x4D},
    {"End", 0, 0x4F},
    {"Down", 0, 0x50},
    {"PgDn", 0, 0x51},
    {"Ins", 0, 0x52},
    {"Del", 0, 0x53},
    // Printable characters, unshifted then shifted (US layout)
    {"1", 49, 0x02},
    {"2", 50, 0x03},
    {"3", 51, 0x04},
    {"4", 52, 0x05},
    {"5", 53, 0x06},
    {"6", 54, 0x07},
    {"7", 55, 0x08},
    {"8", 56, 0x09},
    {"9", 57, 0x0A},
    {"0", 48, 0x0B},
    {"-", 45, 0x0C},
    {"=", 61, 0x0D},
    {"q", 113, 0x10},
    {"w", 119, 0x11},
    {"e", 101, 0x12},
    {"r", 114, 0x13},
    {"t", 116, 0x14},
    {"y", 121, 0x15},
    {"u", 117, 0x16},
    {"i", 105, 0x17},
    {"o", 111, 0x18},
    {"p", 112, 0x19},
    {"[", 91, 0x1A},
    {"]", 93, 0x1B},
    {"a", 97, 0x1E},
    {"s", 115, 0x1F},
    {"d", 100, 0x20},
    {"f", 102, 0x21},
    {"g", 103, 0x22},
    {"h", 104, 0x23},
    {"j", 106, 0x24},
    {"k", 107, 0x25},
    {"l", 108, 0x26},
    {";", 59, 0x27},
    {"'", 39, 0x28},
    {"`", 96, 0x29},
    {"\\", 92, 0x2B},
    {"z", 122, 0x2C},
    {"x", 120, 0x2D},
    {"c", 99, 0x2E},
    {"v", 118, 0x2F},
    {"b", 98, 0x30},
    {"n", 110, 0x31},
    {"m", 109, 0x32},
    {",", 44, 0x33},
    {".", 46, 0x34},
    {"/", 47, 0x35},
    {"!", 33, 0x02},
    {"@", 64, 0x03},
    {"#", 35, 0x04},
    {"$", 36, 0x05},
    {"%", 37, 0x06},
    {"^", 94, 0x07},
    {"&", 38, 0x08},
    {"*", 42, 0x09},
    {"(", 40, 0x0A},
    {")", 41, 0x0B},
    {"_", 95, 0x0C},
    {"+", 43, 0x0D},
    {"Q", 81, 0x10},
    {"W", 87, 0x11},
    {"E", 69, 0x12},
    {"R", 82, 0x13},
    {"T", 84, 0x14},
    {"Y", 89, 0x15},
    {"U", 85, 0x16},
    {"I", 73, 0x17},
    {"O", 79, 0x18},
    {"P", 80, 0x19},
    {"{", 123, 0x1A},
    {"}", 125, 0x1B},
    {"A", 65, 0x1E},
    {"S", 83, 0x1F},
    {"D", 68, 0x20},
    {"F", 70, 0x21},
    {"G", 71, 0x22},
    {"H", 72, 0x23},
    {"J", 74, 0x24},
    {"K", 75, 0x25},
    {"L", 76, 0x26},
    {":", 58, 0x27},
    {"\"", 34, 0x28},
    {"~", 126, 0x29},
    {"|", 124, 0x2B},
    {"Z", 90, 0x2C},
    {"X", 88, 0x2D},
    {"C", 67, 0x2E},
    {"V", 86, 0x2F},
    {"B", 66, 0x30},
    {"N", 78, 0x31},
    {"M", 77, 0x32},
    {"<", 60, 0x33},
    {">", 62, 0x34},
    {"?", 63, 0x35},
    // Shift
    {"Shift+Tab", 0, 0x0F},
    {"Shift+F1", 0, 0x54},
    {"Shift+F2", 0, 0x55},
    {"Shift+F3", 0, 0x56},
    {"Shift+F4", 0, 0x57},
    {"Shift+F5", 0, 0x58},
    {"Shift+F6", 0, 0x59},
    {"Shift+F7", 0, 0x5A},
    {"Shift+F8", 0, 0x5B},
    {"Shift+F9", 0, 0x5C},
    {"Shift+F10", 0, 0x5D},
    {"Shift+F11", 0, 0x87},
    {"Shift+F12", 0, 0x88},
    {"Shift+Ins", 0, 0x52},
    {"Shift+Del", 0, 0x53},
    // Ctrl
    {"Ctrl+A", 1, 0x1E},
    {"Ctrl+B", 2, 0x30},
    {"Ctrl+C", 3, 0x2E},
    {"Ctrl+D", 4, 0x20},
    {"Ctrl+E", 5, 0x12},
    {"Ctrl+F", 6, 0x21},
    {"Ctrl+G", 7, 0x22},
    {"Ctrl+H", 8, 0x23},
    {"Ctrl+I", 9, 0x17},
    {"Ctrl+J", 10, 0x24},
    {"Ctrl+K", 11, 0x25},
    {"Ctrl+L", 12, 0x26},
    {"Ctrl+M", 13, 0x32},
    {"Ctrl+N", 14, 0x31},
    {"Ctrl+O", 15, 0x18},
    {"Ctrl+P", 16, 0x19},
    {"Ctrl+Q", 17, 0x10},
    {"Ctrl+R", 18, 0x13},
    {"Ctrl+S", 19, 0x1F},
    {"Ctrl+T", 20, 0x14},
    {"Ctrl+U", 21, 0x16},
    {"Ctrl+V", 22, 0x2F},
    {"Ctrl+W", 23, 0x11},
    {"Ctrl+X", 24, 0x2D},
    {"Ctrl+Y", 25, 0x15},
    {"Ctrl+Z", 26, 0x2C},
    {"Ctrl+Enter", 10, 0x1C},
    {"Ctrl+Backspace", 127, 0x0E},
    {"Ctrl+Tab", 0, 0x94},
    {"Ctrl+F1", 0, 0x5E},
    {"Ctrl+F2", 0, 0x5F},
    {"Ctrl+F3", 0, 0x60},
    {"Ctrl+F4", 0, 0x61},
    {"Ctrl+F5", 0, 0x62},
    {"Ctrl+F6", 0, 0x63},
    {"Ctrl+F7", 0, 0x64},
    {"Ctrl+F8", 0, 0x65},
    {"Ctrl+F9", 0, 0x66},
    {"Ctrl+F10", 0, 0x67},
    {"Ctrl+F11", 0, 0x89},
    {"Ctrl+F12", 0, 0x8A},
    {"Ctrl+Home", 0, 0x77},
    {"Ctrl+Up", 0, 0x8D},
    {"Ctrl+PgUp", 0, 0x84},
    {"Ctrl+Left", 0, 0x73},
    {"Ctrl+Right", 0, 0x74},
    {"Ctrl+End", 0, 0x75},
    {"Ctrl+Down", 0, 0x91},
    {"Ctrl+PgDn", 0, 0x76},
    {"Ctrl+Ins", 0, 0x92},
    {"Ctrl+Del", 0, 0x93},
    // Alt
    {"Alt+A", 0, 0x1E},
    {"Alt+B", 0, 0x30},
    {"Alt+C", 0, 0x2E},
    {"Alt+D", 0, 0x20},
    {"Alt+E", 0, 0x12},
    {"Alt+F", 0, 0x21},
    {"Alt+G", 0, 0x22},
    {"Alt+H", 0, 0x23},
    {"Alt+I", 0, 0x17},
    {"Alt+J", 0, 0x24},
    {"Alt+K", 0, 0x25},
    {"Alt+L", 0, 0x26},
    {"Alt+M", 0, 0x32},
    {"Alt+N", 0, 0x31},
    {"Alt+O", 0, 0x18},
    {"Alt+P", 0, 0x19},
    {"Alt+Q", 0, 0x10},
    {"Alt+R", 0, 0x13},
    {"Alt+S", 0, 0x1F},
    {"Alt+T", 0, 0x14},
    {"Alt+U", 0, 0x16},
    {"Alt+V", 0, 0x2F},
    {"Alt+W", 0, 0x11},
    {"Alt+X", 0, 0x2D},
    {"Alt+Y", 0, 0x15},
    {"Alt+Z", 0, 0x2C},
    {"Alt+1", 0, 0x78},
    {"Alt+2", 0, 0x79},
    {"Alt+3", 0, 0x7A},
    {"Alt+4", 0, 0x7B},
    {"Alt+5", 0, 0x7C},
    {"Alt+6", 0, 0x7D},
    {"Alt+7", 0, 0x7E},
    {"Alt+8", 0, 0x7F},
    {"Alt+9", 0, 0x80},
    {"Alt+0", 0, 0x81},
    {"Alt+-", 0, 0x82},
    {"Alt+=", 0, 0x83},
    {"Alt+Escape", 0, 0x01},
    {"Alt+Backspace", 0, 0x0E},
    {"Alt+Enter", 0, 0x1C},
    {"Alt+Tab", 0, 0xA5},
    {"Alt+F1", 0, 0x68},
    {"Alt+F2", 0, 0x69},
    {"Alt+F3", 0, 0x6A},
    {"Alt+F4", 0, 0x6B},
    {"Alt+F5", 0, 0x6C},
    {"Alt+F6", 0, 0x6D},
    {"Alt+F7", 0, 0x6E},
    {"Alt+F8", 0, 0x6F},
    {"Alt+F9", 0, 0x70},
    {"Alt+F10", 0, 0x71},
    {"Alt+F11", 0, 0x8B},
    {"Alt+F12", 0, 0x8C},
    {"Alt+Home", 0, 0x97},
    {"Alt+Up", 0, 0x98},
    {"Alt+PgUp", 0, 0x99},
    {"Alt+Left", 0, 0x9B},
    {"Alt+Right", 0, 0x9D},
    {"Alt+End", 0, 0x9F},
    {"Alt+Down", 0, 0xA0},
    {"Alt+PgDn", 0, 0xA1},
    {"Alt+Ins", 0, 0xA2},
    {"Alt+Del", 0, 0xA3},
};

}  // namespace

// The span views the table and copies nothing, so a row seen through it has the same address as
// the one FindKeyByName returns.
std::span<const KeyInfo> KeyTable() { return kKeys; }

// Tries the name exactly as written first, which keeps q and Q separate keys, and only then allows
// for a small letter after Ctrl+ or Alt+. Elsewhere case counts: shift+tab finds nothing.
const KeyInfo* FindKeyByName(std::string_view name) {
  for (const KeyInfo& key : kKeys) {
    if (key.name == name) return &key;
  }
  // Ctrl+p and Alt+r mean the letter key, as Ctrl+P and Alt+R do.
  for (std::string_view prefix : {std::string_view("Ctrl+"), std::string_view("Alt+")}) {
    // Exactly one character after the prefix keeps out names such as Ctrl+Home, and the range
    // keeps out digits and signs such as Alt+1.
    if (name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= 'a' &&
        name.back() <= 'z') {
      std::string upper(name);
      upper.back() = static_cast<char>(upper.back() - 'a' + 'A');
      // Ctrl+p is looked up as Ctrl+P (112 - 97 + 65 = 80). The search calls itself once at most,
      // since a capital does not pass the test above. The result points at a table row and not
      // into upper, which is gone after the return.
      return FindKeyByName(upper);
    }
  }
  return nullptr;
}

const KeyInfo* FindKeyByCode(int16_t code) {
  auto found = std::ranges::find_if(kKeys, [code](const KeyInfo& key) { return key.Code() == code; });
  return found == std::end(kKeys) ? nullptr : &*found;
}

const KeyInfo* FindKeyByCharacter(uint8_t character) {
  auto found = std::ranges::find_if(kKeys, [character](const KeyInfo& key) {
    // The printable keys are the rows with one-character names, plus Space. Without this condition
    // character 8 would give Backspace and character 1 Ctrl+A, though neither is printable.
    return key.character == character && (key.name.size() == 1 || key.name == "Space");
  });
  return found == std::end(kKeys) ? nullptr : &*found;
}

KeyStroke CharacterStroke(uint8_t character) {
  const KeyInfo* key = FindKeyByCharacter(character);
  // The character is kept even when no row types it: 'h' gives {104, 0x23}, while code 130 gives
  // {130, 0}.
  return {character, key != nullptr ? key->scan : uint8_t{0}};
}

int16_t KeyCode(std::string_view keyString) {
  if (keyString.empty()) return 0;
  // A plain char may be signed: 0xE9 would then be -23 and pass for an extended key, where the
  // unsigned byte gives 233.
  auto first = static_cast<uint8_t>(keyString[0]);
  if (first != 0) return first;
  // A lone character 0 lacks the scan code that would say which key it is, so it counts as no key.
  if (keyString.size() < 2) return 0;
  // The cast matters here too: 0x91 is 145 and gives -145, Ctrl+Down. Read as a signed char it
  // would be -111 and come out as 111, the code of the letter o.
  return static_cast<int16_t>(-static_cast<uint8_t>(keyString[1]));
}

std::string KeyString(KeyStroke key) {
  // The scan code of an ordinary key is lost here, so Tab {9, 0x0F} and Ctrl+I {9, 0x17} give the
  // same string.
  if (key.character != 0) return std::string(1, static_cast<char>(key.character));
  // The braces make a string of exactly these two characters. The leading 0 does not end it, and
  // KeyCode needs the size of 2 to find the scan code.
  return std::string{'\0', static_cast<char>(key.scan)};
}

}  // namespace dvx
