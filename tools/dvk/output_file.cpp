/*
 * Writes a command's result as a whole file and reports failures as text that starts with the
 * path. OutputIsInput only compares names with the inputs, so it must be called before
 * WriteOutput.
 */
#include "tools/dvk/output_file.h"

#include "device/whole_file.h"

namespace dvk {

std::string WriteOutput(const std::string& path, std::span<const uint8_t> bytes) {
  // Zero means success; another value is kept to look up the reason.
  if (int error = dvx::ReplaceFile(path, bytes)) return path + ": " + dvx::FileFailureReason(path, error);
  return "";
}

std::string WriteOutput(const std::string& path, std::string_view text) {
  return WriteOutput(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string OutputIsInput(const std::string& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs)
    if (dvx::SameFile(output, input)) return output + ": is also an input; nothing written";
  return "";
}

}  // namespace dvk
