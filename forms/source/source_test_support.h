#pragma once
// Helpers of the form-source tests: reading a source from text, the
// mistakes as "LINE: message", and records compared as their 66 bytes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "forms/fielddef.h"
#include "forms/source/form_reader.h"

namespace dvx::test {

inline std::vector<std::string> SourceMistakes(const std::string& text) {
  CompiledForm form;
  SourceErrors errors;
  ReadFormSource(text, form, errors);
  std::vector<std::string> out;
  for (const SourceError& e : errors.List()) out.push_back(std::to_string(e.line) + ": " + e.message);
  return out;
}

inline CompiledForm ReadOrFail(const std::string& text) {
  CompiledForm form;
  SourceErrors errors;
  ReadFormSource(text, form, errors);
  for (const SourceError& e : errors.List()) ADD_FAILURE() << e.line << ": " << e.message;
  return form;
}

inline std::array<uint8_t, kFieldDefSize> Bytes(const FieldDef& f) {
  std::array<uint8_t, kFieldDefSize> b{};
  EncodeFieldDef(f, b);
  return b;
}

}  // namespace dvx::test
