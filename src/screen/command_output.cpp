// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/command_output.h"

namespace screen {

// Walks the output byte by byte and draws it on the console's screen; the sink from shown_output
// does this for each piece, then presents it.
void print_command_output(Console& con, std::string_view output) {
  Screen& s = con.screen();
  for (std::size_t i = 0; i < output.size(); ++i) {
    char c = output[i];
    if (c == '\r') {
      if (i + 1 < output.size() && output[i + 1] == '\n') continue;
      s.locate(s.row(), 1);
    } else if (c == '\n') {
      s.line_end();
    } else {
      s.put(static_cast<std::uint8_t>(c));
    }
  }
}

std::function<void(std::string_view)> shown_output(Console& con) {
  // Holds con by reference, so the console must outlive the sink.
  return [&con](std::string_view output) {
    print_command_output(con, output);
    con.present();
  };
}

}  // namespace screen
