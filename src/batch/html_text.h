// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the board's code page put into an HTML page: converted to UTF-8
// (the code page as iconv knows it, control bytes as their glyphs, a TAB as
// a space) with every character that markup gives a meaning to escaped.

#include <array>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace batch {

class HtmlText {
 public:
  explicit HtmlText(const platform::CodePage& code_page);

  // The text escaped and converted, appended to out.
  void append(std::string_view text, std::string& out) const;
  std::string operator()(std::string_view text) const;

 private:
  std::array<std::string, 256> of_byte_;
  std::array<bool, 256> plain_{};  // bytes that stand for themselves
  bool ascii_plain_ = false;       // so do all printable ASCII ones but the escaped
};

}  // namespace batch
