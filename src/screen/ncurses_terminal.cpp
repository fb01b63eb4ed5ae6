// curses.h declares a global `struct screen`, which would clash with our namespace.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#define screen curses_screen_struct
#include <curses.h>
#undef screen

#include <unistd.h>
#include "screen/ncurses_terminal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace screen {

namespace {

bool g_curses_active = false;

void restore_terminal() {
  if (g_curses_active) {
    g_curses_active = false;
    endwin();
  }
}

void on_fatal_signal(int sig) {
  restore_terminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void install_restore_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restore_terminal);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    std::signal(sig, on_fatal_signal);
  }
}

// PC palette order (black, blue, green, cyan, red, magenta, brown, white) to curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The text rows of a screen down to its last non-empty row, as UTF-8.
void print_screen_text(const Screen& s, const CodePage& cp) {
  int last = 0;
  for (int r = 1; r <= kRows; ++r)
    if (!s.row_trimmed(r).empty()) last = r;
  std::fputs("\033[H\033[2J", stdout);
  for (int r = 1; r <= last; ++r) {
    std::fputs(cp.to_utf8(s.row_trimmed(r)).c_str(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

}  // namespace

NcursesTerminal::NcursesTerminal(CodePage code_page) : code_page_(std::move(code_page)) {
  if (!::isatty(0) || !::isatty(1)) throw std::runtime_error("the manager needs a terminal");
  if (!initscr()) throw std::runtime_error("cannot start the terminal display");
  g_curses_active = true;
  open_ = true;
  install_restore_handlers();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  scrollok(stdscr, FALSE);
  has_colours_ = has_colors();
  if (has_colours_) {
    start_color();
    wide_palette_ = COLORS >= 16 && COLOR_PAIRS >= 129;
    for (int fg = 0; fg < (wide_palette_ ? 16 : 8); ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        short curses_fg = static_cast<short>(kCursesColour[fg & 7] + (fg >= 8 ? 8 : 0));
        init_pair(static_cast<short>(1 + fg * 8 + bg), curses_fg, kCursesColour[bg]);
      }
    }
  }
}

NcursesTerminal::~NcursesTerminal() {
  if (open_) restore_terminal();
}

bool NcursesTerminal::big_enough() const {
  return LINES >= kRows && COLS >= kColumns;
}

void NcursesTerminal::draw() {
  erase();
  if (!big_enough()) {
    mvprintw(0, 0, "The QOR File Area Manager needs a terminal of at least 80 x 25;");
    mvprintw(1, 0, "this one is %d x %d. Please make it larger.", COLS, LINES);
    refresh();
    return;
  }
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = last_.cell(r, c);
      wchar_t wch[2] = {static_cast<wchar_t>(code_page_.to_unicode(cell.byte)), 0};
      attr_t attrs = A_NORMAL;
      short pair = 0;
      if (colour_mode_ && has_colours_) {
        int fg = foreground_of(cell.attribute), bg = background_of(cell.attribute);
        if (wide_palette_) {
          pair = static_cast<short>(1 + fg * 8 + bg);
        } else {
          pair = static_cast<short>(1 + (fg & 7) * 8 + bg);
          if (fg >= 8) attrs |= A_BOLD;
        }
        if (blinks(cell.attribute)) attrs |= A_BLINK;
      }
      cchar_t cc;
      setcchar(&cc, wch, attrs, pair, nullptr);
      mvadd_wch(r - 1, c - 1, &cc);
    }
  }
  move(last_.row() - 1, last_.column() - 1);
  refresh();
}

void NcursesTerminal::show(const Screen& s, bool colour_mode) {
  last_ = s;
  colour_mode_ = colour_mode;
  draw();
}

Key NcursesTerminal::read_key() {
  int failures = 0;
  for (;;) {
    wint_t ch;
    int kind = get_wch(&ch);
    if (kind == ERR) {
      if (++failures > 100) throw std::runtime_error("the keyboard has gone away");
      continue;
    }
    failures = 0;
    if (kind == KEY_CODE_YES) {
      switch (ch) {
        case KEY_RESIZE:
          draw();
          continue;
        case KEY_F(1):
          return Key{KeyKind::F1, 0};
        case KEY_F(2):
          return Key{KeyKind::F2, 0};
        case KEY_F(3):
          return Key{KeyKind::F3, 0};
        case KEY_BACKSPACE:
          return Key{KeyKind::Backspace, 0};
        case KEY_LEFT:
          return Key{KeyKind::Left, 0};
        case KEY_ENTER:
          return Key{KeyKind::Enter, 0};
        default:
          continue;
      }
    }
    switch (ch) {
      case '\r':
      case '\n':
        return Key{KeyKind::Enter, 0};
      case 27:
        return Key{KeyKind::Escape, 0};
      case 127:
      case 8:
        return Key{KeyKind::Backspace, 0};
      case '\t':
        return Key{KeyKind::Character, '\t'};
      default:
        break;
    }
    if (ch < 32) continue;
    if (auto byte = code_page_.from_unicode(static_cast<char32_t>(ch)))
      return Key{KeyKind::Character, *byte};
  }
}

void NcursesTerminal::suspend(const Screen& s) {
  last_ = s;
  def_prog_mode();
  endwin();
  print_screen_text(s, code_page_);
}

void NcursesTerminal::hand_over() {
  def_prog_mode();
  endwin();
}

void NcursesTerminal::resume() {
  reset_prog_mode();
  clearok(curscr, TRUE);
  draw();
}

void NcursesTerminal::close(const Screen& s, bool keep_screen) {
  if (!open_) return;
  open_ = false;
  restore_terminal();
  if (keep_screen) print_screen_text(s, code_page_);
}

}  // namespace screen
