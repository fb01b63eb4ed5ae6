// SPDX-License-Identifier: GPL-3.0-or-later
#include "dos/dir_listing.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "dos/arguments.h"
#include "platform/ascii.h"

namespace dos {

namespace {

std::string with_separators(unsigned long long n) {
  std::string digits = std::to_string(n), out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Working from the last digit, a comma goes in before the 4th, 7th and so on, so 1234567
    // becomes 1,234,567; the count > 0 test keeps one from trailing the number.
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

std::string dos_date_time(time_t t) {
  struct tm tm;
  localtime_r(&t, &tm);
  // Hours 0 and 12 both show as 12, and 13 shows as 1; the a or p suffix tells them apart.
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char date[48], time[48];
  // tm_year counts from 1900, so 2024 is 124 and prints as 24. Adding 100 before the second
  // remainder keeps years before 1900 from going negative: -1 gives 99.
  std::snprintf(date, sizeof date, "%02d-%02d-%02d", tm.tm_mon + 1, tm.tm_mday,
                (tm.tm_year % 100 + 100) % 100);
  std::snprintf(time, sizeof time, "%d:%02d%c", hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
  return std::string(date) + "  " + right(time, 6);
}

// The drive and the path as DOS shows them.
std::string shown_directory(std::string_view dos_dir) {
  std::string d = platform::upper_ascii(dos_dir);
  for (char& c : d)
    if (c == '/') c = '\\';
  if (!(d.size() >= 2 && d[1] == ':')) {
    char cwd[4096];
    std::string here = ::getcwd(cwd, sizeof cwd) ? platform::upper_ascii(cwd) : "\\";
    for (char& c : here)
      if (c == '/') c = '\\';
    if (!d.empty() && d[0] == '\\')
      d = "C:" + d;
    else
      d = "C:" + here + (d.empty() ? "" : "\\" + d);
  }
  while (d.size() > 3 && d.back() == '\\') d.pop_back();
  // A bare "C:" becomes "C:\"; the loop above stops at three characters so that this root
  // backslash survives.
  if (d.size() == 2) d += '\\';
  return d;
}

// Files copied in together share their time: its text is made once.
class DateTimeText {
 public:
  const std::string& of(time_t t) {
    // The empty text marks that nothing is cached yet; without that test a first entry with time 0
    // would match the initial time_ and get no date.
    if (text_.empty() || t != time_) time_ = t, text_ = dos_date_time(t);
    return text_;
  }

 private:
  time_t time_ = 0;
  std::string text_;
};

}  // namespace

ListedEntry listed_entry(std::string_view base, std::string_view ext, const struct stat& st) {
  ListedEntry l{{}, S_ISDIR(st.st_mode), static_cast<unsigned long long>(st.st_size), st.st_mtime};
  const std::string columns = left(base, 8) + " " + left(ext, 3);
  // Exactly 12 characters are read, 8 + 1 + 3, so both columns must come padded to their full
  // width.
  std::copy_n(columns.begin(), l.name.size(), l.name.begin());
  return l;
}

std::string volume_lines(char drive, unsigned long long device) {
  std::string lines =
      std::string(kCrLf) + " Volume in drive " + drive + " has no label" + std::string(kCrLf);
  char serial[64];
  // Only the low 32 bits of the device are shown: 0x10802 prints as 0001-0802.
  std::snprintf(serial, sizeof serial, " Volume Serial Number is %04llX-%04llX",
                (device >> 16) & 0xFFFF, device & 0xFFFF);
  return lines + serial + std::string(kCrLf);
}

std::string directory_lines(std::string_view dos_dir) {
  return " Directory of " + shown_directory(dos_dir) + std::string(kCrLf) + std::string(kCrLf);
}

void send_listing(std::string header, const std::vector<ListedEntry>& entries,
                  unsigned long long listed_bytes, unsigned long long free_bytes,
                  const OutputSink& out) {
  constexpr std::size_t kPiece = 1 << 16;
  DateTimeText date_time;
  std::string body = std::move(header);
  for (const ListedEntry& l : entries) {
    body.append(l.name.data(), l.name.size());
    // Both branches add 15 characters for sizes of up to 14, which keeps the dates aligned.
    if (l.is_directory)
      body += " <DIR>         ";
    else
      body += right(with_separators(l.size), 14) + " ";
    body += date_time.of(l.modified);
    body += kCrLf;
    // Tested only after a whole line, so a piece may run past 64 KiB by part of a line but never
    // splits one.
    if (body.size() >= kPiece) {
      out(body);
      body.clear();
    }
  }
  body += right(std::to_string(entries.size()), 9) + " file(s)" +
          right(with_separators(listed_bytes), 15) + " bytes" + std::string(kCrLf);
  body += std::string(17, ' ') + right(with_separators(free_bytes), 15) + " bytes free" +
          std::string(kCrLf);
  out(body);
}

}  // namespace dos
