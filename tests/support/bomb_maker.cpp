// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bomb_maker.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace testing_support {

namespace {

// Puts archives together as byte strings, so that gigabytes of zeros cost little time and memory.
// One MiB of zeros is deflated with a full flush, the resulting chunk is appended as often as
// asked, and crc32_combine works out the CRC of the whole without reading it. zero_bomb_zip and
// zero_bomb_tar_gz wrap such a run in their containers with FILE_ID.DIZ behind it; stored_rar
// writes uncompressed entries, and gzip_bytes and xz_bytes pack a finished string.
constexpr std::size_t kMiB = 1 << 20;

// Fills one 512-byte ustar header. What is not written stays NUL, which also ends the numbers. The
// name has 100 bytes before the mode begins, and the size's 11 octal digits reach just under 8
// GiB.
std::string tar_header(const std::string& name, std::uint64_t size) {
  std::string h(512, '\0');
  auto put = [&h](std::size_t at, const std::string& s) { h.replace(at, s.size(), s); };
  auto octal = [](std::uint64_t v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llo", digits, static_cast<unsigned long long>(v));
    return std::string(buf);
  };
  put(0, name);
  put(100, octal(0644, 7));
  put(108, octal(0, 7));
  put(116, octal(0, 7));
  put(124, octal(size, 11));
  put(136, octal(0, 11));
  put(156, "0");
  // The literal is split because "\000" would be read as a single octal escape; the length 8 keeps
  // the NUL inside it.
  put(257, std::string("ustar\0"
                       "00",
                       8));
  // The checksum is taken with its own field as eight spaces, and only then replaced by the
  // digits.
  put(148, std::string(8, ' '));
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  put(148, octal(sum, 6) + std::string("\0 ", 2));
  return h;
}

class RawDeflate {
 public:
  RawDeflate() {
    // Negative window bits give raw deflate without zlib's header and trailer, as both ZIP and the
    // hand-written gzip frame need.
    if (deflateInit2(&z_, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2");
  }
  ~RawDeflate() { deflateEnd(&z_); }
  // The bytes for `in`, ended with a full flush (byte-aligned, and nothing
  // after refers back into it) or with the last block.
  std::string feed(const std::string& in, int flush) {
    std::string out;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_.avail_in = static_cast<uInt>(in.size());
    char buf[1 << 16];
    // A completely filled buffer may mean more output is waiting, so deflate is called until room
    // is left over.
    do {
      z_.next_out = reinterpret_cast<Bytef*>(buf);
      z_.avail_out = sizeof buf;
      deflate(&z_, flush);
      out.append(buf, sizeof buf - z_.avail_out);
    } while (z_.avail_out == 0);
    return out;
  }

 private:
  z_stream z_{};
};

void append_le32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

void append_le16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}

void append_le64(std::string& s, std::uint64_t v) {
  append_le32(s, static_cast<std::uint32_t>(v));
  append_le32(s, static_cast<std::uint32_t>(v >> 32));
}

uLong crc_of(const std::string& s) {
  return crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size()));
}

// The deflate stream of that many MiB of zeros, and their CRC.
std::pair<std::string, uLong> deflated_zeros(std::uint64_t mib) {
  const std::string zeros(kMiB, '\0');
  RawDeflate d;
  const std::string chunk = d.feed(zeros, Z_FULL_FLUSH);
  std::string stream;
  stream.reserve(chunk.size() * mib + 16);
  const uLong one_crc = crc_of(zeros);
  uLong crc = 0;
  for (std::uint64_t i = 0; i < mib; ++i) {
    stream += chunk;
    // Combining needs only the CRC and length of the added part, not its bytes.
    crc = crc32_combine(crc, one_crc, static_cast<z_off_t>(kMiB));
  }
  // The last block may come only once, after the copies; with `mib` 0 it is the whole stream.
  stream += d.feed("", Z_FINISH);
  return {stream, crc};
}

struct ZipEntry {
  std::string name;
  int method;
  std::uint32_t crc;
  std::uint64_t packed, size;
  // Where the entry's local header starts in the archive; 0 is right for the first entry.
  std::uint32_t offset = 0;
};

// The local header; a big entry's sizes go in a ZIP64 field.
std::string local_header(const ZipEntry& e, bool streamed) {
  // 0xffffffff in a 32-bit field means "see the ZIP64 field", so a size of just that value counts
  // as big too. 4095 MiB (4293918720) still fits; 4096 MiB (4294967296) does not.
  const bool big = e.size >= 0xffffffffu;
  std::string h("PK\x03\x04", 4);
  append_le16(h, 45);
  // Bit 3 announces that the CRC and sizes follow the data.
  append_le16(h, streamed ? 0x0008 : 0);
  append_le16(h, e.method);
  append_le16(h, 0);
  append_le16(h, 0x21);
  append_le32(h, streamed ? 0 : e.crc);
  append_le32(h, big ? 0xffffffffu : streamed ? 0 : static_cast<std::uint32_t>(e.packed));
  append_le32(h, big ? 0xffffffffu : streamed ? 0 : static_cast<std::uint32_t>(e.size));
  append_le16(h, static_cast<std::uint32_t>(e.name.size()));
  // 20 is the id and length (2 + 2) and two 8-byte sizes; the length inside the field counts only
  // the 16.
  append_le16(h, big ? 20 : 0);
  h += e.name;
  if (big) {
    append_le16(h, 1);
    append_le16(h, 16);
    // The unpacked size comes first here, the reverse of the 32-bit fields above.
    append_le64(h, streamed ? 0 : e.size);
    append_le64(h, streamed ? 0 : e.packed);
  }
  return h;
}

std::string central_header(const ZipEntry& e) {
  const bool big = e.size >= 0xffffffffu;
  std::string h("PK\x01\x02", 4);
  append_le16(h, 45);
  append_le16(h, 45);
  append_le16(h, 0);
  append_le16(h, e.method);
  append_le16(h, 0);
  append_le16(h, 0x21);
  append_le32(h, e.crc);
  append_le32(h, static_cast<std::uint32_t>(e.packed));
  append_le32(h, big ? 0xffffffffu : static_cast<std::uint32_t>(e.size));
  append_le16(h, static_cast<std::uint32_t>(e.name.size()));
  // A ZIP64 field holds only the values marked 0xffffffff. The packed size stays in 32 bits here,
  // which leaves 2 + 2 + 8 = 12 bytes.
  append_le16(h, big ? 12 : 0);
  append_le16(h, 0);
  append_le16(h, 0);
  append_le16(h, 0);
  append_le32(h, 0);
  append_le32(h, e.offset);
  h += e.name;
  if (big) {
    append_le16(h, 1);
    append_le16(h, 8);
    append_le64(h, e.size);
  }
  return h;
}

}  // namespace

std::string zero_bomb_zip(std::uint64_t mib_of_zeros, const std::string& diz, bool streamed) {
  auto [stream, zeros_crc] = deflated_zeros(mib_of_zeros);
  ZipEntry big{"ZEROS.DAT", 8, static_cast<std::uint32_t>(zeros_crc), stream.size(),
               mib_of_zeros * kMiB};
  ZipEntry text{"FILE_ID.DIZ", 0, static_cast<std::uint32_t>(crc_of(diz)), diz.size(), diz.size()};
  std::string zip = local_header(big, streamed) + stream;
  if (streamed) {
    // The data descriptor supplies the CRC and sizes that the local header left open.
    zip += std::string("PK\x07\x08", 4);
    append_le32(zip, big.crc);
    append_le64(zip, big.packed);
    append_le64(zip, big.size);
  }
  // Taken before the header is appended, so that it points at the header's first byte.
  text.offset = static_cast<std::uint32_t>(zip.size());
  zip += local_header(text, false) + diz;
  if (streamed) return zip;
  const std::size_t directory_at = zip.size();
  zip += central_header(big) + central_header(text);
  const std::size_t directory_size = zip.size() - directory_at;
  zip += std::string("PK\x05\x06", 4);
  // Two disk numbers, then the entry count for this disk and for the whole archive, the
  // directory's size and start, and an empty comment.
  append_le16(zip, 0);
  append_le16(zip, 0);
  append_le16(zip, 2);
  append_le16(zip, 2);
  append_le32(zip, static_cast<std::uint32_t>(directory_size));
  append_le32(zip, static_cast<std::uint32_t>(directory_at));
  append_le16(zip, 0);
  return zip;
}

std::string zero_bomb_tar_gz(std::uint64_t mib_of_zeros, const std::string& diz, int more_gzip) {
  const std::string head = tar_header("ZEROS.DAT", mib_of_zeros * kMiB);
  std::string tail = tar_header("FILE_ID.DIZ", diz.size()) + diz;
  // Rounds up to a full 512-byte block and adds the two zero blocks that end a tar: a 5-byte `diz`
  // gives 517, then 1024, then 2048. The zeros need no padding, as a MiB is a multiple of 512.
  tail.resize((tail.size() + 511) / 512 * 512 + 1024, '\0');
  const std::string zeros(kMiB, '\0');

  RawDeflate d;
  std::string stream = d.feed(head, Z_FULL_FLUSH);
  const std::string chunk = d.feed(zeros, Z_FULL_FLUSH);
  // Repeating the chunk is right only if its bytes do not depend on what came before; a second run
  // that gives the same bytes confirms it.
  if (d.feed(zeros, Z_FULL_FLUSH) != chunk) throw std::runtime_error("deflate chunks differ");
  const std::string end = d.feed(tail, Z_FINISH);

  uLong crc = crc_of(head);
  const uLong zeros_crc = crc_of(zeros);
  // The flags byte is 0, so no optional fields follow and the deflate data starts right after
  // these ten bytes.
  std::string gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
  gz += stream;
  for (std::uint64_t i = 0; i < mib_of_zeros; ++i) {
    gz += chunk;
    crc = crc32_combine(crc, zeros_crc, static_cast<z_off_t>(kMiB));
  }
  gz += end;
  crc = crc32_combine(crc, crc_of(tail), static_cast<z_off_t>(tail.size()));
  append_le32(gz, static_cast<std::uint32_t>(crc));
  // gzip keeps the length modulo 2^32, so the cast may wrap: 4096 MiB of zeros add 0 to it.
  append_le32(gz, static_cast<std::uint32_t>(head.size() + mib_of_zeros * kMiB + tail.size()));
  for (int i = 0; i < more_gzip; ++i) gz = gzip_bytes(gz);
  return gz;
}

// Each header begins with the low 16 bits of the CRC-32 of the rest of it.
std::string rar_header(const std::string& rest) {
  std::string h;
  append_le16(h, static_cast<std::uint32_t>(crc_of(rest) & 0xffff));
  return h + rest;
}

std::string stored_rar(const std::vector<RarEntry>& entries, bool solid) {
  std::string rar("Rar!\x1a\x07\x00", 7);
  std::string main("\x73", 1);
  append_le16(main, solid ? 0x0008 : 0);
  // Header sizes count the two CRC bytes that rar_header puts in front: 2 + 1 + 2 + 2 and the 6
  // reserved bytes make 13.
  append_le16(main, 13);
  main += std::string(6, '\0');
  rar += rar_header(main);
  for (const RarEntry& e : entries) {
    std::string file("\x74", 1);
    // This flag says that data follows the header, with its length in the first size field.
    append_le16(file, 0x8000);
    // 32 is the fixed part of a file header, from the CRC to the attributes.
    append_le16(file, static_cast<std::uint32_t>(32 + e.name.size()));
    // Packed and unpacked size are the same, as the bytes are stored.
    append_le32(file, static_cast<std::uint32_t>(e.bytes.size()));
    append_le32(file, static_cast<std::uint32_t>(e.bytes.size()));
    file += '\0';  // MS-DOS
    append_le32(file, static_cast<std::uint32_t>(crc_of(e.bytes)));
    append_le32(file, 0x00210000);  // 1980-01-01
    file += static_cast<char>(20);
    file += static_cast<char>(0x30);  // stored
    append_le16(file, static_cast<std::uint32_t>(e.name.size()));
    append_le32(file, 0x20);
    file += e.name;
    rar += rar_header(file) + e.bytes;
  }
  std::string end("\x7b", 1);
  append_le16(end, 0x4000);
  append_le16(end, 7);
  return rar + rar_header(end);
}

std::string gzip_bytes(const std::string& bytes) {
  z_stream z{};
  // 31 is the largest window, 15, plus 16, which asks zlib for a gzip header and trailer.
  if (deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // With this bound the output fits, so a single Z_FINISH call has to reach the stream's end.
  std::string out(deflateBound(&z, bytes.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int r = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw std::runtime_error("gzip");
  return out;
}

std::string xz_bytes(const std::string& bytes) {
  struct archive* a = archive_write_new();
  archive_write_add_filter_xz(a);
  // The raw format adds no container around its single entry, so the result is a plain xz stream.
  archive_write_set_format_raw(a);
  std::vector<char> out(bytes.size() + (1 << 16));
  std::size_t used = 0;
  archive_write_open_memory(a, out.data(), out.size(), &used);
  struct archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, "data");
  archive_entry_set_filetype(e, AE_IFREG);
  archive_write_header(a, e);
  archive_write_data(a, bytes.data(), bytes.size());
  archive_entry_free(e);
  // Closing pushes out what the compressor still holds, so `used` is final only after it.
  const bool ok = archive_write_close(a) == ARCHIVE_OK;
  archive_write_free(a);
  if (!ok) throw std::runtime_error("xz");
  return std::string(out.data(), used);
}

}  // namespace testing_support
