// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes that end a line or a text file, and the search for the next of
// them that the line reader and the splitting of a file in memory share. The
// search looks at 16 bytes a step where the processor can.

#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::line_scan {

inline constexpr int kCtrlZ = 26;
inline constexpr int kCr = 13;
inline constexpr int kLf = 10;

// The first LF, Ctrl-Z or (with cr_ends) CR in [p, end), or end; the bytes up
// to limit may be looked at, those from end on are not taken into account.
inline const char* line_stop(const char* p, const char* end, const char* limit, bool cr_ends) {
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrl_z = _mm_set1_epi8('\x1a');
  const __m128i cr = _mm_set1_epi8(cr_ends ? '\r' : '\n');
  while (p < end && limit - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, ctrl_z)),
                               _mm_cmpeq_epi8(v, cr));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (end - p < 16) mask &= (1u << (end - p)) - 1;
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#else
  (void)limit;
#endif
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\x1a' || (cr_ends && *p == '\r')) return p;
  return end;
}

// How many bytes of [p, end) are c, 16 bytes a step where the processor can:
// each step adds one to a byte counter of each place that holds c, and the
// counters are summed before any can pass 255.
inline std::size_t count_byte(const char* p, const char* end, char c) {
  std::size_t count = 0;
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi8(c), zero = _mm_setzero_si128();
  while (end - p >= 16) {
    __m128i counters = zero;
    for (int step = 0; step < 255 && end - p >= 16; ++step, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, wanted));
    }
    const __m128i sums = _mm_sad_epu8(counters, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#endif
  for (; p < end; ++p) count += *p == c;
  return count;
}

}  // namespace platform::line_scan
