/*
 * Answers a program's questions about the display from a table, touching no hardware. AnswersOf
 * turns the configured adapter into the replies a detection would get, and Detect decodes them
 * into video bits. DetectVideo keeps a result other than 0 in Display::detectedVideo, while
 * EgaMemorySize and VideoState work theirs out afresh on every call.
 */
#include "device/adapter.h"

namespace dvx {
namespace {

// What the emulated machine answers to each step of the detection.
struct AdapterAnswers {
  bool statusPortToggles;  // a Hercules-type card at 3BAh
  int displayCombination;  // function 1Ah's code, 0 when unsupported
  bool egaAnswers;         // function 12h, BL = 10h
  bool egaMonoMode;        // its BH
  int egaSwitches;         // its CL
  bool crtcAtMonoAddress;  // BIOS data byte 63h is B4h
};

AdapterAnswers AnswersOf(Adapter adapter) {
  switch (adapter) {
    case Adapter::VgaColour:
      return {false, 8, true, false, 9, false};
    case Adapter::EgaColour:
      return {false, 0, true, false, 9, false};
    case Adapter::EgaMono:
      return {false, 0, true, true, 11, true};
    case Adapter::Cga:
      return {false, 0, false, false, 0, false};
    case Adapter::Hercules:
      return {true, 0, false, false, 0, true};
    case Adapter::Mono:
      return {false, 0, false, false, 0, true};
  }
  return {};
}

bool EgaAnswers(Adapter adapter) { return AnswersOf(adapter).egaAnswers; }

// The order of the tests matters: a display combination of 7 or 8 decides before the EGA reply is
// looked at, because the VGA row answers both.
int16_t Detect(const AdapterAnswers& a) {
  int16_t bits = a.statusPortToggles ? video::Hercules : 0;
  if (a.displayCombination == 7)
    return static_cast<int16_t>(bits |
                                (a.crtcAtMonoAddress ? video::VgaMonoController : video::VgaAnalogMono));
  if (a.displayCombination == 8)
    return static_cast<int16_t>(bits | (a.crtcAtMonoAddress ? video::VgaMonoController : video::VgaColour));
  if (a.egaAnswers) {
    // True only when bits 1 and 2 are both set: 9 (1001b) and 11 (1011b) fail, 14 (1110b) would
    // pass.
    const bool switch67 = (a.egaSwitches & 6) == 6;
    if (!a.egaMonoMode)
      return static_cast<int16_t>(bits | (switch67 ? video::EgaSwitch67 : video::EgaColour));
    if (!switch67) return static_cast<int16_t>(bits | video::EgaMono);
  }
  // A monochrome address adds no bit of its own, so Hercules leaves with 1 and Mono with 0.
  // Testing it later would report both as CGA.
  if (a.crtcAtMonoAddress) return bits;
  if (a.displayCombination == 0) return static_cast<int16_t>(bits | video::Cga);
  return static_cast<int16_t>(bits | (a.displayCombination == 0x0B ? video::McgaMono : video::McgaOther));
}

}  // namespace

int16_t DetectVideo(DeviceContext& ctx) {
  Display& d = ctx.display;
  // Mono's answer is 0, which also means not yet detected, so it is worked out again each time
  // with the same result.
  if (d.detectedVideo == 0) d.detectedVideo = Detect(AnswersOf(d.adapter));
  return d.detectedVideo;
}

int16_t EgaMemorySize(DeviceContext& ctx) { return EgaAnswers(ctx.display.adapter) ? 4 : 0; }

VideoStateInfo VideoState(DeviceContext& ctx) {
  const Display& d = ctx.display;
  VideoStateInfo info;
  info.mode = d.mode;
  info.page = 0;
  info.columns = kTextColumns;
  switch (d.mode) {
    case video_mode::Ega:
      info.bufferSize = 0x8000;
      break;
    case video_mode::Vga:
      info.bufferSize = 0xA000;
      break;
    default:
      info.bufferSize = 0x1000;
      break;
  }
  info.rows = EgaAnswers(d.adapter) ? d.textRows : 25;
  return info;
}

}  // namespace dvx
