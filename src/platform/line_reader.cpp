// SPDX-License-Identifier: GPL-3.0-or-later
// LineReader: a text file's lines read a buffer at a time, under the line
// rules of text_file.h.

#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/line_scan.h"

namespace platform {

using line_scan::kCr;
using line_scan::kCtrlZ;
using line_scan::kLf;
using line_scan::line_stop;

namespace {

// Reads a file through one buffer and hands out its lines, stopping at the end, at a Ctrl-Z or at
// the byte limit. fill() replaces the buffer's contents and peek() calls it once they are used up,
// so a pointer into the buffer must not be kept across either. next() goes by the line rule in
// ends_, which take_line_ends_of_file() can set from the file itself. Called before the first line
// is taken, that method leaves the piece it read in the buffer for next().
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

LineReader::LineReader(const std::string& host_path, bool no_follow, std::size_t max_bytes)
    : path_(host_path), buffer_(kBufferSize), max_bytes_(max_bytes) {
  fd_ = open_regular(host_path, O_RDONLY | (no_follow ? O_NOFOLLOW : 0));
  struct stat st;
  if (::fstat(fd_, &st) != 0) return;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (max_bytes_ != SIZE_MAX) {
    // With a limit, a large size is no error; cut_ notes that the file goes on past it.
    cut_ = size > max_bytes_;
    return;
  }
  // The destructor does not run when a constructor throws, so the descriptor is closed here.
  try {
    check_whole_file_size(size, host_path);
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::fill() {
  if (eof_) return false;
  const std::uint64_t taken = static_cast<std::uint64_t>(buffer_start_) + len_;
  // Keeps the read within the limit: with max_bytes_ 100000 and 65536 taken, room is 34464.
  const std::size_t room = max_bytes_ == SIZE_MAX
                               ? buffer_.size()
                               : static_cast<std::size_t>(std::min<std::uint64_t>(
                                     buffer_.size(), taken >= max_bytes_ ? 0 : max_bytes_ - taken));
  if (room == 0) {
    eof_ = true;
    return false;
  }
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.data(), room);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno(errno, path_);
    }
    if (n == 0) {
      eof_ = true;
      return false;
    }
    // Moves on by the length of the piece just used up, so buffer_start_ stays the file offset of
    // buffer_[0].
    buffer_start_ += static_cast<off_t>(len_);
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    return true;
  }
}

int LineReader::peek() {
  if (pos_ >= len_ && !fill()) return EOF;
  // Unsigned, so that a byte 0xFF is not taken for EOF.
  return static_cast<unsigned char>(buffer_[pos_]);
}

int LineReader::get() {
  int c = peek();
  if (c != EOF) ++pos_;
  return c;
}

bool LineReader::at_end() {
  int c = peek();
  // Makes the end stick: with the buffer used up and eof_ set, a later peek() gives EOF.
  if (c == kCtrlZ) eof_ = true, pos_ = len_;
  return c == EOF || c == kCtrlZ;
}

const char* LineReader::run_end(bool cr_ends) {
  const char* data = buffer_.data();
  return line_stop(data + pos_, data + len_, data + buffer_.size(), cr_ends);
}

bool LineReader::next_lf_line(std::string& line) {
  for (;;) {
    const char* run = buffer_.data() + pos_;
    const char* p = run_end(false);
    line.append(run, p);
    pos_ += static_cast<std::size_t>(p - run);
    // A run may stop only because the buffer ran out; peek() then refills it and the loop adds to
    // the same line.
    int c = peek();
    if (c == EOF) return true;
    if (c == kCtrlZ) {
      at_end();
      return true;
    }
    if (c == kLf) {
      ++pos_;
      return true;
    }
  }
}

LineEnds LineReader::take_line_ends_of_file() {
  ends_known_ = true;
  bool lf = false;
  off_t offset = 0;
  // The first piece of the file is read into the buffer, where the lines
  // will be taken from; pread looks further, leaving the reading position
  // where it is.
  if (buffer_start_ == 0 && pos_ == 0 && (len_ > 0 || fill())) {
    const char* begin = buffer_.data();
    const char* end = begin + len_;
    const char* p = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\x1a'; });
    lf = std::find(begin, p, '\n') != p;
    // A CR before any Ctrl-Z settles it. At a Ctrl-Z, an LF before it means Lf, so a, LF, Ctrl-Z,
    // CR gives Lf; with neither it is CrLf.
    if (p != end) return ends_ = *p == '\r' ? LineEnds::CrLf : lf ? LineEnds::Lf : LineEnds::CrLf;
    offset = static_cast<off_t>(len_);
  }
  std::vector<char> chunk(kBufferSize);
  for (;;) {
    std::size_t want = chunk.size();
    if (max_bytes_ != SIZE_MAX) {
      if (static_cast<std::uint64_t>(offset) >= max_bytes_) break;
      want = static_cast<std::size_t>(
          std::min<std::uint64_t>(want, max_bytes_ - static_cast<std::uint64_t>(offset)));
    }
    ssize_t n = ::pread(fd_, chunk.data(), want, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == ESPIPE) return ends_;
      throw_errno(errno, path_);
    }
    if (n == 0) break;
    const char* begin = chunk.data();
    const char* end = begin + n;
    const char* p = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\x1a'; });
    lf = lf || std::find(begin, p, '\n') != p;
    if (p != end) {
      if (*p == '\r') return ends_ = LineEnds::CrLf;
      break;
    }
    offset += n;
  }
  return ends_ = lf ? LineEnds::Lf : LineEnds::CrLf;
}

bool LineReader::next(std::string& line) {
  line.clear();
  if (at_end()) return false;
  if (ends_ == LineEnds::Lf) return next_lf_line(line);
  bool after_bare_lf = false;
  for (;;) {
    // Ordinary characters are taken a run at a time; the three that can end
    // a line or the file go through the rules below one by one.
    const char* run = buffer_.data() + pos_;
    const char* p = run_end(true);
    if (p != run) {
      line.append(run, p);
      pos_ += static_cast<std::size_t>(p - run);
      after_bare_lf = false;
      continue;
    }
    int c = peek();
    if (c == EOF || c == kCtrlZ) {
      if (c == kCtrlZ) at_end();
      // Lone LFs that end the file are its last line's end.
      if (ends_known_)
        while (!line.empty() && line.back() == '\n') line.pop_back();
      break;
    }
    ++pos_;
    // A CR right after a bare LF is text: from a, LF, CR, b, CR comes the single line a, LF, CR,
    // b.
    if (c == kCr && !after_bare_lf) {
      saw_cr_ = true;
      while (peek() == kLf) ++pos_;
      break;
    }
    if (c == kLf) {
      bare_lf_ = true;
      after_bare_lf = true;
    } else {
      // An ordinary byte comes here too: when the run was empty because the buffer was used up,
      // peek() refilled it and returned its first byte.
      if (c == kCr) saw_cr_ = true;
      after_bare_lf = false;
    }
    line += static_cast<char>(c);
  }
  return true;
}

}  // namespace platform
