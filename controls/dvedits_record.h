#pragma once
// The notes editor's caller-owned data: the array of display lines and the
// parameter record through which position, options and results pass.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dvx {

// Display lines indexed from 1 (element 0 is not used); the last index is the
// editor's capacity in lines. Lines after LastLine are empty.
using NoteLines = std::vector<std::string>;

// The character that ends a line in a text handed to the editor.
inline constexpr char kParagraphMark = 20;
// Typing stops at this many characters a line.
inline constexpr int kMaxNoteLine = 256;

// NoteRec, member for member in the caller's order.
struct NoteRec {
  int16_t Rows = 1;       // window height in text rows
  int16_t Width = 1;      // window width in text columns
  int16_t WrapWidth = 0;  // column after which text wraps; 0 = no wrapping
  int16_t TabWidth = 8;
  int16_t Colors = 0;  // text colour low byte, background high byte
  int16_t Reserved = 0;
  int16_t BoxCol = 1;
  int16_t FirstCol = 1;
  int16_t CurCol = 1;
  int16_t BoxRow = 1;
  int16_t FirstLine = 1;
  int16_t CurLine = 1;
  std::array<int16_t, 8> Unused{};
  int16_t Presses = 0;
  int16_t ClickRow = 0;
  int16_t ClickCol = 0;
  int16_t Unhandled = 0;
  int16_t InsertFlag = 0;  // -1 insert, else overwrite; 0 at start means insert
  int16_t Changed = 0;
  int16_t LastLine = 0;
  int16_t Status = 0;
};

// Status values.
namespace note_status {
inline constexpr int16_t Done = 0;
inline constexpr int16_t LowMemory = 1;
inline constexpr int16_t OutOfLines = 2;
}  // namespace note_status

inline int Capacity(const NoteLines& lines) { return static_cast<int>(lines.size()) - 1; }

}  // namespace dvx
