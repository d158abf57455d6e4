/*
 * Reads single keys of one TOML table into typed values. The getters go through Node, which
 * records the key as used before looking it up. An absent key comes back empty without an error,
 * while a value of the wrong type or range adds one error and comes back empty too, so reading can
 * go on. Finish compares the table with the recorded keys and therefore belongs after the last
 * getter.
 */
#include "compiler/source_table.h"

#include <array>

#include "device/cp437.h"

namespace dvx {
namespace {

// The position is the palette index, so the order must stay: "light-grey" stands at 7 and Colour
// returns 7 for it.
constexpr std::array<std::string_view, 16> kColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light-grey",    "dark-grey", "light-blue", "light-green", "light-cyan",
    "light-red", "light-magenta", "yellow",    "white"};

}  // namespace

// An index outside 0 to 15 throws std::out_of_range; the cast turns a negative one into a huge
// one.
std::string_view ColourName(int index) { return kColourNames.at(static_cast<size_t>(index)); }

bool SourceTextToCp437(std::string_view utf8, std::string& cp437) {
  cp437 = Utf8ToCp437(utf8);
  // The conversion drops what the page lacks: one byte per character means
  // every character arrived.
  size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: C3 A9 is one
  // character and must give one byte.
  for (char c : utf8)
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++characters;
  return characters == cp437.size();
}

int SourceTable::Line(std::string_view key) const {
  const toml::node* node = table_.get(key);
  return node ? LineOf(*node) : Line();
}

void SourceTable::Fail(std::string_view key, std::string_view expected) {
  errors_.Add(Line(key), std::string(key) + " must be " + std::string(expected));
}

const toml::node* SourceTable::Node(std::string_view key) {
  // Has and Line do not record the key, so one tested only with them is still unknown to Finish.
  used_.insert(std::string(key));
  return table_.get(key);
}

std::optional<int64_t> SourceTable::Integer(std::string_view key, int64_t min, int64_t max) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  // value_exact does not convert, so 3.0 is refused here, while Number takes both 3 and 3.0.
  auto value = node->value_exact<int64_t>();
  if (!value || *value < min || *value > max) {
    Fail(key, "an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return std::nullopt;
  }
  return value;
}

std::optional<double> SourceTable::Number(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  if (auto i = node->value_exact<int64_t>()) return static_cast<double>(*i);
  if (auto d = node->value_exact<double>()) return d;
  Fail(key, "a number");
  return std::nullopt;
}

std::optional<bool> SourceTable::Boolean(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  auto value = node->value_exact<bool>();
  if (!value) Fail(key, "true or false");
  return value;
}

std::optional<std::string> SourceTable::Text(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  auto value = node->value_exact<std::string>();
  if (!value) {
    Fail(key, "a string");
    return std::nullopt;
  }
  std::string bytes;
  if (!SourceTextToCp437(*value, bytes)) {
    errors_.Add(Line(key), std::string(key) + " holds a character that code page 437 does not have");
    return std::nullopt;
  }
  return bytes;
}

std::optional<int16_t> SourceTable::Colour(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  // An integer out of range falls through to the same error as an unknown name.
  if (auto i = node->value_exact<int64_t>(); i && *i >= 0 && *i <= 15) return static_cast<int16_t>(*i);
  if (auto name = node->value_exact<std::string>()) {
    for (size_t c = 0; c < kColourNames.size(); ++c)
      if (kColourNames[c] == *name) return static_cast<int16_t>(c);
  }
  Fail(key, "a colour: 0 to 15 or a name such as \"light-grey\"");
  return std::nullopt;
}

const toml::table* SourceTable::Table(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return nullptr;
  // as_table gives null for any other type, so null means absent or already reported.
  if (!node->is_table()) Fail(key, "a table");
  return node->as_table();
}

const toml::array* SourceTable::Array(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return nullptr;
  if (!node->is_array()) Fail(key, "an array");
  return node->as_array();
}

void SourceTable::Finish(std::string_view what) {
  for (auto&& [key, node] : table_) {
    if (used_.count(key.str()) == 0)
      errors_.Add(LineOf(node), "unknown key '" + std::string(key.str()) + "' in " + std::string(what));
  }
}

}  // namespace dvx
