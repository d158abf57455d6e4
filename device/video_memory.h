#pragma once
// The display memory, both pages and the off-screen area: one 32-bit word
// for each byte offset, holding the four planes' bytes at that offset side by
// side, plane p in byte lane p (bits 8p..8p+7). A byte column of the screen
// is then one word, so a row of all four planes is one run of words and the
// planar write rules are single 32-bit operations (planar.h).
//
// Outside device/ the memory is reached through these accessors alone; the
// word pointers are for the device's own drawing services.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dvx {

inline constexpr int kPlaneCount = 4;
inline constexpr uint32_t kPlaneBytes = 0x10000;  // offsets 0..FFFFh of each plane

// The byte in each of the four lanes.
constexpr uint32_t RepeatInLanes(uint8_t byte) { return byte * 0x01010101u; }

// All ones in the lanes of the planes a 4-bit plane mask (or a colour) names.
// The multiply moves bit p to bit 8p, with no other product on those bits.
constexpr uint32_t LaneMask(uint8_t planes) { return ((planes & 0x0Fu) * 0x00204081u & 0x01010101u) * 0xFFu; }
static_assert(LaneMask(0x0F) == 0xFFFFFFFF && LaneMask(0x05) == 0x00FF00FF && LaneMask(0x0A) == 0xFF00FF00);

class VideoMemory {
 public:
  // Offsets are 0..kPlaneBytes-1; callers check them.
  uint8_t PlaneByte(int plane, uint32_t offset) const {
    return static_cast<uint8_t>(words_[offset] >> (8 * plane));
  }
  void SetPlaneByte(int plane, uint32_t offset, uint8_t value) {
    const int shift = 8 * plane;
    words_[offset] = (words_[offset] & ~(0xFFu << shift)) | uint32_t{value} << shift;
  }
  // `count` bytes of each plane from `offset` on, plane after plane.
  void ReadPlanes(uint32_t offset, size_t count, uint8_t* planes) const;

  uint32_t Word(uint32_t offset) const { return words_[offset]; }
  void SetWord(uint32_t offset, uint32_t word) { words_[offset] = word; }

  uint32_t* Words(uint32_t offset) { return words_.data() + offset; }
  const uint32_t* Words(uint32_t offset) const { return words_.data() + offset; }

  void Clear() { words_.assign(kPlaneBytes, 0); }
  bool operator==(const VideoMemory&) const = default;

 private:
  // On the heap, so that a Context fits any stack.
  std::vector<uint32_t> words_ = std::vector<uint32_t>(kPlaneBytes);
};

// Plane lines and words: `count` bytes of each of the four planes (plane p's
// at planes + p * stride) become `count` words, and back. The bytes and the
// words do not overlap.
void InterleavePlanes(const uint8_t* planes, size_t stride, size_t count, uint32_t* words);
void SeparatePlanes(const uint32_t* words, size_t count, uint8_t* planes, size_t stride);

// Decoded picture rows into the memory: `rows` rows, each four plane lines
// of `rowBytes` bytes one after another at `lines`, to the words from
// `offset` on, row after row. Callers keep it inside the memory.
void StorePlaneRows(VideoMemory& memory, uint32_t offset, const uint8_t* lines, size_t rowBytes, size_t rows);

// `count` bytes of one plane from `offset` on; the other planes keep theirs.
void StorePlaneBytes(VideoMemory& memory, int plane, uint32_t offset, const uint8_t* bytes, size_t count);

}  // namespace dvx
