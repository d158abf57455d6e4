#pragma once
// Fixtures for library tests: a private directory per test and small forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/fielddef.h"
#include "forms/library_writer.h"

namespace dvx {

// A fresh directory under the system's temporary directory, removed after
// the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dvx-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A field record of `kindCode` named `name`, `dataLen` characters long.
inline FieldDef MakeField(const char* name, int16_t kindCode, int16_t dataLen) {
  FieldDef f;
  f.Kind = kindCode;
  f.DataLen = dataLen;
  SetFixedText(f.Name, name);
  return f;
}

// The header and fields of a form; the header's FieldCount is set.
inline FieldDefs MakeForm(std::vector<FieldDef> fields) {
  FieldDefs records;
  records.emplace_back();
  records[0].FieldCount() = static_cast<int16_t>(fields.size());
  records.insert(records.end(), fields.begin(), fields.end());
  return records;
}

inline std::vector<uint8_t> FormMember(const FieldDefs& records, const std::vector<std::string>& help = {},
                                       const std::vector<std::string>& formulas = {}) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(EncodeFormMember(records, help, formulas, bytes), 0);
  return bytes;
}

}  // namespace dvx
