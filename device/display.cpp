/*
 * Supplies the adapter names and the colours a mode set loads. Display's own initialisers call
 * ModePalette and ModeDac, so a new Display already has its text-mode colours. Both draw on the
 * one EGA palette table, which keeps the 16 standard colours alike in every mode.
 */
#include "device/display.h"

#include <utility>

namespace dvx {
namespace {

constexpr std::pair<Adapter, std::string_view> kNames[] = {
    {Adapter::VgaColour, "vga"}, {Adapter::EgaColour, "ega"},     {Adapter::EgaMono, "ega-mono"},
    {Adapter::Cga, "cga"},       {Adapter::Hercules, "hercules"}, {Adapter::Mono, "mono"},
};

// The EGA palette registers after a mode set: the 16 colours as rgbRGB, brown
// (14h) in place of dark yellow, the bright colours in 38h..3Fh.
constexpr std::array<uint8_t, 16> kEgaPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

}  // namespace

// Each component pairs a primary bit with a secondary one. For 14h (010100b) bit 2 gives red 42,
// bit 4 gives green 21 and blue stays 0, which is brown.
DacColour EgaDacColour(uint8_t value) {
  auto level = [value](unsigned primary, unsigned secondary) {
    return static_cast<uint8_t>(((value >> primary) & 1) * 42 + ((value >> secondary) & 1) * 21);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

std::array<uint8_t, 16> ModePalette(int16_t mode) {
  if (mode != video_mode::Vga) return kEgaPalette;
  std::array<uint8_t, 16> identity{};
  for (unsigned i = 0; i < 16; ++i) identity[i] = static_cast<uint8_t>(i);
  return identity;
}

std::array<DacColour, 256> ModeDac(Adapter adapter, int16_t mode) {
  std::array<DacColour, 256> dac{};
  // Without a DAC the entries all stay zero.
  if (adapter != Adapter::VgaColour) return dac;
  for (unsigned i = 0; i < 64; ++i) dac[i] = EgaDacColour(static_cast<uint8_t>(i));
  if (mode == video_mode::Vga) {
    // Replaces only the first 16 entries, to match the one-to-one palette of this mode: entry 6
    // changes from (42, 42, 0) to the brown (42, 21, 0). Entries 16 to 63 keep the EGA set.
    for (unsigned i = 0; i < 16; ++i) dac[i] = EgaDacColour(kEgaPalette[i]);
  }
  return dac;
}

std::optional<Adapter> ParseAdapter(std::string_view name) {
  for (const auto& [adapter, text] : kNames) {
    if (text == name) return adapter;
  }
  return std::nullopt;
}

std::string_view AdapterName(Adapter adapter) {
  for (const auto& [a, text] : kNames) {
    if (a == adapter) return text;
  }
  return "vga";
}

int ScreenHeightPx(const Display& display) {
  switch (display.mode) {
    case video_mode::Ega:
      return 350;
    case video_mode::Vga:
      return 480;
    default:
      return 0;
  }
}

}  // namespace dvx
