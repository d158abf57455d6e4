/*
 * Orders the collected errors for output and builds the text of their messages.
 */
#include "compiler/source_errors.h"

#include <algorithm>

#include "device/cp437.h"

namespace dvx {

void SourceErrors::Sort() {
  std::stable_sort(list_.begin(), list_.end(),
                   [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
}

std::string Quoted(std::string_view cp437) { return "'" + Cp437ToUtf8(cp437) + "'"; }

std::string FormatSourceError(std::string_view file, const SourceError& error) {
  std::string text(file);
  if (error.line > 0) {
    text += ':';
    text += std::to_string(error.line);
  }
  text += ": ";
  text += error.message;
  return text;
}

}  // namespace dvx
