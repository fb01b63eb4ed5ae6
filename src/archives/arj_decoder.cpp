// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/arj_decoder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace archives::arj {

namespace {

// The shortest match; a length symbol or length code counts from it.
constexpr std::size_t kMinMatch = 3;

class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

  // Past the end of the data the encoder's last byte was padded with zeros;
  // reading on there a little is harmless, reading far is a broken stream.
  unsigned bit() {
    const std::size_t byte = pos_ >> 3;
    unsigned b = 0;
    if (byte < bytes_.size())
      b = (static_cast<unsigned char>(bytes_[byte]) >> (7 - (pos_ & 7))) & 1u;
    ++pos_;
    return b;
  }

  unsigned bits(int n) {
    unsigned v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | bit();
    return v;
  }

  bool run_dry() const { return pos_ > bytes_.size() * 8 + 64; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;  // in bits
};

// A canonical prefix code: codes of one length are consecutive in the order
// of their symbols, and shorter codes come first. A code of one symbol takes
// no bits at all.
class PrefixCode {
 public:
  void single(unsigned symbol) {
    single_ = static_cast<int>(symbol);
    symbols_.clear();
  }

  // False when the lengths promise more codes than their bits can hold.
  bool lengths(const std::vector<std::uint8_t>& length_of) {
    single_ = -1;
    count_.fill(0);
    for (std::uint8_t l : length_of) ++count_[l];
    count_[0] = 0;
    long room = 1;
    for (int l = 1; l <= kMaxLength; ++l) {
      room = room * 2 - count_[l];
      if (room < 0) return false;
    }
    std::array<std::uint16_t, kMaxLength + 2> first{};
    for (int l = 1; l <= kMaxLength; ++l) first[l + 1] = first[l] + count_[l];
    symbols_.assign(first[kMaxLength + 1], 0);
    for (std::size_t s = 0; s < length_of.size(); ++s)
      if (length_of[s] != 0) symbols_[first[length_of[s]]++] = static_cast<std::uint16_t>(s);
    return true;
  }

  // The next symbol, or -1 for bits that are no code.
  int decode(BitReader& in) const {
    if (single_ >= 0) return single_;
    unsigned code = 0, first = 0, index = 0;
    for (int l = 1; l <= kMaxLength; ++l) {
      code |= in.bit();
      if (code - first < count_[l]) return symbols_[index + code - first];
      index += count_[l];
      first = (first + count_[l]) << 1;
      code <<= 1;
    }
    return -1;
  }

  static constexpr int kMaxLength = 16;

 private:
  int single_ = -1;
  std::array<std::uint16_t, kMaxLength + 1> count_{};
  std::vector<std::uint16_t> symbols_;
};

// Methods 1 to 3: 256 literals and 254 lengths (3 to 256) in one alphabet,
// distances as their bit count (0 to 16) followed by the bits below the top.
constexpr unsigned kLiteralsAndLengths = 256 + 256 - kMinMatch + 1;
constexpr unsigned kDistanceBitCounts = 17;
constexpr unsigned kLengthLengths = 19;  // the alphabet that codes the lengths of the literal code

class BlockDecoder {
 public:
  explicit BlockDecoder(BitReader& in) : in_(in) {}

  // The head of a block: its symbol count, then the three codes.
  bool start_block() {
    left_in_block_ = in_.bits(16);
    if (left_in_block_ == 0) left_in_block_ = 1 << 16;
    return read_small_code(length_code_, kLengthLengths, 5, 3) && read_literal_code() &&
           read_small_code(distance_code_, kDistanceBitCounts, 5, -1);
  }

  bool block_done() const { return left_in_block_ == 0; }

  // A literal (below 256) or a match length symbol; -1 when broken.
  int symbol() {
    --left_in_block_;
    return literal_code_.decode(in_);
  }

  // The distance back, less one; -1 when broken.
  long distance() {
    const int bit_count = distance_code_.decode(in_);
    if (bit_count <= 1) return bit_count;
    return (1L << (bit_count - 1)) + in_.bits(bit_count - 1);
  }

 private:
  // A code of up to 19 symbols, its lengths sent as 3 bits, a 7 followed by
  // a 1 for each length more and a closing 0. After the symbol at
  // `skip_after`, 2 bits tell how many symbols more have no code.
  bool read_small_code(PrefixCode& code, unsigned symbols, int count_bits, int skip_after) {
    const unsigned n = in_.bits(count_bits);
    if (n == 0) {
      const unsigned only = in_.bits(count_bits);
      code.single(only);
      return only < symbols;
    }
    if (n > symbols) return false;
    std::vector<std::uint8_t> length_of(symbols, 0);
    unsigned i = 0;
    while (i < n) {
      unsigned l = in_.bits(3);
      if (l == 7)
        while (in_.bit())
          if (++l > PrefixCode::kMaxLength) return false;
      length_of[i++] = static_cast<std::uint8_t>(l);
      if (static_cast<int>(i) == skip_after) {
        i += in_.bits(2);  // (may pass n: the zeros are there anyway)
        if (i > symbols) return false;
      }
    }
    return code.lengths(length_of);
  }

  // The literal code's lengths, each coded with the small code: 0 to 2 say
  // that 1, 3 to 18, or 20 to 531 symbols have no code; 3 and more are a
  // length of 1 and more.
  bool read_literal_code() {
    const unsigned n = in_.bits(9);
    if (n == 0) {
      const unsigned only = in_.bits(9);
      literal_code_.single(only);
      return only < kLiteralsAndLengths;
    }
    if (n > kLiteralsAndLengths) return false;
    std::vector<std::uint8_t> length_of(kLiteralsAndLengths, 0);
    unsigned i = 0;
    while (i < n) {
      const int c = length_code_.decode(in_);
      if (c < 0) return false;
      if (c <= 2) {
        i += c == 0 ? 1 : c == 1 ? in_.bits(4) + 3 : in_.bits(9) + 20;
        if (i > kLiteralsAndLengths) return false;
      } else {
        length_of[i++] = static_cast<std::uint8_t>(c - 2);
      }
    }
    return literal_code_.lengths(length_of);
  }

  BitReader& in_;
  unsigned left_in_block_ = 0;
  PrefixCode length_code_, literal_code_, distance_code_;
};

// Method 4's codes: a run of up to `stop - start` one bits, ended by a zero
// unless the run is full, says how many bits follow; each one bit adds
// the next power of two (from 2^start) to what those bits give.
unsigned fixed_code(BitReader& in, int start, int stop) {
  unsigned base = 0, power = 1u << start;
  int width = start;
  for (; width < stop; ++width) {
    if (!in.bit()) break;
    base += power;
    power <<= 1;
  }
  return base + in.bits(width);
}

// Copies a match out of what was written already; false when it would
// reach before the start.
bool copy_match(std::string& out, std::size_t length, unsigned long distance, std::size_t size) {
  if (distance >= out.size()) return false;
  std::size_t from = out.size() - distance - 1;
  length = std::min(length, size - out.size());
  for (std::size_t k = 0; k < length; ++k) out.push_back(out[from + k]);
  return true;
}

Expanded expand_blocks(std::string_view packed, std::size_t size, const Deadline& deadline,
                       std::string& out) {
  BitReader in(packed);
  BlockDecoder blocks(in);
  while (out.size() < size) {
    if (blocks.block_done()) {
      if (deadline.passed()) return Expanded::OutOfTime;
      if (!blocks.start_block()) return Expanded::Broken;
    }
    const int c = blocks.symbol();
    if (c < 0) return Expanded::Broken;
    if (c < 256) {
      out.push_back(static_cast<char>(c));
    } else {
      const long distance = blocks.distance();
      if (distance < 0 || !copy_match(out, c - 256 + kMinMatch, distance, size))
        return Expanded::Broken;
    }
    if (in.run_dry()) return Expanded::Broken;
  }
  return Expanded::Whole;
}

Expanded expand_fast(std::string_view packed, std::size_t size, std::string& out) {
  BitReader in(packed);
  while (out.size() < size) {
    const unsigned length = fixed_code(in, 0, 7);
    if (length == 0) {
      out.push_back(static_cast<char>(in.bits(8)));
    } else if (!copy_match(out, length - 1 + kMinMatch, fixed_code(in, 9, 13), size)) {
      return Expanded::Broken;
    }
    if (in.run_dry()) return Expanded::Broken;
  }
  return Expanded::Whole;
}

}  // namespace

Expanded expand(int method, std::string_view packed, std::size_t size, const Deadline& deadline,
                std::string& out) {
  out.clear();
  out.reserve(size);
  if (method >= 1 && method <= 3) return expand_blocks(packed, size, deadline, out);
  if (method == 4) return expand_fast(packed, size, out);
  return Expanded::Broken;
}

}  // namespace archives::arj
