#pragma once
// The process-wide table of 101 integers through which the host configures
// the engine and the engine records the screen geometry it chose.
#include <array>
#include <cassert>
#include <cstdint>

namespace dvx {

// Indices of the entries the engine reads or writes; every other entry is
// the host's own.
enum DisplaySetting : int {
  kMonitorType = 31,
  kScreenWidth = 43,
  kScreenHeight = 44,
  kAspectValue = 49,
  kColourCount = 50,
  kCharHeight = 71,
  kSpareSegment = 72,
  kMousePresent = 73,
  kListColours = 76,
  kListHighlight = 78,
  kTextRows = 85,
  kListBarFace = 87,
  kListBarLight = 88,
  kListBarDark = 89,
  kFieldColouredLists = 90,
  kListSaveOption = 93,
  kMessageFrame = 94,
  kMessageFill = 95,
  kLightEdge = 96,
  kDarkEdge = 97,
  kListTrack = 98,
  kListRows = 99,
  kTrackHighlight = 100,
};

// Monitor type codes of entry 31.
enum MonitorType : int {
  kMonitorUnknown = 0,
  kMonitorEgaMono = 1,
  kMonitorHercules = 2,
  kMonitorEgaColour = 5,
  kMonitorCga = 6,
  kMonitorVgaMono = 7,
  kMonitorVgaColour = 8,
};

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
