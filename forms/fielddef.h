#pragma once
// The caller-owned tables every part of the engine works on: the 66-byte
// field record, the string table of field texts, the record exchanged with
// EditForm and the choice lists.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dvx {

// Field kind codes of FieldDef::Kind. A record read from a file may hold any
// value, so the member stays a plain word and these are its named values;
// their names and layout rules are the table of forms/field_kinds.h.
namespace kind {
inline constexpr int16_t PageHeader = 0;
inline constexpr int16_t Text = 1;
inline constexpr int16_t ProperText = 2;
inline constexpr int16_t UpperText = 3;
inline constexpr int16_t DigitText = 4;
inline constexpr int16_t Notes = 5;
inline constexpr int16_t ScrollText = 6;
inline constexpr int16_t TwoState = 7;
inline constexpr int16_t Integer = 8;
inline constexpr int16_t Long = 9;
inline constexpr int16_t Single = 10;
inline constexpr int16_t Double = 11;
inline constexpr int16_t Currency = 12;
inline constexpr int16_t Date = 13;
inline constexpr int16_t EuroDate = 14;
inline constexpr int16_t Phone = 15;
inline constexpr int16_t Postal = 16;
inline constexpr int16_t SocialSecurity = 17;
inline constexpr int16_t Calculated = 18;
inline constexpr int16_t Choice = 19;
inline constexpr int16_t Box = 20;
inline constexpr int16_t Button = 21;
inline constexpr int16_t HScrollBar = 22;
inline constexpr int16_t VScrollBar = 23;
}  // namespace kind

constexpr size_t kFieldDefSize = 66;

// One field record, member for member as stored in a form file. The three
// eight-byte texts are kept as raw bytes (blank or NUL padded) and the two
// doubles are copied bit for bit, so a record written back is unchanged.
struct FieldDef {
  int16_t DataPos = 0;  // page header: FieldCount
  int16_t Row = 0;      // page header: ImageTop
  int16_t LeftCol = 0;  // page header: ImageLeft
  int16_t RightCol = 0;
  int16_t DataLen = 0;  // page header: RecordLength
  int16_t Kind = 0;
  std::array<char, 8> FormatText{};
  int16_t LargeStep = 0;
  int16_t SmallStep = 0;  // page header: CharHeight
  std::array<char, 8> Name{};
  int16_t Decimals = 0;
  int16_t ThumbPos = 0;
  int16_t Skip = 0;
  int16_t Bottom = 0;
  double MinValue = 0;
  double MaxValue = 0;
  std::array<char, 8> CurrencyText{};
  int16_t Attr = 0;  // page header: ScreenMode

  // The page-header view of a kind::PageHeader record.
  int16_t& FieldCount() { return DataPos; }
  int16_t FieldCount() const { return DataPos; }
  int16_t& ImageTop() { return Row; }
  int16_t ImageTop() const { return Row; }
  int16_t& ImageLeft() { return LeftCol; }
  int16_t ImageLeft() const { return LeftCol; }
  int16_t& RecordLength() { return DataLen; }
  int16_t RecordLength() const { return DataLen; }
  int16_t& CharHeight() { return SmallStep; }
  int16_t CharHeight() const { return SmallStep; }
  int16_t& ScreenMode() { return Attr; }
  int16_t ScreenMode() const { return Attr; }

  // Name without its padding blanks.
  std::string TrimmedName() const;
};

// The FieldDef array of a form: index 0 is the header of page 1; its upper
// bound is size() - 1.
using FieldDefs = std::vector<FieldDef>;

FieldDef DecodeFieldDef(std::span<const uint8_t, kFieldDefSize> bytes);
void EncodeFieldDef(const FieldDef& field, std::span<uint8_t, kFieldDefSize> bytes);

// Sets an eight-byte text member from a string, cut or blank padded.
void SetFixedText(std::array<char, 8>& member, std::string_view text);

// Columns of FormValues.
namespace column {
inline constexpr int Text = 0;
inline constexpr int Help = 1;
inline constexpr int Formula = 2;
}  // namespace column

// The string table of a form: rows 0..UpperBound() (the FieldDef indices),
// columns 0..2. Row 0, column 0 is the packed record string.
class FormValues {
 public:
  FormValues() = default;
  explicit FormValues(int upperBound) { Resize(upperBound); }

  // Rows 0..upperBound; existing rows keep their texts.
  void Resize(int upperBound) { rows_.resize(static_cast<size_t>(std::max(upperBound, -1) + 1)); }
  int UpperBound() const { return static_cast<int>(rows_.size()) - 1; }

  // A cell outside the table reads as empty and what is written to it is
  // lost: the engine throws nothing, and a damaged form cannot grow a table.
  std::string& operator()(int row, int column);
  const std::string& operator()(int row, int column) const;

 private:
  std::vector<std::array<std::string, 3>> rows_;
  mutable std::string outside_;
};

// The fifteen-word record the caller and EditForm exchange, in file order.
struct EditState {
  int16_t PageStart = 0;
  int16_t CurField = 0;
  int16_t PrevField = 0;
  int16_t Changed = 0;
  int16_t KeyCode = 0;
  int16_t CursorPos = 0;
  int16_t InsertMode = 0;
  int16_t MousePresses = 0;
  int16_t MouseRow = 0;
  int16_t MouseCol = 0;
  int16_t MouseX = 0;
  int16_t MouseY = 0;
  int16_t MouseButtons = 0;
  int16_t ListOpen = 0;
  int16_t FormChanged = 0;
};
static_assert(sizeof(EditState) == 30, "EditState is fifteen 16-bit words");

// The choices offered by choice fields (kind::Choice): rows 0..Rows(), columns 0..Columns().
// Row 0 of a column names the fields that use it ("25, 26"); the choices
// follow and end at the first empty entry. Redim re-creates the table empty.
class ChoiceLists {
 public:
  void Redim(int rowUpperBound, int columnUpperBound);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // Outside the table, as FormValues: reads empty, writes are lost.
  std::string& operator()(int row, int column);
  const std::string& operator()(int row, int column) const;

 private:
  bool Inside(int row, int column) const;
  size_t Index(int row, int column) const;
  int rows_ = -1;
  int columns_ = -1;
  std::vector<std::string> cells_;
  mutable std::string outside_;
};

// Index of the page-1 field named `name` (case-insensitive, cut or padded to
// eight characters), or 0.
int FindField(std::string_view name, const FieldDefs& fields);

// Index of the last field record of the last page.
int LastFieldIndex(const FieldDefs& fields);

}  // namespace dvx
