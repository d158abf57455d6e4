/*
 * Rounds binary floating-point values to decimal digits with 128-bit integers, so that no rounding
 * error creeps in before the one rounding asked for. Decompose splits a value into mantissa and
 * power of two; RoundToSignificant estimates the decimal exponent and has Scaled bring the value
 * to an integer of the wanted length, while WholeNumberBelow reads the same pair directly. A case
 * the arithmetic cannot hold gives an empty optional.
 */
#include "calc/significant_digits.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace dvx {
namespace {

__extension__ using Wide = unsigned __int128;

constexpr uint64_t kPowersOfTen[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

bool IsOdd(Wide q) { return (q & 1) != 0; }

// round(p / 2^shift), ties to even.
Wide RoundShift(Wide p, int shift) {
  // Without this, the half below would be shifted by -1, which is undefined.
  if (shift == 0) return p;
  Wide q = p >> shift;
  Wide rest = p & ((Wide{1} << shift) - 1);
  Wide half = Wide{1} << (shift - 1);
  return rest > half || (rest == half && IsOdd(q)) ? q + 1 : q;
}

// round(n / d), ties to even.
Wide RoundDivide(Wide n, Wide d) {
  Wide q = n / d;
  Wide rest = n % d;
  // Comparing with d - rest avoids doubling rest, which could overflow. 25 / 10 leaves 5 against
  // 5, a tie, and stays at the even 2; 35 / 10 goes to 4.
  return rest > d - rest || (rest == d - rest && IsOdd(q)) ? q + 1 : q;
}

// round(m * 2^e * 10^k) with m below 2^64, or nothing when the integer
// arithmetic would not hold it.
std::optional<Wide> Scaled(uint64_t m, int e, int k) {
  if (k >= 0) {
    if (k > 19) return std::nullopt;
    // Both factors are below 2^64, so the product fits in 128 bits.
    const Wide p = Wide{m} * kPowersOfTen[k];
    if (e >= 0) {
      // Keeps the shifted product below 2^127.
      if (e > 63 || (p >> (127 - e)) != 0) return std::nullopt;
      return p << e;
    }
    if (-e >= 128) return std::nullopt;
    return RoundShift(p, -e);
  }
  if (-k > 19) return std::nullopt;
  const Wide ten = kPowersOfTen[-k];
  if (e >= 0) {
    if (e > 63) return std::nullopt;
    return RoundDivide(Wide{m} << e, ten);
  }
  if (-e > 63) return std::nullopt;
  return RoundDivide(Wide{m}, ten << -e);
}

}  // namespace

std::optional<BinaryValue> Decompose(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  // Exponent 0 means zero or a subnormal, 0x7FF infinity or NaN. The sign bit is masked away
  // unseen, so the caller must deal with the sign.
  if (biased == 0 || biased == 0x7FF) return std::nullopt;
  // 1075 is the bias 1023 plus the 52 fraction bits: 1.0 has the biased exponent 1023 and becomes
  // 2^52 * 2^-52.
  return BinaryValue{(bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52), biased - 1075, true};
}

std::optional<BinaryValue> Decompose(long double value) {
  if constexpr (std::numeric_limits<long double>::digits != 64 ||
                std::numeric_limits<long double>::max_exponent != 16384) {
    return std::nullopt;
  } else {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    uint64_t m = 0;
    std::memcpy(&m, bytes, 8);
    const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    if (biased == 0 || biased == 0x7FFF || (m >> 63) == 0) return std::nullopt;
    const int e = biased - 16383 - 63;
    // A double keeps 53 of the 64 bits, and normal doubles reach 2^-1022 .. 2^1023.
    const bool isDouble = (m & 0x7FF) == 0 && e + 63 >= -1022 && e + 63 <= 1023;
    return BinaryValue{m, e, isDouble};
  }
}

std::optional<RoundedDecimal> RoundToSignificant(const BinaryValue& b, int places) {
  if (places < 1 || places > 19) return std::nullopt;
  const Wide low = kPowersOfTen[places - 1];
  const Wide high = low * 10;
  // The value lies in [2^(top-1), 2^top), so its decimal exponent is this or one more.
  const int top = b.e + std::bit_width(b.m);
  // The factor is log10(2). For 12, top is 4 and the estimate is 0, one too low.
  int exponent = static_cast<int>(std::floor((top - 1) * 0.30102999566398120));
  std::optional<Wide> q = Scaled(b.m, b.e, places - 1 - exponent);
  // With 3 places, 12 first scales to 1200, above 1000, and is scaled again to 120 with exponent
  // 1. Starting over from the binary value avoids rounding twice.
  if (q && *q > high) q = Scaled(b.m, b.e, places - 1 - ++exponent);
  if (!q) return std::nullopt;
  // With 3 places, 9.996 gives 1000, which becomes 100 with exponent 1.
  if (*q == high) {  // rounded up to the next power of ten
    *q = low;
    ++exponent;
  }
  if (*q < low || *q >= high) return std::nullopt;
  return RoundedDecimal{static_cast<uint64_t>(*q), exponent};
}

std::optional<uint64_t> WholeNumberBelow(const BinaryValue& b, uint64_t limit) {
  if (b.e <= -64) return std::nullopt;  // below 1: no whole number but 0
  uint64_t n = b.m;
  if (b.e > 0) {
    // More than 64 bits would lose the top ones in the shift.
    if (b.e + std::bit_width(n) > 64) return std::nullopt;
    n <<= b.e;
  } else if (b.e < 0) {
    const int shift = -b.e;
    // Any bit set below the binary point is a fraction: 2.5 is 5 * 2^50 with e = -51, and bit 50
    // is set.
    if ((n & ((uint64_t{1} << shift) - 1)) != 0) return std::nullopt;
    n >>= shift;
  }
  if (n >= limit) return std::nullopt;
  return n;
}

}  // namespace dvx
