// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/long_name_text.h"

#include <optional>

#include "archives/description_text.h"
#include "platform/board_code_page.h"
#include "platform/utf8_text.h"

namespace fileops {

std::string long_name_text(std::string_view host_name) {
  std::optional<std::string> written =
      platform::utf8_in_code_page(host_name, platform::board_code_page());
  // An empty optional means no conversion was made; a result that is an empty string counts as
  // done.
  if (!written) written = platform::utf8_in_code_page(host_name, "CP437");
  if (!written) {
    // Without iconv's tables only the ASCII characters are known for sure.
    written.emplace();
    for (char c : host_name) *written += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  }
  return archives::clean_description(*written);
}

std::string printable_host_name(std::string_view host_name) {
  std::string out(host_name);
  // Without the cast, UTF-8 bytes could compare as negative and turn into "?".
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace fileops
