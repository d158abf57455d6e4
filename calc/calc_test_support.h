#pragma once
// A one-page form built in memory for the calc tests: fields laid out one
// after another in the record string as LoadForm lays them out, the record
// created as blanks the way EditForm creates it.
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "forms/fielddef.h"

namespace dvx::test {

struct FieldLayout {
  int16_t kind = kind::Text;
  int16_t width = 10;    // display width: RightCol - LeftCol + 1
  int16_t dataLen = 10;  // stored characters
  int16_t decimals = 0;
  double minValue = -1e9;
  double maxValue = 1e9;
  int16_t bottom = 0;  // result kind of a calculated field
  std::string_view name = "";
};

class TestForm {
 public:
  // Field i (1-based) of the page is layouts[i - 1], on text row i.
  explicit TestForm(std::initializer_list<FieldLayout> layouts) {
    fields.resize(layouts.size() + 1);
    fields[0].FieldCount() = static_cast<int16_t>(layouts.size());
    int16_t pos = 1;
    int16_t row = 1;
    size_t i = 1;
    for (const FieldLayout& s : layouts) {
      FieldDef& f = fields[i++];
      f.Kind = s.kind;
      f.Row = row++;
      f.LeftCol = 10;
      f.RightCol = static_cast<int16_t>(10 + s.width - 1);
      f.DataLen = s.dataLen;
      f.DataPos = pos;
      f.Decimals = s.decimals;
      f.MinValue = s.minValue;
      f.MaxValue = s.maxValue;
      f.Bottom = s.bottom;
      SetFixedText(f.Name, s.name);
      pos = static_cast<int16_t>(pos + s.dataLen);
    }
    fields[0].RecordLength() = static_cast<int16_t>(pos - 1);
    values.Resize(static_cast<int>(layouts.size()));
    values(0, column::Text) = std::string(static_cast<size_t>(pos - 1), ' ');
    for (size_t j = 1; j < fields.size(); ++j) {
      values(static_cast<int>(j), column::Text) =
          std::string(static_cast<size_t>(fields[j].RightCol - fields[j].LeftCol + 1), ' ');
    }
  }

  std::string& Text(int field) { return values(field, column::Text); }

  // The field's stored bytes.
  std::string Stored(int field) const {
    const FieldDef& f = fields[static_cast<size_t>(field)];
    return values(0, column::Text).substr(static_cast<size_t>(f.DataPos - 1), static_cast<size_t>(f.DataLen));
  }

  FieldDefs fields;
  FormValues values;
};

// Little-endian bytes of a value, as the record holds it.
template <typename T>
std::string Bytes(T value) {
  std::string out(sizeof(T), '\0');
  auto bits = std::bit_cast<std::array<char, sizeof(T)>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = bits[i];
  return out;
}

}  // namespace dvx::test

namespace dvx::test {

// Texts joined, for building formulas.
inline std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

// A prepared formula's reference to field n: "F", a blank, n, blanks to 23.
inline std::string Ref(int n) {
  std::string r = "F " + std::to_string(n);
  r.resize(23, ' ');
  return r;
}

}  // namespace dvx::test
