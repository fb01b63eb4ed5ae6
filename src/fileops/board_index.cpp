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

namespace fileops {

namespace {

// "D" parts (a files directory: "F SIZE LISTED HOST_NAME" lines) and "L"
// parts (a descriptions file: "N NAME" lines), fields parted by TABs.
constexpr std::string_view kFirstLine = "qormgr index 3\n";

long long nanoseconds(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

constexpr std::size_t kMostFields = 8;
using Fields = std::array<std::string_view, kMostFields>;

// The fields of a line; one more than kMostFields for a line of more.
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

// Each line of a part, without its line end.
template <class Visit>
void each_line(std::string_view body, const Visit& visit) {
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    visit(body.substr(0, end));
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
}

}  // namespace

BoardIndex::BoardIndex(std::string path) : path_(std::move(path)) {
  try {
    if (!platform::file_is_there(path_)) return;
    text_ = platform::read_regular_file(path_);
  } catch (const platform::DosError&) {
    return;
  }
  if (text_.compare(0, kFirstLine.size(), kFirstLine) != 0) return;
  std::string_view rest = std::string_view(text_).substr(kFirstLine.size());
  Fields f;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;  // a torn last line: that part is read anew
    const std::string_view line = rest.substr(0, end);
    // A part's head says how many bytes its lines take: they are passed over
    // here, and read only where they are asked for.
    Status st;
    std::size_t bytes = 0;
    if (line.empty() || (line.front() != 'D' && line.front() != 'L') || fields(line, f) != 8 ||
        !number(f[1], st.dev) || !number(f[2], st.ino) || !number(f[3], st.size) ||
        !number(f[4], st.mtime_ns) || !number(f[5], st.ctime_ns) || !number(f[6], bytes) ||
        bytes > rest.size() - end - 1) {
      dirs_.clear(), lists_.clear();  // not of this form, or torn: everything is looked at anew
      return;
    }
    Part& part = (line.front() == 'D' ? dirs_ : lists_)[std::string(f[7])];
    part.status = st;
    part.kept = rest.substr(end + 1, bytes);
    rest.remove_prefix(end + 1 + bytes);
  }
}

void BoardIndex::visit_directory(const std::string& host_dir,
                                 const std::function<void(const File&)>& visit) {
  platform::visit_dos_view(host_dir, [&](const platform::DosEntry& e) {
    if (e.is_directory) return;
    struct stat fs;
    if (::stat((host_dir + "/" + e.host_name).c_str(), &fs) != 0 || !S_ISREG(fs.st_mode)) return;
    const std::string listed = listed_name(e.dos);
    visit({e.host_name, listed, fs.st_size});
  });
}

void BoardIndex::visit_files(const std::string& host_dir, const std::function<bool(off_t)>& wanted,
                             const std::function<void(const File&)>& visit) {
  struct stat st;
  if (::stat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  const Status now{st.st_dev, st.st_ino, 0, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  Part& part = dirs_[host_dir];
  if (part.status == now && now.dev != 0) {
    bool whole = true;
    Fields f;
    each_line(body(part), [&](std::string_view line) {
      // The size first: the rest of the line only for a size wanted.
      File file;
      const std::size_t tab = line.find('\t', 2);
      if (line.size() < 3 || line[0] != 'F' || line[1] != '\t' || tab == std::string_view::npos ||
          !number(line.substr(2, tab - 2), file.size)) {
        whole = false;
        return;
      }
      if (!wanted(file.size)) return;
      if (fields(line, f) != 4) {
        whole = false;
        return;
      }
      file.listed = f[2], file.host_name = f[3];
      visit(file);
    });
    if (whole) return;
  }
  // Looked at anew, and kept for the next run.
  part = Part{now, {}, {}, true};
  bool keepable = !holds_line_bytes(host_dir);
  visit_directory(host_dir, [&](const File& file) {
    keepable = keepable && !holds_line_bytes(file.host_name);
    part.fresh += "F\t" + std::to_string(file.size) + '\t' + std::string(file.listed) + '\t' +
                  std::string(file.host_name) + '\n';
    if (wanted(file.size)) visit(file);
  });
  if (!keepable) part.status = Status{};
  changed_ = true;
}

std::vector<std::string_view> BoardIndex::names_of(const std::string& host_path,
                                                   const NamesReader& read) {
  struct stat st;
  const bool there = ::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const Status now = there ? Status{st.st_dev, st.st_ino, static_cast<long long>(st.st_size),
                                    nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)}
                           : Status{};
  Part& part = lists_[host_path];
  std::vector<std::string_view> names;
  if (there && part.status == now) {
    bool whole = true;
    each_line(body(part), [&](std::string_view line) {
      if (line.size() > 2 && line[0] == 'N' && line[1] == '\t')
        names.push_back(line.substr(2));
      else
        whole = false;
    });
    if (whole) return names;
    names.clear();
  }
  // Taken as the file was before the read: a change meanwhile is read again next time.
  part = Part{now, {}, {}, true};
  std::vector<std::string> read_names = read();
  std::sort(read_names.begin(), read_names.end());
  read_names.erase(std::unique(read_names.begin(), read_names.end()), read_names.end());
  bool keepable = there && !holds_line_bytes(host_path);
  for (const std::string& n : read_names) {
    keepable = keepable && !n.empty() && !holds_line_bytes(n);
    part.fresh += "N\t" + n + '\n';
  }
  if (!keepable) part.status = Status{};
  changed_ = true;
  each_line(part.fresh, [&](std::string_view line) {
    if (line.size() > 2) names.push_back(line.substr(2));
  });
  return names;
}

void BoardIndex::save() noexcept {
  if (!changed_) return;
  // A file to look things up by, not one of the board's: it is written whole
  // and renamed into place, but not forced to the disk (a run that finds it
  // torn reads the torn part anew).
  const std::string temporary = path_ + ".tmp";
  try {
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return;
    std::fwrite(kFirstLine.data(), 1, kFirstLine.size(), out);
    auto write_parts = [&](char kind, const std::map<std::string, Part>& parts) {
      for (const auto& [path, part] : parts) {
        if (part.status.dev == 0) continue;
        const Status& st = part.status;
        const std::string_view lines = body(part);
        const std::string head = std::string(1, kind) + '\t' + std::to_string(st.dev) + '\t' +
                                 std::to_string(st.ino) + '\t' + std::to_string(st.size) + '\t' +
                                 std::to_string(st.mtime_ns) + '\t' + std::to_string(st.ctime_ns) +
                                 '\t' + std::to_string(lines.size()) + '\t' + path + '\n';
        std::fwrite(head.data(), 1, head.size(), out);
        std::fwrite(lines.data(), 1, lines.size(), out);
      }
    };
    write_parts('D', dirs_);
    write_parts('L', lists_);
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
