// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ncurses_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>

#include "platform/colour.h"
#include "screen/end_signals.h"
#include "screen/glyph_fallback.h"
#include "screen/size_notice.h"

// Last: it names every terminal capability as a macro.
#include "screen/ncurses_terminfo.h"
#include "screen/terminfo_package.h"

namespace screen {

namespace {

bool g_curses_active = false;

void restore_terminal() {
  if (g_curses_active) {
    g_curses_active = false;
    disarm_fatal_restore();
    endwin();
  }
}

// How long the bytes of one key sequence may lie apart when ESCDELAY does not
// say: short enough that Esc clears a reply at once to the eye, and that the
// letters typed after it are letters.
constexpr int kEscapeDelayMs = 100;

// ESCDELAY in milliseconds when it holds a number, else the default.
int escape_delay_from_environment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kEscapeDelayMs;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 60000) return kEscapeDelayMs;
  return static_cast<int>(value);
}

// The keys every terminal may send, whatever its terminal description lists:
// the function keys of xterm, PuTTY, the Linux console and newer terminals,
// both forms of Left and the keypad's Enter.
struct ExtraKey {
  const char* bytes;
  int key;
};
const ExtraKey kExtraKeys[] = {
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},  {"\033[11~", KEY_F(1)},
    {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[[A", KEY_F(1)}, {"\033[[B", KEY_F(2)},
    {"\033[[C", KEY_F(3)},  {"\033[1P", KEY_F(1)},  {"\033[1Q", KEY_F(2)}, {"\033[1R", KEY_F(3)},
    {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},   {"\033OM", KEY_ENTER},
};

// PC palette order (black, blue, green, cyan, red, magenta, brown, white) to curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool is_capability(const char* s) {
  return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

// Refuses, before anything is drawn, a terminal type that is unknown or
// cannot place the cursor.
void check_terminal_type() {
  const char* term = std::getenv("TERM");
  const std::string need =
      "; it needs a terminal with cursor addressing, such as TERM=xterm or TERM=linux";
  if (term == nullptr || *term == '\0') throw std::runtime_error("TERM is not set" + need);
  std::string named = std::string("TERM=") + term;
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    if (status == 1) throw std::runtime_error(named + " is a hard-copy terminal" + need);
    std::string_view package = terminfo_package(term);
    if (!package.empty())
      throw std::runtime_error(named + " is not a terminal type known here (no terminfo entry); " +
                               "install the package " + std::string(package) + " for it");
    throw std::runtime_error(named + " is not a terminal type known here (no terminfo entry)" +
                             need);
  }
  bool addressing = is_capability(tigetstr("cup"));
  bool generic = tigetflag("gn") > 0;
  del_curterm(cur_term);
  cur_term = nullptr;
  if (!addressing || generic) throw std::runtime_error(named + " cannot place the cursor" + need);
}

// A terminfo string without its padding ("$<5>"), as raw bytes.
std::string without_padding(const char* capability) {
  std::string out;
  if (!is_capability(capability)) return out;
  for (const char* p = capability; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      while (*p && *p != '>') ++p;
      if (!*p) break;
      continue;
    }
    out += *p;
  }
  return out;
}

bool locale_shows(wchar_t wc) {
  if (wc >= 0x20 && wc < 0x7F) return true;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wc, &state) != static_cast<std::size_t>(-1) && ::wcwidth(wc) == 1;
}

}  // namespace

NcursesTerminal::NcursesTerminal(platform::CodePage code_page) : code_page_(std::move(code_page)) {
  if (!::isatty(0) || !::isatty(1))
    throw std::runtime_error("standard input and output are not a terminal");
  check_terminal_type();
  ::tcgetattr(STDIN_FILENO, &shell_modes_);
  escape_delay_ms_ = escape_delay_from_environment();
  if (!newterm(nullptr, stdout, stdin))
    throw std::runtime_error("cannot start the terminal display");
  g_curses_active = true;
  open_ = true;
  catch_end_signals();
  std::atexit(restore_terminal);
  // Raw: Ctrl-C and Ctrl-\ are keys like any other, not signals.
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);
  set_escdelay(escape_delay_ms_);
  scrollok(stdscr, FALSE);
  register_keys();
  choose_glyphs();
  start_colours();
  restore_bytes_ = without_padding(tigetstr("sgr0")) + without_padding(tigetstr("cnorm")) +
                   without_padding(tigetstr("rmkx")) + without_padding(tigetstr("rmcup")) + "\r\n";
  arm_restore_on_crash();
}

NcursesTerminal::~NcursesTerminal() {
  if (open_) restore_terminal();
}

void NcursesTerminal::arm_restore_on_crash() {
  arm_fatal_restore(restore_bytes_, shell_modes_);
}

void NcursesTerminal::register_keys() {
  for (const ExtraKey& k : kExtraKeys) define_key(k.bytes, k.key);
}

void NcursesTerminal::choose_glyphs() {
  for (int b = 0; b < 256; ++b) {
    char32_t u = code_page_.to_unicode(static_cast<unsigned char>(b));
    auto wc = static_cast<wchar_t>(u);
    Glyph& g = glyphs_[static_cast<std::size_t>(b)];
    if (locale_shows(wc)) {
      g.shown = wc;
    } else {
      g.shown = static_cast<wchar_t>(ascii_stand_in(u));
      g.line_letter = line_drawing_letter(u);
    }
  }
}

void NcursesTerminal::start_colours() {
  // Without colour (NO_COLOR, a monochrome terminal) no colour is started at
  // all, so every cell keeps the terminal's own colours.
  has_colours_ = platform::decide_colour_mode(has_colors());
  if (!has_colours_) return;
  start_color();
  wide_palette_ = COLORS >= 16 && COLOR_PAIRS >= 129;
  for (int fg = 0; fg < (wide_palette_ ? 16 : 8); ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      short curses_fg = static_cast<short>(kCursesColour[fg & 7] + (fg >= 8 ? 8 : 0));
      init_pair(static_cast<short>(1 + fg * 8 + bg), curses_fg, kCursesColour[bg]);
    }
  }
}

// Row 25 is never written, so a terminal of 24 rows shows the whole screen.
bool NcursesTerminal::big_enough() const {
  return LINES >= kOutputRows && COLS >= kColumns;
}

void NcursesTerminal::draw() {
  erase();
  if (!big_enough()) {
    int row = 0;
    for (const std::string& line : size_notice(COLS, LINES)) mvaddstr(row++, 0, line.c_str());
    refresh();
    return;
  }
  for (int r = 1; r <= kOutputRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = last_.cell(r, c);
      const Glyph& glyph = glyphs_[cell.byte];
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
      if (glyph.line_letter != 0) {
        mvaddch(r - 1, c - 1, NCURSES_ACS(glyph.line_letter) | attrs | COLOR_PAIR(pair));
        continue;
      }
      wchar_t wch[2] = {glyph.shown, 0};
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

// The text rows of a screen down to its last non-empty row, in the locale's
// characters, for reading outside the display.
void NcursesTerminal::print_screen_text(const Screen& s) const {
  int last = 0;
  for (int r = 1; r <= kOutputRows; ++r)
    if (!s.row_trimmed(r).empty()) last = r;
  std::fputs("\033[H\033[2J", stdout);
  for (int r = 1; r <= last; ++r) {
    std::string line;
    for (unsigned char b : s.row_trimmed(r)) {
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      std::size_t n = std::wcrtomb(bytes, glyphs_[b].shown, &state);
      if (n == static_cast<std::size_t>(-1))
        line += '?';
      else
        line.append(bytes, n);
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

void NcursesTerminal::suspend(const Screen& s) {
  last_ = s;
  hand_over();
  print_screen_text(s);
}

void NcursesTerminal::hand_over() {
  disarm_fatal_restore();
  def_prog_mode();
  endwin();
}

void NcursesTerminal::resume() {
  reset_prog_mode();
  clearok(curscr, TRUE);
  draw();
  arm_restore_on_crash();
}

void NcursesTerminal::close(const Screen& s, bool keep_screen) {
  if (!open_) return;
  open_ = false;
  restore_terminal();
  if (keep_screen) print_screen_text(s);
}

}  // namespace screen
