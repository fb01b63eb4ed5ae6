// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard side of the ncurses terminal: keys decoded by ncurses from
// its terminal description and the extra sequences registered with it, an
// unknown sequence swallowed whole, typed characters in the locale's
// encoding, and the wait for a key woken by an ending signal. The bytes of a
// sequence make one key only when each comes within the escape delay of the
// one before; later bytes are typed text.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>

#include "screen/end_signals.h"
#include "screen/ncurses_terminal.h"

#include "screen/ncurses_curses.h"

namespace screen {

namespace {

// How long the bytes of one typed character may lie apart.
constexpr int kPieceGapMs = 50;
// Longest key sequence taken whole; anything longer is not a key.
constexpr std::size_t kLongestSequence = 32;
// Reads that find nothing although the keyboard is readable: it has gone.
constexpr int kEmptyReadsOfAGoneKeyboard = 100;

constexpr int kCtrlC = 3;
constexpr int kCtrlL = 12;
constexpr int kCtrlZ = 26;
constexpr int kEsc = 27;

}  // namespace

// The next code from ncurses (a byte, or a KEY_ code of a decoded sequence),
// waiting at most wait_ms (-1: for good); ERR when none came. Throws
// EndRequest once an ending signal has been caught.
int NcursesTerminal::next_code(int wait_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    if (int sig = end_signal()) throw EndRequest{sig};
    wtimeout(stdscr, 0);
    int code = wgetch(stdscr);
    if (code != ERR) {
      empty_reads_ = 0;
      return code;
    }
    int timeout = -1;
    if (wait_ms >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return ERR;
      timeout = static_cast<int>(left.count());
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {end_wake_fd(), POLLIN, 0}};
    int ready = ::poll(fds, end_wake_fd() >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno != EINTR) throw std::runtime_error("the keyboard cannot be read");
    if (ready <= 0 || fds[1].revents != 0) continue;
    bool gone =
        (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0;
    // A readable keyboard that gives nothing again and again is at its end.
    if (gone || ++empty_reads_ > kEmptyReadsOfAGoneKeyboard) request_end(SIGHUP);
  }
}

// The bytes after an ESC up to the end of its sequence, `after` those read
// already and `code` the next. A byte that ends the sequence without
// belonging to it is given back to ncurses.
std::string NcursesTerminal::rest_of_sequence(std::string after, int code) {
  for (;;) {
    // A key ncurses decoded right after the ESC belongs to the same key (Alt).
    if (code == ERR || code > 0xFF) return after;
    after += static_cast<char>(code);
    SequenceEnd end = escape_sequence_end(after);
    if (end.complete) {
      if (end.length < after.size()) {
        ungetch(static_cast<unsigned char>(after.back()));
        after.pop_back();
      }
      return after;
    }
    if (after.size() >= kLongestSequence) return after;
    code = next_code(escape_delay_ms_);
  }
}

// Tab types a TAB: a whole-line reply keeps it, as descriptions files hold
// lines that a TAB leads.
std::optional<Key> NcursesTerminal::key_of_code(int code) {
  switch (code) {
    case '\t':
      return Key{KeyKind::Character, '\t'};
    case KEY_F(1):
      return Key{KeyKind::F1, 0};
    case KEY_F(2):
      return Key{KeyKind::F2, 0};
    case KEY_F(3):
      return Key{KeyKind::F3, 0};
    case KEY_BACKSPACE:
    case 127:
    case 8:
      return Key{KeyKind::Backspace, 0};
    case KEY_LEFT:
      return Key{KeyKind::Left, 0};
    case KEY_ENTER:
    case '\r':
    case '\n':
      return Key{KeyKind::Enter, 0};
    default:
      return std::nullopt;
  }
}

// A typed character that begins with `first_byte`, in the locale's encoding;
// nothing when it is not valid there or the code page has no byte for it.
std::optional<Key> NcursesTerminal::typed_character(int first_byte) {
  typed_.reset();
  for (int code = first_byte;;) {
    switch (typed_.add(static_cast<unsigned char>(code))) {
      case TypedCharacters::Result::Character:
        if (auto byte = code_page_.from_unicode(static_cast<char32_t>(typed_.character())))
          return Key{KeyKind::Character, *byte};
        return std::nullopt;
      case TypedCharacters::Result::Invalid:
        // The whole character is dropped as one key: the bytes that would
        // have continued it too.
        while ((code = next_code(0)) != ERR && is_utf8_continuation(code)) {
        }
        if (code != ERR) ungetch(code);
        return std::nullopt;
      case TypedCharacters::Result::NeedMore:
        code = next_code(kPieceGapMs);
        if (code == ERR || code > 0xFF) {
          if (code != ERR) ungetch(code);
          typed_.reset();
          return std::nullopt;
        }
        break;
    }
  }
}

// Ctrl-Z in raw mode: the whole foreground job stops, as it would for the
// terminal's suspend key, so that a parent waiting for the manager (make, a
// script) stops with it and the shell gets the terminal back; `fg` continues
// them all. In a job without job control the stop is dropped and the screen
// simply comes back.
void NcursesTerminal::stop_for_job_control() {
  struct sigaction before;
  ::sigaction(SIGTSTP, nullptr, &before);
  // Started with the stop ignored: whoever started it wants no stops.
  if (before.sa_handler == SIG_IGN) return;
  struct sigaction stop_now = before;
  stop_now.sa_handler = SIG_DFL;
  stop_now.sa_flags = 0;
  hand_over();
  ::sigaction(SIGTSTP, &stop_now, nullptr);
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &before, nullptr);
  resume();
}

// While the terminal is too small the screen cannot be seen, so replies
// cannot be typed; the ways out of the program still work: F1, `*` and Enter,
// and Ctrl-C. Whoever holds unsaved work saves it on the way out.
void NcursesTerminal::key_at_size_notice(int code) {
  if (code == kCtrlC) throw EndRequest{SIGINT};
  std::optional<Key> key = key_of_code(code);
  if (!key && code >= 0x20 && code <= 0xFF && code != 127) key = typed_character(code);
  if (!key) return;
  bool star = star_at_notice_;
  star_at_notice_ = key->kind == KeyKind::Character && key->byte == '*';
  if (key->kind == KeyKind::F1 || (star && key->kind == KeyKind::Enter))
    throw EndRequest{kEndedByUser};
}

Key NcursesTerminal::read_key() {
  for (;;) {
    int code = next_code(-1);
    if (code == KEY_RESIZE || code == kCtrlL) {
      clearok(curscr, TRUE);
      draw();
      continue;
    }
    if (code == kCtrlZ) {
      stop_for_job_control();
      continue;
    }
    if (code == kEsc) {
      int next = next_code(0);
      // Nothing within the escape delay: the Esc key itself.
      if (next == ERR) {
        if (big_enough()) return Key{KeyKind::Escape, 0};
        continue;
      }
      rest_of_sequence("", next);  // a sequence of a key the manager does not know
      continue;
    }
    if (!big_enough()) {
      key_at_size_notice(code);
      continue;
    }
    star_at_notice_ = false;
    std::optional<Key> key = key_of_code(code);
    if (!key && code >= 0x20 && code <= 0xFF && code != 127) key = typed_character(code);
    if (key) return *key;
  }
}

}  // namespace screen
