// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard side of the ncurses terminal: keys decoded by ncurses from
// its terminal description and the extra sequences registered with it, an
// unknown sequence swallowed whole, typed characters in the locale's
// encoding, and the wait for a key woken by an ending signal.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "screen/end_signals.h"
#include "screen/ncurses_terminal.h"

#include "screen/ncurses_curses.h"

namespace screen {

namespace {

// How long the bytes of one key may lie apart once it has begun.
constexpr int kPieceGapMs = 50;
// How long after an Esc the rest of a key sequence may still come, when the
// Esc turns out to have been its first piece.
constexpr auto kLatePiecesWindow = std::chrono::milliseconds(1500);
// Longest key sequence taken whole; anything longer is not a key.
constexpr std::size_t kLongestSequence = 32;
// Reads that find nothing although the keyboard is readable: it has gone.
constexpr int kEmptyReadsOfAGoneKeyboard = 100;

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
    code = next_code(kPieceGapMs);
  }
}

std::optional<Key> NcursesTerminal::key_of_code(int code) {
  switch (code) {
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
    case '\t':
      return Key{KeyKind::Character, '\t'};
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

// After an Esc that came alone: `first` and the bytes right behind it may be
// the rest of a key sequence whose pieces came apart on the way.
std::optional<Key> NcursesTerminal::late_sequence(int first) {
  int next = next_code(0);
  if (next == ERR) return std::nullopt;
  std::string rest = rest_of_sequence(std::string(1, static_cast<char>(first)), next);
  Key key{KeyKind::Ignored, 0, true};
  int code = key_defined(("\033" + rest).c_str());
  if (code > 0)
    if (auto known = key_of_code(code)) key = *known, key.takes_back_escape = true;
  return key;
}

// Ctrl-Z in raw mode: stop as the terminal's suspend key would, through
// ncurses' own handling of the stop, which also restores the screen.
void NcursesTerminal::stop_for_job_control() {
  ::raise(SIGTSTP);
}

Key NcursesTerminal::read_key() {
  for (;;) {
    int code = next_code(-1);
    bool after_lone_escape =
        lone_escape_at_ && std::chrono::steady_clock::now() - *lone_escape_at_ < kLatePiecesWindow;
    lone_escape_at_.reset();
    if (code == KEY_RESIZE || code == kCtrlL) {
      clearok(curscr, TRUE);
      draw();
      continue;
    }
    if (code == kCtrlZ) {
      stop_for_job_control();
      continue;
    }
    std::optional<Key> key;
    if (code == kEsc) {
      int next = next_code(0);
      if (next == ERR) {
        key = Key{KeyKind::Escape, 0};
        if (joins_late_pieces_) lone_escape_at_ = std::chrono::steady_clock::now();
      } else {
        rest_of_sequence("", next);  // a sequence of a key the manager does not know
      }
    } else if (after_lone_escape && (code == '[' || code == 'O')) {
      key = late_sequence(code);
    }
    if (!key && code != kEsc) {
      key = key_of_code(code);
      if (!key && code >= 0x20 && code <= 0xFF && code != 127) key = typed_character(code);
    }
    // Keys act only while the screen can be seen.
    if (key && big_enough()) return *key;
  }
}

}  // namespace screen
