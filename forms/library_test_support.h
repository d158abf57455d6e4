#pragma once
// Fixtures for library tests: small forms and their members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/temp_dir_test_support.h"
#include "forms/fielddef.h"
#include "forms/library_writer.h"

namespace dvx::test {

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

}  // namespace dvx::test
