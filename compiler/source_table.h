#pragma once
// Reading one table of a form source: typed values with their line numbers,
// every mistake reported once, and keys nobody asked for reported as
// unknown when the table is finished.
#include <toml++/toml.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "source_errors.h"

namespace dvx {

class SourceTable {
 public:
  SourceTable(const toml::table& table, SourceErrors& errors) : table_(table), errors_(errors) {}

  int Line() const { return LineOf(table_); }
  // The line of the key's value, or the table's line when it is absent.
  int Line(std::string_view key) const;
  bool Has(std::string_view key) const { return table_.contains(key); }
  SourceErrors& Errors() { return errors_; }

  // Each getter marks the key used and reports a value of the wrong type
  // (or out of range) as "KEY must be ..."; absent keys give nothing.
  const toml::node* Node(std::string_view key);
  std::optional<int64_t> Integer(std::string_view key, int64_t min, int64_t max);
  std::optional<double> Number(std::string_view key);  // integer or float
  std::optional<bool> Boolean(std::string_view key);
  // A string as code page 437 bytes; characters the page lacks are a mistake.
  std::optional<std::string> Text(std::string_view key);
  // A palette index 0..15 or a colour name ("light-grey").
  std::optional<int16_t> Colour(std::string_view key);
  const toml::table* Table(std::string_view key);
  const toml::array* Array(std::string_view key);

  // Reports every key that no getter asked for: "unknown key 'K' in WHAT".
  void Finish(std::string_view what);

  static int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

 private:
  void Fail(std::string_view key, std::string_view expected);

  const toml::table& table_;
  SourceErrors& errors_;
  std::set<std::string, std::less<>> used_;
};

// UTF-8 text as code page 437 bytes; false when a character is not on the page.
bool SourceTextToCp437(std::string_view utf8, std::string& cp437);

// The names of the 16 standard colours, index by index.
std::string_view ColourName(int index);

}  // namespace dvx
