// SPDX-License-Identifier: GPL-3.0-or-later
#include "dos/arguments.h"

#include <sys/stat.h>

#include <optional>

#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace dos {

using platform::DosError;
using platform::DosName;
namespace code = platform::code;

// Turns the arguments of a command into padded patterns, host paths or DOS messages. Path
// arguments go through resolve_or_message, which turns a DosError or a path without a host entry
// into a message; the directory and file functions build on it and reword its answer where needed.
// A message that is not empty means failure, so it must be looked at before the host path is used.
std::string fault_message(int dos_code) {
  switch (dos_code) {
    case code::kDiskFull:
      return "Insufficient disk space";
    case code::kWriteProtected:
      return "Write protect error";
    case code::kAccessError:
      return "Access denied";
    default:
      return "Write fault error";
  }
}

std::string trim(std::string_view s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

bool has_wildcard(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

std::string right(std::string_view s, std::size_t width) {
  // A text longer than the width comes back whole, not cut.
  return s.size() >= width ? std::string(s) : std::string(width - s.size(), ' ') + std::string(s);
}

std::string left(std::string_view s, std::size_t width) {
  return s.size() >= width ? std::string(s) : std::string(s) + std::string(width - s.size(), ' ');
}

Pattern make_pattern(std::string_view text) {
  std::string_view b = text, e;
  if (auto dot = text.find('.'); dot != std::string_view::npos)
    b = text.substr(0, dot), e = text.substr(dot + 1);
  auto fill = [](std::string_view part, std::size_t width) {
    std::string out;
    for (char c : part) {
      if (out.size() >= width) break;
      if (c == '*') {
        out.append(width - out.size(), '?');
        break;
      }
      out += platform::upper_ascii(c);
    }
    return left(out, width);
  };
  return Pattern{fill(b, 8), fill(e, 3)};
}

bool matches(const Pattern& p, const DosName& name) {
  std::string b = left(name.base, 8), e = left(name.ext, 3);
  // A '?' also matches the padding, so "A?" matches the name "A". The pattern is in upper case and
  // the name is compared as it stands, so a lower-case letter in it matches only a '?'.
  for (std::size_t i = 0; i < 8; ++i)
    if (p.base[i] != '?' && p.base[i] != b[i]) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (p.ext[i] != '?' && p.ext[i] != e[i]) return false;
  return true;
}

bool is_directory(const std::string& host) {
  // stat follows symbolic links, so a link to a directory counts as one; a path that cannot be
  // examined does not.
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// True for a text that holds a byte below 32, which no DOS name holds.
bool has_control_byte(std::string_view s) {
  for (unsigned char c : s)
    if (c < 32) return true;
  return false;
}

}  // namespace

Resolved resolve_or_message(std::string_view dos) {
  try {
    std::optional<std::string> host;
    // A control byte leaves `host` unset, so the path gets the same answer as one that resolves to
    // nothing.
    if (!has_control_byte(dos)) host = platform::resolve_one(dos);
    if (!host) return Resolved{{}, "File not found", true};
    return Resolved{*host, {}};
  } catch (const DosError& e) {
    if (e.code() == code::kDiskNotReady) {
      char letter = dos.empty() ? 'C' : platform::upper_ascii(dos[0]);
      return Resolved{{}, std::string("Not ready reading drive ") + letter};
    }
    return Resolved{{}, "Invalid drive specification"};
  }
}

std::pair<std::string, std::string> split_last(std::string_view dos) {
  // The separator or drive colon stays with the first part, so the two joined give the path back:
  // "C:\A\B.TXT" splits into "C:\A\" and "B.TXT", "C:B.TXT" into "C:" and "B.TXT".
  auto pos = dos.find_last_of("\\/");
  if (pos == std::string_view::npos) {
    if (dos.size() >= 2 && dos[1] == ':')
      return {std::string(dos.substr(0, 2)), std::string(dos.substr(2))};
    return {std::string(), std::string(dos)};
  }
  return {std::string(dos.substr(0, pos + 1)), std::string(dos.substr(pos + 1))};
}

std::string host_of_directory_part(const std::string& dir_part, std::string& message) {
  // `message` is left untouched here, so the caller must pass it in empty.
  if (dir_part.empty()) return ".";
  Resolved r = resolve_or_message(dir_part);
  message = r.unreachable ? "Path not found" : r.message;
  return r.host;
}

FileArg file_argument(const std::string& dos) {
  auto [dir_part, name] = split_last(dos);
  std::string message;
  // The directory is checked before the whole path, so that a bad directory gives "Path not found"
  // with not_found false, and only a bad name in a good directory sets not_found.
  std::string host_dir = host_of_directory_part(dir_part, message);
  if (!message.empty()) return {{}, message};
  if (!is_directory(host_dir)) return {{}, "Path not found"};
  Resolved r = resolve_or_message(dos);
  if (r.unreachable) return {{}, "File not found", true};
  if (!r.message.empty()) return {{}, r.message};
  // A host path without a slash is tested whole, because npos + 1 wraps to 0.
  if (platform::is_hidden(r.host.substr(r.host.find_last_of('/') + 1)))
    return {{}, "File not found", true};
  return {r.host, {}};
}

}  // namespace dos
