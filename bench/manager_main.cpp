// SPDX-License-Identifier: GPL-3.0-or-later
// The manager run end to end on the board in the current directory, keys
// from the command line, every screen it shows drawn as text onto standard
// output (as a terminal would be sent it), so that a menu option can be
// timed as a whole process.
//   bench_manager KEYS     e.g. bench_manager '6\n{F1}'   ("\n" is Enter)

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/manager.h"
#include "screen/scripted_terminal.h"

namespace {

class DrawingTerminal : public screen::ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  void show(const screen::Screen& s, bool) override { draw(s); }
  void at_prompt(const screen::Screen& s, bool) override { draw(s), last_prompt = s; }

  screen::Screen last_prompt;

 private:
  void draw(const screen::Screen& s) {
    std::string bytes = "\x1b[H";
    for (int row = 1; row <= screen::kRows; ++row) {
      bytes += s.row_text(row);
      bytes += "\r\n";
    }
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t n = ::write(1, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
};

std::string keys_of(std::string_view text) {
  std::string keys;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\n") == 0) {
      keys += '\n';
      ++i;
    } else {
      keys += text[i];
    }
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_manager KEYS\n");
    return 2;
  }
  DrawingTerminal terminal(keys_of(argv[1]));
  screen::Console console(terminal);
  session::State state(console);
  try {
    return app::run_manager(state);
  } catch (const screen::ScriptExhausted&) {
    std::fprintf(stderr, "bench_manager: the keys ran out at this screen:\n");
    for (int row = 1; row <= screen::kRows; ++row)
      std::fprintf(stderr, "%s\n", terminal.last_prompt.row_trimmed(row).c_str());
    return 3;
  }
}
