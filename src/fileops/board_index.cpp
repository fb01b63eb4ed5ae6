// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/board_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "fileops/dos_renames.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace fileops {

namespace {

constexpr std::string_view kFirstLine = "qormgr index 1";

long long nanoseconds(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The fields of a line, parted by TABs: at most kMostFields, the count in `n`
// (one more than kMostFields for a line of more).
constexpr std::size_t kMostFields = 7;
using Fields = std::array<std::string_view, kMostFields>;

std::size_t fields(std::string_view line, Fields& out) {
  std::size_t n = 0;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    if (n == kMostFields) return n + 1;
    out[n++] = line.substr(at, tab == std::string_view::npos ? line.npos : tab - at);
    if (tab == std::string_view::npos) return n;
    at = tab + 1;
  }
}

template <class Number>
bool number(std::string_view text, Number& n) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() && end == text.data() + text.size();
}

bool holds_line_bytes(std::string_view name) {
  return name.find_first_of("\t\r\n") != std::string_view::npos;
}

}  // namespace

BoardIndex::BoardIndex(std::string path) : path_(std::move(path)) {
  std::string text;
  try {
    if (!platform::file_is_there(path_)) return;
    text = platform::read_regular_file(path_);
  } catch (const platform::DosError&) {
    return;
  }
  std::vector<std::string_view> lines;
  platform::split_lines(text, platform::LineEnds::Lf, lines);
  if (lines.empty() || lines.front() != kFirstLine) return;
  Dir* dir = nullptr;
  Listed* list = nullptr;
  Fields f;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t count = fields(lines[i], f);
    if (count == 6 && f[0] == "D") {
      Dir d;
      unsigned long long dev = 0, ino = 0;
      if (!number(f[1], dev) || !number(f[2], ino) || !number(f[3], d.mtime_ns) ||
          !number(f[4], d.ctime_ns)) {
        dirs_.clear(), lists_.clear();
        return;
      }
      d.dev = static_cast<dev_t>(dev), d.ino = static_cast<ino_t>(ino);
      dir = &(dirs_[std::string(f[5])] = std::move(d));
      list = nullptr;
    } else if (count == 7 && f[0] == "L") {
      Listed l;
      unsigned long long dev = 0, ino = 0;
      if (!number(f[1], dev) || !number(f[2], ino) || !number(f[3], l.size) ||
          !number(f[4], l.mtime_ns) || !number(f[5], l.ctime_ns)) {
        dirs_.clear(), lists_.clear();
        return;
      }
      l.dev = static_cast<dev_t>(dev), l.ino = static_cast<ino_t>(ino);
      list = &(lists_[std::string(f[6])] = std::move(l));
      dir = nullptr;
    } else if (count == 2 && f[0] == "N" && list) {
      list->names.emplace_back(f[1]);
    } else if (count == 4 && f[0] == "F" && dir) {
      File file{std::string(f[3]), std::string(f[2]), 0};
      if (!number(f[1], file.size)) {
        dirs_.clear(), lists_.clear();
        return;
      }
      dir->files.push_back(std::move(file));
    } else {
      dirs_.clear(), lists_.clear();  // not a file of this form: all is read anew
      return;
    }
  }
}

const std::vector<BoardIndex::File>& BoardIndex::files_of(const std::string& host_dir) {
  static const std::vector<File> none;
  struct stat st;
  if (::stat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return none;
  Dir& dir = dirs_[host_dir];
  if (dir.dev == st.st_dev && dir.ino == st.st_ino && dir.mtime_ns == nanoseconds(st.st_mtim) &&
      dir.ctime_ns == nanoseconds(st.st_ctim))
    return dir.files;
  dir = Dir{st.st_dev, st.st_ino, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim), {}, true};
  dir.files = list_directory(host_dir);
  for (const File& f : dir.files)
    if (holds_line_bytes(f.host_name)) dir.keepable = false;
  changed_ = true;
  return dir.files;
}

std::vector<BoardIndex::File> BoardIndex::list_directory(const std::string& host_dir) {
  std::vector<File> files;
  platform::visit_dos_view(host_dir, [&](const platform::DosEntry& e) {
    if (e.is_directory) return;
    struct stat fs;
    if (::stat((host_dir + "/" + e.host_name).c_str(), &fs) != 0 || !S_ISREG(fs.st_mode)) return;
    files.push_back({e.host_name, listed_name(e.dos), fs.st_size});
  });
  return files;
}

const std::vector<std::string>& BoardIndex::names_of(const std::string& host_path,
                                                     const NamesReader& read) {
  struct stat st;
  Listed& list = lists_[host_path];
  if (::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && list.dev == st.st_dev &&
      list.ino == st.st_ino && list.size == static_cast<long long>(st.st_size) &&
      list.mtime_ns == nanoseconds(st.st_mtim) && list.ctime_ns == nanoseconds(st.st_ctim))
    return list.names;
  // The file as it was before the read: a change meanwhile is read again next time.
  const bool there = ::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  list = Listed{};
  if (there) {
    list.dev = st.st_dev, list.ino = st.st_ino, list.size = static_cast<long long>(st.st_size);
    list.mtime_ns = nanoseconds(st.st_mtim), list.ctime_ns = nanoseconds(st.st_ctim);
  }
  list.names = read();
  std::sort(list.names.begin(), list.names.end());
  list.names.erase(std::unique(list.names.begin(), list.names.end()), list.names.end());
  for (const std::string& n : list.names)
    if (n.empty() || holds_line_bytes(n)) list.keepable = false;
  changed_ = true;
  return list.names;
}

void BoardIndex::save() noexcept {
  if (!changed_) return;
  // A file to look things up by, not one of the board's: it is written
  // whole and renamed into place, but not forced to the disk (a run that
  // finds it torn reads it as none).
  const std::string temporary = path_ + ".tmp";
  try {
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return;
    std::string text(kFirstLine);
    text += '\n';
    for (const auto& [host_dir, dir] : dirs_) {
      if (!dir.keepable || holds_line_bytes(host_dir) || dir.dev == 0) continue;
      text += "D\t" + std::to_string(dir.dev) + '\t' + std::to_string(dir.ino) + '\t' +
              std::to_string(dir.mtime_ns) + '\t' + std::to_string(dir.ctime_ns) + '\t' + host_dir +
              '\n';
      for (const File& f : dir.files)
        text += "F\t" + std::to_string(f.size) + '\t' + f.listed + '\t' + f.host_name + '\n';
      if (text.size() > (1 << 20)) {
        std::fwrite(text.data(), 1, text.size(), out);
        text.clear();
      }
    }
    for (const auto& [host_path, list] : lists_) {
      if (!list.keepable || holds_line_bytes(host_path) || list.dev == 0) continue;
      text += "L\t" + std::to_string(list.dev) + '\t' + std::to_string(list.ino) + '\t' +
              std::to_string(list.size) + '\t' + std::to_string(list.mtime_ns) + '\t' +
              std::to_string(list.ctime_ns) + '\t' + host_path + '\n';
      for (const std::string& n : list.names) text += "N\t" + n + '\n';
      if (text.size() > (1 << 20)) {
        std::fwrite(text.data(), 1, text.size(), out);
        text.clear();
      }
    }
    std::fwrite(text.data(), 1, text.size(), out);
    const bool written = std::fflush(out) == 0 && !std::ferror(out);
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path_.c_str()) != 0) {
      std::remove(temporary.c_str());
      return;
    }
    changed_ = false;
  } catch (...) {
    std::remove(temporary.c_str());
  }
}

}  // namespace fileops
