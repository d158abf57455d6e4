#pragma once
// Each context's table of 101 integers through which the host configures
// the engine and the engine records the screen geometry it chose.
#include <array>
#include <cassert>
#include <cstdint>

namespace dvx {

// Indices of the entries the engine reads or writes; every other entry is
// the host's own.
namespace setting {
inline constexpr int MonitorType = 31;
inline constexpr int ScreenWidth = 43;
inline constexpr int ScreenHeight = 44;
inline constexpr int AspectValue = 49;
inline constexpr int ColourCount = 50;
inline constexpr int CharHeight = 71;
inline constexpr int SpareSegment = 72;
inline constexpr int MousePresent = 73;
inline constexpr int ListColours = 76;
inline constexpr int ListHighlight = 78;
inline constexpr int TextRows = 85;
inline constexpr int ListBarFace = 87;
inline constexpr int ListBarLight = 88;
inline constexpr int ListBarDark = 89;
inline constexpr int FieldColouredLists = 90;
inline constexpr int ListSaveOption = 93;
inline constexpr int MessageFrame = 94;
inline constexpr int MessageFill = 95;
inline constexpr int LightEdge = 96;
inline constexpr int DarkEdge = 97;
inline constexpr int ListTrack = 98;
inline constexpr int ListRows = 99;
inline constexpr int TrackHighlight = 100;
}  // namespace setting

// Monitor type codes of entry 31.
namespace monitor {
inline constexpr int Unknown = 0;
inline constexpr int EgaMono = 1;
inline constexpr int Hercules = 2;
inline constexpr int EgaColour = 5;
inline constexpr int Cga = 6;
inline constexpr int VgaMono = 7;
inline constexpr int VgaColour = 8;
}  // namespace monitor

struct DisplaySettings {
  static constexpr int kUpperBound = 100;
  std::array<int32_t, kUpperBound + 1> entries{};

  int32_t& operator[](int index) {
    assert(index >= 0 && index <= kUpperBound);
    return entries[static_cast<size_t>(index)];
  }
  int32_t operator[](int index) const {
    assert(index >= 0 && index <= kUpperBound);
    return entries[static_cast<size_t>(index)];
  }
};

}  // namespace dvx
