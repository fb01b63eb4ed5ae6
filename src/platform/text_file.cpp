// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/temp_files.h"

namespace platform {

namespace {

constexpr int kCtrlZ = 26;
constexpr int kCr = 13;
constexpr int kLf = 10;
constexpr std::size_t kBufferSize = 1 << 16;

// The file a write really changes: the target of a symbolic link, followed
// however deep, or the path itself.
std::string write_target(const std::string& host_path) {
  std::string path = host_path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return path;
    std::string link(buf, static_cast<std::size_t>(n));
    if (link.empty() || link.front() != '/') {
      auto slash = path.find_last_of('/');
      link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
    }
    path = link;
  }
  return path;
}

// The first LF, Ctrl-Z or (with cr_ends) CR in [p, end), or end; the bytes up
// to limit may be looked at, those from end on are not taken into account.
const char* line_stop(const char* p, const char* end, const char* limit, bool cr_ends) {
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

}  // namespace

LineReader::LineReader(const std::string& host_path, bool no_follow, std::size_t max_bytes)
    : path_(host_path), buffer_(kBufferSize), max_bytes_(max_bytes) {
  fd_ = open_regular(host_path, O_RDONLY | (no_follow ? O_NOFOLLOW : 0));
  struct stat st;
  if (::fstat(fd_, &st) != 0) return;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (max_bytes_ != SIZE_MAX) {
    cut_ = size > max_bytes_;
    return;
  }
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
    buffer_start_ += static_cast<off_t>(len_);
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    return true;
  }
}

int LineReader::peek() {
  if (pos_ >= len_ && !fill()) return EOF;
  return static_cast<unsigned char>(buffer_[pos_]);
}

int LineReader::get() {
  int c = peek();
  if (c != EOF) ++pos_;
  return c;
}

bool LineReader::at_end() {
  int c = peek();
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
    if (c == kCr && !after_bare_lf) {
      saw_cr_ = true;
      while (peek() == kLf) ++pos_;
      break;
    }
    if (c == kLf) {
      bare_lf_ = true;
      after_bare_lf = true;
    } else {
      if (c == kCr) saw_cr_ = true;
      after_bare_lf = false;
    }
    line += static_cast<char>(c);
  }
  return true;
}

LineEnds line_ends_of(std::string_view bytes) {
  const auto stop =
      std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\x1a'; });
  if (stop != bytes.end() && *stop == '\r') return LineEnds::CrLf;
  return std::find(bytes.begin(), stop, '\n') != stop ? LineEnds::Lf : LineEnds::CrLf;
}

void split_lines(std::string_view bytes, LineEnds ends, std::vector<std::string_view>& lines) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const bool cr_ends = ends == LineEnds::CrLf;
  for (const char* p = begin; p != end && *p != kCtrlZ;) {
    const char* start = p;
    if (!cr_ends) {
      p = line_stop(p, end, end, false);
      lines.emplace_back(start, static_cast<std::size_t>(p - start));
      if (p != end && *p == kLf) ++p;
      continue;
    }
    // As the reader takes a line: a CR ends it unless it follows a bare LF,
    // and then every LF after it is skipped. Most lines stop first at
    // their CR.
    p = line_stop(p, end, end, true);
    if (p != end && *p == kCr) {
      lines.emplace_back(start, static_cast<std::size_t>(p - start));
      ++p;
      while (p != end && *p == kLf) ++p;
      continue;
    }
    bool after_bare_lf = false;
    for (;;) {
      const char* run = line_stop(p, end, end, true);
      if (run != p) {
        p = run;
        after_bare_lf = false;
        continue;
      }
      if (p == end || *p == kCtrlZ) {
        // Lone LFs that end the file are its last line's end.
        const char* last = p;
        while (last != start && last[-1] == '\n') --last;
        lines.emplace_back(start, static_cast<std::size_t>(last - start));
        break;
      }
      const char c = *p++;
      if (c == kCr && !after_bare_lf) {
        lines.emplace_back(start, static_cast<std::size_t>(p - 1 - start));
        while (p != end && *p == kLf) ++p;
        break;
      }
      after_bare_lf = c == kLf;
    }
  }
}

std::vector<std::string> read_lines(const std::string& host_path, std::size_t max_lines,
                                    bool no_follow) {
  LineReader reader(host_path, no_follow);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < max_lines && reader.next(line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> read_lines_of_start(const std::string& host_path, std::size_t max_lines,
                                             std::size_t max_bytes, bool& cut) {
  LineReader reader(host_path, false, max_bytes);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < max_lines && reader.next(line)) lines.push_back(line);
  cut = reader.cut();
  return lines;
}

bool file_exists(const std::string& host_path) {
  struct stat st;
  return ::stat(host_path.c_str(), &st) == 0;
}

void create_if_missing(const std::string& host_path) {
  // The common case, a file that is there, costs one look and no open.
  struct stat there;
  if (::stat(host_path.c_str(), &there) == 0 && S_ISREG(there.st_mode)) return;
  int fd;
  try {
    fd = open_regular(host_path, O_WRONLY | O_CREAT);
  } catch (const DosError&) {
    // An existing read-only file is left as it is; its reader refuses anything
    // that is not a regular file.
    struct stat st;
    if (::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return;
    throw;
  }
  ::close(fd);
}

SafeFileWriter::SafeFileWriter(const std::string& host_path) : target_(write_target(host_path)) {
  struct stat st;
  mode_t mode = 0666;
  bool existed = ::stat(target_.c_str(), &st) == 0;
  if (existed) {
    if (!S_ISREG(st.st_mode)) throw DosError(code::kAccessError, target_ + ": not a regular file");
    if ((st.st_mode & 0222) == 0) throw DosError(code::kAccessError, target_ + ": read-only");
    mode = st.st_mode & 07777;
  }
  remove_leftover_temps(target_);
  TempFile temp = create_temp_for(target_);
  fd_ = temp.fd;
  temp_ = temp.path;
  if (existed) {
    ::fchmod(fd_, mode);
    if (::geteuid() == 0) (void)!::fchown(fd_, st.st_uid, st.st_gid);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
}

SafeFileWriter::~SafeFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void SafeFileWriter::flush() {
  if (pending_.empty()) return;
  write_or_throw(fd_, pending_, target_);
  pending_.clear();
}

void SafeFileWriter::write(std::string_view bytes) {
  // Big blocks go out as they are, after what is waiting, not copied.
  if (bytes.size() >= kBufferSize) {
    flush();
    write_or_throw(fd_, bytes, target_);
    return;
  }
  pending_ += bytes;
  if (pending_.size() >= kBufferSize) flush();
}

void SafeFileWriter::overwrite_start(std::string_view bytes) {
  flush();
  write_or_throw(fd_, bytes, target_, 0);
}

void SafeFileWriter::write_line(std::string_view line, LineEnds ends) {
  pending_ += line;
  pending_ += ends == LineEnds::Lf ? "\n" : "\r\n";
  if (pending_.size() >= kBufferSize) flush();
}

void SafeFileWriter::commit() {
  flush();
  sync_or_throw(fd_, target_);
  int fd = fd_;
  fd_ = -1;
  close_or_throw(fd, target_);
  // Checked as late as can be, so that a change by another program is caught
  // up to the moment of the rename.
  require_unchanged(target_, expected_);
  if (expected_.known()) written_ = identity_of(temp_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) throw_errno(errno, target_);
  committed_ = true;
  // Either the old or the new file survives a power loss, never neither.
  sync_directory_of(target_);
}

void write_lines(const std::string& host_path, const std::vector<std::string>& lines) {
  SafeFileWriter writer(host_path);
  for (const std::string& line : lines) writer.write_line(line);
  writer.commit();
}

}  // namespace platform
